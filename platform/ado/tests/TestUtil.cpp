/*
 * Helpers for the ado tests: a temporary folder removed at the end, a database file created
 * straight through the sqlite3 API instead of through ado, raw reading and writing of a file's
 * bytes, and a connection opened through the library. MakeDatabase thus builds fixtures without
 * depending on the code under test.
 */
#include "TestUtil.h"

#include <sqlcipher/sqlite3.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace adotest {

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "qzado-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, which is why it is given the string's writable buffer.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    dir_ = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(dir_, ec);
}

void MakeDatabase(const std::string& path, const std::string& sql, const std::string& password) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot create " + path);
    // The key is set before any SQL runs, so the schema is written enciphered; an empty password
    // leaves the file plain.
    if (!password.empty()) sqlite3_key(db, password.data(), static_cast<int>(password.size()));
    char* msg = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg);
    // The message is copied before it is freed, and the database is closed before throwing, so a
    // failing fixture leaks nothing.
    const std::string err = msg ? msg : "";
    sqlite3_free(msg);
    sqlite3_close(db);
    if (rc != SQLITE_OK) throw std::runtime_error("fixture SQL failed: " + err);
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    // Binary mode keeps the bytes unchanged; a file that cannot be opened gives an empty string.
    ss << in.rdbuf();
    return ss.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

ado::ConnectionPtr OpenDb(const std::string& path, const std::string& password, long mode) {
    auto cn = ado::Connection::Create();
    cn->SetConnectionString(ado::BuildConnectionString(path, {}, password));
    cn->SetCursorLocation(ado::adUseServer);
    cn->SetMode(mode);
    cn->Open();
    return cn;
}

}  // namespace adotest
