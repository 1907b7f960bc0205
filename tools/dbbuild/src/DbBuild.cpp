/*
 * Builds a new database file from SQL script texts. BuildDatabase checks the absolute output path
 * against the engine's limit, reads every script, and claims the output name with an exclusive
 * create. It then opens that empty file, sets the key when one is given, and runs all scripts in
 * order inside one transaction. runScript walks each text one statement at a time, using
 * skipSpaceAndComments and lineAt so that a failure is reported as file:line. A failure after the
 * name was claimed removes the file and its journal; a failure before that point has created
 * nothing.
 */
#include "dbbuild/DbBuild.h"

#include <fcntl.h>
#include <unistd.h>

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

namespace dbbuild {
namespace {

// These deleters let unique_ptr close the connection and finalize each statement on every early
// return.
struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StmtFinalizer {
    void operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// Reads the whole file as bytes; a failure leaves a message that names the path and returns false.
bool readFile(const std::string& path, std::string& text, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = "cannot read " + path;
        return false;
    }
    return true;
}

// Skips blanks and comments so that a failing statement is reported at the
// line where it starts.
const char* skipSpaceAndComments(const char* p, const char* end) {
    while (p < end) {
        if (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == '\f' || *p == '\v') {
            ++p;
        } else if (end - p >= 2 && p[0] == '-' && p[1] == '-') {
            while (p < end && *p != '\n') ++p;
        } else if (end - p >= 2 && p[0] == '/' && p[1] == '*') {
            // An unterminated block comment swallows the rest of the text, so the caller sees the
            // end and stops.
            const char* close = p + 2;
            while (end - close >= 2 && !(close[0] == '*' && close[1] == '/')) ++close;
            p = (end - close >= 2) ? close + 2 : end;
        } else {
            break;
        }
    }
    return p;
}

int lineAt(const std::string& text, const char* p) {
    return 1 + static_cast<int>(std::count(text.data(), p, '\n'));
}

// Runs SQL whose rows are not needed. The engine's own message is preferred over the connection's
// last error, and its buffer is freed in both cases.
bool execSimple(sqlite3* db, const char* sql, std::string& error) {
    char* msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
        error = msg ? msg : sqlite3_errmsg(db);
        sqlite3_free(msg);
        return false;
    }
    return true;
}

// Runs every statement of one file; rows that a statement returns are ignored.
bool runScript(sqlite3* db, const std::string& name, const std::string& text, std::string& error) {
    const char* p = text.data();
    const char* end = text.data() + text.size();
    while (true) {
        p = skipSpaceAndComments(p, end);
        if (p >= end) return true;
        sqlite3_stmt* raw = nullptr;
        const char* tail = nullptr;
        // Only the first statement of the remaining text is compiled; tail is set just past it,
        // and the length bound keeps the parse inside text.
        int rc = sqlite3_prepare_v2(db, p, static_cast<int>(end - p), &raw, &tail);
        StmtPtr st(raw);
        if (rc != SQLITE_OK) {
            error = name + ":" + std::to_string(lineAt(text, p)) + ": " + sqlite3_errmsg(db);
            return false;
        }
        // st is null when the remaining text holds no statement, such as a lone ';'. Nothing runs
        // then, but tail still moves on.
        if (st) {
            // Stepping to SQLITE_DONE executes the statement; any rows it yields are dropped.
            while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
            }
            if (rc != SQLITE_DONE) {
                error = name + ":" + std::to_string(lineAt(text, p)) + ": " + sqlite3_errmsg(db);
                return false;
            }
        }
        // Stops when tail does not move forward, so a prepare that consumes nothing cannot loop
        // forever.
        if (!tail || tail <= p) return true;
        p = tail;
    }
}

// Turns the key into an SQL string literal by doubling each quote: s3cr'et becomes 's3cr''et'.
std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'') out += '\'';
        out += c;
    }
    out += '\'';
    return out;
}

constexpr const char kJournal[] = "-journal";

// Errors are ignored. It is only called after this build created the file itself.
void removeHalfMade(const std::string& path) {
    ::unlink(path.c_str());
    ::unlink((path + kJournal).c_str());
}

}  // namespace

std::size_t MaxDatabasePath() {
    // the engine refuses a file whose journal's name would pass its limit
    const sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    const std::size_t limit = vfs && vfs->mxPathname > 0 ? static_cast<std::size_t>(vfs->mxPathname) : 0;
    // The 8 bytes of "-journal" are subtracted so that the journal's name also fits: a limit of
    // 512 gives 504. A missing or tiny limit gives 0, which refuses every path.
    return limit > sizeof kJournal - 1 ? limit - (sizeof kJournal - 1) : 0;
}

bool BuildDatabase(const std::string& outPath, const std::string& key, const std::vector<std::string>& sqlFiles,
                   std::string& error) {
    error.clear();
    if (outPath.empty()) {
        error = "no database file named";
        return false;
    }
    if (key.find('\0') != std::string::npos) {
        error = "the key holds a NUL character";
        return false;
    }

    std::error_code ec;
    // The absolute path is measured, so a short relative name inside a deep working folder can
    // still be refused; a failing absolute() is refused too.
    const std::size_t length = std::filesystem::absolute(outPath, ec).native().size();
    if (ec || length > MaxDatabasePath()) {
        error = outPath + ": the path is " + std::to_string(length) + " bytes long; the database engine takes " +
                std::to_string(MaxDatabasePath()) + " at most";
        return false;
    }

    // Read everything first, so that a missing script creates nothing.
    std::vector<std::string> scripts(sqlFiles.size());
    for (std::size_t i = 0; i < sqlFiles.size(); ++i) {
        if (!readFile(sqlFiles[i], scripts[i], error)) return false;
    }

    // Claim the name atomically: an existing file (or link) is left alone.
    int fd = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // errno is copied before anything else can change it. EEXIST gets its own wording.
    if (fd < 0) {
        int err = errno;
        error = outPath + (err == EEXIST ? ": file already exists" : ": " + std::string(std::strerror(err)));
        return false;
    }
    ::close(fd);

    bool ok = [&] {
        sqlite3* raw = nullptr;
        // There is no SQLITE_OPEN_CREATE flag. The still-empty file claimed above is opened and
        // becomes the database.
        int rc = sqlite3_open_v2(outPath.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        DbPtr db(raw);
        if (rc != SQLITE_OK) {
            error = outPath + ": " + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
            return false;
        }
        if (!key.empty()) {
            std::string pragma = "PRAGMA key = " + quoted(key) + ";";
            bool keyed = execSimple(db.get(), pragma.c_str(), error);
            std::fill(pragma.begin(), pragma.end(), '\0');
            if (!keyed) {
                error = outPath + ": cannot set the key: " + error;
                return false;
            }
        }
        // A single transaction spans every script, so one failing statement undoes the work of all
        // earlier ones.
        if (!execSimple(db.get(), "BEGIN", error)) {
            error = outPath + ": " + error;
            return false;
        }
        for (std::size_t i = 0; i < scripts.size(); ++i) {
            if (!runScript(db.get(), sqlFiles[i], scripts[i], error)) {
                std::string ignored;
                // The rollback's own result is ignored so that error keeps the script's message.
                execSimple(db.get(), "ROLLBACK", ignored);
                return false;
            }
        }
        if (!execSimple(db.get(), "COMMIT", error)) {
            error = outPath + ": " + error;
            return false;
        }
        // The handle is released before closing so that DbPtr does not close it again, and a
        // failed close still fails the build.
        if (sqlite3_close(db.release()) != SQLITE_OK) {
            error = outPath + ": cannot close the database";
            return false;
        }
        return true;
    }();

    // Only failures after the exclusive create reach this line. An already existing file was
    // refused by O_EXCL and is never removed.
    if (!ok) removeHalfMade(outPath);
    return ok;
}

}  // namespace dbbuild
