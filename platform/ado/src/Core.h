#pragma once
// Internal state shared by the connection, its recordsets and the catalog.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FileLocks.h"
#include "Sqlite.h"
#include "ado/Connection.h"

namespace ado::detail {

struct ConnectionCore {
    ConnectionParams params;
    bool configured = false;
    long mode = ConnectModeEnum::Unknown;
    CursorLocationEnum location = CursorLocationEnum::Server;

    sqlite3* db = nullptr;
    FileLock lock;
    std::map<std::string, FileLock> attached;  // by lower-case alias
    long transLevel = 0;
    std::vector<std::weak_ptr<Recordset>> recordsets;

    bool IsOpen() const { return db != nullptr; }
};

// The connection's database; raises ConnectionInvalid when it is missing or closed.
sqlite3* OpenDb(const ConnectionPtr& connection);

// Fills a recordset from a prepared, bound statement (internal to Recordset.cpp).
// connection may be empty when the Connection is not owned by a shared pointer.
RecordsetPtr MakeQueryResult(ConnectionCore& core, const ConnectionPtr& connection, std::string sql, StmtPtr stmt);

}  // namespace ado::detail
