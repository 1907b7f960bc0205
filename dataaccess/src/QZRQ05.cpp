/*
 * Implements QZRQ05's two reads. Each builds a parameterised SELECT; ReadFirst then opens a
 * Session, runs the SELECT read-only, and fills the caller's record from the first row through a
 * column table covering every record member. Every failure, an empty result included, ends in
 * ReportFailure, which logs one fixed message and answers false.
 */
#include <iterator>

#include "Classes.h"
#include "Columns.h"
#include "Session.h"
#include "system/EventLog.h"

namespace qz8005lib {

namespace {

namespace entidad {
using Rec = T_clsDG;
// DAGENREF reads a non-numeric value as 0 instead of failing the whole read; every other column
// converts as it is.
const Column<Rec> kColumns[] = {
    QZ_COLUMN(DAGEFJ),          QZ_COLUMN(DAGEFJE),          QZ_COLUMN(DAGENIF),
    QZ_COLUMN(DAGEDISCRI),      QZ_COLUMN(DAGEDISMC),        QZ_COLUMN(DAGENREF, Rule::NumberOrZero),
    QZ_COLUMN(DAGERAZSOCIAL),   QZ_COLUMN(DAGEDEPARTAMENTO), QZ_COLUMN(DAGEDOMSOCIAL),
    QZ_COLUMN(DAGEMUNSOCIAL),   QZ_COLUMN(DAGECPOSSOCIAL),   QZ_COLUMN(DAGEWEBSOCIAL),
    QZ_COLUMN(DAGEEMAILSOCIAL), QZ_COLUMN(DAGETFNOSOCIAL),   QZ_COLUMN(DAGETFNOSOCIAL2),
    QZ_COLUMN(DAGEFAXSOCIAL),   QZ_COLUMN(DAGEDOMFISCAL),    QZ_COLUMN(DAGEMUNFISCAL),
    QZ_COLUMN(DAGECPOSFISCAL),  QZ_COLUMN(DAGEEMAILFISCAL),  QZ_COLUMN(DAGETFNOFISCAL),
    QZ_COLUMN(DAGETFNOFISCAL2), QZ_COLUMN(DAGEFAXFISCAL),    QZ_COLUMN(DAGEDATOSCOR),
};
// Fails the build when the table no longer has 24 entries, one per T_clsDG member.
static_assert(std::size(kColumns) == 24);
}  // namespace entidad

namespace contacto {
using Rec = T_clsPC;
const Column<Rec> kColumns[] = {
    QZ_COLUMN(PECOFJ),     QZ_COLUMN(PECONIF),   QZ_COLUMN(PECODISCRI), QZ_COLUMN(PECODNI),  QZ_COLUMN(PECOLETRA),
    QZ_COLUMN(PECONOMBRE), QZ_COLUMN(PECODOM),   QZ_COLUMN(PECOMUN),    QZ_COLUMN(PECOCPOS), QZ_COLUMN(PECOEMAIL),
    QZ_COLUMN(PECOTFNO),   QZ_COLUMN(PECOTFNO2), QZ_COLUMN(PECOFAX),
};
static_assert(std::size(kColumns) == 13);
}  // namespace contacto

constexpr const char* kSource = "QZ8005LIB";
constexpr const char* kFailure = "No se ha podido recuperar los datos de la entidad";

// The library runs unattended: its one message goes to the event log.
bool ReportFailure() {
    // An error from the event log is swallowed, so ReportFailure never throws from inside
    // ReadFirst's catch clause.
    try {
        sys::ReportEvent(kSource, sys::EventType::Error, kFailure);
    } catch (...) {
    }
    return false;
}

// Reads the first row (in the table's key order) that the filter selects,
// read-only, into `out`; `out` is changed only when the whole row was read.
template <class R>
bool ReadFirst(const Database& db, const std::string& sql, const std::vector<ado::Variant>& params,
               std::span<const Column<R>> columns, R& out) {
    try {
        Session session;
        if (!session.Connect(db)) return ReportFailure();
        if (!session.Open(sql, Solo_Lectura, params)) return ReportFailure();
        ado::Recordset& rs = session.Recordset();
        // An empty result, with both Bof and Eof set, counts as a failure and is logged like a
        // connection error.
        if (rs.Bof() && rs.Eof()) return ReportFailure();
        // A local record takes the read, so a conversion error partway through leaves the caller's
        // record untouched.
        R record;
        ReadRecord(rs.Fields(), columns, record);
        out = std::move(record);
        return true;
    } catch (...) {
        return ReportFailure();
    }
}

}  // namespace

bool QZRQ05::Recuperar_Datos_Entidad(const std::string& psNIF, const std::string& psDiscriminante,
                                     const std::string& psBase, T_clsDG& psEntidad, const std::string& psBasSys,
                                     const std::string& psContrasena, const std::string& psDepartamento) {
    std::string sql = "SELECT * FROM TBBSDAGE WHERE DAGENIF = ? AND DAGEDISCRI = ?";
    std::vector<ado::Variant> params{psNIF, psDiscriminante};
    // With a department, say "X", a third marker is added and params becomes NIF, discriminant,
    // "X", in marker order.
    if (!psDepartamento.empty()) {
        sql += " AND DAGEDEPARTAMENTO = ?";
        params.emplace_back(psDepartamento);
    }
    // Makes the first row deterministic: the lowest _rowid_ among the matching rows.
    sql += " ORDER BY DAGENIF, DAGEDISCRI, _rowid_";
    return ReadFirst<T_clsDG>({psBase, psBasSys, psContrasena}, sql, params, entidad::kColumns, psEntidad);
}

bool QZRQ05::Recuperar_Datos_Persona_Contacto(const std::string& psNIF, const std::string& psDiscriminante,
                                              const std::string& psBase, T_clsPC& psPECO, const std::string& psBasSys,
                                              const std::string& psContrasena) {
    return ReadFirst<T_clsPC>({psBase, psBasSys, psContrasena},
                              "SELECT * FROM TBBSPECO WHERE PECONIF = ? AND PECODISCRI = ?"
                              " ORDER BY PECONIF, PECODISCRI, _rowid_",
                              {psNIF, psDiscriminante}, contacto::kColumns, psPECO);
}

}  // namespace qz8005lib
