/*
 * Tests of the export module: how the sending folder and archive names are built, the XML
 * escaping, the working folder, a whole export and its copy to a folder or a diskette, the failure
 * messages and reading the hash back. The Exporta fixture works on global state: gsUbiTemporal,
 * gsUbicacionEnvio, gsFicheroEnvio, gsHash and gsBaseDatos, plus messages read through
 * Mensajes_Texto. Most tests call Prepara_Exportacion first, then Copia_A_Carpeta or
 * Copia_A_Disquete, then Registra and Borra_Envios_Anteriores. The tests expect gsHash to stay
 * "ANTERIOR" until an archive reaches its target.
 */
#include <sys/stat.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QWidget>

#include <cerrno>
#include <string>
#include <vector>

#include "ExportaFixture.h"
#include "Ordoxa3/CodificaXML.h"
#include "Ordoxa3/Ordoxa3.h"
#include "export/ModExporta.h"

using namespace qztest;

// glibc's newlocale keeps the search path that LOCPATH gives it, which the
// test of message 5031 sets: not a leak of this program.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer reads this hook at start-up; each "leak:<function>" line hides leaks whose
    // stack passes through that function.
    return "leak:__argz_add_sep\n";
}

namespace {

// Fixture helpers that fake the EXPORTA record of an earlier export and read files back so they
// can be compared byte for byte.
class Exporta : public ExportaFixture {
protected:
    // The last export of an entity of NIF ' 12345678' recorded in EXPORTA.
    void Registra(const std::string& discri, const QString& ubicacion, const QString& fichero) {
        // Deleting first leaves at most one row per NIF and DISCRI, so the row inserted next is
        // the only "last export" of that entity.
        Exec(base_, "DELETE FROM EXPORTA WHERE NIF = ' 12345678' AND DISCRI = ?", {ado::Variant(discri)}, gsClave);
        Exec(base_,
             "INSERT INTO EXPORTA (NIF, DISCRI, UBICACION, FICHERO, FECHAEXP) VALUES (' 12345678', ?, ?, ?, "
             "'05/03/2005 09:07:41')",
             {ado::Variant(discri), ado::Variant(ubicacion.toStdString()), ado::Variant(fichero.toStdString())},
             gsClave);
    }
    // A file that cannot be opened reads as an empty array, so comparing it with written content
    // fails instead of throwing.
    static QByteArray Bytes(const QString& ruta) {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// The cases show that a trailing BASES folder, or anything below it, gives way to a sibling ENVIOS
// folder, and that a path without one gets ENVIOS appended. Slashes, backslashes and tabs become
// '-', leading blanks and dots are stripped ("../../etc" becomes "..-..-etc", then "-..-etc"), and
// a name left empty falls back to NIF-discriminant.
TEST(ExportaNombres, SendingFolderFromTheDataFolderAndTheEntity) {
    struct Caso {
        QString ubica, razon, departamento, esperado;
    } casos[] = {
        {"/APP/BASES/", "EMPRESA UNO S.L.", "COMPRAS", "/APP/ENVIOS/EMPRESA UNO S.L. - COMPRAS/"},
        {"/APP/BASES/DATOS/", "EMPRESA UNO S.L.", "", "/APP/ENVIOS/EMPRESA UNO S.L./"},
        {"/APP/", "E", "", "/APP/ENVIOS/E/"},
        {"/srv/DATABASES/", "E", "", "/srv/DATABASES/ENVIOS/E/"},
        {"/srv/DATABASES/BASES/", "E", "", "/srv/DATABASES/ENVIOS/E/"},
        {"/APP/BASES/", "A/B\\C", "D\tE", "/APP/ENVIOS/A-B-C - D-E/"},
        {"/APP/BASES/", "../../etc", "", "/APP/ENVIOS/-..-etc/"},
        {"/APP/BASES/", "  ..oculta ", "", "/APP/ENVIOS/oculta/"},
        {"/APP/BASES/", "..", "", "/APP/ENVIOS/ 12345678-0/"},
        {"/APP/BASES/", "", "", "/APP/ENVIOS/ 12345678-0/"},
        {"/APP/BASES/", "€ ’ & < > \" '", "", "/APP/ENVIOS/€ ’ & < > \" '/"},
    };
    // The fallback is written with the NIF as given; the expected name has its leading blank
    // removed, so the fallback uses the trimmed NIF.
    for (const Caso& c : casos) {
        QString esperado = c.esperado;
        esperado.replace(" 12345678-0", "12345678-0");
        EXPECT_EQ(Ubicacion_Envio(c.ubica, c.razon, c.departamento, " 12345678", "0"), esperado)
            << c.ubica.toStdString() << " " << c.razon.toStdString();
    }
    // Each euro sign takes three UTF-8 bytes, so 200 of them are cut to 85 characters: 85 × 3 =
    // 255 bytes, the largest total not above 255.
    const QString largo = Nombre_Carpeta_Envio(QString(200, QChar(0x20AC)), "", "N", "D");
    EXPECT_LE(largo.toUtf8().size(), 255);
    EXPECT_EQ(largo, QString(85, QChar(0x20AC)));

    // A name that must be shortened loses the end of the company name: " - "
    // and the department stay whole, so two departments keep two folders.
    const QString empresa = "CONSTRUCCIONES Y CONTRATAS DEL NORTE " + QString(120, QChar(0x00D1)) + " S.L.";
    // Ñ takes two UTF-8 bytes, so a cut that falls inside one drops it whole; that is why the
    // length may be 254 rather than 255.
    const QString compras = Nombre_Carpeta_Envio(empresa, "COMPRAS", "N", "0");
    const QString ventas = Nombre_Carpeta_Envio(empresa, "VENTAS", "N", "1");
    EXPECT_NE(compras, ventas);
    for (const QString& n : {compras, ventas}) {
        EXPECT_LE(n.toUtf8().size(), 255) << n.toStdString();
        EXPECT_GE(n.toUtf8().size(), 254) << n.toStdString();  // cut at a character of two bytes
        EXPECT_TRUE(n.startsWith("CONSTRUCCIONES Y CONTRATAS DEL NORTE " + QString(50, QChar(0x00D1))));
    }
    EXPECT_TRUE(compras.endsWith(QChar(0x00D1) + QString(" - COMPRAS"))) << compras.toStdString();
    EXPECT_TRUE(ventas.endsWith(QChar(0x00D1) + QString(" - VENTAS")));
    // blanks left before " - " by the cut go
    EXPECT_EQ(Nombre_Carpeta_Envio(QString(250, 'A') + "      B", "X", "N", "0"), QString(250, 'A') + " - X");
    // a department too long for any of the company name before it is cut
    const QString departamento = Nombre_Carpeta_Envio("E", QString(300, 'D'), "N", "0");
    // The department alone is cut here: "E - " is 4 bytes and 251 D's bring the name to exactly
    // 255.
    EXPECT_EQ(departamento, "E - " + QString(251, 'D'));
    // The seal keeps the digits of dd/mm/yy hh:mm:ss: 05/03/2005 09:07:41 gives 050305090741,
    // dropping the century.
    EXPECT_EQ(Sello_Envio("05/03/2005 09:07:41"), "050305090741");
}

// The module's escaping must match Ordoxa3's for plain text, for markup characters and for text
// that is already escaped.
TEST(ExportaNombres, EscapingIsTheWritersOwn) {
    for (const char* s : {"", "plain", "a<b>c&d\"e'f", "&lt;", "€’<<>>&&\"\""})
        EXPECT_EQ(Codifica_XML(QString::fromUtf8(s)).toStdString(), Ordoxa3::Codifica_XML(s)) << s;
    // "<" comes out as "&amp;lt;": the entity's own '&' is escaped again, which is the form the
    // document checks below expect.
    EXPECT_EQ(Codifica_XML("<"), "&amp;lt;");
}

// Each refused folder is one that emptying could harm: empty, relative, root, HOME, the test root,
// the data folder (also through "./"), the template and report folders, and the sending folder.
TEST_F(Exporta, WorkingFolderRefusedWhereEmptyingItCouldHarm) {
    const QString casa = dir_ + "home/";
    ASSERT_TRUE(QDir().mkpath(casa));
    qputenv("HOME", QFile::encodeName(casa));
    const QString envios = dir_ + "ENVIOS/";
    const QString rechazadas[] = {"",      "TEMP/",           "/",          casa,         dir_,
                                  gsUbica, dir_ + "BASES/./", gsUbiExporta, gsUbiInforme, envios};
    for (const QString& t : rechazadas) {
        // The folders are created so that a refusal cannot come from a folder that is missing.
        ASSERT_TRUE(t.isEmpty() || t == "/" || t == "TEMP/" || QDir().mkpath(t));
        // Paths that cannot hold a file get their marker in dir_; the marker surviving shows that
        // nothing was emptied.
        const QString marca = (t.isEmpty() || t == "/" || t == "TEMP/" ? dir_ : t) + "marca.txt";
        Escribe(marca);
        gsUbiTemporal = t;
        EXPECT_FALSE(Prepara_Temporal()) << t.toStdString();
        EXPECT_FALSE(Vacia_Temporal()) << t.toStdString();
        EXPECT_TRUE(QFile::exists(marca)) << t.toStdString();
        guion::Reinicia();
        EXPECT_FALSE(Prepara_Exportacion());
        EXPECT_EQ(Mensajes_Texto(), std::vector<std::string>{kFallo}) << t.toStdString();
        EXPECT_TRUE(QFile::exists(marca)) << t.toStdString();
    }
    // An accepted folder loses its files, hidden ones too, but keeps its subfolders, and receives
    // the template as BASEXP.MDB.
    gsUbiTemporal = gsUbica + "TEMP/";
    ASSERT_TRUE(QDir().mkpath(gsUbiTemporal + "sub"));
    Escribe(gsUbiTemporal + "viejo.xml");
    Escribe(gsUbiTemporal + ".oculto");
    EXPECT_TRUE(Prepara_Temporal());
    EXPECT_EQ(Lista(gsUbiTemporal), QStringList{"BASEXP.MDB"});
    EXPECT_TRUE(QFileInfo(gsUbiTemporal + "sub").isDir());
}

// A full export must copy only the rows of discriminant '0' of NIF ' 12345678', seal the document
// with an MD5 and zip it under the seal's name.
TEST_F(Exporta, WholeExportCarriesTheEntityOnly) {
    ASSERT_TRUE(Prepara_Exportacion());
    EXPECT_TRUE(Mensajes().empty());
    // Preparation alone must not change gsHash; only a copy that reaches its target sets it.
    EXPECT_EQ(gsHash, "ANTERIOR");  // not before the archive reached its target

    // the export copy: the entity's rows, none of the decoy's
    auto cn = Connect(Copia());
    const char* tablas[] = {"TBBSDAGE", "TBBSCNAE", "TBBSCUBA", "TBBSDOCU", "TBBSREPR", "TBBSPECO",
                            "TBBS80CB", "TBBS80PR", "TBBS80DT", "TBBS80DI", "TBBS80DC", "TBBS80DCC"};
    for (const char* t : tablas) {
        const std::string tabla = t;
        // TBBS80 tables use BSQZDISCRI; the others take characters 4 to 7 of their name, so
        // TBBSDAGE gives DAGEDISCRI.
        const std::string discri = tabla.rfind("TBBS80", 0) == 0 ? "BSQZDISCRI" : tabla.substr(4, 4) + "DISCRI";
        EXPECT_EQ(
            cn->Execute("SELECT COUNT(*) FROM " + tabla + " WHERE " + discri + " <> '0'")->Fields()[0].Value().AsLong(),
            0)
            << t;
        // Every table holds the entity's one row except TBBS80DI, which the fixture leaves empty.
        EXPECT_EQ(cn->Execute("SELECT COUNT(*) FROM " + tabla)->Fields()[0].Value().AsLong(),
                  tabla == "TBBS80DI" ? 0 : 1)
            << t;
    }
    auto rs = cn->Execute("SELECT BSQZACCI, BSQZFECHA FROM TBBSENVIO ORDER BY BSQZACCI");
    std::vector<std::string> envio;
    // Each row of the sending list becomes "action|date|variant type", so both the text and the
    // type of the date can be checked.
    for (; !rs->Eof(); rs->MoveNext())
        envio.push_back(ado::ToText(rs->Fields()[0].Value()) + "|" + ado::ToText(rs->Fields()[1].Value()) + "|" +
                        std::to_string(static_cast<int>(rs->Fields()[1].Value().Type())));
    rs->Close();
    cn->Close();
    ASSERT_EQ(envio.size(), 2u);
    // The C row has an empty date; the first 13 characters of the T row, "T|05/03/2005|", show the
    // date in dd/mm/yyyy form.
    EXPECT_EQ(envio[0].substr(0, 3), "C||");
    EXPECT_EQ(envio[1].substr(0, 13), "T|05/03/2005|");

    // the document
    const QString doc = Documento();
    // Quotes become &quot;, '&' becomes &amp;, '<' and '>' become &amp;lt; and &amp;gt;, and
    // apostrophes and non-ASCII text stay; every line ends in CRLF.
    EXPECT_TRUE(
        doc.contains("<RAZON_SOCIAL>TALLERES &quot;Z&quot; &amp; &amp;lt;HIJOS&amp;gt; ’€' S.L.</RAZON_SOCIAL>\r\n"))
        << doc.left(2000).toStdString();
    EXPECT_TRUE(doc.contains("<RESP_NOMBRE>ANE &quot;ZUBI&quot; &amp;lt;&amp;&amp;gt;</RESP_NOMBRE>\r\n"));
    EXPECT_TRUE(doc.contains("<DIRE>Calle &amp;lt;Mayor&amp;gt; &amp; 1</DIRE>\r\n"));
    EXPECT_TRUE(doc.contains("<NIF> 12345678</NIF>\r\n<DISCRIMINANTE>0</DISCRIMINANTE>\r\n"));
    EXPECT_TRUE(doc.contains("<FECHA_GEN>05/03/2005 09:07:41</FECHA_GEN>\r\n"));
    EXPECT_TRUE(doc.contains("05/03/2005"));
    EXPECT_FALSE(doc.contains("2005-03-05"));
    // The decoy's name and NIF must not appear, so the rows of the other entity did not leak into
    // the document.
    EXPECT_FALSE(doc.contains("SEÑUELO"));
    EXPECT_FALSE(doc.contains("44444444"));
    EXPECT_TRUE(doc.contains("<!-- Solicitudes 2005 - TARVEL - 80 -->"));

    // the databases section: values escaped as the identification's, Null
    // dates empty, an empty table in two lines
    EXPECT_TRUE(
        doc.contains("<CMP ID='DAGERAZSOCIAL' IMP='S' PRC='S'>TALLERES &quot;Z&quot; &amp; &amp;lt;HIJOS&amp;gt; "
                     "’€' S.L.</CMP>\r\n"));
    EXPECT_TRUE(doc.contains("<CMP ID='BSQZNOMBRE' IMP='S' PRC='S'>JON € &amp;</CMP>\r\n"));
    EXPECT_TRUE(doc.contains("<CMP ID='BSQZAPELLIDO1' IMP='S' PRC='S'>O'NEIL</CMP>\r\n"));
    EXPECT_TRUE(doc.contains("<CMP ID='BSQZFECINI' IMP='S' PRC='S'>05/03/2005</CMP>\r\n"));
    EXPECT_TRUE(doc.contains("<CMP ID='BSQZFECFIN' IMP='S' PRC='S'></CMP>\r\n"));
    EXPECT_TRUE(doc.contains("<TABLA NOMBRE=\"TBBS80DI\">\r\n</TABLA>\r\n"));
    const int lista = doc.indexOf("<TABLA NOMBRE=\"TBBSENVIO\">");
    ASSERT_GE(lista, 0);
    EXPECT_TRUE(doc.indexOf("<CMP ID='BSQZFECHA' IMP='S' PRC='S'>05/03/2005</CMP>\r\n", lista) > lista);

    // the seal: clsMD5 of the appendix and the databases section as the document holds it
    const QString hash = Lee_Hash_XML(Xml());
    // The seal must be exactly 32 uppercase hexadecimal digits.
    ASSERT_TRUE(QRegularExpression("^[0-9A-F]{32}$").match(hash).hasMatch()) << hash.toStdString();
    EXPECT_TRUE(doc.contains("<HASH>" + hash + "</HASH>\r\n"));
    const int desde = doc.indexOf("<BASES NUMERO='1'>\r\n");
    const int hasta = doc.indexOf("</BASES>\r\n");
    ASSERT_GE(desde, 0);
    ASSERT_GT(hasta, desde);
    com::Ptr<Ordoxa3::_clsMD5> md5;
    ASSERT_EQ(com::S_OK, com::CreateInstance(Ordoxa3::CLSID_clsMD5, md5));
    // The section runs from "<BASES NUMERO='1'>" through "</BASES>\r\n", whose 10 characters are
    // added past its start.
    const QString seccion = doc.mid(desde, hasta + 10 - desde);
    // The seal is recomputed independently as the MD5 of "V05" followed by that section, exactly
    // as the document holds it.
    EXPECT_EQ(md5->DigestStrToHexStr("V05" + seccion.toStdString()), hash.toStdString());

    // the archive: one entry, the document
    const std::string archivo = Local(gsUbiTemporal + gsFicheroEnvio);
    int err = 0;
    zip_t* z = zip_open(archivo.c_str(), ZIP_RDONLY, &err);
    ASSERT_TRUE(z);
    EXPECT_EQ(zip_get_num_entries(z, 0), 1);
    EXPECT_STREQ(zip_get_name(z, 0, 0), "BSQZ80050305090741.xml");
    zip_close(z);

    // to the sending folder: the older archives stay until the export is
    // recorded; then those of the extension go, others stay
    ASSERT_TRUE(QDir().mkpath(gsUbicacionEnvio));
    Escribe(gsUbicacionEnvio + "BSQZ80040101000000.S05");
    Escribe(gsUbicacionEnvio + "viejo.s05");
    Escribe(gsUbicacionEnvio + "otro.Q80");
    // The copy adds the new archive next to the old ones; none is removed before the export is
    // recorded.
    ASSERT_TRUE(Copia_A_Carpeta());
    EXPECT_EQ(Lista(gsUbicacionEnvio),
              (QStringList{"BSQZ80040101000000.S05", "BSQZ80050305090741.S05", "otro.Q80", "viejo.s05"}));
    EXPECT_EQ(Bytes(gsUbicacionEnvio + gsFicheroEnvio), Bytes(gsUbiTemporal + gsFicheroEnvio));
    EXPECT_EQ(gsHash, hash);
    Registra("0", gsUbicacionEnvio, gsFicheroEnvio);
    // Once the export is recorded, older .S05 archives go, whatever the case of their extension
    // (viejo.s05 too), while otro.Q80 stays.
    Borra_Envios_Anteriores();
    EXPECT_EQ(Lista(gsUbicacionEnvio), (QStringList{"BSQZ80050305090741.S05", "otro.Q80"}));
    EXPECT_TRUE(gsUbicacionEnvio.endsWith("/ENVIOS/TALLERES - COMPRAS/"));
}

// Two entities with one company name and department share one sending folder:
// an export never deletes the archive that EXPORTA names as the other's last
// export, nor replaces it; its own older archives and unrecorded ones go.
TEST_F(Exporta, ASharedSendingFolderKeepsTheOtherEntitysArchive) {
    // Entity '1' owns BSQZ80040101000000.S05 through EXPORTA; entity '0' owns an older archive and
    // leaves one unrecorded.
    ASSERT_TRUE(Prepara_Exportacion());
    ASSERT_TRUE(QDir().mkpath(gsUbicacionEnvio));
    Escribe(gsUbicacionEnvio + "BSQZ80040101000000.S05", "de la otra");
    Registra("1", gsUbicacionEnvio, "BSQZ80040101000000.S05");
    Escribe(gsUbicacionEnvio + "BSQZ80040202000000.S05", "anterior propio");
    Registra("0", gsUbicacionEnvio, "BSQZ80040202000000.S05");
    Escribe(gsUbicacionEnvio + "BSQZ80030303000000.S05", "sin registrar");

    ASSERT_TRUE(Copia_A_Carpeta());
    Registra("0", gsUbicacionEnvio, gsFicheroEnvio);
    Borra_Envios_Anteriores();
    EXPECT_EQ(Lista(gsUbicacionEnvio), (QStringList{"BSQZ80040101000000.S05", "BSQZ80050305090741.S05"}));
    EXPECT_EQ(Bytes(gsUbicacionEnvio + "BSQZ80040101000000.S05"), "de la otra");

    // The other's archive is not replaced by one of the same name.
    const QString propio = gsFicheroEnvio;
    // Giving the new archive the other entity's archive name must make the copy fail and leave
    // that archive's content as it was.
    gsFicheroEnvio = "BSQZ80040101000000.S05";
    ASSERT_TRUE(QFile::copy(gsUbiTemporal + propio, gsUbiTemporal + gsFicheroEnvio));
    EXPECT_FALSE(Copia_A_Carpeta());
    EXPECT_EQ(Bytes(gsUbicacionEnvio + "BSQZ80040101000000.S05"), "de la otra");

    // Without EXPORTA nothing can be told apart: nothing goes.
    gsFicheroEnvio = propio;
    Escribe(gsUbicacionEnvio + "BSQZ80030303000000.S05", "sin registrar");
    // With no application database, EXPORTA cannot be read, so even the unrecorded archive is
    // kept.
    gsBaseDatos = "NINGUNA.MDB";
    Borra_Envios_Anteriores();
    EXPECT_EQ(Lista(gsUbicacionEnvio),
              (QStringList{"BSQZ80030303000000.S05", "BSQZ80040101000000.S05", "BSQZ80050305090741.S05"}));
}

// A copy cut short leaves its hidden file; the next copy to the folder removes
// it, and leaves other hidden files alone.
TEST_F(Exporta, TheNextCopyRemovesAHiddenFileThatACutCopyLeft) {
    // A leftover named "." + archive name + "." + eight letters or digits is removed; ".corto" and
    // ".oculto" do not match that form and stay.
    ASSERT_TRUE(Prepara_Exportacion());
    ASSERT_TRUE(QDir().mkpath(gsUbicacionEnvio));
    Escribe(gsUbicacionEnvio + ".BSQZ80050305090700.S05.a1B2c3D4", "medio");
    Escribe(gsUbicacionEnvio + ".BSQZ80050305090700.S05.corto");
    Escribe(gsUbicacionEnvio + ".oculto");
    ASSERT_TRUE(Copia_A_Carpeta());
    EXPECT_EQ(Lista(gsUbicacionEnvio), (QStringList{".BSQZ80050305090700.S05.corto", ".oculto", gsFicheroEnvio}));
}

// Every case must end with the single failure message kFallo and leave gsHash untouched.
TEST_F(Exporta, EachFailureShowsTheMessageAndKeepsTheHash) {
    struct Caso {
        const char* nombre;
        std::function<void()> prepara;
    } casos[] = {
        {"no template", [&] { QFile::remove(gsUbiExporta + gsBaseExporta); }},
        {"TBBSENVIO in the template",
         [&] { Exec(gsUbiExporta + gsBaseExporta, "CREATE TABLE TBBSENVIO (BSQZNIF TEXT(9))"); }},
        {"no application database", [&] { gsBaseDatos = "NINGUNA.MDB"; }},
        {"Ordoxa3 unregistered", [&] { com::UnregisterServer(ORDOXA3_LIB); }},
        {"too many workers",
         [&] {
             // Adds workers numbered 2 through 32767, 32766 rows, to the entity's TBBS80DT.
             Exec(
                 base_,
                 "WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 32767) "
                 "INSERT INTO TBBS80DT (BSQZNIF, BSQZDISCRI, BSQZIDPRO, BSQZIDEC) SELECT ' 12345678', '0', 1, i FROM n",
                 {}, gsClave);
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The fixture is rebuilt with a fresh BASES folder so that no case sees the damage of the
        // one before it.
        TearDown();
        ASSERT_TRUE(QDir(dir_ + "BASES").removeRecursively());
        SetUp();
        c.prepara();
        EXPECT_FALSE(Prepara_Exportacion());
        EXPECT_EQ(Mensajes_Texto(), std::vector<std::string>{kFallo});
        EXPECT_EQ(gsHash, "ANTERIOR");
    }
}

TEST_F(Exporta, FailedFolderCopyKeepsTheOldArchive) {
    ASSERT_TRUE(Prepara_Exportacion());
    // A directory standing at the archive's path makes the write fail. The old archive, gsHash and
    // the message list must all stay as they were.
    ASSERT_TRUE(QDir().mkpath(gsUbicacionEnvio + gsFicheroEnvio));  // the target cannot be written
    Escribe(gsUbicacionEnvio + "BSQZ80040101000000.S05");
    EXPECT_FALSE(Copia_A_Carpeta());
    EXPECT_EQ(Lista(gsUbicacionEnvio), QStringList{"BSQZ80040101000000.S05"});
    EXPECT_EQ(gsHash, "ANTERIOR");
    EXPECT_TRUE(Mensajes().empty());

    // A plain file where a parent folder should be makes creating the sending folder fail.
    gsUbicacionEnvio = dir_ + "fichero/ENVIOS/";
    Escribe(dir_ + "fichero");
    EXPECT_FALSE(Copia_A_Carpeta());
}

TEST_F(Exporta, Diskette) {
    ASSERT_TRUE(Prepara_Exportacion());
    gsDisquete = dir_ + "floppy/";
    ASSERT_TRUE(QDir().mkpath(gsDisquete));

    // an ordinary folder is no mounted diskette
    EXPECT_FALSE(Copia_A_Disquete());
    EXPECT_EQ(Mensajes_Texto(), std::vector<std::string>{
                                    "Exportar Solicitud|El diskette es incorrecto. Verifique que está formateado.|0"});

    // From here the readiness check accepts the folder, so the errno values come only from the
    // replaced copy function.
    Cambia_Disquete_Listo([](const std::string&) { return true; });
    QStringList cajas;
    // Records every plain box shown, to prove that mapped errors show only the message.
    Cambia_Caja_Plana([&](const QString& t, const QString& s) { cajas << t + "|" + s; });
    struct Caso {
        int error;
        const char* texto;
    } casos[] = {
        {ENOSPC, "El diskette no está vacío. Borre su contenido o introduzca uno limpio."},
        {EDQUOT, "El diskette no está vacío. Borre su contenido o introduzca uno limpio."},
        {EFBIG, "El diskette no está vacío. Borre su contenido o introduzca uno limpio."},
        {ENOENT, "El diskette es incorrecto. Verifique que está formateado."},
        {ENOMEDIUM, "El diskette es incorrecto. Verifique que está formateado."},
        {ENXIO, "El diskette es incorrecto. Verifique que está formateado."},
        {EROFS, "El disquete está protegido contra escritura."},
        {EACCES, "El disquete está protegido contra escritura."},
        {EPERM, "El disquete está protegido contra escritura."},
    };
    // ENOSPC, EDQUOT and EFBIG read as "not empty"; ENOENT, ENOMEDIUM and ENXIO as "incorrect";
    // EROFS, EACCES and EPERM as "write-protected".
    for (const Caso& c : casos) {
        guion::Reinicia();
        Cambia_Copia_Disquete([&](const std::string&, const std::string&, int* e) {
            *e = c.error;
            return false;
        });
        EXPECT_FALSE(Copia_A_Disquete());
        EXPECT_EQ(Mensajes_Texto(), std::vector<std::string>{std::string("Exportar Solicitud|") + c.texto + "|0"})
            << c.error;
    }
    EXPECT_TRUE(cajas.isEmpty());
    guion::Reinicia();
    // An unmapped errno such as EIO gives the generic text with "number - description" and also
    // opens box QZ8005 with that same detail.
    Cambia_Copia_Disquete([](const std::string&, const std::string&, int* e) {
        *e = EIO;
        return false;
    });
    EXPECT_FALSE(Copia_A_Disquete());
    const QString detalle = Descripcion_Error(EIO);
    EXPECT_TRUE(detalle.startsWith(QString::number(EIO) + " - "));
    EXPECT_EQ(Mensajes_Texto(),
              std::vector<std::string>{"Exportar Solicitud|Se ha producido un error al realizar la operación: " +
                                       detalle.toStdString() + "|0"});
    EXPECT_EQ(cajas, QStringList{"QZ8005|" + detalle});
    EXPECT_EQ(gsHash, "ANTERIOR");

    // a file on it: nothing copied; a dot-file does not count
    Cambia_Copia_Disquete({});
    guion::Reinicia();
    Escribe(gsDisquete + "README");
    // A visible file on the diskette stops the copy before anything is written.
    EXPECT_FALSE(Copia_A_Disquete());
    EXPECT_EQ(Mensajes_Texto(),
              std::vector<std::string>{"Exportar Solicitud|El diskette no está vacío. Borre su contenido o "
                                       "introduzca uno limpio.|0"});
    EXPECT_EQ(Lista(gsDisquete), QStringList{"README"});
    QFile::remove(gsDisquete + "README");
    Escribe(gsDisquete + ".Trash");
    guion::Reinicia();
    // A dot-file does not make the diskette count as used; after the copy, gsHash holds the
    // document's seal.
    EXPECT_TRUE(Copia_A_Disquete());
    EXPECT_TRUE(Mensajes().empty());
    EXPECT_EQ(Lista(gsDisquete), (QStringList{".Trash", gsFicheroEnvio}));
    EXPECT_EQ(gsHash, Lee_Hash_XML(Xml()));
}

// The C library's error text in the session's language keeps its accents
// (the character type of the locale is set with its messages).
TEST_F(Exporta, Message5031KeepsTheAccentsOfTheErrorText) {
    const QString locales = dir_ + "locales/";
    ASSERT_TRUE(QDir().mkpath(locales));
    // Builds the es_ES.UTF-8 locale into a private folder; the test is skipped where localedef
    // cannot do this.
    const std::string orden = "localedef -i es_ES -f UTF-8 '" + Local(locales) + "es_ES.UTF-8' >/dev/null 2>&1";
    if (std::system(orden.c_str()) != 0) GTEST_SKIP() << "localedef cannot build es_ES.UTF-8 (package locales)";
    const QByteArray antes = qgetenv("LOCPATH");
    // Pointing LOCPATH at that folder lets the error text come out in Spanish with its accents
    // intact.
    qputenv("LOCPATH", QFile::encodeName(locales));
    EXPECT_EQ(Descripcion_Error(ENOTEMPTY), QString::number(ENOTEMPTY) + " - El directorio no está vacío");

    ASSERT_TRUE(Prepara_Exportacion());
    gsDisquete = dir_ + "floppy/";
    ASSERT_TRUE(QDir().mkpath(gsDisquete));
    Cambia_Disquete_Listo([](const std::string&) { return true; });
    Cambia_Copia_Disquete([](const std::string&, const std::string&, int* e) {
        *e = ENOTEMPTY;
        return false;
    });
    guion::Reinicia();
    EXPECT_FALSE(Copia_A_Disquete());
    EXPECT_EQ(Mensajes_Texto(),
              std::vector<std::string>{"Exportar Solicitud|Se ha producido un error al realizar la "
                                       "operación: " +
                                       std::to_string(ENOTEMPTY) + " - El directorio no está vacío|0"});
    // LOCPATH is put back as it was, or unset if it did not exist, so later tests see the same
    // environment.
    if (antes.isNull()) qunsetenv("LOCPATH");
    else qputenv("LOCPATH", antes);
}

// Only a line that is exactly <HASH>, 32 uppercase hex digits and </HASH> yields a hash. In the
// cases, a malformed <HASH> earlier in the file gives an empty result even though a valid line
// follows. A missing file also gives an empty result.
TEST_F(Exporta, HashLineMustBeExact) {
    struct Caso {
        QString lineas;
        QString esperado;
    } casos[] = {
        {"<A>\r\n<HASH>0123456789ABCDEF0123456789ABCDEF</HASH>\r\n", "0123456789ABCDEF0123456789ABCDEF"},
        {"<RAZON><HASH>x</RAZON>\r\n<HASH>0123456789ABCDEF0123456789ABCDEF</HASH>\r\n", ""},
        {"<HASH>0123456789abcdef0123456789abcdef</HASH>\r\n", ""},
        {"<HASH>0123</HASH>\r\n", ""},
        {"<A>\r\n", ""},
    };
    for (const Caso& c : casos) {
        // The file is written as UTF-16 with an FF FE byte-order mark, followed by the raw code
        // units of the lines.
        QByteArray b("\xFF\xFE", 2);
        b.append(reinterpret_cast<const char*>(c.lineas.utf16()), c.lineas.size() * 2);
        Escribe(dir_ + "h.xml", b);
        EXPECT_EQ(Lee_Hash_XML(dir_ + "h.xml"), c.esperado) << c.lineas.toStdString();
    }
    EXPECT_EQ(Lee_Hash_XML(dir_ + "ninguno.xml"), "");
}

}  // namespace
