#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ado/ConnectionString.h"
#include "ado/Types.h"
#include "ado/Variant.h"

namespace ado {

class Connection;
class Recordset;
using ConnectionPtr = std::shared_ptr<Connection>;
using RecordsetPtr = std::shared_ptr<Recordset>;

namespace detail {
struct ConnectionCore;
class FileLock;
}  // namespace detail

// A connection to one database file, opened from a Jet connection string or from
// structured settings. Opening never creates a file. Every failure raises com::Error.
//
// Share modes: any mode but ShareExclusive (12), ShareDenyRead (4) or ShareDenyWrite (8)
// shares the file; those three hold it alone, and fail with err::Unspecified while any
// other connection (in any process) has it open, or where the file system of the file
// takes no locks (IsLockUnavailable, ado/Retry.h). A shared open goes on there.
//
// Every connection has a LIKE (wildcards % and _, case- and accent-insensitive, ñ a
// letter of its own) and a collation SPANISH that orders text as Spanish does, letters
// first, then accents (the plain letter first), then case (lower case first).
class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection();
    ~Connection();  // closes the connection when open
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    static ConnectionPtr Create() { return std::make_shared<Connection>(); }

    // The settings as a connection string. While open and without Persist Security Info,
    // the password is left out, as ADO does.
    std::string ConnectionString() const;
    void SetConnectionString(std::string_view text);  // ObjectOpen when open
    // Structured settings, taken as they are (a password may hold ";").
    void SetParams(const ConnectionParams& params);  // ObjectOpen when open

    CursorLocationEnum CursorLocation() const;
    void SetCursorLocation(CursorLocationEnum location);
    long Mode() const;
    void SetMode(long mode);  // ObjectOpen when open

    // Opens with the given string, or with the settings when it is empty. The user and
    // password of a workgroup are accepted and not used.
    void Open(std::string_view connectionString = {}, std::string_view user = {}, std::string_view password = {},
              long options = -1);
    void Open(const ConnectionParams& params);
    // Closes the connection and every recordset open on it; ObjectClosed when closed.
    void Close();
    ObjectStateEnum State() const;

    // Runs one statement with positional "?" parameters. A statement that returns rows
    // gives an open read-only recordset of them; any other gives a closed recordset.
    // recordsAffected receives the rows changed (-1 for a query).
    RecordsetPtr Execute(std::string_view sql, const std::vector<Variant>& params = {},
                         long* recordsAffected = nullptr);

    // Transactions; nested levels use savepoints. BeginTrans gives the new level.
    long BeginTrans();
    void CommitTrans();
    void RollbackTrans();

    // Another database file under a schema name (the place of Jet's IN 'path'), as
    // ATTACH DATABASE ? AS alias KEY ? with the path bound. A file that is a plain
    // SQLite file is attached with KEY ''. Not inside a transaction. The file must exist
    // and be a database; it is share-locked like an open one while attached.
    void Attach(const std::string& path, const std::string& alias, const std::string& password = {});
    void Detach(const std::string& alias);

    // Internal to the layer.
    detail::ConnectionCore& Core() const;

private:
    std::unique_ptr<detail::ConnectionCore> d_;
};

// Attaches for the life of the object, detaching (errors ignored) at its end.
class ScopedAttach {
public:
    ScopedAttach(ConnectionPtr connection, const std::string& path, const std::string& alias,
                 const std::string& password = {});
    ~ScopedAttach();
    ScopedAttach(const ScopedAttach&) = delete;
    ScopedAttach& operator=(const ScopedAttach&) = delete;

private:
    ConnectionPtr connection_;
    std::string alias_;
};

// One transaction level for the life of the object: rolled back at its end (errors
// ignored) unless Commit was called.
class Transaction {
public:
    explicit Transaction(ConnectionPtr connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit();

private:
    ConnectionPtr connection_;
    bool open_ = false;
};

// Counts, for other processes, as a connection that has the file open, for the life
// of the object (as a program that keeps its database open): their exclusive opens
// fail meanwhile. This process's own exclusive opens still succeed while no other
// connection of it has the file open. Raises when the file is missing, held
// exclusively by another connection, or on a file system that takes no locks
// (IsLockUnavailable, ado/Retry.h): there other processes could not be kept out.
class ShareHold {
public:
    explicit ShareHold(const std::string& path);
    ~ShareHold();
    ShareHold(const ShareHold&) = delete;
    ShareHold& operator=(const ShareHold&) = delete;

private:
    std::unique_ptr<detail::FileLock> lock_;
};

// For the tests: while error is not 0, the layer's lock calls on a file that no
// connection of this process holds fail with that errno, as on a file system that
// takes no locks (ENOLCK, EOPNOTSUPP). Answers the value it replaces.
int SimulateLockFailure(int error) noexcept;

}  // namespace ado
