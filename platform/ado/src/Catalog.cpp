#include "ado/Catalog.h"

#include <algorithm>

#include "Core.h"
#include "Raise.h"

namespace ado {

using namespace detail;

namespace {

// Sorts by CompareSpanish and uses byte order only when that comparison reports equal, so names it
// treats as equal still get a strict, repeatable order for std::sort.
bool NameLess(const std::string& a, const std::string& b) {
    const int c = CompareSpanish(a, b);
    return c != 0 ? c < 0 : a < b;
}

// True when the first seven characters are "sqlite_" in any ASCII case, for example
// "SQLite_sequence"; names shorter than seven characters never match.
bool EngineTable(const std::string& name) {
    if (name.size() < 7) return false;
    return LowerAscii(name.substr(0, 7)) == "sqlite_";
}

}  // namespace

std::vector<TableInfo> Catalog::Tables() const {
    sqlite3* db = OpenDb(connection_);
    std::vector<TableInfo> tables;
    {
        StmtPtr stmt = Prepare(db, "SELECT name, type FROM main.sqlite_master WHERE type IN ('table', 'view')");
        int rc;
        while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
            TableInfo t;
            t.Name = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
            const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 1));
            // Every kind other than "view" is reported as TABLE.
            t.Type = type == "view" ? "VIEW" : "TABLE";
            if (!EngineTable(t.Name)) tables.push_back(std::move(t));
        }
        // Any end other than SQLITE_DONE raises the connection's error, and the rows gathered so
        // far are discarded.
        if (rc != SQLITE_DONE) RaiseSqlite(db, rc);
    }
    for (TableInfo& t : tables) {
        StmtPtr stmt = Prepare(db, "PRAGMA main.table_info(" + QuoteIdent(t.Name) + ")");
        int rc;
        while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
            ColumnInfo c;
            c.Ordinal = sqlite3_column_int(stmt.get(), 0);
            c.Name = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 1));
            const auto* decl = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 2));
            // A column declared without a type gives null text, which is stored as "" before it is
            // mapped to a type and size.
            c.DeclaredType = decl ? decl : "";
            const ColumnType type = MapDeclaredType(c.DeclaredType);
            c.Type = type.type;
            c.DefinedSize = type.size;
            t.Columns.push_back(std::move(c));
        }
        if (rc != SQLITE_DONE) RaiseSqlite(db, rc);
        // Columns come back in name order, not declaration order; Ordinal keeps the declared
        // position.
        std::sort(t.Columns.begin(), t.Columns.end(),
                  [](const ColumnInfo& a, const ColumnInfo& b) { return NameLess(a.Name, b.Name); });
    }
    std::sort(tables.begin(), tables.end(),
              [](const TableInfo& a, const TableInfo& b) { return NameLess(a.Name, b.Name); });
    return tables;
}

}  // namespace ado
