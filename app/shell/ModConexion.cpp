#include "shell/ModConexion.h"

#include "ado/Recordset.h"
#include "com/Error.h"
#include "com/Result.h"
#include "shell/ModFallos.h"
#include "shell/ModIni.h"
#include "shell/ModVar.h"

Conexion::Conexion() : Conexion(Datos_Aplicacion(gsBaseSys)) {}

Conexion::Conexion(const ado::ConnectionParams& datos, const com::Ptr<QZ8005LIB::_QZADO05>& ado)
    : ado_(ado ? ado : goADO), fichero_(datos.dataSource) {
    error_ = ado_ ? ado_->ConectaADO(cn_, datos.dataSource, datos.systemDatabase, datos.password) : com::E_POINTER;
    if (error_ == 0 && !cn_) error_ = com::E_POINTER;
}

Conexion::~Conexion() {
    // A recordset or a connection that cannot be closed has nothing left to
    // lose: the failure is logged and the rest is closed all the same.
    for (const ado::RecordsetPtr& rs : recordsets_) {
        Intenta(QStringLiteral("Closing a recordset"), [&rs] {
            if (rs && rs->State() == ado::adStateOpen) rs->Close();
        });
    }
    if (cn_ && ado_) {
        if (const std::int32_t n = ado_->DesConectaADO(cn_))
            Registra_Fallo(QStringLiteral("Closing a connection"), n, QStringLiteral("DesConectaADO"));
    }
}

std::int32_t Conexion::Abre(ado::RecordsetPtr& rs, const std::string& psSql, QZ8005LIB::T_Bloqueo pbBloqueo,
                            const std::vector<ado::Variant>& pvParametros) {
    if (!Abierta()) return com::E_POINTER;
    const std::int32_t n = ado_->RsADO(rs, cn_, psSql, pbBloqueo, pvParametros);
    if (rs) recordsets_.push_back(rs);
    return n;
}

ado::Variant Conexion::Valor(const std::string& psSql, const std::vector<ado::Variant>& pvParametros) {
    ado::RecordsetPtr rs;
    if (const std::int32_t n = Abre(rs, psSql, QZ8005LIB::Solo_Lectura, pvParametros))
        throw com::Error(n, "The statement could not be run: " + psSql);
    ado::Variant valor;
    if (!rs->Eof()) valor = rs->Fields()[0].Value();
    rs->Close();
    return valor;
}

ado::RecordsetPtr Conexion::Lee(const std::string& psSql, const std::vector<ado::Variant>& pvParametros) {
    if (!Abierta()) throw com::Error(error_, "The database " + fichero_ + " could not be opened");
    // Opened as RsADO opens a read-only recordset (forward, read once), here so
    // that a failure raises the data layer's error whole, description and all.
    ado::RecordsetPtr rs = ado::Recordset::Create();
    recordsets_.push_back(rs);
    rs->Open(psSql, cn_, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, pvParametros);
    return rs;
}
