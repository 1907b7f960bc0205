#pragma once
// Interfaces of the QZ8005LIB library: the records and enumerations of
// Types.h and its three classes, created by class identity through the
// component runtime (com::CreateInstance(CLSID_QZADO05, ptr)). Methods are
// in the order of each interface's function table.
//
// Conventions: texts are UTF-8 and never changed by a method; an empty
// optional text means absent. Workgroup database (psBasSys) and password
// (psContrasena, psPWD) are always passed. No method raises an error to the
// caller except the three contract deleters of _cls8005 (com::Error).
#include <cstdint>
#include <string>
#include <vector>

#include "QZ8005LIB/Types.h"
#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "ado/Variant.h"
#include "com/Unknown.h"

namespace QZ8005LIB {

// Connections and recordsets on the databases. Results are 0 or the error
// number (negative for the data layer's errors).
struct _QZADO05 : com::IUnknown {
    static constexpr com::Guid IID = IID__QZADO05;

    // Opens a connection on psBase with server-side cursors and stores it in
    // pcConADO (what it held before is released). On failure pcConADO is
    // left empty.
    virtual std::int32_t ConectaADO(ado::ConnectionPtr& pcConADO, const std::string& psBase,
                                    const std::string& psBasSys, const std::string& psContrasena) = 0;
    // Closes the connection and empties pcConADO; on failure (never opened,
    // already closed, empty) pcConADO is left as it was.
    virtual std::int32_t DesConectaADO(ado::ConnectionPtr& pcConADO) = 0;
    // Opens psSql (a statement or a table name) as a keyset recordset in the
    // lock mode, with pvParametros as the values of its "?" markers, and
    // stores it in pcRs. On failure pcRs holds the new, unopened recordset; a
    // lock value outside T_Bloqueo opens nothing and gives 0.
    virtual std::int32_t RsADO(ado::RecordsetPtr& pcRs, const ado::ConnectionPtr& pcConADO, const std::string& psSql,
                               T_Bloqueo pbBloqueo, const std::vector<ado::Variant>& pvParametros = {}) = 0;
};

// Readers of an entity's general data (TBBSDAGE) and its notification contact
// (TBBSPECO). True when the record was filled; on any failure the record is
// left as it was and the failure goes to the application event log.
struct _QZRQ05 : com::IUnknown {
    static constexpr com::Guid IID = IID__QZRQ05;

    // psDepartamento, when not empty, narrows the row to that department.
    virtual bool Recuperar_Datos_Entidad(const std::string& psNIF, const std::string& psDiscriminante,
                                         const std::string& psBase, T_clsDG& psEntidad, const std::string& psBasSys,
                                         const std::string& psContrasena, const std::string& psDepartamento) = 0;
    virtual bool Recuperar_Datos_Persona_Contacto(const std::string& psNIF, const std::string& psDiscriminante,
                                                  const std::string& psBase, T_clsPC& psPECO,
                                                  const std::string& psBasSys, const std::string& psContrasena) = 0;
};

// Project rows (TBBS80PR) and the contract records of lines T, I and C
// (TBBS80DT, TBBS80DI, TBBS80DC). psPROYEC is the aid line (1, 2, 3), psIDEC
// the contract id. A read record whose BSQZIDPRO is 0 means no row or no
// access; writers and deleters answer whether they did it; numberers give the
// next contract id, 0 on failure. Deleters raise com::Error when their
// statement fails.
struct _cls8005 : com::IUnknown {
    static constexpr com::Guid IID = IID__cls8005;

    virtual T_clsPR80 Recupera_Proyecto(const std::string& psBase, const std::string& psNIF,
                                        const std::string& psDISCRI, std::int32_t psPROYEC, T_Bloqueo pBloqueo,
                                        const std::string& psBasSys, const std::string& psPWD) = 0;
    // Stores pbBloquear as the row's in-use flag; psPR80 is not used.
    virtual bool Graba_Proyecto(const std::string& psBase, const std::string& psNIF, const std::string& psDISCRI,
                                std::int32_t psPROYEC, const T_clsPR80& psPR80, bool pbBloquear,
                                const std::string& psBasSys, const std::string& psPWD) = 0;
    virtual bool Borra_Proyecto(const std::string& psBase, const std::string& psNIF, const std::string& psDISCRI,
                                std::int32_t psPROYEC, const std::string& psBasSys, const std::string& psPWD) = 0;

    virtual T_cls80T Recupera_80T(const std::string& psBase, const std::string& psNIF, const std::string& psDISCRI,
                                  std::int32_t psPROYEC, std::int32_t psIDEC, T_Bloqueo pBloqueo,
                                  const std::string& psBasSys, const std::string& psPWD) = 0;
    virtual bool Graba_80T(const std::string& psBase, const std::string& psNIF, const std::string& psDISCRI,
                           std::int32_t psPROYEC, std::int32_t psIDEC, const T_cls80T& psD80T, T_Bloqueo pBloqueo,
                           const std::string& psBasSys, const std::string& psPWD) = 0;
    virtual bool Borra_80T(const std::string& psBase, const std::string& psNIF, const std::string& psDISCRI,
                           std::int32_t psPROYEC, std::int32_t psIDEC, const std::string& psBasSys,
                           const std::string& psPWD) = 0;
    // Clears the record in memory; the result is always Empty.
    virtual ado::Variant Limpia_Datos_80T(T_cls80T& psDatos) = 0;
    virtual std::int32_t Obten_ID_80T(const std::string& psBase, const std::string& psNIF, const std::string& psDISCRI,
                                      std::int32_t psPROYEC, T_Bloqueo pBloqueo, const std::string& psBasSys,
                                      const std::string& psPWD) = 0;

    virtual T_cls80I Recupera_80I(const std::string& psBase, const std::string& psNIF, const std::string& psDISCRI,
                                  std::int32_t psPROYEC, std::int32_t psIDEC, T_Bloqueo pBloqueo,
                                  const std::string& psBasSys, const std::string& psPWD) = 0;
    virtual bool Graba_80I(const std::string& psBase, const std::string& psNIF, const std::string& psDISCRI,
                           std::int32_t psPROYEC, std::int32_t psIDEC, const T_cls80I& psD80I, T_Bloqueo pBloqueo,
                           const std::string& psBasSys, const std::string& psPWD) = 0;
    virtual bool Borra_80I(const std::string& psBase, const std::string& psNIF, const std::string& psDISCRI,
                           std::int32_t psPROYEC, std::int32_t psIDEC, const std::string& psBasSys,
                           const std::string& psPWD) = 0;
    virtual ado::Variant Limpia_Datos_80I(T_cls80I& psDatos) = 0;
    virtual std::int32_t Obten_ID_80I(const std::string& psBase, const std::string& psNIF, const std::string& psDISCRI,
                                      std::int32_t psPROYEC, T_Bloqueo pBloqueo, const std::string& psBasSys,
                                      const std::string& psPWD) = 0;

    virtual T_cls80C Recupera_80C(const std::string& psBase, const std::string& psNIF, const std::string& psDISCRI,
                                  std::int32_t psPROYEC, std::int32_t psIDEC, T_Bloqueo pBloqueo,
                                  const std::string& psBasSys, const std::string& psPWD) = 0;
    virtual bool Graba_80C(const std::string& psBase, const std::string& psNIF, const std::string& psDISCRI,
                           std::int32_t psPROYEC, std::int32_t psIDEC, const T_cls80C& psD80C, T_Bloqueo pBloqueo,
                           const std::string& psBasSys, const std::string& psPWD) = 0;
    virtual bool Borra_80C(const std::string& psBase, const std::string& psNIF, const std::string& psDISCRI,
                           std::int32_t psPROYEC, std::int32_t psIDEC, const std::string& psBasSys,
                           const std::string& psPWD) = 0;
    // BSQZTIPJOR, BSQZHOCONT and BSQZHOCONV are left as they are.
    virtual ado::Variant Limpia_Datos_80C(T_cls80C& psDatos) = 0;
    virtual std::int32_t Obten_ID_80C(const std::string& psBase, const std::string& psNIF, const std::string& psDISCRI,
                                      std::int32_t psPROYEC, T_Bloqueo pBloqueo, const std::string& psBasSys,
                                      const std::string& psPWD) = 0;
};

}  // namespace QZ8005LIB
