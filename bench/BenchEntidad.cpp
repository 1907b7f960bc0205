// The export of the largest exportable entity as the export screen runs it
// (Prepara_Exportacion, then Copia_A_Carpeta) beside the sqlcipher command line
// selecting the same rows packed by zip -6; the packing of its document alone
// by the zip component beside zip -6 of the same document; then the peak
// memory of the export and of the packing on one core and on all, against the
// document's size. The archive is checked (libzip, CRC, unzip -t, the hash of
// the document) before any time is taken; the load of the machine is printed
// at the start and at the end, since the packing shares the cores.
//
// The entity: 32,765 rows in each table whose key allows them, one payment
// account, and 32,765 workers in the three contract tables together (the
// limit of the worker list); a decoy with the same tax number and another
// discriminant holds as many.
#include <sched.h>
#include <stdlib.h>
#include <zip.h>
#include <zlib.h>

#include <QFile>
#include <QString>

#include <fstream>
#include <thread>

#include "CompresorZip/CompresorZip.h"
#include "Comun.h"
#include "Ordoxa3/Ordoxa3.h"
#include "QZ8005LIB/QZ8005LIB.h"
#include "com/Runtime.h"
#include "dbbuild/DbBuild.h"
#include "export/ModExporta.h"
#include "qzdata/DataSql.h"
#include "shell/ModIni.h"
#include "shell/ModVar.h"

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

// The export step by step, each step timed: the copy of the rows, then the
// component's three calls on that copy as Genera_Fichero_XML makes them. Run
// `vueltas` times; the min and median of each step, since on a shared machine
// one run of a step says little.
void Por_Pasos(int vueltas) {
    const char* const nombres[] = {"working copy", "rows copied", "hash", "document", "archive"};
    std::vector<double> tiempos[5];
    for (int vuelta = 0; vuelta < vueltas; ++vuelta) {
        tiempos[0].push_back(Segundos([] { Prepara_Temporal(); }));
        tiempos[1].push_back(Segundos([] { Copia_Datos(gsNIF, gsDiscri, gsUbiTemporal + gsBaseExporta); }));
        com::Ptr<Ordoxa3::_clsXml3> xml;
        if (com::Failed(com::CreateInstance(Ordoxa3::CLSID_clsXml3, xml))) return;
        Ordoxa3::T_Bases_Array bases{{Ruta_Local(gsUbiTemporal), "BASEXP", "MDB", ""}};
        Ordoxa3::T_XML doc{Ruta_Local(gsUbiTemporal), "BSQZ80050305090741.xml", "S05"};
        std::string apendice = kApendiceHash, titulo = kTituloXml;
        Ordoxa3::T_Identificacion id;
        tiempos[2].push_back(Segundos([&] {
            id = {{"NIF", kNif}, {"HASH", xml->Obten_Hash_En_XML(apendice, bases, doc)}};
        }));
        tiempos[3].push_back(Segundos([&] { xml->Generar_XML(id, bases, doc, titulo); }));
        tiempos[4].push_back(Segundos([&] { xml->Comprime_XML(doc); }));
    }
    std::printf("  step by step (%d runs), min / median:", vueltas);
    for (int i = 0; i < 5; ++i)
        std::printf("%s %s %.3f / %.3f s", i ? "," : "", nombres[i],
                    *std::min_element(tiempos[i].begin(), tiempos[i].end()), Mediana(tiempos[i]));
    std::printf("\n");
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

std::string Carga() {
    std::ifstream in("/proc/loadavg");
    std::string a, b, c;
    in >> a >> b >> c;
    return a + " " + b + " " + c;
}

unsigned Nucleos() {
    cpu_set_t cpus;
    return ::sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? static_cast<unsigned>(CPU_COUNT(&cpus))
                                                           : std::thread::hardware_concurrency();
}

// Times of interleaved runs: min and median of each side, and the ratios.
struct Serie {
    std::vector<double> programa, ancla;
    void Imprime(const char* queEs, const char* nombrePrograma, const char* nombreAncla, double meta) const {
        auto min = [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); };
        std::vector<double> cocientes;
        for (std::size_t i = 0; i < programa.size(); ++i) cocientes.push_back(programa[i] / ancla[i]);
        std::printf("%s (%zu interleaved runs)\n", queEs, programa.size());
        std::printf("  %-46s min %7.3f s  median %7.3f s\n", nombrePrograma, min(programa), Mediana(programa));
        std::printf("  %-46s min %7.3f s  median %7.3f s\n", nombreAncla, min(ancla), Mediana(ancla));
        std::printf("  ratio: of the mins %.2f, of the medians %.2f, median of the pairs %.2f   (goal <= %.1f)\n",
                    min(programa) / min(ancla), Mediana(programa) / Mediana(ancla), Mediana(cocientes), meta);
    }
};

std::uint32_t Crc(const std::string& fichero, std::uint64_t& tamano) {
    std::ifstream in(fichero, std::ios::binary);
    std::vector<char> buf(1 << 20);
    uLong crc = crc32(0, nullptr, 0);
    tamano = 0;
    while (in.read(buf.data(), static_cast<std::streamsize>(buf.size())) || in.gcount() > 0) {
        crc = crc32_z(crc, reinterpret_cast<const Bytef*>(buf.data()), static_cast<std::size_t>(in.gcount()));
        tamano += static_cast<std::uint64_t>(in.gcount());
    }
    return static_cast<std::uint32_t>(crc);
}

// The archive holds the document alone, byte for byte as libzip and unzip
// read it, and the document's hash is the digest of its databases section.
bool Comprueba(const std::string& archivo, const std::string& documento, const std::string& nombre) {
    std::uint64_t tamano = 0;
    const std::uint32_t crc = Crc(documento, tamano);
    int e = 0;
    zip_t* za = zip_open(archivo.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &e);
    if (!za) return false;
    zip_stat_t st;
    bool ok = zip_get_num_entries(za, 0) == 1 && zip_stat_index(za, 0, 0, &st) == 0 && nombre == st.name &&
              st.size == tamano && st.crc == crc && st.comp_method == ZIP_CM_DEFLATE;
    if (ok) {
        // every byte inflated by libzip
        zip_file_t* f = zip_fopen_index(za, 0, 0);
        std::vector<char> buf(1 << 20);
        uLong leido = crc32(0, nullptr, 0);
        zip_int64_t n = 0;
        std::uint64_t total = 0;
        while (f && (n = zip_fread(f, buf.data(), buf.size())) > 0) {
            leido = crc32_z(leido, reinterpret_cast<const Bytef*>(buf.data()), static_cast<std::size_t>(n));
            total += static_cast<std::uint64_t>(n);
        }
        if (f) zip_fclose(f);
        ok = f && n == 0 && total == tamano && leido == crc;
    }
    zip_discard(za);
    if (!ok || !Ejecuta({"unzip", "-tqq", archivo})) return false;
    // the seal: the digest of the appendix and the section as the document holds it
    QFile doc(QString::fromStdString(documento));
    if (!doc.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = doc.readAll();
    const QString texto =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    const qsizetype desde = texto.indexOf(QStringLiteral("<BASES NUMERO='")),
                    hasta = texto.indexOf(QStringLiteral("</BASES>\r\n"));
    com::Ptr<Ordoxa3::_clsMD5> md5;
    if (desde < 0 || hasta < desde || com::Failed(com::CreateInstance(Ordoxa3::CLSID_clsMD5, md5))) return false;
    const std::string hash = Lee_Hash_XML(QString::fromStdString(documento)).toStdString();
    return hash.size() == 32 &&
           md5->DigestStrToHexStr(kApendiceHash + texto.mid(desde, hasta + 10 - desde).toStdString()) == hash;
}

// The zip component as Comprime_XML creates it, on the document alone.
bool Empaqueta(const std::string& documento, const std::string& archivo) {
    com::Ptr<compresor::_CompresorZip> zip;
    return !com::Failed(com::CreateInstance(compresor::CLSID_CompresorZip, zip)) &&
           zip->Crea_Zip(documento, archivo) != 0;
}

// The peak resident size of f run in a child on the first n cores.
long long Pico_En_Nucleos(unsigned n, const std::function<void()>& f) {
    return PicoMemoria([&] {
        cpu_set_t cpus, mios;
        CPU_ZERO(&mios);
        if (::sched_getaffinity(0, sizeof cpus, &cpus) == 0) {
            for (int c = 0, puestos = 0; c < CPU_SETSIZE && puestos < static_cast<int>(n); ++c)
                if (CPU_ISSET(c, &cpus)) {
                    CPU_SET(c, &mios);
                    ++puestos;
                }
            ::sched_setaffinity(0, sizeof mios, &mios);
        }
        f();
    });
}

}  // namespace

int main() {
    Carpeta dir;
    std::printf("cores %u; load average (1, 5, 15 min) at the start: %s\n", Nucleos(), Carga().c_str());
    if (!Prepara(dir)) return 1;
    if (!Exporta()) {  // warms the page cache, and gives the document
        std::fprintf(stderr, "the export failed\n");
        return 1;
    }
    if (!Seleccion_Y_Zip(dir)) {
        std::fprintf(stderr, "the sqlcipher command line or zip is not available\n");
        return 1;
    }
    const std::string documento = Ruta_Local(gsUbiTemporal) + "BSQZ80050305090741.xml";
    const std::string archivo = Ruta_Local(gsUbicacionEnvio + gsFicheroEnvio);
    if (!Comprueba(archivo, documento, "BSQZ80050305090741.xml")) {
        std::fprintf(stderr, "the archive in the sending folder is not the document\n");
        return 1;
    }
    const auto tamano = static_cast<double>(fs::file_size(documento));
    std::printf("export of the largest entity: %d rows in each table, %d workers, and a decoy as large\n", kFilas,
                kLineas[0] + kLineas[1] + kLineas[2]);
    std::printf(
        "  document %.1f MB, archive %.1f MB (checked: libzip, CRC, unzip -t, hash); the selected rows %.1f MB,"
        " packed %.1f MB\n",
        tamano / 1e6, static_cast<double>(fs::file_size(archivo)) / 1e6,
        static_cast<double>(fs::file_size(dir / "filas.txt")) / 1e6,
        static_cast<double>(fs::file_size(dir / "filas.zip")) / 1e6);

    const int vueltas = Vueltas(5);
    Serie exportacion;
    for (int vuelta = 0; vuelta < vueltas; ++vuelta) {
        bool hecho = false;
        exportacion.programa.push_back(Segundos([&] { hecho = Exporta(); }));
        if (!hecho) return 1;
        exportacion.ancla.push_back(Segundos([&] { Seleccion_Y_Zip(dir); }));
    }
    exportacion.Imprime("export + copy to the sending folder", "Prepara_Exportacion + Copia_A_Carpeta",
                        "sqlcipher SELECT of the same rows + zip -6", 2.5);
    Por_Pasos(vueltas);

    // The packing alone, of the same document.
    const std::string empaquetado = dir / "solo.ZIP", zip6 = dir / "zip6.zip", pigz = dir / "pigz.zip";
    if (!Empaqueta(documento, empaquetado) || !Comprueba(empaquetado, documento, "BSQZ80050305090741.xml")) {
        std::fprintf(stderr, "the zip component's archive is not the document\n");
        return 1;
    }
    const bool conPigz = Ejecuta({"pigz", "--version"});
    Serie empaque;
    std::vector<double> suelo;
    for (int vuelta = 0; vuelta < vueltas; ++vuelta) {
        empaque.programa.push_back(Segundos([&] { Empaqueta(documento, empaquetado); }));
        fs::remove(zip6);
        empaque.ancla.push_back(Segundos([&] { Ejecuta({"zip", "-6", "-q", "-j", zip6, documento}); }));
        if (conPigz) {
            suelo.push_back(Segundos([&] {
                Ejecuta({"pigz", "-6", "-K", "-p", std::to_string(Nucleos()), "-c", documento}, {}, pigz);
            }));
        }
    }
    char titulo[96];
    std::snprintf(titulo, sizeof titulo, "packing of the document alone on %u cores", Nucleos());
    empaque.Imprime(titulo, "CompresorZip.Crea_Zip", "zip -6 of the same document", 0.5);
    std::printf("  archives: %.2f MB by the component, %.2f MB by zip -6\n",
                static_cast<double>(fs::file_size(empaquetado)) / 1e6, static_cast<double>(fs::file_size(zip6)) / 1e6);
    if (conPigz) {
        std::printf("  floor: pigz -6 -K -p %u (one-entry zip)         min %7.3f s  median %7.3f s\n", Nucleos(),
                    *std::min_element(suelo.begin(), suelo.end()), Mediana(suelo));
    }

    // Peak memory. The databases section that the hash reads is held in a
    // file in memory until the document is written: it is counted with the
    // resident size, at its whole size.
    const double seccion = tamano;
    const long long pico = PicoMemoria([] {
        if (!Exporta()) throw 1;
    });
    std::printf(
        "peak memory of the export: %.1f MB resident + %.1f MB section held in memory = %.2f x the document"
        " (goal <= 3)\n",
        static_cast<double>(pico) / 1e6, seccion / 1e6, (static_cast<double>(pico) + seccion) / tamano);
    for (unsigned n : {1u, Nucleos()}) {
        const long long p = Pico_En_Nucleos(n, [&] {
            if (!Empaqueta(documento, empaquetado)) throw 1;
        });
        std::printf("peak memory of the packing on %u core%s: %.1f MB = %.2f x the document (goal <= 3)\n", n,
                    n == 1 ? "" : "s", static_cast<double>(p) / 1e6, static_cast<double>(p) / tamano);
    }
    std::printf("load average (1, 5, 15 min) at the end: %s\n", Carga().c_str());
    goRQ05.reset();
    goADO.reset();
    return 0;
}
