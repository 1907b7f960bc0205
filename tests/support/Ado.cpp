/*
 * Builds database files straight through SQLite and opens them through the ado layer, as the
 * library would open them.
 */
#include "support/Ado.h"

#include <sqlcipher/sqlite3.h>

#include <stdexcept>

namespace adotest {

void MakeDatabase(const std::string& path, const std::string& sql, const std::string& password) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot create " + path);
    // The key is set before any SQL runs, so the whole file is written enciphered.
    if (!password.empty()) sqlite3_key(db, password.data(), static_cast<int>(password.size()));
    char* msg = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg);
    // The message is copied before it is freed, and the database is closed before throwing, so a
    // failure leaves no open handle.
    const std::string err = msg ? msg : "";
    sqlite3_free(msg);
    sqlite3_close(db);
    if (rc != SQLITE_OK) throw std::runtime_error("fixture SQL failed: " + err);
}

ado::ConnectionPtr OpenDb(const std::string& path, const std::string& password, long mode) {
    auto cn = ado::Connection::Create();
    cn->SetConnectionString(ado::BuildConnectionString(path, {}, password));
    // A server-side cursor, with the mode the caller asks for.
    cn->SetCursorLocation(ado::adUseServer);
    cn->SetMode(mode);
    cn->Open();
    return cn;
}

}  // namespace adotest
