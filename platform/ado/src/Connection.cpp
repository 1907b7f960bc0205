/*
 * Connects an ADO-style Connection to a SQLite file and keeps all of its state in a
 * ConnectionCore. Open checks the provider and the file, takes a process-wide file lock and opens
 * the engine handle. On an enciphered file it then applies a key, and it proves the schema
 * readable before the handle is stored. Close closes the live recordsets and releases the lock.
 * Nested BeginTrans levels map to BEGIN and numbered savepoints, and Attach/Detach add more files
 * under aliases, each with its own lock. ScopedAttach and Transaction undo in their destructors
 * what they started.
 */
#include "ado/Connection.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "Core.h"
#include "Raise.h"
#include "RawKeys.h"
#include "ado/Recordset.h"
#include "com/Error.h"

namespace ado {

using namespace detail;

namespace detail {

// Raises ConnectionInvalid for a null pointer or a closed connection; otherwise returns the live
// handle, which the connection keeps owning.
sqlite3* OpenDb(const ConnectionPtr& connection) {
    if (!connection || !connection->Core().IsOpen()) Raise(err::ConnectionInvalid);
    return connection->Core().db;
}

}  // namespace detail

namespace {

// Compared in ASCII lower case, so any capitalisation of the Jet provider name is accepted.
bool ProviderIsJet(const std::string& provider) {
    return LowerAscii(provider) == LowerAscii(kJetProvider);
}

// Only these three share modes ask for an exclusive file lock; every other mode, Unknown included,
// takes a shared one.
bool ExclusiveMode(long mode) {
    return mode == ConnectModeEnum::ShareExclusive || mode == ConnectModeEnum::ShareDenyRead ||
           mode == ConnectModeEnum::ShareDenyWrite;
}

// Checks that path names an existing, non-empty ordinary file; tells whether it is a
// plain (not enciphered) SQLite file. header receives its first bytes (an enciphered
// file's salt); false in `whole` when the file is shorter.
bool CheckDatabaseFile(const std::string& path, unsigned char (&header)[kSaltSize], bool& whole) {
    struct stat st {};
    // An empty path or a failed stat reports NotFound, a directory or device reports NotAPath, and
    // a zero-length file reports UnknownFormat.
    if (path.empty() || ::stat(path.c_str(), &st) != 0) RaiseFile(FileFailure::NotFound, path);
    if (!S_ISREG(st.st_mode)) RaiseFile(FileFailure::NotAPath, path);
    if (st.st_size == 0) RaiseFile(FileFailure::UnknownFormat, path);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) RaiseFile(FileFailure::CannotOpen, path);
    // A short read is allowed; whole records whether the full kSaltSize bytes arrived.
    const size_t n = std::fread(header, 1, sizeof header, f);
    std::fclose(f);
    whole = n == sizeof header;
    // The 16 bytes compared are the SQLite header text plus its terminating NUL; a short file
    // never counts as plain.
    return whole && std::memcmp(header, "SQLite format 3", 16) == 0;
}

// Deleter for unique_ptr, so a handle opened during Open is closed on every raise before ownership
// passes to the core.
struct DbCloser {
    void operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }
};

// Reads the schema of the main or an attached database; SQLITE_ROW when it can be read.
int ReadSchema(sqlite3* db, const std::string& schema) {
    // count(*) always yields one row, so SQLITE_ROW means the schema could be read; the schema
    // name is quoted as an identifier.
    const std::string sql = "SELECT count(*) FROM " + QuoteIdent(schema) + ".sqlite_master";
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr);
    // Wrapping the raw statement at once finalizes it on every return, even when prepare failed
    // and left it null.
    StmtPtr stmt(raw);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt.get());
    return rc;
}

// Proves that the main or an attached database can be read.
void VerifyReadable(sqlite3* db, const std::string& schema, const std::string& path, bool keyed) {
    const int rc = ReadSchema(db, schema);
    if (rc == SQLITE_ROW) return;
    // The handle's last error code, not rc, decides between a wrong key, a damaged or foreign
    // file, and any other engine failure.
    const int code = sqlite3_errcode(db);
    // An enciphered file read with a wrong key and one whose first bytes are
    // damaged look the same to the engine.
    if (code == SQLITE_NOTADB && keyed) RaiseFile(FileFailure::BadPassword, path, code);
    if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT) RaiseFile(FileFailure::UnknownFormat, path, code);
    // Every other failure raises the engine's own error with the code from the read.
    RaiseSqlite(db, rc);
}

// Runs SQL text that may hold several statements and raises the engine error on the first failure.
void Exec(sqlite3* db, const char* sql) {
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) RaiseSqlite(db, rc);
}

// An alias must start with a letter or '_' and go on with letters, digits or '_', so "db_2" passes
// and "2db" or "a-b" fail; "main" and "temp" in any case are refused.
bool ValidAlias(const std::string& alias) {
    if (alias.empty() || !(std::isalpha(static_cast<unsigned char>(alias[0])) || alias[0] == '_')) return false;
    for (char c : alias)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    const std::string l = LowerAscii(alias);
    return l != "main" && l != "temp";
}

}  // namespace

Connection::Connection() : d_(std::make_unique<ConnectionCore>()) {}

// Errors from Close are swallowed because a destructor must not throw.
Connection::~Connection() {
    if (d_->IsOpen()) {
        try {
            Close();
        } catch (...) {
        }
    }
}

ConnectionCore& Connection::Core() const {
    return *d_;
}

// While open without Persist Security Info, the password is left out of the returned text; before
// any configuration the result is empty.
std::string Connection::ConnectionString() const {
    if (d_->IsOpen() && !d_->params.persistSecurityInfo) {
        ConnectionParams p = d_->params;
        p.password.clear();
        return BuildConnectionString(p);
    }
    if (!d_->configured) return {};
    return BuildConnectionString(d_->params);
}

// An empty string resets the parameters to the parser's defaults and marks the connection as not
// configured.
void Connection::SetConnectionString(std::string_view text) {
    if (d_->IsOpen()) Raise(err::ObjectOpen);
    d_->params = ParseConnectionString(text);
    d_->configured = !text.empty();
}

void Connection::SetParams(const ConnectionParams& params) {
    if (d_->IsOpen()) Raise(err::ObjectOpen);
    d_->params = params;
    d_->configured = true;
}

CursorLocationEnum Connection::CursorLocation() const {
    return d_->location;
}
// Unlike Mode, the cursor location can change while the connection is open.
void Connection::SetCursorLocation(CursorLocationEnum location) {
    d_->location = location;
}
long Connection::Mode() const {
    return d_->mode;
}

void Connection::SetMode(long mode) {
    if (d_->IsOpen()) Raise(err::ObjectOpen);
    d_->mode = mode;
}

ObjectStateEnum Connection::State() const {
    return d_->IsOpen() ? ObjectStateEnum::Open : ObjectStateEnum::Closed;
}

// The user, password and options arguments are ignored; an empty connection string reuses the
// parameters already set.
void Connection::Open(std::string_view connectionString, std::string_view, std::string_view, long) {
    if (d_->IsOpen()) Raise(err::ObjectOpen);
    if (!connectionString.empty()) d_->params = ParseConnectionString(connectionString);
    const ConnectionParams params = d_->params;
    Open(params);
}

void Connection::Open(const ConnectionParams& params) {
    if (d_->IsOpen()) Raise(err::ObjectOpen);
    if (!ProviderIsJet(params.provider))
        Raise(err::ProviderNotFound, "No se encuentra el proveedor. Es posible que no esté instalado correctamente ('" +
                                         params.provider + "').");
    // The parameters are stored before any file check, so a failed Open still reports them through
    // ConnectionString.
    d_->params = params;
    d_->configured = true;
    const std::string& path = params.dataSource;

    // The system database is only checked to be an existing regular file; nothing is read from it.
    if (!params.systemDatabase.empty()) {
        struct stat st {};
        if (::stat(params.systemDatabase.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            Raise(
                err::Unspecified,
                "Falta el archivo de información del grupo de trabajo o está abierto en modo exclusivo por otro usuario ('" +
                    params.systemDatabase + "').");
    }
    unsigned char salt[kSaltSize] = {};
    bool whole = false;
    const bool plain = CheckDatabaseFile(path, salt, whole);
    // The lock is taken before the engine opens the file; if a later step raises, its destructor
    // releases the lock.
    FileLock lock = FileLock::Acquire(path, ExclusiveMode(d_->mode));

    // Read mode opens the file read-only and every other mode opens it read-write; a private cache
    // keeps handles from sharing pages.
    const int flags =
        (d_->mode == ConnectModeEnum::Read ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_PRIVATECACHE;
    // Opens a fresh owned handle; it is called again when the cached raw key fails and the plain
    // password must be tried.
    auto openFile = [&] {
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
        std::unique_ptr<sqlite3, DbCloser> db(raw);
        if (rc != SQLITE_OK) {
            // A null handle after a failure means the engine could not allocate one.
            if (!db) Raise(err::Unspecified, "Memoria insuficiente.");
            RaiseFile(FileFailure::CannotOpen, path, sqlite3_extended_errcode(db.get()));
        }
        // Before the first read, so a file another program is writing makes us wait, not fail.
        sqlite3_busy_timeout(db.get(), 3000);
        return db;
    };
    std::unique_ptr<sqlite3, DbCloser> db = openFile();
    // A key is applied only when the file is not plain SQLite and a password was given; a
    // non-plain file opened without a password fails in VerifyReadable as an unknown format.
    const bool keyed = !plain && !params.password.empty();
    if (keyed) {
        // The key derived from the password once in the process, given raw; when it
        // does not open the file, the password itself, on a new handle.
        bool open = false;
        // The raw-key attempt needs the full salt; with a short header only the plain password is
        // tried.
        if (whole) {
            const std::string rawKey = RawKey(params.password, salt);
            if (!rawKey.empty() && sqlite3_key(db.get(), rawKey.data(), static_cast<int>(rawKey.size())) == SQLITE_OK) {
                // Read, or failed for another reason than the key, which is reported below.
                open = ReadSchema(db.get(), "main") == SQLITE_ROW || sqlite3_errcode(db.get()) != SQLITE_NOTADB;
                if (!open) {
                    // The stale cached key is dropped, and the retry runs on a new handle.
                    ForgetRawKey(params.password, salt);
                    db = openFile();
                }
            }
        }
        // A key the engine rejects outright raises NotValidPassword; a key it accepts but that
        // does not decipher the file fails in VerifyReadable as BadPassword.
        if (!open &&
            sqlite3_key(db.get(), params.password.data(), static_cast<int>(params.password.size())) != SQLITE_OK)
            Raise(err::NotValidPassword);
    }
    VerifyReadable(db.get(), "main", path, keyed);
    // Extended codes are turned on only after the checks above, which compare primary codes such
    // as SQLITE_NOTADB.
    sqlite3_extended_result_codes(db.get(), 1);
    RegisterSpanish(db.get());

    // Ownership passes to the core only here, after every step that can raise has succeeded.
    d_->db = db.release();
    d_->lock = std::move(lock);
    d_->transLevel = 0;
}

void Connection::Close() {
    if (!d_->IsOpen()) Raise(err::ObjectClosed);
    // The list is moved out first, so closing a recordset cannot change the list while it is
    // walked; expired entries are skipped and close errors are swallowed so the database is always
    // closed.
    auto recordsets = std::move(d_->recordsets);
    d_->recordsets.clear();
    for (auto& w : recordsets) {
        if (auto rs = w.lock()) {
            if (rs->State() == ObjectStateEnum::Open) {
                try {
                    rs->Close();
                } catch (...) {
                }
            }
        }
    }
    sqlite3_close_v2(d_->db);
    d_->db = nullptr;
    // Clearing the map releases every attached file's lock.
    d_->attached.clear();
    d_->lock.Release();
    d_->transLevel = 0;
}

RecordsetPtr Connection::Execute(std::string_view sql, const std::vector<Variant>& params, long* recordsAffected) {
    // The count is zeroed before any check, so a caller sees 0 even when the call raises.
    if (recordsAffected) *recordsAffected = 0;
    if (!d_->IsOpen()) Raise(err::ObjectClosed);
    sqlite3* db = d_->db;
    StmtPtr stmt = Prepare(db, sql);
    BindAll(stmt.get(), params);
    // A statement with result columns becomes a query recordset and reports -1 affected;
    // weak_from_this may be empty when the connection is not owned by a shared pointer.
    if (sqlite3_column_count(stmt.get()) > 0) {
        if (recordsAffected) *recordsAffected = -1;
        return MakeQueryResult(*d_, weak_from_this().lock(), std::string(sql), std::move(stmt));
    }
    // For other statements the affected count is the change in total changes: 10 before and 13
    // after gives 3.
    const int before = sqlite3_total_changes(db);
    RunToEnd(db, stmt.get());
    stmt.reset();
    if (recordsAffected) *recordsAffected = sqlite3_total_changes(db) - before;
    return Recordset::Create();
}

// Level 0 starts a real transaction; deeper levels open a savepoint named for the new level, so
// from level 1 it creates qz_level2 and returns 2.
long Connection::BeginTrans() {
    if (!d_->IsOpen()) Raise(err::ObjectClosed);
    if (d_->transLevel == 0) {
        Exec(d_->db, "BEGIN");
    } else {
        const std::string sp = "SAVEPOINT qz_level" + std::to_string(d_->transLevel + 1);
        Exec(d_->db, sp.c_str());
    }
    return ++d_->transLevel;
}

// At level 1 it commits; deeper levels release their own savepoint, e.g. qz_level3 at level 3. The
// level drops only when the SQL succeeds.
void Connection::CommitTrans() {
    if (!d_->IsOpen()) Raise(err::ObjectClosed);
    if (d_->transLevel == 0) Raise(err::NoTransaction);
    if (d_->transLevel == 1) {
        Exec(d_->db, "COMMIT");
    } else {
        const std::string sp = "RELEASE qz_level" + std::to_string(d_->transLevel);
        Exec(d_->db, sp.c_str());
    }
    --d_->transLevel;
}

void Connection::RollbackTrans() {
    if (!d_->IsOpen()) Raise(err::ObjectClosed);
    if (d_->transLevel == 0) Raise(err::NoTransaction);
    if (d_->transLevel == 1) {
        // The engine can end a transaction on its own after some errors, so ROLLBACK runs only
        // while one is still open.
        if (!sqlite3_get_autocommit(d_->db)) Exec(d_->db, "ROLLBACK");
    } else {
        const std::string name = "qz_level" + std::to_string(d_->transLevel);
        // ROLLBACK TO keeps the savepoint, so RELEASE follows to remove it and match the lowered
        // level.
        Exec(d_->db, ("ROLLBACK TO " + name + "; RELEASE " + name).c_str());
    }
    --d_->transLevel;
}

void Connection::Attach(const std::string& path, const std::string& alias, const std::string& password) {
    if (!d_->IsOpen()) Raise(err::ObjectClosed);
    if (!ValidAlias(alias)) Raise(err::InvalidArgument, "'" + alias + "' no es un nombre de base de datos válido.");
    const std::string key = LowerAscii(alias);
    // Aliases are kept in lower case, so "Data" and "DATA" count as the same attachment.
    if (d_->attached.count(key)) Raise(err::InvalidArgument, "La base de datos '" + alias + "' ya está adjunta.");
    // Attaching or detaching is refused while a transaction is open.
    if (!sqlite3_get_autocommit(d_->db))
        Raise(err::Unspecified, "No se puede adjuntar otro archivo de base de datos dentro de una transacción.");
    unsigned char header[kSaltSize] = {};
    bool whole = false;
    const bool plain = CheckDatabaseFile(path, header, whole);
    // An attached file always takes a shared lock, whatever the connection's mode.
    FileLock lock = FileLock::Acquire(path, false);

    StmtPtr stmt = Prepare(d_->db, "ATTACH DATABASE ? AS ? KEY ?");
    BindValue(stmt.get(), 1, Variant(path));
    BindValue(stmt.get(), 2, Variant(alias));
    // A plain SQLite file is attached with an empty key, even when a password was passed.
    BindValue(stmt.get(), 3, Variant(plain ? std::string() : password));
    RunToEnd(d_->db, stmt.get());
    stmt.reset();
    // When the attached file cannot be read it is detached again, ignoring that step's result, and
    // the first error is rethrown; the lock's destructor then releases the file.
    try {
        VerifyReadable(d_->db, alias, path, !plain && !password.empty());
    } catch (...) {
        StmtPtr detach = Prepare(d_->db, "DETACH DATABASE ?");
        BindValue(detach.get(), 1, Variant(alias));
        sqlite3_step(detach.get());
        throw;
    }
    // The lock stays in the map until Detach or Close.
    d_->attached.emplace(key, std::move(lock));
}

void Connection::Detach(const std::string& alias) {
    if (!d_->IsOpen()) Raise(err::ObjectClosed);
    const auto it = d_->attached.find(LowerAscii(alias));
    if (it == d_->attached.end()) Raise(err::InvalidArgument, "La base de datos '" + alias + "' no está adjunta.");
    if (!sqlite3_get_autocommit(d_->db))
        Raise(err::Unspecified, "No se puede separar un archivo de base de datos adjunto dentro de una transacción.");
    StmtPtr stmt = Prepare(d_->db, "DETACH DATABASE ?");
    BindValue(stmt.get(), 1, Variant(alias));
    RunToEnd(d_->db, stmt.get());
    // The map entry, and with it the lock, is removed only after DETACH has succeeded.
    d_->attached.erase(it);
}

// Attaches at construction; when Attach raises, the destructor never runs.
ScopedAttach::ScopedAttach(ConnectionPtr connection, const std::string& path, const std::string& alias,
                           const std::string& password)
    : connection_(std::move(connection)), alias_(alias) {
    if (!connection_) Raise(err::ConnectionInvalid, "No hay ninguna conexión a la que adjuntar la base de datos.");
    connection_->Attach(path, alias, password);
}

// Detaches only while the connection is still open; any error is swallowed.
ScopedAttach::~ScopedAttach() {
    try {
        if (connection_->State() == ObjectStateEnum::Open) connection_->Detach(alias_);
    } catch (...) {
    }
}

// open_ is set only after BeginTrans succeeds.
Transaction::Transaction(ConnectionPtr connection) : connection_(std::move(connection)) {
    if (!connection_) Raise(err::ConnectionInvalid, "No hay ninguna conexión en la que comenzar una transacción.");
    connection_->BeginTrans();
    open_ = true;
}

// An uncommitted Transaction rolls back the connection's current level when it is destroyed;
// errors are swallowed.
Transaction::~Transaction() {
    if (!open_) return;
    try {
        if (connection_->State() == ObjectStateEnum::Open) connection_->RollbackTrans();
    } catch (...) {
    }
}

// Keeps FileLock::Hold on the path for the object's lifetime.
ShareHold::ShareHold(const std::string& path) : lock_(std::make_unique<FileLock>(FileLock::Hold(path))) {}

ShareHold::~ShareHold() = default;

// open_ is cleared only after CommitTrans succeeds, so a failed commit is still rolled back by the
// destructor.
void Transaction::Commit() {
    if (!open_) Raise(err::NoTransaction);
    connection_->CommitTrans();
    open_ = false;
}

}  // namespace ado
