// The export of the largest exportable entity as the export screen runs it
// (Prepara_Exportacion, then Copia_A_Carpeta) beside the sqlcipher command line
// selecting the same rows packed by zip -6; then the export's peak memory
// against the document's size.
//
// The entity: 32,765 rows in each table whose key allows them, one payment
// account, and 32,765 workers in the three contract tables together (the
// limit of the worker list); a decoy with the same tax number and another
// discriminant holds as many.
#include <stdlib.h>

#include <QFile>
#include <QString>

#include <fstream>

#include "Comun.h"
#include "ModExporta.h"
#include "ModIni.h"
#include "ModVar.h"
#include "Ordoxa3/Ordoxa3.h"
#include "QZ8005LIB/QZ8005LIB.h"
#include "com/Runtime.h"
#include "dbbuild/DbBuild.h"
#include "qzdata/DataSql.h"

namespace fs = std::filesystem;
using namespace bench;

namespace {

constexpr const char* kNif = " 12345678";
// The workers of lines T, I and C: 32,765 together.
constexpr int kLineas[3] = {10922, 10922, 10921};

// The rows of both entities, made in the database by recursive selections.
std::string Filas() {
    const std::string n = std::to_string(kFilas);
    auto desde = [](int hasta) {
        return " FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
               std::to_string(hasta) + ") SELECT i FROM n), (SELECT '0' AS d UNION ALL SELECT '1');\n";
    };
    std::string sql =
        "INSERT INTO TBBSDAGE (DAGEFJ, DAGEFJE, DAGENIF, DAGEDISCRI, DAGEDISMC, DAGENREF, DAGERAZSOCIAL,"
        " DAGEDEPARTAMENTO, DAGEDOMSOCIAL, DAGEMUNSOCIAL, DAGECPOSSOCIAL, DAGEWEBSOCIAL, DAGEEMAILSOCIAL,"
        " DAGETFNOSOCIAL, DAGEFAXSOCIAL, DAGEDOMFISCAL, DAGEMUNFISCAL, DAGECPOSFISCAL, DAGEDATOSCOR)"
        " SELECT 'A', 'SOCIEDAD ANÓNIMA', '" +
        std::string(kNif) +
        "', d, '01', i, 'TALLERES IBÁÑEZ & HIJOS, S.A.', 'DEPARTAMENTO ' || i, 'Kale Nagusia, ' || i, '48020',"
        " '48001', 'www.ibanez.eus', 'info@ibanez.eus', '944000000', '944000001', 'Calle Mayor, ' || i, '48001',"
        " '48001', 1" +
        desde(kFilas) + "INSERT INTO TBBSREPR SELECT 'A', '" + kNif +
        "', d, printf('%08d', i), 'H', 'JOSÉ MARÍA IBÁÑEZ GOIKOETXEA ' || i, '01'" + desde(kFilas) +
        "INSERT INTO TBBSCNAE SELECT 'A', '" + kNif +
        "', d, printf('%04d', i), 'Fabricación de productos metálicos ' || i, i = 1" + desde(kFilas) +
        "INSERT INTO TBBSCUBA SELECT 'A', '" + kNif + "', d, i, '2095', '0001', '11', printf('%010d', i), 0, i = 1" +
        desde(kFilas) + "INSERT INTO TBBSDOCU SELECT 'A', '" + kNif + "', d, printf('%02d', i % 100), i % 2" +
        desde(kFilas) + "INSERT INTO TBBSPECO SELECT 'A', '" + kNif +
        "', d, printf('%08d', i), 'H', 'ANE ZUBIETA ' || i, 'Kale Nagusia, ' || i, '48001', '48001',"
        " 'ane@ibanez.eus', '944000000', '600000000', '944000001'" +
        desde(kFilas) + "INSERT INTO TBBS80CB VALUES ('A', '" + kNif +
        "', '0', '1', '2095', '0001', '11', '1111111111');\n" + "INSERT INTO TBBS80CB VALUES ('A', '" + kNif +
        "', '1', '1', '2095', '0001', '11', '1111111111');\n" +
        "INSERT INTO TBBS80PR SELECT 'SERV', 'TIPO', 'SUB', '2005', i, '" + kNif + "', d, i, 'T', 0" + desde(kFilas) +
        "INSERT INTO TBBS80DCC SELECT '" + kNif + "', d, 3, i, 'D', 'S', 1, 'PLUS DE NOCTURNIDAD', 120.5" +
        desde(kFilas);
    const char* const tablas[3] = {"TBBS80DT", "TBBS80DI", "TBBS80DC"};
    for (int l = 0; l < 3; ++l)
        sql += std::string("INSERT INTO ") + tablas[l] +
               " (BSQZNIF, BSQZDISCRI, BSQZIDPRO, BSQZIDEC, BSQZDNI, BSQZDNILTR, BSQZNOMBRE, BSQZAPELLIDO1,"
               " BSQZAPELLIDO2, BSQZSEXO, BSQZDOMICILIO, BSQZMUNICIPIO, BSQZCP, BSQZFECNAC, BSQZTITACA, BSQZTITESP,"
               " BSQZPARENTESCO, BSQZTIPCON, BSQZFECINI, BSQZCONVENIO, BSQZCENTRADIR, BSQZCENTRACP, BSQZCENTRAMUN,"
               " BSQZCENTRANEM, BSQZCENTRASEC) SELECT '" +
               kNif + "', d, " + std::to_string(l + 1) +
               ", i, printf('%08d', i), 'Z', 'NOMBRE ' || i, 'APELLIDO UNO', 'APELLIDO DOS', 2,"
               " 'CALLE MAYOR 1, 2º IZQUIERDA', '48020', '48001', '1970-05-31 00:00:00', '01', 'ESPECIALIDAD',"
               " 'NINGUNO', '402', '2004-01-01 00:00:00', 'CONVENIO DEL METAL DE BIZKAIA', 'POLÍGONO INDUSTRIAL 3',"
               " '48950', '48044', 25, '01'" +
               desde(kLineas[l]);
    return sql;
}

// The statements of the anchor: the same rows of the twelve tables and the
// worker list, selected by the entity's key.
std::string Selecciones() {
    static const char* const tablas[][2] = {
        {"TBBSDAGE", "DAGE"}, {"TBBSCNAE", "CNAE"},  {"TBBSCUBA", "CUBA"}, {"TBBSDOCU", "DOCU"}, {"TBBSREPR", "REPR"},
        {"TBBSPECO", "PECO"}, {"TBBS80CB", "BSQZ"},  {"TBBS80PR", "BSQZ"}, {"TBBS80DT", "BSQZ"}, {"TBBS80DI", "BSQZ"},
        {"TBBS80DC", "BSQZ"}, {"TBBS80DCC", "BSQZ"}, {"ENVIO", "BSQZ"},
    };
    std::string sql;
    for (const auto& t : tablas)
        sql += std::string("SELECT * FROM ") + t[0] + " WHERE " + t[1] + "NIF = '" + kNif + "' AND " + t[1] +
               "DISCRI = '0';\n";
    return sql;
}

bool Seleccion_Y_Zip(const Carpeta& dir) {
    const std::string filas = dir / "filas.txt", zip = dir / "filas.zip";
    fs::remove(zip);
    return Sqlcipher(dir / "BASES/BASQZ.MDB", Selecciones(), filas) && Ejecuta({"zip", "-6", "-q", "-j", zip, filas});
}

bool Exporta() {
    return Prepara_Exportacion() && Copia_A_Carpeta();
}

// One export step by step, each timed: the copy of the rows, then the
// component's three calls on that copy as Genera_Fichero_XML makes them.
void Por_Pasos() {
    double temporal = 0, copia = 0, hash = 0, generar = 0, comprime = 0;
    temporal = Segundos([] { Prepara_Temporal(); });
    copia = Segundos([] { Copia_Datos(gsNIF, gsDiscri, gsUbiTemporal + gsBaseExporta); });
    com::Ptr<Ordoxa3::_clsXml3> xml;
    if (com::Failed(com::CreateInstance(Ordoxa3::CLSID_clsXml3, xml))) return;
    Ordoxa3::T_Bases_Array bases{{Ruta_Local(gsUbiTemporal), "BASEXP", "MDB", ""}};
    Ordoxa3::T_XML doc{Ruta_Local(gsUbiTemporal), "BSQZ80050305090741.xml", "S05"};
    std::string apendice = kApendiceHash, titulo = kTituloXml;
    Ordoxa3::T_Identificacion id;
    hash = Segundos([&] { id = {{"NIF", kNif}, {"HASH", xml->Obten_Hash_En_XML(apendice, bases, doc)}}; });
    generar = Segundos([&] { xml->Generar_XML(id, bases, doc, titulo); });
    comprime = Segundos([&] { xml->Comprime_XML(doc); });
    std::printf(
        "  step by step: working copy %.3f s, rows copied %.3f s, hash %.3f s, document %.3f s,"
        " archive %.3f s\n",
        temporal, copia, hash, generar, comprime);
}

bool Prepara(const Carpeta& dir) {
    setenv("QZ_COM_REGISTRY", (dir / "components.reg").c_str(), 1);
    if (com::Failed(com::RegisterServer(QZ8005LIB_FILE)) || com::Failed(com::RegisterServer(ORDOXA3_LIB)) ||
        com::Failed(com::RegisterServer(COMPRESOR_ZIP)) ||
        com::Failed(com::CreateInstance(QZ8005LIB::CLSID_QZADO05, goADO)) ||
        com::Failed(com::CreateInstance(QZ8005LIB::CLSID_QZRQ05, goRQ05)))
        return false;
    {
        std::ofstream out(dir / "filas.sql");
        out << Filas();
    }
    fs::create_directories(dir.ruta / "BASES/DISK");
    auto sql = qzdata::applicationSql();
    sql.push_back(dir / "filas.sql");
    std::string error;
    if (!dbbuild::BuildDatabase(dir / "BASES/BASQZ.MDB", kClave, sql, error) ||
        !dbbuild::BuildDatabase(dir / "BASES/DISK/BASEXP.MDB", "", qzdata::exportTemplateSql(), error)) {
        std::fprintf(stderr, "fixture: %s\n", error.c_str());
        return false;
    }
    const QString raiz = QString::fromStdString(dir.ruta.string()) + QStringLiteral("/");
    gsUbica = raiz + QStringLiteral("BASES/");
    gsBaseDatos = QStringLiteral("BASQZ.MDB");
    gsBaseSys.clear();
    gsClave = QString::fromLatin1(kClave);
    gsExtenBas = QStringLiteral("MDB");
    gsBaseExporta = QStringLiteral("BASEXP.MDB");
    gsUbiExporta = gsUbica + QStringLiteral("DISK/");
    gsUbiTemporal = gsUbica + QStringLiteral("TEMP/");
    gsUbiInforme = raiz + QStringLiteral("INFORMES/");
    gsExtenXmlC = QStringLiteral("S05");
    gsNIF = QString::fromLatin1(kNif);
    gsDiscri = QStringLiteral("0");
    gsRazon = QStringLiteral("TALLERES IBÁÑEZ & HIJOS, S.A.");
    gsDepartamento.clear();
    gsFechaHoraExp = QStringLiteral("05/03/2005 09:07:41");
    gsFicheroEnvio = QStringLiteral("BSQZ80050305090741.S05");
    gsUbicacionEnvio = Ubicacion_Envio(gsUbica, gsRazon, gsDepartamento, gsNIF, gsDiscri);
    return true;
}

}  // namespace

int main() {
    Carpeta dir;
    if (!Prepara(dir)) return 1;
    if (!Exporta()) {  // warms the page cache, and gives the document
        std::fprintf(stderr, "the export failed\n");
        return 1;
    }
    if (!Seleccion_Y_Zip(dir)) {
        std::fprintf(stderr, "the sqlcipher command line or zip is not available\n");
        return 1;
    }
    Pareja pareja;
    for (int vuelta = Vueltas(3); vuelta > 0; --vuelta) {
        bool hecho = false;
        const double programa = Segundos([&] { hecho = Exporta(); });
        if (!hecho) return 1;
        const double ancla = Segundos([&] { Seleccion_Y_Zip(dir); });
        pareja.Anade(programa, ancla);
    }
    const std::string documento = Ruta_Local(gsUbiTemporal) + "BSQZ80050305090741.xml";
    const auto tamano = static_cast<double>(fs::file_size(documento));
    std::printf("export of the largest entity: %d rows in each table, %d workers, and a decoy as large\n", kFilas,
                kLineas[0] + kLineas[1] + kLineas[2]);
    std::printf("  document %.1f MB, archive %.1f MB; the selected rows %.1f MB, packed %.1f MB\n", tamano / 1e6,
                static_cast<double>(fs::file_size(Ruta_Local(gsUbicacionEnvio + gsFicheroEnvio))) / 1e6,
                static_cast<double>(fs::file_size(dir / "filas.txt")) / 1e6,
                static_cast<double>(fs::file_size(dir / "filas.zip")) / 1e6);
    pareja.Imprime("export + copy to the sending folder", "Prepara_Exportacion + Copia_A_Carpeta",
                   "sqlcipher SELECT of the same rows + zip -6", 1.5);
    Por_Pasos();
    const long long pico = PicoMemoria([] {
        if (!Exporta()) throw 1;
    });
    std::printf("  peak memory of the export                    %8.1f MB = %.2f x the document (goal <= 3)\n",
                static_cast<double>(pico) / 1e6, static_cast<double>(pico) / tamano);
    goRQ05.reset();
    goADO.reset();
    return 0;
}
