/*
 * Maps the cls8005 methods onto rows of one project table and three contract-line tables. Each
 * table is a name plus a column list, and Key turns a method's parameters into a RowKey condition
 * and its parameter values. ReadRow, WriteRow, DeleteRows and NextId each open a fresh Session,
 * connect, run one statement or recordset and let the session close everything when it ends.
 * Failures go to the event log with the call name, database and key, and the call answers its
 * neutral value: a zero record, false or 0. DeleteRows raises statement errors as com::Error, so
 * only callers that wrap it turn them into false.
 */
#include <cstdint>
#include <iterator>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "Classes.h"
#include "Columns.h"
#include "Failure.h"
#include "QZ8005LIB/RowKey.h"
#include "Session.h"
#include "com/Error.h"
#include "system/EventLog.h"

namespace qz8005lib {

namespace {

namespace proyecto {
using Rec = T_clsPR80;
// The project table's columns. ReadRecord copies them into T_clsPR80, and the count is fixed at
// ten below.
const Column<Rec> kColumns[] = {
    QZ_COLUMN(BSQZSERV), QZ_COLUMN(BSQZTIPO),   QZ_COLUMN(BSQZSUBTIPO), QZ_COLUMN(BSQZANIO), QZ_COLUMN(BSQZNUMEXP),
    QZ_COLUMN(BSQZNIF),  QZ_COLUMN(BSQZDISCRI), QZ_COLUMN(BSQZIDPRO),   QZ_COLUMN(BSQZACCI), QZ_COLUMN(BSQZBLOQUEO),
};
// Breaks the build when a column is added or dropped without this count changing too.
static_assert(std::size(kColumns) == 10);
}  // namespace proyecto

// Line T: every field, in record order.
namespace lineT {
using Rec = T_cls80T;
// Four date columns use Rule::AbsentDate, unlike BSQZFACC in line C, which uses Rule::Date.
const Column<Rec> kColumns[] = {
    QZ_COLUMN(BSQZNIF),
    QZ_COLUMN(BSQZDISCRI),
    QZ_COLUMN(BSQZIDPRO),
    QZ_COLUMN(BSQZIDEC),
    QZ_COLUMN(BSQZDNI),
    QZ_COLUMN(BSQZDNILTR),
    QZ_COLUMN(BSQZNOMBRE),
    QZ_COLUMN(BSQZAPELLIDO1),
    QZ_COLUMN(BSQZAPELLIDO2),
    QZ_COLUMN(BSQZSEXO),
    QZ_COLUMN(BSQZDOMICILIO),
    QZ_COLUMN(BSQZMUNICIPIO),
    QZ_COLUMN(BSQZCP),
    QZ_COLUMN(BSQZFECNAC, Rule::AbsentDate),
    QZ_COLUMN(BSQZTITACA),
    QZ_COLUMN(BSQZTITESP),
    QZ_COLUMN(BSQZPARENTESCO),
    QZ_COLUMN(BSQZTIPCON),
    QZ_COLUMN(BSQZFECINI, Rule::AbsentDate),
    QZ_COLUMN(BSQZFECFIN, Rule::AbsentDate),
    QZ_COLUMN(BSQZFECTRA, Rule::AbsentDate),
    QZ_COLUMN(BSQZTIPJOR),
    QZ_COLUMN(BSQZHOCONT),
    QZ_COLUMN(BSQZHOCONV),
    QZ_COLUMN(BSQZCONVENIO),
    QZ_COLUMN(BSQZCENTRADIR),
    QZ_COLUMN(BSQZCENTRACP),
    QZ_COLUMN(BSQZCENTRAMUN),
    QZ_COLUMN(BSQZCENTRANEM),
    QZ_COLUMN(BSQZCENTRASEC),
    QZ_COLUMN(BSQZPUESTO),
    QZ_COLUMN(BSQZGRUCOT),
    QZ_COLUMN(BSQZSALARIO),
    QZ_COLUMN(BSQZCOSTSS),
    QZ_COLUMN(BSQZRETRIBUCION),
    QZ_COLUMN(BSQZDAOK),
};
// 36 columns: the record's full field list as listed above.
static_assert(std::size(kColumns) == 36);
}  // namespace lineT

// Line I: every field, in record order.
namespace lineI {
using Rec = T_cls80I;
const Column<Rec> kColumns[] = {
    QZ_COLUMN(BSQZNIF),
    QZ_COLUMN(BSQZDISCRI),
    QZ_COLUMN(BSQZIDPRO),
    QZ_COLUMN(BSQZIDEC),
    QZ_COLUMN(BSQZDNI),
    QZ_COLUMN(BSQZDNILTR),
    QZ_COLUMN(BSQZNOMBRE),
    QZ_COLUMN(BSQZAPELLIDO1),
    QZ_COLUMN(BSQZAPELLIDO2),
    QZ_COLUMN(BSQZSEXO),
    QZ_COLUMN(BSQZDOMICILIO),
    QZ_COLUMN(BSQZMUNICIPIO),
    QZ_COLUMN(BSQZCP),
    QZ_COLUMN(BSQZFECNAC, Rule::AbsentDate),
    QZ_COLUMN(BSQZTITACA),
    QZ_COLUMN(BSQZTITESP),
    QZ_COLUMN(BSQZPARENTESCO),
    QZ_COLUMN(BSQZTIPCON),
    QZ_COLUMN(BSQZFECINI, Rule::AbsentDate),
    QZ_COLUMN(BSQZTIPJOR),
    QZ_COLUMN(BSQZHOCONT),
    QZ_COLUMN(BSQZHOCONV),
    QZ_COLUMN(BSQZCONVENIO),
    QZ_COLUMN(BSQZCENTRADIR),
    QZ_COLUMN(BSQZCENTRACP),
    QZ_COLUMN(BSQZCENTRAMUN),
    QZ_COLUMN(BSQZCENTRANEM),
    QZ_COLUMN(BSQZCENTRASEC),
    QZ_COLUMN(BSQZPUESTO),
    QZ_COLUMN(BSQZANTIGU),
    QZ_COLUMN(BSQZGRUCOT),
    QZ_COLUMN(BSQZSALARIO),
    QZ_COLUMN(BSQZCOSTSS),
    QZ_COLUMN(BSQZRETRIBUCION),
    QZ_COLUMN(BSQZDAOK),
};
// Keeps the list at 35 entries.
static_assert(std::size(kColumns) == 35);
}  // namespace lineI

// Line C: the record's fields without BSQZTIPJOR, BSQZHOCONT and BSQZHOCONV,
// which have no column, and with BSQZCONVENIO after BSQZCENTRASEC. BSQZFACC
// is stored as the date it holds, the absent date included.
namespace lineC {
using Rec = T_cls80C;
// The AM and DM groups list the same twelve fields in the same order. Limpia_Datos_80C sets the
// TIPJOR field of each group to "0".
const Column<Rec> kColumns[] = {
    QZ_COLUMN(BSQZNIF),
    QZ_COLUMN(BSQZDISCRI),
    QZ_COLUMN(BSQZIDPRO),
    QZ_COLUMN(BSQZIDEC),
    QZ_COLUMN(BSQZDNI),
    QZ_COLUMN(BSQZDNILTR),
    QZ_COLUMN(BSQZNOMBRE),
    QZ_COLUMN(BSQZAPELLIDO1),
    QZ_COLUMN(BSQZAPELLIDO2),
    QZ_COLUMN(BSQZSEXO),
    QZ_COLUMN(BSQZDOMICILIO),
    QZ_COLUMN(BSQZMUNICIPIO),
    QZ_COLUMN(BSQZCP),
    QZ_COLUMN(BSQZFECNAC, Rule::AbsentDate),
    QZ_COLUMN(BSQZTITACA),
    QZ_COLUMN(BSQZTITESP),
    QZ_COLUMN(BSQZPARENTESCO),
    QZ_COLUMN(BSQZTIPCON),
    QZ_COLUMN(BSQZFECINI, Rule::AbsentDate),
    QZ_COLUMN(BSQZFECINM, Rule::AbsentDate),
    QZ_COLUMN(BSQZCENTRADIR),
    QZ_COLUMN(BSQZCENTRACP),
    QZ_COLUMN(BSQZCENTRAMUN),
    QZ_COLUMN(BSQZCENTRANEM),
    QZ_COLUMN(BSQZCENTRASEC),
    QZ_COLUMN(BSQZCONVENIO),
    QZ_COLUMN(BSQZAMTIPJOR),
    QZ_COLUMN(BSQZAMNUMHOR),
    QZ_COLUMN(BSQZAMPUETRA),
    QZ_COLUMN(BSQZAMCATPR),
    QZ_COLUMN(BSQZAMGRUCOT),
    QZ_COLUMN(BSQZAMRETABRU),
    QZ_COLUMN(BSQZAMSALBAS),
    QZ_COLUMN(BSQZAMCOMP),
    QZ_COLUMN(BSQZAMCOMEXT),
    QZ_COLUMN(BSQZAMPAEXT),
    QZ_COLUMN(BSQZAMBASCOT),
    QZ_COLUMN(BSQZAMTOTAL),
    QZ_COLUMN(BSQZDMTIPJOR),
    QZ_COLUMN(BSQZDMNUMHOR),
    QZ_COLUMN(BSQZDMPUETRA),
    QZ_COLUMN(BSQZDMCATPR),
    QZ_COLUMN(BSQZDMGRUCOT),
    QZ_COLUMN(BSQZDMRETABRU),
    QZ_COLUMN(BSQZDMSALBAS),
    QZ_COLUMN(BSQZDMCOMP),
    QZ_COLUMN(BSQZDMCOMEXT),
    QZ_COLUMN(BSQZDMPAEXT),
    QZ_COLUMN(BSQZDMBASCOT),
    QZ_COLUMN(BSQZDMTOTAL),
    QZ_COLUMN(BSQZFACC, Rule::Date),
    QZ_COLUMN(BSQZPORCEN),
    QZ_COLUMN(BSQZDAOK),
};
// 53 entries: 25 shared fields, the 2 groups of 12, then BSQZFACC, BSQZPORCEN and BSQZDAOK.
static_assert(std::size(kColumns) == 53);
}  // namespace lineC

// A table of records and its columns.
template <class R>
struct Table {
    // Concatenated straight into the SELECT and DELETE text, never passed as a parameter.
    const char* name;
    // A view of one of the static column arrays above, so it stays valid for the whole program.
    std::span<const Column<R>> columns;
};

// The four tables the methods below work on. Each pairs a table name with its column list.
const Table<T_clsPR80> kProyecto{"TBBS80PR", proyecto::kColumns};
const Table<T_cls80T> kLineT{"TBBS80DT", lineT::kColumns};
const Table<T_cls80I> kLineI{"TBBS80DI", lineI::kColumns};
const Table<T_cls80C> kLineC{"TBBS80DC", lineC::kColumns};

// Key of a project row, and of a contract record when it has an id. It refers
// to the method's parameters, so that making it cannot fail outside the
// methods' handlers; its condition and values are RowKey's.
struct Key {
    // A reference to the caller's argument, so a Key must not outlive the method call that made
    // it.
    const std::string& nif;
    const std::string& discri;
    std::int32_t proyec;
    // Empty for project rows, and for NextId, so that the condition then covers every contract id
    // of the project.
    std::optional<std::int32_t> idec;

    // Both where() and values() come from a RowKey made afresh from the same four fields, so the
    // condition and its parameters always agree.
    std::string where() const { return Row().where(); }
    std::vector<ado::Variant> values() const { return Row().values(); }

private:
    QZ8005LIB::RowKey Row() const { return {nif, discri, proyec, idec}; }
};

// For example, SelectSql("TBBS80DT", key) gives "SELECT * FROM TBBS80DT" followed directly by the
// key's condition.
std::string SelectSql(const char* table, const Key& key) {
    return std::string("SELECT * FROM ") + table + key.where();
}

// Event-log source name used for every report from this file.
constexpr const char* kSource = "QZ8005LIB";

// The library runs unattended: a call that fails writes itself, its database
// and key, and the error to the event log, and answers its neutral value.
void ReportFailure(const char* call, const Database& db, const Key& key, const std::string& cause) noexcept {
    // For example: cls8005.Borra_80T(BASE.MDB, " 12345678", "0", 1, 1): error ... The text holds
    // only the database path, never the system database or the password.
    try {
        std::string text = std::string("cls8005.") + call + "(" + db.base + ", \"" + key.nif + "\", \"" + key.discri +
                           "\", " + std::to_string(key.proyec);
        // The id is added only when present, so project calls show four arguments and contract
        // calls show five.
        if (key.idec) text += ", " + std::to_string(*key.idec);
        text += "): " + cause;
        // If building the text or writing the event fails, the catch below swallows it, and the
        // caller still gets its neutral value.
        sys::ReportEvent(kSource, sys::EventType::Error, text);
    } catch (...) {
        // nowhere left to tell: the call still answers its neutral value
    }
}

// Formats the database error as its number followed by its description.
void ReportFailure(const char* call, const Database& db, const Key& key, const Failure& failure) noexcept {
    try {
        ReportFailure(call, db, key, "error " + std::to_string(failure.number) + ": " + failure.description);
    } catch (...) {
        // as above
    }
}

// Closes the recordset, dropping the pending change; its errors do not matter
// here, the one that made it necessary is reported.
void Abandon(ado::Recordset& rs) noexcept {
    // Runs only on an open recordset. CancelUpdate runs before Close so that a pending AddNew or
    // edit is dropped rather than written.
    try {
        if (rs.State() == ado::adStateOpen) {
            rs.CancelUpdate();
            rs.Close();
        }
    } catch (...) {
    }
}

// The record of the key's row; the zero record when there is none or the
// database or the row cannot be read.
template <class R>
R ReadRow(const char* call, const Table<R>& table, const Database& db, const Key& key, T_Bloqueo lock) {
    // The Session is destroyed on every return path, which closes its recordset and then its
    // connection.
    try {
        Session session;
        // Short-circuit order: Open runs only after Connect succeeds, and LastFailure then reports
        // whichever of the two failed.
        if (!session.Connect(db) || !session.Open(SelectSql(table.name, key), lock, key.values())) {
            ReportFailure(call, db, key, session.LastFailure());
            return R{};
        }
        ado::Recordset& rs = session.Recordset();
        // Bof and Eof together mean no row. The zero record is returned without a log entry,
        // because a missing row is not a failure.
        if (rs.Bof() && rs.Eof()) return R{};
        R record;
        // Reads the recordset's current row, the first one the query returned.
        ReadRecord(rs.Fields(), table.columns, record);
        return record;
    } catch (...) {
        ReportFailure(call, db, key, HandledFailure());
        return R{};
    }
}

// Stores the record as the key's row, a new one when there is none. A value
// that the table refuses stores nothing.
template <class R>
bool WriteRow(const char* call, const Table<R>& table, const Database& db, const Key& key, const R& record,
              T_Bloqueo lock) {
    // Holds the same Session and logging pattern as ReadRow. The inner try separates write errors,
    // which need Abandon, from connection errors.
    try {
        Session session;
        if (!session.Connect(db) || !session.Open(SelectSql(table.name, key), lock, key.values())) {
            ReportFailure(call, db, key, session.LastFailure());
            return false;
        }
        ado::Recordset& rs = session.Recordset();
        try {
            // With no matching row, a new one is added, so the call inserts. Otherwise the first
            // matching row is overwritten.
            if (rs.Bof() && rs.Eof()) rs.AddNew();
            WriteRecord(rs.Fields(), table.columns, record);
            rs.Update();
            return true;
        } catch (...) {
            // The failure is taken before Abandon, so the report carries the write's error rather
            // than anything from closing.
            const Failure failure = HandledFailure();
            Abandon(rs);
            ReportFailure(call, db, key, failure);
            return false;
        }
    } catch (...) {
        // Catches errors from building the Session or opening it, where there is no pending change
        // to drop.
        ReportFailure(call, db, key, HandledFailure());
        return false;
    }
}

// Deletes the key's rows. False when the database cannot be opened; a
// failing statement raises its error to the caller.
bool DeleteRows(const char* call, const char* table, const Database& db, const Key& key) {
    // Needs no recordset: the DELETE runs on the connection with the key's values as parameters.
    try {
        Session session;
        if (!session.Connect(db)) {
            ReportFailure(call, db, key, session.LastFailure());
            return false;
        }
        // Returns true even when no row matched the key.
        session.Connection().Execute(std::string("DELETE FROM ") + table + key.where(), key.values());
        return true;
    } catch (const com::Error&) {
        // A com::Error passes through unchanged. Exceptions of other, non-std types are not caught
        // here at all.
        throw;
    } catch (const std::bad_alloc&) {
        // Turns library exceptions into com::Error so that callers deal with a single error type.
        throw com::Error(com::E_OUTOFMEMORY, "Memoria insuficiente.", "QZ8005LIB");
    } catch (const std::exception& e) {
        throw com::Error(com::E_FAIL, e.what(), "QZ8005LIB");
    }
}

// Largest contract id of the entity and aid line plus 1; 1 when there is
// none yet, 0 on failure. The id is not reserved.
std::int32_t NextId(const char* call, const char* table, const Database& db, const Key& key, T_Bloqueo lock) {
    // The key carries no id, so MAX runs over every contract of the entity's project in this
    // table.
    try {
        Session session;
        if (!session.Connect(db) ||
            !session.Open(std::string("SELECT MAX(BSQZIDEC) AS IDEC FROM ") + table + key.where(), lock,
                          key.values())) {
            ReportFailure(call, db, key, session.LastFailure());
            return 0;
        }
        // MAX over no rows gives one row holding NULL, not an empty recordset, so Fields can
        // always be read.
        const ado::Variant largest = session.Recordset().Fields()["IDEC"].Value();
        if (largest.IsNull()) return 1;
        // Widened to 64 bits so that adding 1 cannot overflow. A largest id of 41 gives 42, but
        // 2147483647 gives 2147483648, which is over the int32 limit, so the call logs and answers
        // 0.
        const std::int64_t next = std::int64_t{largest.AsLong()} + 1;
        if (next > std::numeric_limits<std::int32_t>::max()) {
            ReportFailure(call, db, key, "the largest id stored is the largest an id can be");
            return 0;
        }
        return static_cast<std::int32_t>(next);
    } catch (...) {
        ReportFailure(call, db, key, HandledFailure());
        return 0;
    }
}

}  // namespace

// Reads the project row for the key without an id. It answers a zero record when the row is
// missing or on failure.
T_clsPR80 cls8005::Recupera_Proyecto(const std::string& psBase, const std::string& psNIF, const std::string& psDISCRI,
                                     std::int32_t psPROYEC, T_Bloqueo pBloqueo, const std::string& psBasSys,
                                     const std::string& psPWD) {
    return ReadRow("Recupera_Proyecto", kProyecto, {psBase, psBasSys, psPWD}, {psNIF, psDISCRI, psPROYEC, {}},
                   pBloqueo);
}

// Stores only pbBloquear in the existing row's BSQZBLOQUEO; the record argument is not read. The
// recordset always opens with Sin_Bloqueo, whatever the caller's lock.
bool cls8005::Graba_Proyecto(const std::string& psBase, const std::string& psNIF, const std::string& psDISCRI,
                             std::int32_t psPROYEC, const T_clsPR80&, bool pbBloquear, const std::string& psBasSys,
                             const std::string& psPWD) {
    constexpr const char* kCall = "Graba_Proyecto";
    const Database db{psBase, psBasSys, psPWD};
    const Key key{psNIF, psDISCRI, psPROYEC, {}};
    try {
        Session session;
        if (!session.Connect(db) || !session.Open(SelectSql(kProyecto.name, key), Sin_Bloqueo, key.values())) {
            ReportFailure(kCall, db, key, session.LastFailure());
            return false;
        }
        ado::Recordset& rs = session.Recordset();
        // Unlike WriteRow, a missing project row is not inserted: the call logs and answers false.
        if (rs.Bof() && rs.Eof()) {
            ReportFailure(kCall, db, key, "no project row has the key");
            return false;
        }
        try {
            rs.Fields()["BSQZBLOQUEO"].SetValue(ado::Variant(pbBloquear));
            rs.Update();
            return true;
        } catch (...) {
            const Failure failure = HandledFailure();
            Abandon(rs);
            ReportFailure(kCall, db, key, failure);
            return false;
        }
    } catch (...) {
        ReportFailure(kCall, db, key, HandledFailure());
        return false;
    }
}

// Wraps DeleteRows so that a failing DELETE becomes a logged false instead of a com::Error.
bool cls8005::Borra_Proyecto(const std::string& psBase, const std::string& psNIF, const std::string& psDISCRI,
                             std::int32_t psPROYEC, const std::string& psBasSys, const std::string& psPWD) {
    constexpr const char* kCall = "Borra_Proyecto";
    const Database db{psBase, psBasSys, psPWD};
    const Key key{psNIF, psDISCRI, psPROYEC, {}};
    try {
        return DeleteRows(kCall, kProyecto.name, db, key);
    } catch (...) {
        ReportFailure(kCall, db, key, HandledFailure());
        return false;
    }
}

// The five methods of a contract line, the same for the three lines.
#define QZ_CONTRACT_LINE(L, table) \
    T_cls80##L cls8005::Recupera_80##L(const std::string& psBase, const std::string& psNIF, \
                                       const std::string& psDISCRI, std::int32_t psPROYEC, std::int32_t psIDEC, \
                                       T_Bloqueo pBloqueo, const std::string& psBasSys, const std::string& psPWD) { \
        return ReadRow("Recupera_80" #L, table, {psBase, psBasSys, psPWD}, {psNIF, psDISCRI, psPROYEC, psIDEC}, \
                       pBloqueo); \
    } \
    bool cls8005::Graba_80##L(const std::string& psBase, const std::string& psNIF, const std::string& psDISCRI, \
                              std::int32_t psPROYEC, std::int32_t psIDEC, const T_cls80##L& psD80##L, \
                              T_Bloqueo pBloqueo, const std::string& psBasSys, const std::string& psPWD) { \
        return WriteRow("Graba_80" #L, table, {psBase, psBasSys, psPWD}, {psNIF, psDISCRI, psPROYEC, psIDEC}, \
                        psD80##L, pBloqueo); \
    } \
    bool cls8005::Borra_80##L(const std::string& psBase, const std::string& psNIF, const std::string& psDISCRI, \
                              std::int32_t psPROYEC, std::int32_t psIDEC, const std::string& psBasSys, \
                              const std::string& psPWD) { \
        return DeleteRows("Borra_80" #L, table.name, {psBase, psBasSys, psPWD}, {psNIF, psDISCRI, psPROYEC, psIDEC}); \
    } \
    std::int32_t cls8005::Obten_ID_80##L(const std::string& psBase, const std::string& psNIF, \
                                         const std::string& psDISCRI, std::int32_t psPROYEC, T_Bloqueo pBloqueo, \
                                         const std::string& psBasSys, const std::string& psPWD) { \
        return NextId("Obten_ID_80" #L, table.name, {psBase, psBasSys, psPWD}, {psNIF, psDISCRI, psPROYEC, {}}, \
                      pBloqueo); \
    }

// Each expansion defines Recupera_80, Graba_80, Borra_80 and Obten_ID_80 for one line. Borra_80
// calls DeleteRows without a handler, so a failing DELETE reaches its caller as com::Error.
QZ_CONTRACT_LINE(T, kLineT)
QZ_CONTRACT_LINE(I, kLineI)
QZ_CONTRACT_LINE(C, kLineC)

#undef QZ_CONTRACT_LINE

ado::Variant cls8005::Limpia_Datos_80T(T_cls80T& psDatos) {
    // The clearing follows the line's column list, and the return value is an empty Variant.
    ClearRecord(kLineT.columns, psDatos);
    return {};
}

ado::Variant cls8005::Limpia_Datos_80I(T_cls80I& psDatos) {
    ClearRecord(kLineI.columns, psDatos);
    return {};
}

ado::Variant cls8005::Limpia_Datos_80C(T_cls80C& psDatos) {
    ClearRecord(kLineC.columns, psDatos);  // BSQZFACC too becomes the absent date
    // After ClearRecord, both TIPJOR fields are set to "0" explicitly.
    psDatos.BSQZAMTIPJOR = "0";
    psDatos.BSQZDMTIPJOR = "0";
    return {};
}

}  // namespace qz8005lib
