/*
 * Implements a recordset over SQLite statements. Open turns the source into SQL and then either
 * streams rows straight from the statement (forward-only and read-only) or loads every row into
 * memory. A loaded result whose columns all come from one table, with the rowid selectable,
 * becomes updatable. Edits collect in a buffer, and Update writes them as an INSERT or an UPDATE
 * by rowid, then reads the stored row back. Delete marks rows rather than removing them, and
 * navigation skips marked rows. Anything a stream cannot serve calls Materialise first, and moves
 * commit a pending edit. Fields and Field reach the state through the owning recordset.
 */
#include "ado/Recordset.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

#include "Core.h"
#include "Raise.h"
#include "ado/Command.h"
#include "com/Error.h"

namespace ado {

using namespace detail;

namespace {

// One result column: its name, its declared type text, the mapped type and size, and the
// base-table column it came from. Writes name the base-table column, not the result name.
struct ColumnDesc {
    std::string name;
    std::string declared;
    DataTypeEnum type = DataTypeEnum::Variant;
    long size = 0;
    std::string origin;  // column of the base table
};

// A loaded row. rowid is filled only when the statement carried the rowid column. Deleted rows
// stay in the vector, so the indexes of the others do not shift.
struct Row {
    std::vector<Variant> values;
    sqlite3_int64 rowid = 0;
    bool deleted = false;
};

// Maps a null C string from SQLite's metadata calls to "", so that a std::string can be built from
// it.
const char* Str(const char* p) {
    return p ? p : "";
}

[[noreturn]] void Closed() {
    Raise(err::ObjectClosed);
}

[[noreturn]] void NoCurrent() {
    Raise(err::NoCurrentRecord);
}

[[noreturn]] void NotUpdatableError() {
    Raise(err::NotUpdatable);
}

// Index of the first non-space character at or after pos, or s.size() when there is none.
size_t SkipBlanks(std::string_view s, size_t pos) {
    while (pos < s.size() && std::isspace(static_cast<unsigned char>(s[pos]))) ++pos;
    return pos;
}

// One part of a table name: [name], "name" or a bare identifier; false when it is not one.
bool ReadNamePart(std::string_view s, size_t& pos, std::string& out) {
    // The quoted forms end at the first closing character: ']' for '[', otherwise the same quote.
    // An empty or unclosed quote fails. A bare name takes letters, digits, '_', '$' and bytes from
    // 0x80 up, and may not start with a digit, so "2x" fails.
    if (pos >= s.size()) return false;
    if (s[pos] == '[' || s[pos] == '"' || s[pos] == '`') {
        const char close = s[pos] == '[' ? ']' : s[pos];
        const size_t end = s.find(close, pos + 1);
        if (end == std::string_view::npos || end == pos + 1) return false;
        out = std::string(s.substr(pos + 1, end - pos - 1));
        pos = end + 1;
        return true;
    }
    const size_t start = pos;
    while (pos < s.size()) {
        const auto c = static_cast<unsigned char>(s[pos]);
        if (std::isalnum(c) || c == '_' || c == '$' || c >= 0x80) ++pos;
        else break;
    }
    if (pos == start || std::isdigit(static_cast<unsigned char>(s[start]))) return false;
    out = std::string(s.substr(start, pos - start));
    return true;
}

// "SELECT * FROM <name>" when the source is a table or query name alone.
bool TableSource(std::string_view source, std::string& sql) {
    size_t pos = SkipBlanks(source, 0);
    std::string first, second;
    if (!ReadNamePart(source, pos, first)) return false;
    if (pos < source.size() && source[pos] == '.') {
        ++pos;
        if (!ReadNamePart(source, pos, second)) return false;
    }
    if (SkipBlanks(source, pos) != source.size()) return false;
    if (second.empty()) {
        const std::string u = UpperAscii(first);
        if (u == "SELECT" || u == "WITH" || u == "VALUES" || u == "PRAGMA") return false;
        sql = "SELECT * FROM " + QuoteIdent(first);
    } else {
        sql = "SELECT * FROM " + QuoteIdent(first) + "." + QuoteIdent(second);
    }
    return true;
}

// Position just after a leading SELECT keyword, or npos.
size_t AfterSelect(std::string_view sql) {
    // Requires whitespace after the keyword, so "SELECTED" does not match. For "  select a" the
    // result is 8, the index of the space, and that is where _rowid_ gets inserted.
    const size_t pos = SkipBlanks(sql, 0);
    if (sql.size() < pos + 7 || UpperAscii(sql.substr(pos, 6)) != "SELECT" ||
        !std::isspace(static_cast<unsigned char>(sql[pos + 6])))
        return std::string_view::npos;
    return pos + 6;
}

}  // namespace

// The recordset's whole state. Fields and Field reach it through GetImpl.
struct Recordset::Impl {
    ConnectionPtr connection;
    std::string source;
    std::string sql;
    std::vector<Variant> params;
    CursorTypeEnum cursorType = CursorTypeEnum::ForwardOnly;
    LockTypeEnum lockType = LockTypeEnum::ReadOnly;
    // The CommandTypeEnum value given to Open, kept so that Requery can open the same way.
    long options = -1;

    bool open = false;
    std::vector<ColumnDesc> columns;
    std::unordered_map<std::string, int> byName;
    std::vector<Row> rows;
    long live = 0;  // rows not deleted
    long pos = -1;  // index into rows; -1 before the first, rows.size() after the last

    bool updatable = false;
    std::string base;  // "schema"."table"

    // Forward-only and read-only: the rows come from the statement one at a
    // time and none is kept; pos counts the rows passed. Whatever needs the
    // other rows reads them all first (Materialise).
    bool streaming = false;
    // While streaming, the statement's current row is the current record; ValueAt reads from it
    // directly.
    StmtPtr cursor;
    bool done = false;  // the statement has given its last row

    EditModeEnum edit = EditModeEnum::None;
    std::vector<Variant> buffer;
    std::vector<bool> changed;
    // The position to return to when an AddNew is cancelled.
    long posBeforeAdd = -1;

    long Size() const { return static_cast<long>(rows.size()); }
    // While streaming, the cursor is on a row until the statement reports its end; pos only counts
    // the rows passed.
    bool OnRow() const { return streaming ? pos >= 0 && !done : pos >= 0 && pos < Size(); }

    void RequireOpen() const {
        if (!open) Closed();
    }

    // During an add, the cursor is neither at BOF nor at EOF. With no live rows both are true,
    // except on a row deleted just now: after deleting the only row, pos still points at it, so
    // both stay false until a move.
    bool Bof() const {
        if (streaming) return pos < 0;
        if (edit == EditModeEnum::Add) return false;
        if (pos < 0) return true;
        return live == 0 && !(OnRow() && rows[static_cast<size_t>(pos)].deleted);
    }
    bool Eof() const {
        if (streaming) return done;
        if (edit == EditModeEnum::Add) return false;
        if (pos >= Size()) return true;
        return live == 0 && !(OnRow() && rows[static_cast<size_t>(pos)].deleted);
    }

    // Returns Size() when no live row follows, which reads as EOF; PrevLive returns -1 in the same
    // case, which reads as BOF.
    long NextLive(long from) const {
        long i = from + 1;
        while (i < Size() && rows[static_cast<size_t>(i)].deleted) ++i;
        return i;
    }
    long PrevLive(long from) const {
        long i = from - 1;
        while (i >= 0 && rows[static_cast<size_t>(i)].deleted) --i;
        return i;
    }

    // Connection, source, sql, params, cursor and lock types and options survive this call. Close
    // clears the connection separately.
    void Reset() {
        open = false;
        columns.clear();
        byName.clear();
        rows.clear();
        live = 0;
        pos = -1;
        updatable = false;
        base.clear();
        edit = EditModeEnum::None;
        buffer.clear();
        changed.clear();
        streaming = false;
        cursor.reset();
        done = false;
    }

    // off skips a leading rowid column. Names are keyed upper-cased, so IndexOf matches ASCII
    // letters regardless of case.
    void ReadColumns(sqlite3_stmt* stmt, int off) {
        const int n = sqlite3_column_count(stmt) - off;
        columns.clear();
        byName.clear();
        for (int i = 0; i < n; ++i) {
            ColumnDesc c;
            c.name = Str(sqlite3_column_name(stmt, i + off));
            c.declared = Str(sqlite3_column_decltype(stmt, i + off));
            const ColumnType t = MapDeclaredType(c.declared);
            c.type = t.type;
            c.size = t.size;
            c.origin = Str(sqlite3_column_origin_name(stmt, i + off));
            byName.emplace(UpperAscii(c.name), i);  // the first of equal names wins
            columns.push_back(std::move(c));
        }
    }

    // Takes the prepared, bound statement and its first row.
    void Stream(StmtPtr stmt) {
        ReadColumns(stmt.get(), 0);
        cursor = std::move(stmt);
        streaming = true;
        open = true;
        pos = 0;
        Step();
        if (done) pos = -1;
    }

    // The statement's next row; at its end the statement is reset, so that it
    // holds no lock on the database.
    void Step() {
        // done is set before an error is raised, so a failed step leaves the recordset at EOF.
        const int rc = sqlite3_step(cursor.get());
        if (rc == SQLITE_ROW) return;
        done = true;
        if (rc != SQLITE_DONE) RaiseSqlite(sqlite3_db_handle(cursor.get()), rc);
        sqlite3_reset(cursor.get());
    }

    // Reads every row again into the recordset, at the same position, for the
    // operations that a forward-only cursor cannot serve.
    void Materialise() {
        // The query runs again against the database as it is now, so the loaded rows can differ
        // from those already streamed. It is loaded without the rowid, so the recordset stays not
        // updatable.
        if (!streaming) return;
        const long passed = done ? -2 : pos;  // -2: after the last row
        streaming = false;
        cursor.reset();
        done = false;
        try {
            sqlite3* db = Db();
            StmtPtr stmt = Prepare(db, sql);
            BindAll(stmt.get(), params);
            Load(db, stmt.get(), false);
        } catch (...) {
            // The cursor is already dropped and no rows were loaded, so a failure closes the
            // recordset rather than leaving it half-built.
            Reset();
            throw;
        }
        if (passed == -2) pos = Size();
        else if (passed >= 0) pos = std::min(passed, Size());
    }

    // Reads every row of a prepared, bound statement; the first column is the rowid when
    // withRowid is set.
    void Load(sqlite3* db, sqlite3_stmt* stmt, bool withRowid) {
        // Afterwards every row counts as live and pos is on the first row, or -1 when there are
        // none.
        const int off = withRowid ? 1 : 0;
        const int n = sqlite3_column_count(stmt) - off;
        ReadColumns(stmt, off);
        rows.clear();
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            Row r;
            r.values.reserve(static_cast<size_t>(n));
            if (withRowid) r.rowid = sqlite3_column_int64(stmt, 0);
            for (int i = 0; i < n; ++i)
                r.values.push_back(ReadColumn(stmt, i + off, columns[static_cast<size_t>(i)].type));
            rows.push_back(std::move(r));
        }
        if (rc != SQLITE_DONE) RaiseSqlite(db, rc);
        // An expression takes the type of the values it gave.
        for (int i = 0; i < n; ++i) {
            ColumnDesc& c = columns[static_cast<size_t>(i)];
            if (c.type != DataTypeEnum::Variant) continue;
            // Nulls are ignored. Values 1, Null and 2 make the column Integer of size 4; 1 and 'a'
            // leave it Variant; a column that is all Null also stays Variant.
            VarType seen = VarType::Empty;
            bool mixed = false;
            for (const Row& r : rows) {
                const VarType t = r.values[static_cast<size_t>(i)].Type();
                if (t == VarType::Null) continue;
                if (seen == VarType::Empty) seen = t;
                else if (seen != t) mixed = true;
            }
            if (mixed) continue;
            if (seen == VarType::Long) c = {c.name, c.declared, DataTypeEnum::Integer, 4, c.origin};
            else if (seen == VarType::Double) c = {c.name, c.declared, DataTypeEnum::Double, 8, c.origin};
            else if (seen == VarType::Text) c = {c.name, c.declared, DataTypeEnum::VarWChar, 0, c.origin};
        }
        live = Size();
        pos = rows.empty() ? -1 : 0;
        open = true;
    }

    sqlite3* Db() const { return OpenDb(connection); }

    // Reads the row again by rowid so that the values show what the database stored: defaults,
    // trigger changes and type affinity. If the row is gone, the values are left as they were.
    void ReadBack(Row& row) {
        std::string query = "SELECT ";
        for (size_t i = 0; i < columns.size(); ++i) {
            if (i) query += ", ";
            query += QuoteIdent(columns[i].origin);
        }
        query += " FROM " + base + " WHERE _rowid_ = ?";
        sqlite3* db = Db();
        StmtPtr stmt = Prepare(db, query);
        sqlite3_bind_int64(stmt.get(), 1, row.rowid);
        const int rc = sqlite3_step(stmt.get());
        if (rc == SQLITE_ROW) {
            for (size_t i = 0; i < columns.size(); ++i)
                row.values[i] = ReadColumn(stmt.get(), static_cast<int>(i), columns[i].type);
        } else if (rc != SQLITE_DONE) {
            RaiseSqlite(db, rc);
        }
    }

    void RequireUpdatable() const {
        RequireOpen();
        if (!updatable) NotUpdatableError();
    }

    // Only columns marked changed are written. An add with none marked inserts DEFAULT VALUES, and
    // an edit with none marked writes nothing. The new row is appended at the end and becomes
    // current, wherever the query's order would have placed it.
    void Update() {
        RequireOpen();
        if (edit == EditModeEnum::None) return;
        sqlite3* db = Db();
        std::vector<size_t> set;
        for (size_t i = 0; i < columns.size(); ++i)
            if (changed[i]) set.push_back(i);
        if (edit == EditModeEnum::Add) {
            std::string query = "INSERT INTO " + base;
            if (set.empty()) {
                query += " DEFAULT VALUES";
            } else {
                std::string names, marks;
                for (size_t k = 0; k < set.size(); ++k) {
                    if (k) {
                        names += ", ";
                        marks += ", ";
                    }
                    names += QuoteIdent(columns[set[k]].origin);
                    marks += "?";
                }
                query += " (" + names + ") VALUES (" + marks + ")";
            }
            StmtPtr stmt = Prepare(db, query);
            for (size_t k = 0; k < set.size(); ++k) BindValue(stmt.get(), static_cast<int>(k + 1), buffer[set[k]]);
            RunToEnd(db, stmt.get());
            Row row;
            row.rowid = sqlite3_last_insert_rowid(db);
            row.values = buffer;
            try {
                ReadBack(row);
            } catch (const com::Error&) {
                // stored all the same; the buffer stands for it
            }
            rows.push_back(std::move(row));
            ++live;
            pos = Size() - 1;
        } else {
            if (!set.empty()) {
                std::string query = "UPDATE " + base + " SET ";
                for (size_t k = 0; k < set.size(); ++k) {
                    if (k) query += ", ";
                    query += QuoteIdent(columns[set[k]].origin) + " = ?";
                }
                query += " WHERE _rowid_ = ?";
                StmtPtr stmt = Prepare(db, query);
                for (size_t k = 0; k < set.size(); ++k) BindValue(stmt.get(), static_cast<int>(k + 1), buffer[set[k]]);
                Row& row = rows[static_cast<size_t>(pos)];
                sqlite3_bind_int64(stmt.get(), static_cast<int>(set.size() + 1), row.rowid);
                RunToEnd(db, stmt.get());
                // No changed row means the rowid no longer matches. The raise comes before the
                // buffer is cleared, so the edit stays pending for CancelUpdate or another Update.
                if (sqlite3_changes(db) == 0)
                    Raise(err::RowNotFound,
                          "No se encuentra la fila para actualizarla. Puede que algunos valores hayan "
                          "cambiado desde la última lectura.");
                row.values = buffer;
                try {
                    ReadBack(row);
                } catch (const com::Error&) {
                }
            }
        }
        edit = EditModeEnum::None;
        buffer.clear();
        changed.clear();
    }

    void CancelUpdate() {
        // Only an add moves the cursor; cancelling an edit of an existing row leaves pos where it
        // is.
        if (edit == EditModeEnum::Add) pos = posBeforeAdd;
        edit = EditModeEnum::None;
        buffer.clear();
        changed.clear();
    }

    // During an edit or an add, the buffer is returned, so values set but not yet saved are
    // visible. A stream reads the statement's current row.
    Variant ValueAt(int index) const {
        RequireOpen();
        if (index < 0 || index >= static_cast<int>(columns.size())) ItemNotFound();
        if (edit != EditModeEnum::None) return buffer[static_cast<size_t>(index)];
        if (!OnRow()) NoCurrent();
        if (streaming) return ReadColumn(cursor.get(), index, columns[static_cast<size_t>(index)].type);
        const Row& r = rows[static_cast<size_t>(pos)];
        if (r.deleted) Raise(err::DeletedRow);
        return r.values[static_cast<size_t>(index)];
    }

    void SetValue(int index, const Variant& value) {
        RequireUpdatable();
        if (index < 0 || index >= static_cast<int>(columns.size())) ItemNotFound();
        const ColumnDesc& c = columns[static_cast<size_t>(index)];
        Variant v;
        try {
            // Converts the value to the column's type before any state changes, so a value that
            // cannot be stored leaves the row untouched. The failure is raised again as
            // MultipleStep, naming the field.
            v = CoerceTo(value, c.type);
        } catch (const com::Error& e) {
            Raise(err::MultipleStep,
                  "No se puede guardar el valor en el campo '" + c.name + "' (" + e.description() + ").");
        }
        // The first value set on a row starts an edit by copying the whole row into the buffer.
        if (edit == EditModeEnum::None) {
            if (!OnRow()) NoCurrent();
            const Row& r = rows[static_cast<size_t>(pos)];
            if (r.deleted) Raise(err::DeletedRow);
            buffer = r.values;
            changed.assign(columns.size(), false);
            edit = EditModeEnum::InProgress;
        }
        buffer[static_cast<size_t>(index)] = std::move(v);
        changed[static_cast<size_t>(index)] = true;
    }

    [[noreturn]] static void ItemNotFound() { Raise(err::ItemNotFound); }

    int IndexOf(std::string_view name) const {
        RequireOpen();
        const auto it = byName.find(UpperAscii(name));
        if (it == byName.end()) ItemNotFound();
        return it->second;
    }
};

namespace detail {

// Drops the entries whose recordsets are gone before adding, so the list does not grow with dead
// ones.
void Register(ConnectionCore& core, const RecordsetPtr& rs) {
    std::erase_if(core.recordsets, [](const std::weak_ptr<Recordset>& w) { return w.expired(); });
    core.recordsets.push_back(rs);
}

// Loads every row of an already prepared statement into a new recordset that is never updatable,
// and releases the statement once the rows are in memory.
RecordsetPtr MakeQueryResult(ConnectionCore& core, const ConnectionPtr& connection, std::string sql, StmtPtr stmt) {
    auto rs = Recordset::Create();
    Recordset::Impl& d = rs->GetImpl();
    d.connection = connection;
    d.source = sql;
    d.sql = std::move(sql);
    d.Load(core.db, stmt.get(), false);
    stmt.reset();
    Register(core, rs);
    return rs;
}

}  // namespace detail

Recordset::Recordset() : d_(std::make_unique<Impl>()), fields_(this) {}

Recordset::~Recordset() = default;

void Recordset::Open(std::string_view source, const ConnectionPtr& connection, CursorTypeEnum cursorType,
                     LockTypeEnum lockType, long options, const std::vector<Variant>& params) {
    if (d_->open) Raise(err::ObjectOpen);
    sqlite3* db = OpenDb(connection);
    std::string sql;
    // Table requires a name. Text runs the source as SQL. Any other option tries a name first and
    // falls back to text, so "Customers" becomes SELECT * FROM "Customers".
    if (options == CommandTypeEnum::Table) {
        if (!TableSource(source, sql))
            Raise(err::NoSuchTable,
                  "No se puede encontrar la tabla o consulta de entrada '" + std::string(source) + "'.");
    } else if (options == CommandTypeEnum::Text || !TableSource(source, sql)) {
        sql = std::string(source);
    }
    if (SkipBlanks(sql, 0) == sql.size()) Raise(err::InvalidArgument, "El texto del comando está vacío.");

    StmtPtr stmt = Prepare(db, sql);
    const int n = sqlite3_column_count(stmt.get());
    d_->Reset();
    d_->connection = connection;
    d_->source = std::string(source);
    d_->sql = sql;
    d_->params = params;
    // Unspecified means forward-only and read-only, which is the streaming case below.
    d_->cursorType = cursorType == CursorTypeEnum::Unspecified ? CursorTypeEnum::ForwardOnly : cursorType;
    d_->lockType = lockType == LockTypeEnum::Unspecified ? LockTypeEnum::ReadOnly : lockType;
    d_->options = options;
    if (n == 0) {
        // A statement without rows runs and leaves the recordset closed.
        BindAll(stmt.get(), params);
        RunToEnd(db, stmt.get());
        return;
    }

    // Updatable when every column is a column of one table whose rowid can be selected.
    bool withRowid = false;
    std::string base;
    const size_t after = AfterSelect(sql);
    // Grouped and distinct rows stand for no single row of the table.
    const std::string upper = UpperAscii(sql);
    const bool grouped = upper.find("DISTINCT") != std::string::npos || upper.find("GROUP") != std::string::npos;
    if (d_->lockType != LockTypeEnum::ReadOnly && after != std::string::npos && !grouped) {
        // The metadata strings live only until the next call on the statement: copied.
        const char* t0 = sqlite3_column_table_name(stmt.get(), 0);
        const std::string table = Str(t0);
        const char* s0 = sqlite3_column_database_name(stmt.get(), 0);
        const std::string schema = Str(s0);
        // Every column must name a table, a schema and an origin column, and all of them must
        // match column 0's table and schema.
        bool single = t0 && s0;
        for (int i = 0; single && i < n; ++i) {
            const char* t = sqlite3_column_table_name(stmt.get(), i);
            single = t && table == t;
            const char* s = single ? sqlite3_column_database_name(stmt.get(), i) : nullptr;
            single = single && s && schema == s && sqlite3_column_origin_name(stmt.get(), i);
        }
        if (single) {
            // For example, "SELECT a FROM t" becomes "SELECT _rowid_, a FROM t".
            const std::string rewritten = sql.substr(0, after) + " _rowid_," + sql.substr(after);
            sqlite3_stmt* raw = nullptr;
            // If the rewritten text does not prepare, the original statement is kept and the
            // recordset stays read-only.
            if (sqlite3_prepare_v2(db, rewritten.c_str(), -1, &raw, nullptr) == SQLITE_OK && raw) {
                StmtPtr keyed(raw);
                // The added column must be the table's own rowid (a view's or a subquery's
                // has no origin and reads as Null).
                bool same = sqlite3_column_count(raw) == n + 1 && table == Str(sqlite3_column_table_name(raw, 0));
                same = same && schema == Str(sqlite3_column_database_name(raw, 0));
                for (int i = 0; same && i < n; ++i) same = table == Str(sqlite3_column_table_name(raw, i + 1));
                if (same) {
                    stmt = std::move(keyed);
                    withRowid = true;
                    base = QuoteIdent(schema) + "." + QuoteIdent(table);
                }
            } else if (raw) {
                sqlite3_finalize(raw);
            }
        }
    }
    BindAll(stmt.get(), params);
    try {
        // A rowid is added only when the lock is not read-only, so a streamed statement never
        // carries one.
        if (d_->cursorType == CursorTypeEnum::ForwardOnly && d_->lockType == LockTypeEnum::ReadOnly) {
            d_->Stream(std::move(stmt));
            // The lock fails when this object is not owned by a shared_ptr; the recordset is then
            // not registered.
            if (auto self = weak_from_this().lock()) Register(connection->Core(), self);
            return;
        }
        d_->Load(db, stmt.get(), withRowid);
    } catch (...) {
        d_->Reset();
        throw;
    }
    stmt.reset();
    // Only a result that carries the rowid column can be written back.
    d_->updatable = withRowid;
    d_->base = base;
    if (auto self = weak_from_this().lock()) Register(connection->Core(), self);
}

void Recordset::Open(const Command& command, CursorTypeEnum cursorType, LockTypeEnum lockType, long options) {
    Open(command.CommandText(), command.ActiveConnection(), cursorType, lockType, options, command.Parameters());
}

// Commits a pending edit first. Settings are copied into locals because Open assigns d_->source
// and d_->params from its arguments, and passing the members themselves would alias them.
void Recordset::Requery() {
    d_->RequireOpen();
    d_->Update();
    const ConnectionPtr connection = d_->connection;
    const std::string source = d_->source;
    const std::vector<Variant> params = d_->params;
    const auto cursor = d_->cursorType;
    const auto lock = d_->lockType;
    const long options = d_->options;
    d_->Reset();
    Open(source, connection, cursor, lock, options, params);
}

void Recordset::Close() {
    // Closing a recordset that is already closed raises.
    if (!d_->open) Closed();
    d_->Reset();
    d_->connection.reset();
}

ObjectStateEnum Recordset::State() const {
    return d_->open ? ObjectStateEnum::Open : ObjectStateEnum::Closed;
}

bool Recordset::Bof() const {
    d_->RequireOpen();
    return d_->Bof();
}

bool Recordset::Eof() const {
    d_->RequireOpen();
    return d_->Eof();
}

void Recordset::MoveFirst() {
    d_->RequireOpen();
    // Only a stream that has not moved needs nothing. Any other stream is read in full again.
    if (d_->streaming && d_->pos == 0 && !d_->done) return;  // at the first row already
    d_->Materialise();
    d_->Update();
    if (d_->live == 0) NoCurrent();
    d_->pos = d_->NextLive(-1);
}

void Recordset::MoveLast() {
    d_->RequireOpen();
    d_->Materialise();
    d_->Update();
    if (d_->live == 0) NoCurrent();
    d_->pos = d_->PrevLive(d_->Size());
}

void Recordset::MoveNext() {
    d_->RequireOpen();
    // At EOF this raises; a move from the last live row lands on EOF without raising.
    if (d_->Eof()) NoCurrent();
    // A stream cannot commit edits, since it is read-only; it only steps. Reaching the end sets
    // done, which is EOF.
    if (d_->streaming) {
        ++d_->pos;
        d_->Step();
        return;
    }
    d_->Update();
    d_->pos = d_->NextLive(d_->pos);
}

void Recordset::MovePrevious() {
    d_->RequireOpen();
    // Materialise runs before the BOF test, so a stream is read in full even when the call then
    // raises.
    d_->Materialise();
    if (d_->Bof()) NoCurrent();
    d_->Update();
    d_->pos = d_->PrevLive(d_->pos);
}

long Recordset::RecordCount() const {
    d_->RequireOpen();
    // On a stream this reads every row just to count them. Deleted rows are excluded.
    d_->Materialise();
    return d_->live;
}

long Recordset::AbsolutePosition() const {
    d_->RequireOpen();
    // pos counts the rows passed, so the first row is position 1.
    if (d_->streaming) return d_->OnRow() ? d_->pos + 1 : -1;
    if (!d_->OnRow() || d_->edit == EditModeEnum::Add) return -1;
    // A 1-based count of the live rows up to pos: with rows [live, deleted, live] and pos 2, the
    // result is 2.
    long n = 0;
    for (long i = 0; i <= d_->pos; ++i)
        if (!d_->rows[static_cast<size_t>(i)].deleted) ++n;
    return n;
}

void Recordset::SetAbsolutePosition(long position) {
    d_->RequireOpen();
    d_->Materialise();
    // Valid positions run from 1 to the number of live rows.
    if (position < 1 || position > d_->live)
        Raise(
            err::InvalidArgument,
            "Los argumentos son de tipo incorrecto, están fuera del intervalo aceptable o están en conflicto unos con otros.");
    d_->Update();
    long n = 0;
    for (long i = 0; i < d_->Size(); ++i) {
        if (!d_->rows[static_cast<size_t>(i)].deleted && ++n == position) {
            d_->pos = i;
            return;
        }
    }
}

ado::Fields& Recordset::Fields() {
    return fields_;
}

// Any pending edit is committed first. The new row starts as all Null with nothing marked, so an
// Update right away inserts the table's defaults.
void Recordset::AddNew() {
    d_->RequireUpdatable();
    d_->Update();
    d_->posBeforeAdd = d_->pos;
    d_->buffer.assign(d_->columns.size(), Variant::Null());
    d_->changed.assign(d_->columns.size(), false);
    d_->edit = EditModeEnum::Add;
}

void Recordset::Update() {
    d_->RequireOpen();
    if (d_->edit != EditModeEnum::None && !d_->updatable) NotUpdatableError();
    d_->Update();
}

void Recordset::CancelUpdate() {
    d_->RequireOpen();
    d_->CancelUpdate();
}

// During an add this only drops the unsaved row. Otherwise the row is deleted in the database and
// marked; it stays current, and reading it raises DeletedRow until a move.
void Recordset::Delete() {
    d_->RequireUpdatable();
    if (d_->edit == EditModeEnum::Add) {
        d_->CancelUpdate();
        return;
    }
    if (!d_->OnRow() || d_->rows[static_cast<size_t>(d_->pos)].deleted) NoCurrent();
    sqlite3* db = d_->Db();
    StmtPtr stmt = Prepare(db, "DELETE FROM " + d_->base + " WHERE _rowid_ = ?");
    Row& row = d_->rows[static_cast<size_t>(d_->pos)];
    sqlite3_bind_int64(stmt.get(), 1, row.rowid);
    RunToEnd(db, stmt.get());
    if (sqlite3_changes(db) == 0)
        Raise(err::RowNotFound, "No se encuentra la fila para eliminarla. Puede que otro usuario la haya eliminado.");
    // Any pending edit of the deleted row is discarded.
    d_->CancelUpdate();
    row.deleted = true;
    --d_->live;
}

EditModeEnum Recordset::EditMode() const {
    d_->RequireOpen();
    return d_->edit;
}

LockTypeEnum Recordset::LockType() const {
    return d_->lockType;
}
CursorTypeEnum Recordset::CursorType() const {
    return d_->cursorType;
}
const std::string& Recordset::Source() const {
    return d_->source;
}
ConnectionPtr Recordset::ActiveConnection() const {
    return d_->connection;
}
bool Recordset::Updatable() const {
    return d_->open && d_->updatable;
}

long Fields::Count() const {
    const auto& d = rs_->GetImpl();
    // A closed recordset reports 0 rather than raising.
    return d.open ? static_cast<long>(d.columns.size()) : 0;
}

Field Fields::Item(int index) const {
    const auto& d = rs_->GetImpl();
    d.RequireOpen();
    if (index < 0 || index >= static_cast<int>(d.columns.size())) Recordset::Impl::ItemNotFound();
    return Field(rs_, index);
}

Field Fields::Item(std::string_view name) const {
    return Field(rs_, rs_->GetImpl().IndexOf(name));
}

namespace {
// Checks that the recordset is open and the index in range before giving the column.
const ColumnDesc& Column(const Recordset::Impl& d, int index) {
    d.RequireOpen();
    if (index < 0 || index >= static_cast<int>(d.columns.size())) Recordset::Impl::ItemNotFound();
    return d.columns[static_cast<size_t>(index)];
}
}  // namespace

std::string Field::Name() const {
    return Column(rs_->GetImpl(), index_).name;
}
namespace {
// An expression's type comes from the values it gave: all of them are read.
const ColumnDesc& TypedColumn(Recordset::Impl& d, int index) {
    // A stream leaves a Variant column untyped until Load has seen its values, so this reads every
    // row again; type and size can then change from Variant.
    if (d.streaming && Column(d, index).type == DataTypeEnum::Variant) d.Materialise();
    return Column(d, index);
}
}  // namespace

DataTypeEnum Field::Type() const {
    return TypedColumn(rs_->GetImpl(), index_).type;
}
long Field::DefinedSize() const {
    return TypedColumn(rs_->GetImpl(), index_).size;
}
std::string Field::DeclaredType() const {
    return Column(rs_->GetImpl(), index_).declared;
}
Variant Field::Value() const {
    return rs_->GetImpl().ValueAt(index_);
}
void Field::SetValue(const Variant& value) {
    rs_->GetImpl().SetValue(index_, value);
}

// Adds a row when the cursor is at EOF and edits the current row otherwise. fill is told which of
// the two it is. On any failure the pending edit is cancelled and the original exception is
// rethrown.
void StoreRow(Recordset& rs, const std::function<void(bool added)>& fill) {
    try {
        const bool added = rs.Eof();
        if (added) rs.AddNew();
        fill(added);
        rs.Update();
    } catch (...) {
        try {
            rs.CancelUpdate();
        } catch (...) {
            // the store's own failure is the one to report: it is raised below
        }
        throw;
    }
}

}  // namespace ado
