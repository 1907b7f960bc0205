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
bool IsExcluded(const std::string& tabla) {
    return ado::UpperAscii(tabla.substr(0, 4)) == "MSYS" || tabla == "OBLIGA";
}

}  // namespace

void Lee_Base(const std::string& ruta, const std::string& nombre, const std::string& password, Receiver& receptor) {
    // The Jet settings without a workgroup, the password only when there is
    // one; given structured, so a password holding ";" stays a password.
    ado::ConnectionParams parametros;
    parametros.dataSource = ruta;
    parametros.password = password;
    auto conexion = ado::Connection::Create();
    conexion->Open(parametros);
    {
        // One read transaction: the rows counted are the rows then read.
        ado::Transaction lectura(conexion);
        std::vector<ado::TableInfo> tablas = ado::Catalog(conexion).Tables();
        std::erase_if(tablas, [](const ado::TableInfo& info) { return IsExcluded(info.Name); });
        receptor.Database(nombre, tablas.size());

        std::vector<std::string> columnas, valores;
        for (const ado::TableInfo& info : tablas) {
            const std::string fuente = "[" + info.Name + "]";
            const ado::RecordsetPtr cuenta = conexion->Execute("SELECT count(*) FROM " + fuente);
            const long filas = cuenta->Fields()[0].Value().AsLong();
            cuenta->Close();
            receptor.Table(info.Name, static_cast<std::size_t>(filas));

            // Rows in the order the table gives them, read once, forward.
            auto rs = ado::Recordset::Create();
            rs->Open(fuente, conexion, ado::adOpenForwardOnly, ado::adLockReadOnly);
            // The catalog's columns, in its order, found by name in the recordset.
            std::vector<ado::Field> campos;
            columnas.clear();
            for (const auto& columna : info.Columns) {
                campos.push_back(rs->Fields()[columna.Name]);
                columnas.push_back(columna.Name);
            }
            valores.resize(campos.size());
            for (; !rs->Eof(); rs->MoveNext()) {
                for (std::size_t i = 0; i < campos.size(); ++i) {
                    const ado::Variant v = campos[i].Value();
                    if (const std::string* t = v.TextPtr()) valores[i].assign(*t);
                    else valores[i] = ado::ToText(v);
                }
                receptor.Row(columnas, valores);
            }
            rs->Close();
            receptor.EndTable();
        }
        receptor.EndDatabase();
    }
    conexion->Close();
}

}  // namespace Ordoxa3
