#pragma once
// Internal: the SQLCipher side of the layer. Never included by public headers.
#include <sqlcipher/sqlite3.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ado/Names.h"
#include "ado/Types.h"
#include "ado/Variant.h"

namespace ado::detail {

struct StmtDeleter {
    void operator()(sqlite3_stmt* s) const noexcept { sqlite3_finalize(s); }
};
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

// Raises the com::Error that stands for an SQLite failure on db.
[[noreturn]] void RaiseSqlite(sqlite3* db, int rc);

// Prepares one statement; raises SyntaxError when text follows it.
StmtPtr Prepare(sqlite3* db, std::string_view sql);
// Binds the values to the markers; raises when their numbers differ.
void BindAll(sqlite3_stmt* stmt, const std::vector<Variant>& params);
void BindValue(sqlite3_stmt* stmt, int index, const Variant& value);
// Steps to the end of a statement that returns no rows.
void RunToEnd(sqlite3* db, sqlite3_stmt* stmt);

struct ColumnType {
    DataTypeEnum type = DataTypeEnum::Variant;
    long size = 0;
};
// The field type of a declared column type (TEXT(n), MEMO, BYTE, SHORT, LONG, DOUBLE,
// DATETIME, YESNO and their Jet synonyms).
ColumnType MapDeclaredType(std::string_view declared);
// The value of column i of the current row, typed by the field type.
Variant ReadColumn(sqlite3_stmt* stmt, int i, DataTypeEnum type);
// A value converted for a field of that type (Empty becomes Null); raises on failure.
Variant CoerceTo(const Variant& value, DataTypeEnum type);

// Spanish text rules: registered on every connection.
void RegisterSpanish(sqlite3* db);
// <0, 0, >0 as the SPANISH collation orders a and b.
int CompareSpanish(std::string_view a, std::string_view b);

}  // namespace ado::detail
