#pragma once
// The library's three classes.
#include "Failure.h"
#include "QZ8005LIB/QZ8005LIB.h"
#include "com/Unknown.h"

namespace qz8005lib {

using namespace QZ8005LIB;

// Each method answers 0 on success and otherwise the error number. A failing call also stores
// number and description in lastFailure_, while a successful call leaves it as it was, so
// LastFailure can still show an older error.
class QZADO05 final : public com::Object<_QZADO05> {
public:
    // Creates a new connection into pcConADO, sets data source, system database, password and a
    // server-side cursor, then opens it; on any failure pcConADO is reset to empty before the
    // error number is returned.
    std::int32_t ConectaADO(ado::ConnectionPtr& pcConADO, const std::string& psBase, const std::string& psBasSys,
                            const std::string& psContrasena) override;
    // An empty pcConADO answers 91 without touching lastFailure_; otherwise the connection is
    // closed and the pointer emptied.
    std::int32_t DesConectaADO(ado::ConnectionPtr& pcConADO) override;
    // pcRs is emptied and given a new recordset, which stays there even when Open fails.
    // Con_Bloqueo maps to a pessimistic and Sin_Bloqueo to an optimistic lock, both with a keyset
    // cursor; Solo_Lectura opens read-only and forward-only. Any other pbBloqueo value answers 0
    // with the recordset unopened.
    std::int32_t RsADO(ado::RecordsetPtr& pcRs, const ado::ConnectionPtr& pcConADO, const std::string& psSql,
                       T_Bloqueo pbBloqueo, const std::vector<ado::Variant>& pvParametros) override;

    // The error of the last call that failed, number and description, for the
    // library's own log: the interface answers the number alone.
    const Failure& LastFailure() const { return lastFailure_; }

private:
    // Converts the exception being handled through HandledFailure, so only a catch clause may call
    // it.
    std::int32_t HandledErrorNumber();

    // Zero number and empty description until the first failure.
    Failure lastFailure_;
};

// Each method connects on its own and reads the first matching row; any failure, no matching row
// included, logs one event-log message and answers false, and the output record changes only on
// success.
class QZRQ05 final : public com::Object<_QZRQ05> {
public:
    // An empty psDepartamento drops the department condition. Among several matching rows the one
    // with the lowest _rowid_ is returned.
    bool Recuperar_Datos_Entidad(const std::string& psNIF, const std::string& psDiscriminante,
                                 const std::string& psBase, T_clsDG& psEntidad, const std::string& psBasSys,
                                 const std::string& psContrasena, const std::string& psDepartamento) override;
    bool Recuperar_Datos_Persona_Contacto(const std::string& psNIF, const std::string& psDiscriminante,
                                          const std::string& psBase, T_clsPC& psPECO, const std::string& psBasSys,
                                          const std::string& psContrasena) override;
};

// Methods come in groups per table: Recupera returns the record, Graba and Borra answer a bool,
// and Limpia_Datos changes the caller's record in place and answers a Variant.
class cls8005 final : public com::Object<_cls8005> {
public:
    T_clsPR80 Recupera_Proyecto(const std::string& psBase, const std::string& psNIF, const std::string& psDISCRI,
                                std::int32_t psPROYEC, T_Bloqueo pBloqueo, const std::string& psBasSys,
                                const std::string& psPWD) override;
    bool Graba_Proyecto(const std::string& psBase, const std::string& psNIF, const std::string& psDISCRI,
                        std::int32_t psPROYEC, const T_clsPR80& psPR80, bool pbBloquear, const std::string& psBasSys,
                        const std::string& psPWD) override;
    bool Borra_Proyecto(const std::string& psBase, const std::string& psNIF, const std::string& psDISCRI,
                        std::int32_t psPROYEC, const std::string& psBasSys, const std::string& psPWD) override;

    T_cls80T Recupera_80T(const std::string& psBase, const std::string& psNIF, const std::string& psDISCRI,
                          std::int32_t psPROYEC, std::int32_t psIDEC, T_Bloqueo pBloqueo, const std::string& psBasSys,
                          const std::string& psPWD) override;
    bool Graba_80T(const std::string& psBase, const std::string& psNIF, const std::string& psDISCRI,
                   std::int32_t psPROYEC, std::int32_t psIDEC, const T_cls80T& psD80T, T_Bloqueo pBloqueo,
                   const std::string& psBasSys, const std::string& psPWD) override;
    bool Borra_80T(const std::string& psBase, const std::string& psNIF, const std::string& psDISCRI,
                   std::int32_t psPROYEC, std::int32_t psIDEC, const std::string& psBasSys,
                   const std::string& psPWD) override;
    ado::Variant Limpia_Datos_80T(T_cls80T& psDatos) override;
    std::int32_t Obten_ID_80T(const std::string& psBase, const std::string& psNIF, const std::string& psDISCRI,
                              std::int32_t psPROYEC, T_Bloqueo pBloqueo, const std::string& psBasSys,
                              const std::string& psPWD) override;

    T_cls80I Recupera_80I(const std::string& psBase, const std::string& psNIF, const std::string& psDISCRI,
                          std::int32_t psPROYEC, std::int32_t psIDEC, T_Bloqueo pBloqueo, const std::string& psBasSys,
                          const std::string& psPWD) override;
    bool Graba_80I(const std::string& psBase, const std::string& psNIF, const std::string& psDISCRI,
                   std::int32_t psPROYEC, std::int32_t psIDEC, const T_cls80I& psD80I, T_Bloqueo pBloqueo,
                   const std::string& psBasSys, const std::string& psPWD) override;
    bool Borra_80I(const std::string& psBase, const std::string& psNIF, const std::string& psDISCRI,
                   std::int32_t psPROYEC, std::int32_t psIDEC, const std::string& psBasSys,
                   const std::string& psPWD) override;
    ado::Variant Limpia_Datos_80I(T_cls80I& psDatos) override;
    std::int32_t Obten_ID_80I(const std::string& psBase, const std::string& psNIF, const std::string& psDISCRI,
                              std::int32_t psPROYEC, T_Bloqueo pBloqueo, const std::string& psBasSys,
                              const std::string& psPWD) override;

    T_cls80C Recupera_80C(const std::string& psBase, const std::string& psNIF, const std::string& psDISCRI,
                          std::int32_t psPROYEC, std::int32_t psIDEC, T_Bloqueo pBloqueo, const std::string& psBasSys,
                          const std::string& psPWD) override;
    bool Graba_80C(const std::string& psBase, const std::string& psNIF, const std::string& psDISCRI,
                   std::int32_t psPROYEC, std::int32_t psIDEC, const T_cls80C& psD80C, T_Bloqueo pBloqueo,
                   const std::string& psBasSys, const std::string& psPWD) override;
    bool Borra_80C(const std::string& psBase, const std::string& psNIF, const std::string& psDISCRI,
                   std::int32_t psPROYEC, std::int32_t psIDEC, const std::string& psBasSys,
                   const std::string& psPWD) override;
    ado::Variant Limpia_Datos_80C(T_cls80C& psDatos) override;
    std::int32_t Obten_ID_80C(const std::string& psBase, const std::string& psNIF, const std::string& psDISCRI,
                              std::int32_t psPROYEC, T_Bloqueo pBloqueo, const std::string& psBasSys,
                              const std::string& psPWD) override;
};

}  // namespace qz8005lib
