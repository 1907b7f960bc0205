#include "ado/Catalog.h"
#include "ado/Connection.h"
#include "ado/Names.h"
#include "ado/Recordset.h"
#include "ado/Variant.h"
#include "clsXml3.h"

namespace Ordoxa3 {

namespace {

// The engine's own tables, whatever their case, and the table of mandatory
// fields are not exported; a table "Obliga" is.
bool SeExcluye(const std::string& tabla) {
    return ado::UpperAscii(tabla.substr(0, 4)) == "MSYS" || tabla == "OBLIGA";
}

}  // namespace

Base Lee_Base(const std::string& ruta, const std::string& nombre, const std::string& password) {
    Base base;
    base.Nombre = nombre;

    // The Jet settings without a workgroup, the password only when there is
    // one; given structured, so a password holding ";" stays a password.
    ado::ConnectionParams parametros;
    parametros.dataSource = ruta;
    parametros.password = password;
    auto conexion = ado::Connection::Create();
    conexion->Open(parametros);

    const ado::Catalog catalogo(conexion);
    for (const ado::TableInfo& info : catalogo.Tables()) {
        if (SeExcluye(info.Name)) continue;
        Tabla tabla;
        tabla.Nombre = info.Name;
        auto rs = ado::Recordset::Create();
        rs->Open("[" + info.Name + "]", conexion, ado::adOpenKeyset, ado::adLockOptimistic);
        if (!(rs->Bof() && rs->Eof())) {
            // The catalog's columns, in its order, found by name in the recordset.
            std::vector<ado::Field> campos;
            campos.reserve(info.Columns.size());
            for (const auto& columna : info.Columns) campos.push_back(rs->Fields()[columna.Name]);
            while (!rs->Eof()) {
                ListaCampos fila;
                fila.reserve(campos.size());
                for (std::size_t i = 0; i < campos.size(); ++i) {
                    fila.push_back({info.Columns[i].Name, ado::ToText(campos[i].Value())});
                }
                tabla.Registros.push_back(std::move(fila));
                rs->MoveNext();
            }
        }
        rs->Close();
        base.Tablas.push_back(std::move(tabla));
    }
    conexion->Close();
    return base;
}

}  // namespace Ordoxa3
