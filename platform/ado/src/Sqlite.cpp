/*
 * Sits between the layer and SQLCipher: it prepares one statement, binds Variant values to its
 * markers, steps it, and reads or converts column values by field type. A caller runs Prepare,
 * then BindAll (which calls BindValue for each marker), then either RunToEnd or its own stepping
 * with ReadColumn. ReadColumn uses the field type that MapDeclaredType derives from a column's
 * declared type. Every SQLite failure code passes through RaiseSqlite, which turns it into a
 * com::Error with a Spanish message. CoerceTo converts a value for a field of a given type before
 * it is written.
 */
#include "Sqlite.h"

#include <cctype>

#include "Raise.h"
#include "com/Error.h"

namespace ado::detail {

namespace {

// substr clamps its length, so a text shorter than p compares unequal instead of throwing.
bool StartsWith(std::string_view s, std::string_view p) {
    return s.substr(0, p.size()) == p;
}

// Skips blanks and comments from pos.
size_t SkipSpace(std::string_view s, size_t pos) {
    // An unterminated comment runs to the end of the text; for example, "  -- x\n;" returns the
    // position of the ';'.
    while (pos < s.size()) {
        // The cast to unsigned char is needed because std::isspace is undefined for negative char
        // values.
        if (std::isspace(static_cast<unsigned char>(s[pos]))) {
            ++pos;
        } else if (s.substr(pos, 2) == "--") {
            const size_t nl = s.find('\n', pos);
            pos = nl == std::string_view::npos ? s.size() : nl + 1;
        } else if (s.substr(pos, 2) == "/*") {
            const size_t end = s.find("*/", pos + 2);
            pos = end == std::string_view::npos ? s.size() : end + 2;
        } else {
            break;
        }
    }
    return pos;
}

}  // namespace

// With a connection, the extended code and its message come from db; without one, only rc and
// SQLite's generic text for it are available.
void RaiseSqlite(sqlite3* db, int rc) {
    const int ext = db ? sqlite3_extended_errcode(db) : rc;
    const std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    // Extended codes keep the primary code in their low byte, so SQLITE_CONSTRAINT_UNIQUE (2067) &
    // 0xff gives SQLITE_CONSTRAINT (19).
    switch (ext & 0xff) {
    case SQLITE_CONSTRAINT:
        if (ext == SQLITE_CONSTRAINT_CHECK) {
            // "CHECK constraint failed: <table>"
            const size_t colon = msg.rfind(": ");
            const std::string where = colon == std::string::npos ? std::string() : msg.substr(colon + 2);
            Raise(err::Unspecified,
                  "El campo es demasiado pequeño para aceptar la cantidad de datos que intenta agregar, o "
                  "un valor no es válido según las reglas de validación de '" +
                      where + "'.",
                  ext);
        }
        if (ext == SQLITE_CONSTRAINT_UNIQUE || ext == SQLITE_CONSTRAINT_PRIMARYKEY)
            Raise(err::Unspecified,
                  "Los cambios solicitados en la tabla no se realizaron correctamente, porque crearían "
                  "valores duplicados en el índice o la clave principal.",
                  ext);
        if (ext == SQLITE_CONSTRAINT_NOTNULL) Raise(err::Unspecified, "Un campo no puede contener un valor Null.", ext);
        // Each case ends in a Raise, and RaiseSqlite is declared noreturn, so no case is meant to
        // go on into the next one.
        Raise(err::Unspecified, "Una regla de la tabla impide el cambio.", ext);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        Raise(err::Unspecified, "No se pudo actualizar; la base de datos está bloqueada por otro usuario.", ext);
    case SQLITE_READONLY:
        Raise(err::Unspecified, "No se puede actualizar. La base de datos o el objeto es de sólo lectura.", ext);
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: Raise(err::Unspecified, "Formato de base de datos no reconocido.", ext);
    case SQLITE_FULL: Raise(err::Unspecified, "El disco está lleno.", ext);
    // Every extended I/O error, IOERR_LOCK among them, gets this message because the switch tests
    // only the primary code.
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN: Raise(err::Unspecified, "Error de disco o de red.", ext);
    case SQLITE_NOMEM: Raise(err::Unspecified, "Memoria insuficiente.", ext);
    case SQLITE_ERROR:
        if (StartsWith(msg, "no such table: ")) {
            // 15 is the length of "no such table: "; "no such table: main.T" reports "T".
            std::string name = msg.substr(15);
            if (StartsWith(name, "main.")) name = name.substr(5);
            Raise(err::NoSuchTable,
                  "No se puede encontrar la tabla o consulta de entrada '" + name +
                      "'. Asegúrese de que existe y de que su nombre está escrito correctamente.",
                  ext);
        }
        // An unknown column name is reported as a missing parameter, with the text after "no such
        // column: " (16 characters) as its name.
        if (StartsWith(msg, "no such column: "))
            Raise(err::MissingParameter,
                  "No se han especificado valores para algunos de los parámetros requeridos ('" + msg.substr(16) +
                      "').",
                  ext);
        // Any other SQLITE_ERROR that mentions a syntax error, or that starts with "near ",
        // becomes SyntaxError.
        if (msg.find("syntax error") != std::string::npos || StartsWith(msg, "near ")) Raise(err::SyntaxError, ext);
        Raise(err::Unspecified, ext);
    default: Raise(err::Unspecified, ext);
    }
}

StmtPtr Prepare(sqlite3* db, std::string_view sql) {
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &raw, &tail);
    // The pointer is wrapped before any raise, so whatever was prepared is finalized when
    // RaiseSqlite leaves.
    StmtPtr stmt(raw);
    if (rc != SQLITE_OK) RaiseSqlite(db, rc);
    // SQLite returns OK with no statement when the text holds only blanks or comments.
    if (!stmt) Raise(err::SyntaxError, "Instrucción SQL no válida; se esperaba una instrucción.");
    // tail points into sql just past the first statement, so used is that statement's length in
    // bytes.
    const size_t used = static_cast<size_t>(tail - sql.data());
    // Only blanks, comments and a single ';' may follow the statement: "SELECT 1; -- c" is
    // accepted, while "SELECT 1; SELECT 2" raises.
    if (SkipSpace(sql, used) < sql.size()) {
        // One ";" may end the statement.
        size_t pos = SkipSpace(sql, used);
        if (sql[pos] == ';' && SkipSpace(sql, pos + 1) == sql.size()) return stmt;
        Raise(err::SyntaxError, "Se encontraron caracteres después del final de la instrucción SQL.");
    }
    return stmt;
}

// index is 1-based, as SQLite numbers its markers.
void BindValue(sqlite3_stmt* stmt, int index, const Variant& v) {
    int rc = SQLITE_OK;
    switch (v.Type()) {
    case VarType::Empty:
    // Empty and Null both store SQL NULL.
    case VarType::Null: rc = sqlite3_bind_null(stmt, index); break;
    case VarType::Text: {
        const std::string& s = *v.TextPtr();
        // SQLITE_TRANSIENT makes SQLite copy the bytes; the Date case below depends on this,
        // because its string is destroyed when the block ends.
        rc = sqlite3_bind_text(stmt, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        break;
    }
    case VarType::Byte:
    case VarType::Short:
    case VarType::Long: rc = sqlite3_bind_int(stmt, index, v.AsLong()); break;
    case VarType::Double: rc = sqlite3_bind_double(stmt, index, v.AsDouble()); break;
    // True is stored as 1, although AsDouble gives -1 for it; ReadColumn reads any nonzero value
    // back as true.
    case VarType::Boolean: rc = sqlite3_bind_int(stmt, index, v.AsBool() ? 1 : 0); break;
    case VarType::Date: {
        // Dates are stored as "yyyy-mm-dd hh:mm:ss" text, which ReadColumn reads back with
        // ParseStorageDate; a serial outside the date range raises Overflow here.
        const std::string s = DateToStorage(v.AsDate());
        rc = sqlite3_bind_text(stmt, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        break;
    }
    }
    // The statement's own connection supplies the extended code and message.
    if (rc != SQLITE_OK) RaiseSqlite(sqlite3_db_handle(stmt), rc);
}

void BindAll(sqlite3_stmt* stmt, const std::vector<Variant>& params) {
    // With ?NNN markers the count is the largest index, so params must cover every index up to it;
    // params[i] goes to marker i + 1.
    const int n = sqlite3_bind_parameter_count(stmt);
    if (static_cast<int>(params.size()) < n) Raise(err::MissingParameter);
    if (static_cast<int>(params.size()) > n)
        Raise(err::InvalidArgument, "Se dieron más valores de parámetros que marcadores tiene la instrucción.");
    for (int i = 0; i < n; ++i) BindValue(stmt, i + 1, params[static_cast<size_t>(i)]);
}

// Any rows are discarded; every result other than SQLITE_DONE is raised with db's message.
void RunToEnd(sqlite3* db, sqlite3_stmt* stmt) {
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) RaiseSqlite(db, rc);
}

// Uses the first word of the upper-cased type and the digits after the first '(' that follows it,
// so "varchar(50)" gives {VarWChar, 50} and "DOUBLE PRECISION" gives Double.
ColumnType MapDeclaredType(std::string_view declared) {
    const std::string d = UpperAscii(declared);
    size_t i = 0;
    while (i < d.size() && std::isspace(static_cast<unsigned char>(d[i]))) ++i;
    size_t j = i;
    while (j < d.size() && (std::isalnum(static_cast<unsigned char>(d[j])) || d[j] == '_')) ++j;
    const std::string word = d.substr(i, j - i);
    // -1 means there are no parentheses; 0 means they have no leading digits. In both cases a text
    // column gets the size 255.
    long size = -1;
    const size_t open = d.find('(', j);
    if (open != std::string::npos) {
        size = 0;
        for (size_t k = open + 1; k < d.size() && std::isdigit(static_cast<unsigned char>(d[k])); ++k)
            size = size * 10 + (d[k] - '0');
    }
    // An untyped column, or one whose type starts with a sign, is a Variant field.
    if (word.empty()) return {DataTypeEnum::Variant, 0};
    if (word == "TEXT" || word == "VARCHAR" || word == "CHAR" || word == "NVARCHAR" || word == "NCHAR" ||
        word == "CHARACTER" || word == "STRING" || word == "ALPHANUMERIC")
        return {DataTypeEnum::VarWChar, size > 0 ? size : 255};
    if (word == "MEMO" || word == "LONGTEXT" || word == "LONGCHAR" || word == "NOTE" || word == "NTEXT" ||
        word == "CLOB")
        return {DataTypeEnum::LongVarWChar, 536870910};
    if (word == "BYTE" || word == "TINYINT") return {DataTypeEnum::UnsignedTinyInt, 1};
    if (word == "SHORT" || word == "SMALLINT" || word == "INTEGER2") return {DataTypeEnum::SmallInt, 2};
    if (word == "LONG" || word == "INTEGER" || word == "INT" || word == "INTEGER4" || word == "COUNTER" ||
        word == "AUTOINCREMENT")
        return {DataTypeEnum::Integer, 4};
    if (word == "DOUBLE" || word == "FLOAT" || word == "FLOAT8" || word == "REAL" || word == "SINGLE" ||
        word == "NUMERIC" || word == "DECIMAL" || word == "NUMBER" || word == "CURRENCY" || word == "MONEY")
        return {DataTypeEnum::Double, 8};
    if (word == "DATETIME" || word == "DATE" || word == "TIME" || word == "TIMESTAMP") return {DataTypeEnum::Date, 8};
    if (word == "YESNO" || word == "BIT" || word == "LOGICAL" || word == "LOGICAL1" || word == "BOOLEAN")
        return {DataTypeEnum::Boolean, 2};
    if (word == "BLOB" || word == "LONGBINARY" || word == "BINARY" || word == "VARBINARY" || word == "OLEOBJECT" ||
        word == "IMAGE" || word == "GENERAL")
        return {DataTypeEnum::LongVarBinary, 1073741823};
    // An unrecognised type name also gives Variant, whose values ReadColumn reads by their storage
    // class.
    return {DataTypeEnum::Variant, 0};
}

namespace {

// Uses the narrowest type the field allows, then a 32-bit Long, then a double: 300 in a BYTE field
// gives Long 300, and 5000000000 gives a double.
Variant IntegerValue(sqlite3_int64 v, DataTypeEnum type) {
    if (type == DataTypeEnum::UnsignedTinyInt && v >= 0 && v <= 255) return Variant(static_cast<std::uint8_t>(v));
    if (type == DataTypeEnum::SmallInt && v >= -32768 && v <= 32767) return Variant(static_cast<std::int16_t>(v));
    if (v >= -2147483648LL && v <= 2147483647LL) return Variant(static_cast<int>(v));
    return Variant(static_cast<double>(v));
}

std::string ColumnText(sqlite3_stmt* stmt, int i) {
    // The text is fetched before the byte count so that the count matches the converted UTF-8
    // text; a null pointer gives an empty string.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
    return std::string(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(stmt, i)));
}

}  // namespace

// SQL NULL is always Null. When the storage class does not fit the field type, the value mostly
// comes back as text instead of raising.
Variant ReadColumn(sqlite3_stmt* stmt, int i, DataTypeEnum type) {
    const int t = sqlite3_column_type(stmt, i);
    if (t == SQLITE_NULL) return Variant::Null();
    switch (type) {
    case DataTypeEnum::VarWChar:
    // Text fields always read as text, so a number stored in one comes back as SQLite's decimal
    // text for it.
    case DataTypeEnum::LongVarWChar: return Variant(ColumnText(stmt, i));
    case DataTypeEnum::UnsignedTinyInt:
    case DataTypeEnum::SmallInt:
    case DataTypeEnum::Integer:
        if (t == SQLITE_INTEGER) return IntegerValue(sqlite3_column_int64(stmt, i), type);
        if (t == SQLITE_FLOAT) return Variant(sqlite3_column_double(stmt, i));
        return Variant(ColumnText(stmt, i));
    case DataTypeEnum::Double:
        if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) return Variant(sqlite3_column_double(stmt, i));
        return Variant(ColumnText(stmt, i));
    case DataTypeEnum::Date: {
        // A number outside the date range (a damaged file) raises Overflow.
        if (t == SQLITE_INTEGER || t == SQLITE_FLOAT)
            return Variant::MakeDate(Variant(sqlite3_column_double(stmt, i)).AsDate());
        std::string s = ColumnText(stmt, i);
        double d = 0;
        // The storage form is tried first, then dd/mm/yyyy; text that parses as neither is
        // returned unchanged.
        if (ParseStorageDate(s, d) || ParseSpanishDate(s, d)) return Variant::MakeDate(d);
        return Variant(std::move(s));
    }
    case DataTypeEnum::Boolean: {
        if (t == SQLITE_INTEGER) return Variant(sqlite3_column_int64(stmt, i) != 0);
        if (t == SQLITE_FLOAT) return Variant(sqlite3_column_double(stmt, i) != 0);
        // Text such as "Verdadero" or "-1" converts through AsBool; any other text is returned as
        // it is.
        Variant s(ColumnText(stmt, i));
        try {
            return Variant(s.AsBool());
        } catch (const com::Error&) {
            return s;
        }
    }
    // Variant and other fields follow the storage class, with integers read as Long or double.
    default:
        switch (t) {
        case SQLITE_INTEGER: return IntegerValue(sqlite3_column_int64(stmt, i), DataTypeEnum::Integer);
        case SQLITE_FLOAT: return Variant(sqlite3_column_double(stmt, i));
        default: return Variant(ColumnText(stmt, i));
        }
    }
}

Variant CoerceTo(const Variant& v, DataTypeEnum type) {
    // A missing value is written as Null.
    if (v.IsMissing()) return Variant::Null();
    switch (type) {
    case DataTypeEnum::VarWChar:
    case DataTypeEnum::LongVarWChar:
    // Binary fields also receive the value's text form.
    case DataTypeEnum::LongVarBinary: return Variant(ToText(v));
    // The numeric cases raise Overflow or TypeMismatch through the As* conversions, for example
    // 300 for a Byte field.
    case DataTypeEnum::UnsignedTinyInt: return Variant(v.AsByte());
    case DataTypeEnum::SmallInt: return Variant(v.AsShort());
    case DataTypeEnum::Integer: return Variant(static_cast<int>(v.AsLong()));
    case DataTypeEnum::Double: return Variant(v.AsDouble());
    case DataTypeEnum::Date: return Variant::MakeDate(v.AsDate());
    case DataTypeEnum::Boolean: return Variant(v.AsBool());
    default: return v;
    }
}

}  // namespace ado::detail
