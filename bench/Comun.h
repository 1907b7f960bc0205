/*
 * Shared helpers for the benchmarks: wall-clock timing and medians, paired program-versus-anchor
 * results, a self-removing temporary folder, child processes fed through a pipe, peak memory
 * measured in a child, and a sqlcipher fixture table. Timings are wrapped in Segundos and fed pass
 * by pass into Pareja, which prints the medians at the end. The fixture is enciphered with kClave,
 * and Sqlcipher prefixes its script with the same key, so the two must stay in step.
 */
#pragma once
// What the benchmarks share: timing, paired runs, outside commands and the
// table of 32,765 rows that the export and the reads work on.
#include <sqlcipher/sqlite3.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace bench {

// Rows Tabla_Contratos inserts, and the row count a bound grid is expected to hold.
constexpr int kFilas = 32765;
inline const char* const kClave = "bench-clave";

// Steady-clock wall time of f; if f throws, the exception propagates and no time is returned.
inline double Segundos(const std::function<void()>& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Takes a copy, so sorting leaves the caller's vector alone; empty gives 0. Example: {3,1,2} gives
// 2, {4,1,3,2} gives (2+3)/2 = 2.5.
inline double Mediana(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Runs (given by BENCH_RUNS, default `porDefecto`).
inline int Vueltas(int porDefecto) {
    const char* v = std::getenv("BENCH_RUNS");
    // atoi yields 0 for text that is not a number, so unset, zero, negative or unparsable values
    // all fall back to the default; BENCH_RUNS=3 gives 3.
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : porDefecto;
}

// Paired runs: each pass times the program and then its anchor; prints the
// medians and the median of the ratios.
struct Pareja {
    std::vector<double> programa, ancla, cociente;
    void Anade(double p, double a) {
        programa.push_back(p);
        ancla.push_back(a);
        // The ratio is 0 when the anchor is not positive, which keeps the three vectors the same
        // length. Example: p 1.2 and a 0.8 give 1.5.
        cociente.push_back(a > 0 ? p / a : 0);
    }
    void Imprime(const char* queEs, const char* nombrePrograma, const char* nombreAncla, double meta) const {
        std::printf("%s\n", queEs);
        std::printf("  %-44s %8.3f s\n", nombrePrograma, Mediana(programa));
        std::printf("  %-44s %8.3f s\n", nombreAncla, Mediana(ancla));
        // The median of the ratios is taken on its own and need not equal the ratio of the two
        // medians printed above it.
        std::printf("  ratio (median of %zu paired runs)              %8.2f   (goal <= %.1f)\n", cociente.size(),
                    Mediana(cociente), meta);
    }
};

// A temporary folder, removed at the end.
struct Carpeta {
    std::filesystem::path ruta;
    Carpeta() {
        char tmpl[] = "/tmp/qzbench-XXXXXX";
        // mkdtemp rewrites the XXXXXX in place; if it fails, the process ends with 1.
        if (!mkdtemp(tmpl)) std::exit(1);
        ruta = tmpl;
    }
    // Removes the folder and everything in it, including databases and installations made inside
    // it.
    ~Carpeta() { std::filesystem::remove_all(ruta); }
    std::string operator/(const std::string& nombre) const { return (ruta / nombre).string(); }
};

// Runs a program with the text on its standard input and its output to a file
// (or /dev/null); false when it cannot run or fails.
inline bool Ejecuta(const std::vector<std::string>& argumentos, const std::string& entrada = {},
                    const std::string& salida = "/dev/null") {
    int tubo[2];
    if (pipe(tubo) != 0) return false;
    // Flushed before fork so text still buffered is not written a second time by the child.
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        // The pipe's read end becomes the child's standard input; both ends are then closed in the
        // child so that only the parent holds the write end and closing it gives end of input.
        dup2(tubo[0], 0);
        close(tubo[0]);
        close(tubo[1]);
        // Exit 126 when the output file cannot be opened and 127 when exec fails; both make the
        // call return false.
        if (!std::freopen(salida.c_str(), "w", stdout)) _exit(126);
        std::vector<char*> argv;
        for (const auto& a : argumentos) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(tubo[0]);
    bool ok = pid > 0;
    // Loops because write may take only part of the text; a failed write stops feeding and marks
    // the run failed.
    for (size_t hecho = 0; ok && hecho < entrada.size();) {
        const ssize_t w = write(tubo[1], entrada.data() + hecho, entrada.size() - hecho);
        if (w <= 0) ok = false;
        else hecho += static_cast<size_t>(w);
    }
    // Must come before waitpid: a child reading standard input to its end would otherwise wait
    // forever.
    close(tubo[1]);
    int estado = 0;
    if (pid > 0) waitpid(pid, &estado, 0);
    // True only for a normal exit with status 0; death by a signal counts as failure.
    return ok && WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
}

// The sqlcipher command line on an enciphered file, with a script after the key.
inline bool Sqlcipher(const std::string& base, const std::string& guion, const std::string& salida = "/dev/null") {
    return Ejecuta({"sqlcipher", base}, std::string("PRAGMA key = '") + kClave + "';\n" + guion, salida);
}

// Runs f in a child process; its peak resident size in bytes, 0 on failure.
inline long long PicoMemoria(const std::function<void()>& f) {
    // The child runs f so its memory peak is not mixed with this process's; an exception from f
    // gives exit 1 and a result of 0.
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        try {
            f();
        } catch (...) {
            _exit(1);
        }
        _exit(0);
    }
    int estado = 0;
    rusage uso{};
    // wait4 returns the resource usage of that one child; ru_maxrss is in kilobytes on Linux,
    // hence the multiplication by 1024.
    if (pid < 0 || wait4(pid, &estado, 0, &uso) != pid || !WIFEXITED(estado) || WEXITSTATUS(estado) != 0) return 0;
    return static_cast<long long>(uso.ru_maxrss) * 1024;
}

inline void Comprueba(int rc, sqlite3* db) {
    // SQLITE_DONE is accepted because stepping an INSERT returns it on success.
    if (rc != SQLITE_OK && rc != SQLITE_DONE) {
        std::fprintf(stderr, "fixture: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

// An enciphered database with one table of kFilas rows x 36 columns shaped
// like the line-T contract table, its columns declared as Jet's.
inline void Tabla_Contratos(const std::string& ruta) {
    // SQLite accepts the Jet type names as declared types; the CHECK constraints keep text within
    // the declared lengths.
    static const char* const kTabla = R"(CREATE TABLE TBBS80DT (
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
    // ?1 is bound once per row and reused so rows differ; for i = 5: BSQZIDEC 5, BSQZDNI
    // '00000005', BSQZSALARIO 18005.5, BSQZDAOK 1.
    static const char* const kFila = R"(INSERT INTO TBBS80DT VALUES (' 12345678', '001', 1, ?1, printf('%08d', ?1), 'Z',
 'NOMBRE ' || ?1, 'APELLIDO UNO', 'APELLIDO DOS', 2, 'CALLE MAYOR 1, 2º IZQUIERDA', '48020', '48001',
 '1970-05-31 00:00:00', '01', 'ESPECIALIDAD', 'NINGUNO', '402', '2004-01-01 00:00:00', NULL, '2005-02-01 00:00:00',
 1, 1760, 1760, 'CONVENIO DEL METAL DE BIZKAIA', 'POLÍGONO INDUSTRIAL 3', '48950', '48044', 25, '01', 'TORNERO',
 '08', 18000.5 + ?1, 5400.15, 23400.65 + ?1, ?1 % 2))";
    sqlite3* db = nullptr;
    Comprueba(sqlite3_open_v2(ruta.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), db);
    // The key is set right after opening and before the first statement, so the new file is
    // written enciphered.
    sqlite3_key(db, kClave, static_cast<int>(std::strlen(kClave)));
    Comprueba(sqlite3_exec(db, kTabla, nullptr, nullptr, nullptr), db);
    // All 32,765 inserts go into one transaction committed at the end.
    Comprueba(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
    sqlite3_stmt* st = nullptr;
    Comprueba(sqlite3_prepare_v2(db, kFila, -1, &st, nullptr), db);
    for (int i = 1; i <= kFilas; ++i) {
        sqlite3_bind_int(st, 1, i);
        Comprueba(sqlite3_step(st), db);
        // Reset lets the same statement be bound and stepped again for the next row.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    Comprueba(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
}

}  // namespace bench
