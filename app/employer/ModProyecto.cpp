/*
 * Handles the in-use flag of project rows. A claim sets the flag with a conditional update on its
 * own connection, retried on lock, and Edita_Linea turns the answer into edit or consult.
 * Crea_Proyectos and Libera_Proyectos run on a connection the caller already has open.
 */
#include "employer/ModProyecto.h"

#include <string>

#include "QZ8005LIB/RowKey.h"
#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "ado/Retry.h"
#include "com/Error.h"
#include "shell/Lineas.h"
#include "shell/ModFallos.h"
#include "shell/ModIni.h"

namespace {

Reclamo reclama(const ado::ConnectionParams& params, const QZ8005LIB::RowKey& key) {
    auto cn = ado::Connection::Create();
    cn->Open(params);
    long changed = 0;
    // COALESCE treats a null flag as clear, and the affected-row count shows whether this call set
    // the flag.
    cn->Execute("UPDATE TBBS80PR SET BSQZBLOQUEO = 1" + key.where() + " AND COALESCE(BSQZBLOQUEO, 0) = 0", key.values(),
                &changed);
    Reclamo answer = Reclamo::Obtenido;
    // When no row changed, either the row is already flagged or there is no row. Counting the rows
    // of the key tells the two apart: a count of 1 gives EnUso and 0 gives SinFila.
    if (changed == 0) {
        auto rs = cn->Execute("SELECT COUNT(*) FROM TBBS80PR" + key.where(), key.values());
        answer = rs->Fields()[0].Value().AsLong() > 0 ? Reclamo::EnUso : Reclamo::SinFila;
        rs->Close();
    }
    cn->Close();
    return answer;
}

}  // namespace

Reclamo Reclama_Proyecto(const QString& psBase, const QString& psBasSys, const QString& psClave, const QString& psNIF,
                         const QString& psDiscri, int piProyecto) {
    const ado::ConnectionParams params = Datos_Conexion(psBase, psBasSys, psClave);
    const QZ8005LIB::RowKey key{psNIF.toStdString(), psDiscri.toStdString(), piProyecto, {}};
    // Stays Fallo when the claim raises and Intenta catches the failure.
    Reclamo respuesta = Reclamo::Fallo;
    Intenta(QStringLiteral("Claiming aid line %1 in %2").arg(piProyecto).arg(psBase),
            [&] { respuesta = ado::RetryOnLock([&] { return reclama(params, key); }); });
    return respuesta;
}

bool Edita_Linea(bool pbBloqueado, bool pbFilaLeida, Reclamo peReclamo) {
    if (pbBloqueado) return false;
    switch (peReclamo) {
    case Reclamo::Obtenido: return true;
    case Reclamo::EnUso: return false;
    case Reclamo::SinFila: return true;        // no row to mark: the line opens as it did, with nothing stored
    case Reclamo::Fallo: return !pbFilaLeida;  // a row that is there but cannot be marked may be in use
    }
    return false;
}

void Crea_Proyectos(const ado::ConnectionPtr& cn, const std::string& psNIF, const std::string& psDiscri) {
    for (const Linea& linea : kLineas) {
        const QZ8005LIB::RowKey key{psNIF, psDiscri, linea.proyecto, {}};
        // Ten values go to the listed columns, followed by the key's own values for the WHERE of
        // the NOT EXISTS check, in placeholder order.
        std::vector<ado::Variant> values{ado::Variant("9"),
                                         ado::Variant("12"),
                                         ado::Variant("80"),
                                         ado::Variant("2005"),
                                         ado::Variant(0),
                                         ado::Variant(psNIF),
                                         ado::Variant(psDiscri),
                                         ado::Variant(linea.proyecto),
                                         ado::Variant(std::string(1, linea.letra)),
                                         ado::Variant(false)};
        const std::vector<ado::Variant> keyValues = key.values();
        values.insert(values.end(), keyValues.begin(), keyValues.end());
        // A line's row is added only when its key has none, so running this again for the same
        // entity adds nothing.
        cn->Execute(
            "INSERT INTO main.TBBS80PR (BSQZSERV, BSQZTIPO, BSQZSUBTIPO, BSQZANIO, BSQZNUMEXP, "
            "BSQZNIF, BSQZDISCRI, BSQZIDPRO, BSQZACCI, BSQZBLOQUEO) "
            "SELECT ?, ?, ?, ?, ?, ?, ?, ?, ?, ? WHERE NOT EXISTS (SELECT 1 FROM main.TBBS80PR" +
                key.where() + ")",
            values);
    }
}

void Libera_Proyectos(const ado::ConnectionPtr& cn) {
    cn->Execute("UPDATE TBBS80PR SET BSQZBLOQUEO = 0");
}
