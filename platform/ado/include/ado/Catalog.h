#pragma once
#include <string>
#include <vector>

#include "ado/Connection.h"
#include "ado/Types.h"

namespace ado {

struct ColumnInfo {
    std::string Name;
    DataTypeEnum Type = DataTypeEnum::Empty;
    long DefinedSize = 0;
    std::string DeclaredType;  // as the table declares it
    int Ordinal = 0;           // position in the table, from 0
};

struct TableInfo {
    std::string Name;
    std::string Type;                 // "TABLE" or "VIEW"
    std::vector<ColumnInfo> Columns;  // sorted by name
};

// The tables and views of a connection's database, as Jet's catalog lists them: sorted
// by name without regard to case, each with its columns sorted by name; the engine's own
// tables are left out.
class Catalog {
public:
    Catalog() = default;
    explicit Catalog(ConnectionPtr connection) : connection_(std::move(connection)) {}
    void SetActiveConnection(ConnectionPtr connection) { connection_ = std::move(connection); }
    ConnectionPtr ActiveConnection() const { return connection_; }

    // Reads the catalog now; ConnectionInvalid without an open connection.
    std::vector<TableInfo> Tables() const;

private:
    ConnectionPtr connection_;
};

}  // namespace ado
