#include "Classes.h"
#include "Failure.h"
#include "ado/ConnectionString.h"
#include "ado/Types.h"

namespace qz8005lib {

namespace {

// What VB reports for a method called on an empty object variable.
constexpr std::int32_t kObjectNotSet = 91;

}  // namespace

// Keeps the error being handled and answers its number; call only inside a catch block.
std::int32_t QZADO05::HandledErrorNumber() {
    lastFailure_ = HandledFailure();
    return lastFailure_.number;
}

std::int32_t QZADO05::ConectaADO(ado::ConnectionPtr& pcConADO, const std::string& psBase, const std::string& psBasSys,
                                 const std::string& psContrasena) {
    try {
        pcConADO = ado::Connection::Create();
        // The structured settings stand for the connection string
        // "Provider=...;Data Source=<base>;Persist Security Info=False"
        // [";Jet OLEDB:System Database=<system>"] [";Jet OLEDB:Database Password=<password>"]
        // and take every value as it is, so a ";" in a password breaks nothing.
        ado::ConnectionParams params;
        params.dataSource = psBase;
        params.systemDatabase = psBasSys;
        params.password = psContrasena;
        pcConADO->SetParams(params);
        pcConADO->SetCursorLocation(ado::adUseServer);
        pcConADO->Open({}, {}, {}, -1);
        return 0;
    } catch (...) {
        pcConADO.reset();
        return HandledErrorNumber();
    }
}

std::int32_t QZADO05::DesConectaADO(ado::ConnectionPtr& pcConADO) {
    try {
        if (!pcConADO) return kObjectNotSet;
        pcConADO->Close();
        pcConADO.reset();
        return 0;
    } catch (...) {
        return HandledErrorNumber();
    }
}

std::int32_t QZADO05::RsADO(ado::RecordsetPtr& pcRs, const ado::ConnectionPtr& pcConADO, const std::string& psSql,
                            T_Bloqueo pbBloqueo, const std::vector<ado::Variant>& pvParametros) {
    try {
        pcRs.reset();
        pcRs = ado::Recordset::Create();
        ado::LockTypeEnum lock;
        switch (pbBloqueo) {
        case Con_Bloqueo: lock = ado::adLockPessimistic; break;
        case Sin_Bloqueo: lock = ado::adLockOptimistic; break;
        case Solo_Lectura: lock = ado::adLockReadOnly; break;
        default: return 0;  // opens nothing
        }
        // Every caller of a read-only open reads it once, forward: its rows come
        // from the statement as they are read, none held.
        const ado::CursorTypeEnum cursor = lock == ado::adLockReadOnly ? ado::adOpenForwardOnly : ado::adOpenKeyset;
        pcRs->Open(psSql, pcConADO, cursor, lock, -1, pvParametros);
        return 0;
    } catch (...) {
        return HandledErrorNumber();
    }
}

}  // namespace qz8005lib
