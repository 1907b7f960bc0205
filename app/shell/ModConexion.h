#pragma once
// A connection to a database through a QZADO05 object: open from the moment
// it is made, closed, with every recordset it opened, when it goes.
#include <cstdint>
#include <string>
#include <vector>

#include "QZ8005LIB/QZ8005LIB.h"
#include "ado/ConnectionString.h"
#include "ado/Variant.h"
#include "com/Ptr.h"

class Conexion {
public:
    // The application database (gsUbica + gsBaseDatos, gsBaseSys, gsClave)
    // through the shared goADO.
    Conexion();
    // Another database, through goADO or through the object given.
    explicit Conexion(const ado::ConnectionParams& datos, const com::Ptr<QZ8005LIB::_QZADO05>& ado = {});
    ~Conexion();
    Conexion(const Conexion&) = delete;
    Conexion& operator=(const Conexion&) = delete;

    // The answer of ConectaADO: 0 when the connection is open, else its error
    // number (E_POINTER without an object to connect through).
    std::int32_t Error() const { return error_; }
    bool Abierta() const { return error_ == 0; }
    explicit operator bool() const { return Abierta(); }

    // Opens a recordset of the statement with RsADO; it is closed when the
    // connection goes, if not before. The answer of RsADO (E_POINTER when the
    // connection is not open).
    std::int32_t Abre(ado::RecordsetPtr& rs, const std::string& psSql, QZ8005LIB::T_Bloqueo pbBloqueo,
                      const std::vector<ado::Variant>& pvParametros = {});
    // The first field of the first row of a statement (a SUM, a MAX, a
    // lookup), read-only: Empty when there is no row. A statement that cannot
    // be run raises the data layer's error.
    ado::Variant Valor(const std::string& psSql, const std::vector<ado::Variant>& pvParametros = {});
    // A read-only recordset of a statement, for rows read at once; closed
    // with the connection if not before. A connection that is not open raises
    // its own error (naming the file), a statement that cannot be run the data layer's, with the
    // engine's description.
    ado::RecordsetPtr Lee(const std::string& psSql, const std::vector<ado::Variant>& pvParametros = {});

    const ado::ConnectionPtr& cn() const { return cn_; }

private:
    com::Ptr<QZ8005LIB::_QZADO05> ado_;
    ado::ConnectionPtr cn_;
    std::vector<ado::RecordsetPtr> recordsets_;
    std::string fichero_;
    std::int32_t error_ = 0;
};
