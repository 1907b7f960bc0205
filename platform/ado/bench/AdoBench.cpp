// Reads a 32,765-row table shaped like the line-T contract table through a recordset,
// every field of every row, and the same query through the sqlcipher command-line
// program; prints both times and their ratio.
#include <sqlcipher/sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "ado/Recordset.h"
#include "com/Error.h"

namespace {

// Builds an enciphered SQLite table of kRows rows in a temporary directory, with the columns of
// the line-T contract table. It then times three ways of reading it: through ado::Recordset with
// raw values, through ado::Recordset with every value turned to text, and through the sqlcipher
// program. Each way runs five times and the best time is kept. main prints the times and the
// ratios, then removes the directory.
constexpr int kRows = 32765;
const char* kPassword = "bench-clave";

// The 36 columns match the count printed by main. The CHECK clauses bound each text column's
// length.
const char* kTable = R"(CREATE TABLE TBBS80DT (
 BSQZNIF TEXT(9) CHECK(length(BSQZNIF) <= 9), BSQZDISCRI TEXT(3) CHECK(length(BSQZDISCRI) <= 3),
 BSQZIDPRO LONG, BSQZIDEC LONG,
 BSQZDNI TEXT(8) CHECK(length(BSQZDNI) <= 8), BSQZDNILTR TEXT(1) CHECK(length(BSQZDNILTR) <= 1),
 BSQZNOMBRE TEXT(30) CHECK(length(BSQZNOMBRE) <= 30), BSQZAPELLIDO1 TEXT(30) CHECK(length(BSQZAPELLIDO1) <= 30),
 BSQZAPELLIDO2 TEXT(30) CHECK(length(BSQZAPELLIDO2) <= 30), BSQZSEXO BYTE,
 BSQZDOMICILIO TEXT(60) CHECK(length(BSQZDOMICILIO) <= 60), BSQZMUNICIPIO TEXT(5) CHECK(length(BSQZMUNICIPIO) <= 5),
 BSQZCP TEXT(5) CHECK(length(BSQZCP) <= 5), BSQZFECNAC DATETIME,
 BSQZTITACA TEXT(2) CHECK(length(BSQZTITACA) <= 2), BSQZTITESP TEXT(50) CHECK(length(BSQZTITESP) <= 50),
 BSQZPARENTESCO TEXT(50) CHECK(length(BSQZPARENTESCO) <= 50), BSQZTIPCON TEXT(4) CHECK(length(BSQZTIPCON) <= 4),
 BSQZFECINI DATETIME, BSQZFECFIN DATETIME, BSQZFECTRA DATETIME, BSQZTIPJOR SHORT, BSQZHOCONT LONG, BSQZHOCONV LONG,
 BSQZCONVENIO TEXT(100) CHECK(length(BSQZCONVENIO) <= 100), BSQZCENTRADIR TEXT(60) CHECK(length(BSQZCENTRADIR) <= 60),
 BSQZCENTRACP TEXT(5) CHECK(length(BSQZCENTRACP) <= 5), BSQZCENTRAMUN TEXT(5) CHECK(length(BSQZCENTRAMUN) <= 5),
 BSQZCENTRANEM LONG, BSQZCENTRASEC TEXT(2) CHECK(length(BSQZCENTRASEC) <= 2),
 BSQZPUESTO TEXT(50) CHECK(length(BSQZPUESTO) <= 50), BSQZGRUCOT TEXT(2) CHECK(length(BSQZGRUCOT) <= 2),
 BSQZSALARIO DOUBLE, BSQZCOSTSS DOUBLE, BSQZRETRIBUCION DOUBLE, BSQZDAOK YESNO);)";

// Every value depends on ?1 only where a row must differ. Row 7, for example, gets DNI "00000007",
// name "NOMBRE 7", salary 18007.5 and flag 1, from 7 % 2.
const char* kInsert = R"(INSERT INTO TBBS80DT VALUES (' 12345678', '001', 1, ?1, printf('%08d', ?1), 'Z',
 'NOMBRE ' || ?1, 'APELLIDO UNO', 'APELLIDO DOS', 2, 'CALLE MAYOR 1, 2º IZQUIERDA', '48020', '48001',
 '1970-05-31 00:00:00', '01', 'ESPECIALIDAD', 'NINGUNO', '402', '2004-01-01 00:00:00', NULL, '2005-02-01 00:00:00',
 1, 1760, 1760, 'CONVENIO DEL METAL DE BIZKAIA', 'POLÍGONO INDUSTRIAL 3', '48950', '48044', 25, '01', 'TORNERO',
 '08', 18000.5 + ?1, 5400.15, 23400.65 + ?1, ?1 % 2))";

// sqlite3_step reports a finished insert as SQLITE_DONE, so that code counts as success here. Any
// other code ends the program.
void Check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE) {
        std::fprintf(stderr, "fixture: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

void MakeFixture(const std::string& path) {
    sqlite3* db = nullptr;
    Check(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), db);
    // The key is set right after opening, before any statement, so that the whole file is
    // enciphered with it.
    sqlite3_key(db, kPassword, static_cast<int>(std::strlen(kPassword)));
    Check(sqlite3_exec(db, kTable, nullptr, nullptr, nullptr), db);
    // One transaction around all the inserts, instead of one per statement.
    Check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
    sqlite3_stmt* st = nullptr;
    Check(sqlite3_prepare_v2(db, kInsert, -1, &st, nullptr), db);
    for (int i = 1; i <= kRows; ++i) {
        sqlite3_bind_int(st, 1, i);
        Check(sqlite3_step(st), db);
        // The reset lets the prepared statement run again with the next binding.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Opens, reads every field of every row; returns seconds. toText also converts each value.
double ThroughRecordset(const std::string& path, bool toText, long& rows, size_t& chars) {
    const auto t0 = std::chrono::steady_clock::now();
    auto cn = ado::Connection::Create();
    cn->Open(ado::BuildConnectionString(path, {}, kPassword));
    auto rs = ado::Recordset::Create();
    rs->Open("[TBBS80DT]", cn, ado::adOpenKeyset, ado::adLockOptimistic);
    ado::Fields& f = rs->Fields();
    const long n = f.Count();
    rows = 0;
    chars = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
        for (long i = 0; i < n; ++i) {
            const ado::Variant v = f[static_cast<int>(i)].Value();
            chars += toText ? ado::ToText(v).size() : static_cast<size_t>(v.Type());
        }
        ++rows;
    }
    rs->Close();
    cn->Close();
    return Seconds(t0);
}

// The same query through the command-line program, its output thrown away.
double ThroughCli(const std::string& path) {
    // The child reads the script from this pipe on its standard input.
    int in[2];
    if (pipe(in) != 0) return -1;
    const auto t0 = std::chrono::steady_clock::now();
    // The flush empties the buffer before fork, so text buffered for stdout is not written a
    // second time by the child.
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        // The child closes the write end, so sqlcipher sees end of input once the parent closes
        // its own, and then exits.
        close(in[1]);
        std::freopen("/dev/null", "w", stdout);
        execlp("sqlcipher", "sqlcipher", path.c_str(), static_cast<char*>(nullptr));
        // Reached only if exec fails. The non-zero exit makes the parent answer -1.
        _exit(127);
    }
    close(in[0]);
    const std::string script = std::string("PRAGMA key = '") + kPassword + "';\nSELECT * FROM TBBS80DT;\n";
    if (write(in[1], script.data(), script.size()) < 0) return -1;
    // Closing the pipe is what ends the program's input. The timing covers process start, key and
    // query.
    close(in[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A program that is missing or that fails gives -1, which main leaves out of the best time.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return Seconds(t0);
}

}  // namespace

int main() {
    char tmpl[] = "/tmp/qzado-bench-XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    const std::string dir = tmpl;
    const std::string path = dir + "/bench.db";
    MakeFixture(path);
    std::printf("table: %d rows x 36 columns, enciphered\n", kRows);

    // 1e9 marks "no run yet". If bestCli still holds it after the loop, the command line never
    // succeeded.
    double bestRs = 1e9, bestText = 1e9, bestCli = 1e9;
    long rows = 0;
    size_t chars = 0;
    try {
        for (int k = 0; k < 5; ++k) {
            bestRs = std::min(bestRs, ThroughRecordset(path, false, rows, chars));
            // Each of the five rounds runs every method, and each method keeps its fastest time.
            bestText = std::min(bestText, ThroughRecordset(path, true, rows, chars));
            const double cli = ThroughCli(path);
            if (cli >= 0) bestCli = std::min(bestCli, cli);
        }
    } catch (const com::Error& e) {
        std::fprintf(stderr, "error %ld: %s\n", e.number(), e.description().c_str());
        return 1;
    }
    std::printf("recordset, every field read:          %.3f s (%ld rows)\n", bestRs, rows);
    // rows and chars hold the values from the last call, which is a text pass, so this is the
    // number of characters of text.
    std::printf("recordset, every field turned to text: %.3f s (%zu characters)\n", bestText, chars);
    if (bestCli < 1e9) {
        std::printf("sqlcipher command line, same query:   %.3f s\n", bestCli);
        std::printf("ratio recordset / command line:       %.2f (with text: %.2f)\n", bestRs / bestCli,
                    bestText / bestCli);
    } else {
        std::printf("sqlcipher command line not available\n");
    }
    // Removes the database and its directory.
    std::filesystem::remove_all(dir);
    return 0;
}
