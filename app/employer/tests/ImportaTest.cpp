/*
 * Tests the import of a general-data file into the application database. Importa_Entidad reads the
 * file named by gsSeleccion, copies the rows of the six entity tables, and adds three TBBS80PR
 * rows for each entity not imported before. Re-importing an entity asks a question whose answer is
 * scripted with guion::Responde, and the recorded messages are cleared with guion::Reinicia. Every
 * failure is checked to leave Volcado(), a dump of the database, unchanged. The last tests drive
 * the IMPORTA toolbar command through its modal file chooser.
 */
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <fstream>

#include "QZ8005LIB/Types.h"
#include "employer/ModImporta.h"
#include "shell/Textos.h"
#include "support/ImportaFixture.h"
#include "support/Registro.h"
#include "ui/FileLists.h"

using namespace qztest;

namespace {

// The key of the entity in kEntidad, bound to the two ? parameters of a Cuenta query.
const std::vector<ado::Variant> kClave{ado::Variant(" 12345678"), ado::Variant("0")};

// The six entity tables with the columns of their key.
struct Tabla {
    std::string nombre, nif, discri;
};
// Each table is paired with its key columns; the tests compare the tables whole, row by row.
const Tabla kTablas[] = {
    {"TBBSDAGE", "DAGENIF", "DAGEDISCRI"}, {"TBBSREPR", "REPRNIF", "REPRDISCRI"}, {"TBBSCNAE", "CNAENIF", "CNAEDISCRI"},
    {"TBBSCUBA", "CUBANIF", "CUBADISCRI"}, {"TBBSDOCU", "DOCUNIF", "DOCUDISCRI"}, {"TBBSPECO", "PECONIF", "PECODISCRI"},
};

class Importa : public ImportaFixture {
protected:
    // Rows of a table in a database, whole, in stored order.
    std::vector<std::string> FilasDe(const QString& path, const QString& key, const std::string& tabla) const {
        std::vector<std::string> out;
        auto rs = Connect(path, key)->Execute("SELECT * FROM " + tabla);
        for (; !rs->Eof(); rs->MoveNext()) {
            std::string fila;
            for (int i = 0; i < rs->Fields().Count(); ++i)
                fila += std::to_string(static_cast<int>(rs->Fields()[i].Value().Type())) + ":" +
                        ado::ToText(rs->Fields()[i].Value()) + "|";
            out.push_back(fila);
        }
        return out;
    }

    // Expects the import to fail with one warning and a log line naming the file, leaving the dump
    // equal to antes. The caller must clear messages first, since exactly one is required.
    void EsperaSinCambios(const QString& fichero, const std::string& antes) {
        gsSeleccion = fichero;
        Registro registro;
        EXPECT_FALSE(Importa_Entidad(fichero));
        // whoever supports the user finds the cause
        ASSERT_FALSE(registro.lineas.empty());
        EXPECT_NE(registro.lineas.back().find(fichero.toStdString()), std::string::npos) << registro.lineas.back();
        ASSERT_EQ(Mensajes().size(), 1u);
        EXPECT_EQ(Mensajes()[0].titulo, "Importar Entidad");
        EXPECT_EQ(Mensajes()[0].texto,
                  "No se han podido importar los datos de la entidad. La base de datos no se ha modificado.");
        EXPECT_EQ(Mensajes()[0].tipo, mensajes::Aviso);
        EXPECT_EQ(Mensajes()[0].botones, mensajes::Aceptar);
        EXPECT_EQ(Volcado(), antes);
    }
};

TEST_F(Importa, NewEntityCopiesTheSixTablesAndAddsThreeProjectRows) {
    const QString fichero = Fichero("RQ05NUEVA.MDB", kEntidad);
    gsSeleccion = fichero;
    ASSERT_TRUE(Importa_Entidad(fichero));
    // An entity not yet imported is copied without any question, and the globals name the imported
    // entity's key.
    EXPECT_TRUE(Mensajes().empty());  // no question for an entity not yet imported
    EXPECT_EQ(gsNIFImportado, " 12345678");
    EXPECT_EQ(gsDiscriImportado, "0");

    for (const Tabla& t : kTablas)
        EXPECT_EQ(FilasDe(base_, gsClave, t.nombre), FilasDe(fichero, {}, t.nombre)) << t.nombre;
    EXPECT_EQ(Filas("SELECT * FROM TBBS80PR ORDER BY BSQZIDPRO"),
              (std::vector<std::string>{"9|12|80|2005|0| 12345678|0|1|T|Falso", "9|12|80|2005|0| 12345678|0|2|I|Falso",
                                        "9|12|80|2005|0| 12345678|0|3|C|Falso"}));
}

TEST_F(Importa, ConfirmedReimportReplacesTheEntityAndKeepsItsProjectData) {
    const QString fichero = Fichero("RQ05ZUBIETA.MDB", kEntidad);
    gsSeleccion = fichero;
    ASSERT_TRUE(Importa_Entidad(fichero));

    // the user's own data: an aid line in use, a worker, a chosen account
    Exec(base_, "UPDATE TBBS80PR SET BSQZBLOQUEO = 1 WHERE BSQZIDPRO = 2", {}, gsClave);
    Exec(base_,
         "INSERT INTO TBBS80DT (BSQZNIF, BSQZDISCRI, BSQZIDPRO, BSQZIDEC, BSQZDNI, BSQZNOMBRE) "
         "VALUES (' 12345678', '0', 1, 1, '33333333', 'MIKEL')",
         {}, gsClave);
    Exec(base_, "INSERT INTO TBBS80CB VALUES ('A', ' 12345678', '0', '1', '2095', '0001', '11', '1111111111')", {},
         gsClave);
    const auto proyectos = Filas("SELECT * FROM TBBS80PR ORDER BY BSQZIDPRO");
    const auto contratos = Filas("SELECT * FROM TBBS80DT");
    const auto cuenta = Filas("SELECT * FROM TBBS80CB");

    // the general-data application changed the entity: one representative less,
    // another contact person
    Exec(fichero, "DELETE FROM TBBSREPR WHERE REPRDNI = '22222222'");
    Exec(fichero, "UPDATE TBBSPECO SET PECONOMBRE = 'JON ZUBIETA', PECODNI = '22222222'");
    Exec(fichero, "UPDATE TBBSDAGE SET DAGERAZSOCIAL = 'TALLERES ZUBIETA BERRIA, S.A.'");

    // The answer is queued before the call that asks; the question is the only message recorded.
    guion::Responde(mensajes::RespuestaSi);
    ASSERT_TRUE(Importa_Entidad(fichero));
    ASSERT_EQ(Mensajes().size(), 1u);
    EXPECT_EQ(Mensajes()[0].titulo, "Importar Entidad");
    EXPECT_EQ(Mensajes()[0].texto,
              "La entidad que está intentando importar ya ha sido importada anteriormente.\r"
              "Si continua se actualizarán los datos de la entidad con los nuevos datos del fichero.");
    EXPECT_EQ(Mensajes()[0].tipo, mensajes::Pregunta);
    EXPECT_EQ(Mensajes()[0].botones, mensajes::SiNo);

    // The six entity tables now match the changed file exactly, including the representative that
    // was removed.
    for (const Tabla& t : kTablas)
        EXPECT_EQ(FilasDe(base_, gsClave, t.nombre), FilasDe(fichero, {}, t.nombre)) << t.nombre;
    EXPECT_EQ(Filas("SELECT PECONOMBRE FROM TBBSPECO"), std::vector<std::string>{"JON ZUBIETA"});
    EXPECT_EQ(Filas("SELECT * FROM TBBS80PR ORDER BY BSQZIDPRO"), proyectos);
    EXPECT_EQ(Filas("SELECT BSQZBLOQUEO FROM TBBS80PR WHERE BSQZIDPRO = 2"), std::vector<std::string>{"Verdadero"});
    EXPECT_EQ(Filas("SELECT * FROM TBBS80DT"), contratos);
    EXPECT_EQ(Filas("SELECT * FROM TBBS80CB"), cuenta);
}

TEST_F(Importa, DeclinedReimportChangesNothing) {
    const QString fichero = Fichero("RQ05ZUBIETA.MDB", kEntidad);
    gsSeleccion = fichero;
    ASSERT_TRUE(Importa_Entidad(fichero));
    Exec(fichero, "UPDATE TBBSDAGE SET DAGERAZSOCIAL = 'OTRO NOMBRE'");
    const std::string antes = Volcado();

    // Only RespuestaSi goes ahead. No, 0 and 2 all decline, returning false with the database
    // untouched, and each round clears and queues its own answer.
    for (int respuesta : {mensajes::RespuestaNo, 0, 2}) {
        guion::Reinicia();
        guion::Responde(respuesta);
        EXPECT_FALSE(Importa_Entidad(fichero));
        EXPECT_EQ(Mensajes().size(), 1u);  // the question alone
        EXPECT_EQ(Volcado(), antes);
    }
}

TEST_F(Importa, TheSampleFileImportedTwiceHoldsEachRowOnce) {
    const QString muestra = Build(dir_ + "RQ05MUESTRA.MDB", qzdata::sampleSql());
    gsSeleccion = muestra;
    ASSERT_TRUE(Importa_Entidad(muestra));
    const std::string primera = Volcado();

    guion::Responde(mensajes::RespuestaSi);
    ASSERT_TRUE(Importa_Entidad(muestra));
    EXPECT_EQ(Mensajes().size(), 1u);
    for (const Tabla& t : kTablas) {
        auto guardadas = FilasDe(base_, gsClave, t.nombre);
        auto delFichero = FilasDe(muestra, {}, t.nombre);
        // The tables are sorted before comparing because re-import may store rows in a different
        // order; only their content is compared.
        std::sort(guardadas.begin(), guardadas.end());
        std::sort(delFichero.begin(), delFichero.end());
        EXPECT_EQ(guardadas, delFichero) << t.nombre;
    }
    // the project rows of every entity of the file, once, as after the first import
    EXPECT_EQ(Filas("SELECT BSQZNIF, BSQZDISCRI, BSQZIDPRO FROM TBBS80PR ORDER BY BSQZNIF, BSQZIDPRO"),
              (std::vector<std::string>{" 48765432|1|1", " 48765432|1|2", " 48765432|1|3", " 95123456|0|1",
                                        " 95123456|0|2", " 95123456|0|3", "06052417G|0|1", "06052417G|0|2",
                                        "06052417G|0|3"}));
    // A dump of the same size as after the first import shows that no row was added twice.
    EXPECT_EQ(Volcado().size(), primera.size());
}

TEST_F(Importa, AFileOfTwoEntitiesCopiesBothAndConcernsTheFirst) {
    // kOtraEntidad comes first in the file, so the globals name that entity (09876543Z/2) even
    // though both entities are copied.
    const QString fichero = Fichero("RQ05DOS.MDB", std::string(kOtraEntidad) + kEntidad);
    gsSeleccion = fichero;
    ASSERT_TRUE(Importa_Entidad(fichero));
    EXPECT_EQ(gsNIFImportado, "09876543Z");
    EXPECT_EQ(gsDiscriImportado, "2");
    for (const Tabla& t : kTablas)
        EXPECT_EQ(FilasDe(base_, gsClave, t.nombre), FilasDe(fichero, {}, t.nombre)) << t.nombre;
    // each entity with its three aid lines, open for editing
    EXPECT_EQ(Filas("SELECT BSQZNIF, BSQZDISCRI, BSQZIDPRO, BSQZBLOQUEO FROM TBBS80PR ORDER BY BSQZNIF, BSQZIDPRO"),
              (std::vector<std::string>{" 12345678|0|1|Falso", " 12345678|0|2|Falso", " 12345678|0|3|Falso",
                                        "09876543Z|2|1|Falso", "09876543Z|2|2|Falso", "09876543Z|2|3|Falso"}));

    // the second entity imported again on its own file: it is asked about, as
    // it was imported before
    const QString solo = Fichero("RQ05SOLA.MDB", kEntidad);
    guion::Responde(mensajes::RespuestaSi);
    // Re-importing one entity from its own file asks the question once and leaves the other entity
    // alone. That leaves 2 rows in TBBSDAGE, the same 2 accounts and 6 project rows.
    ASSERT_TRUE(Importa_Entidad(solo));
    EXPECT_EQ(Mensajes().size(), 1u);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM TBBSDAGE"), 2);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM TBBSCUBA WHERE CUBANIF = ? AND CUBADISCRI = ?", kClave), 2);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM TBBS80PR"), 6);
}

TEST_F(Importa, APathWithAnApostropheAndAnEnye) {
    // The apostrophe and the non-ASCII letters in the path must survive both opening the file and
    // any SQL built from it.
    ASSERT_TRUE(QDir().mkpath(dir_ + "Año d'Ibáñez"));
    const QString fichero = Fichero("Año d'Ibáñez/RQ05ÑO'S.MDB", kEntidad);
    gsSeleccion = fichero;
    ASSERT_TRUE(Importa_Entidad(fichero));
    EXPECT_TRUE(Mensajes().empty());
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM TBBSREPR"), 2);
}

// A file that is no general-data file, or whose rows cannot all be copied:
// the message, and the application database exactly as it was.
TEST_F(Importa, UnusableFilesLeaveTheDatabaseAsItWas) {
    // A first import leaves data in the database, so the dump each case protects is not empty.
    const QString previa = Fichero("RQ05PREVIA.MDB", kOtraEntidad);
    ASSERT_TRUE(Importa_Entidad(previa));
    const std::string antes = Volcado();

    struct Caso {
        const char* nombre;
        std::function<QString()> fichero;
    };
    const Caso casos[] = {
        {"missing file", [&] { return dir_ + "RQ05NOHAY.MDB"; }},
        {"missing table",
         [&] {
             const QString f = Fichero("RQ05SINDOCU.MDB", kEntidad);
             Exec(f, "DROP TABLE TBBSDOCU");
             return f;
         }},
        {"extra column",
         [&] {
             const QString f = Fichero("RQ05MAS.MDB", kEntidad);
             Exec(f, "ALTER TABLE TBBSREPR ADD COLUMN REPRCARGO TEXT(20)");
             return f;
         }},
        {"missing column",
         [&] {
             const QString f = Fichero("RQ05MENOS.MDB", kEntidad);
             Exec(f, "DROP TABLE TBBSPECO");
             Exec(f, "CREATE TABLE TBBSPECO (PECOFJ TEXT(1), PECONIF TEXT(9), PECODISCRI TEXT(10))");
             return f;
         }},
        {"no entity", [&] { return Fichero("RQ05VACIA.MDB", "DELETE FROM TBBSDAGE;"); }},
        {"rows but an empty TBBSDAGE",
         [&] {
             const QString f = Fichero("RQ05HUERFANA.MDB", kEntidad);
             Exec(f, "DELETE FROM TBBSDAGE");
             return f;
         }},
        {"not a database",
         [&] {
             const QString f = dir_ + "RQ05TEXTO.MDB";
             std::ofstream(Local(f)) << "Esto no es una base de datos.\n";
             return f;
         }},
        {"enciphered", [&] { return Build(dir_ + "RQ05CIFRADA.MDB", qzdata::generalDataSql(), kEntidad, "secreto"); }},
        {"rows that clash with each other",
         [&] {
             const QString f = Fichero("RQ05CHOCA.MDB", kEntidad);
             // With the key index dropped, the file can hold a duplicate account row. The import
             // must then fail as a whole instead of copying part of the file.
             Exec(f, "DROP INDEX TBBSCUBA_KEY");
             Exec(f, "INSERT INTO TBBSCUBA SELECT * FROM TBBSCUBA WHERE CUBANCU = 1");
             return f;
         }},
        {"a value too long",
         [&] {
             const QString f = Fichero("RQ05LARGA.MDB", kEntidad);
             Exec(f, "DROP TABLE TBBSDOCU");
             Exec(f,
                  "CREATE TABLE TBBSDOCU (DOCUFJ TEXT(1), DOCUNIF TEXT(9), DOCUDISCRI TEXT(10), "
                  "DOCUCODDOC TEXT(10), DOCUENTREGADO YESNO)");
             // A 13-character code in a column declared TEXT(10).
             Exec(f, "INSERT INTO TBBSDOCU VALUES ('A', ' 12345678', '0', '0123456789ABC', 1)");
             return f;
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        guion::Reinicia();
        EsperaSinCambios(c.fichero(), antes);
    }
}

TEST_F(Importa, ATruncatedFileLeavesTheDatabaseAsItWas) {
    // enough rows for the file to span many pages
    std::string filas = kEntidad;
    // 400 rows of about 200 characters make the file larger than 40000 bytes, which the ASSERT
    // below checks.
    for (int i = 0; i < 400; ++i)
        filas += "INSERT INTO TBBSREPR VALUES ('A', ' 12345678', '0', '" + std::to_string(10000000 + i) + "', 'X', '" +
                 std::string(200, 'N') + "', '01');\n";
    // No file has been imported in this test, so this is the dump of the fixture's starting
    // database.
    const std::string antes = Volcado();
    // cut in half, and cut inside its last page only (the engine then reads the
    // missing end of that page as zeros)
    for (const qint64 corte : {qint64(-1), qint64(1000)}) {
        SCOPED_TRACE(corte);
        guion::Reinicia();
        const QString fichero = Fichero(QStringLiteral("RQ05CORTADA%1.MDB").arg(corte), filas);
        QFile f(fichero);
        const qint64 size = f.size();
        ASSERT_GT(size, 40000);
        // A cut of -1 halves the file; otherwise that many bytes are cut from its end. For
        // example, an 80000-byte file becomes 40000 bytes or 79000 bytes.
        ASSERT_TRUE(f.resize(corte < 0 ? size / 2 : size - corte));
        EsperaSinCambios(fichero, antes);
    }
}

// Values of another kind in a file, and a column of another type: refused.
TEST_F(Importa, AFileWithValuesOrColumnsOfAnotherKindIsRefused) {
    const QString previa = Fichero("RQ05PREVIA.MDB", kOtraEntidad);
    ASSERT_TRUE(Importa_Entidad(previa));
    const std::string antes = Volcado();

    // as a file written by a program whose tables do not refuse them
    const auto sinReglas = [](const QString& f, const std::string& sql) {
        auto cn = Connect(f);
        // With check constraints ignored, this connection can write values of the wrong kind into
        // the file's columns.
        cn->Execute("PRAGMA ignore_check_constraints = 1");
        cn->Execute(sql);
        cn->Close();
    };
    struct Caso {
        const char* nombre;
        std::string sql;
        bool reglas;  // run with the tables' rules on
    };
    const Caso casos[] = {
        {"a text in a number column", "UPDATE TBBSCUBA SET CUBANCU = 'uno' WHERE CUBANCU = 2", false},
        {"a text in a yes/no column", "UPDATE TBBSCUBA SET CUBAACT = 'NO' WHERE CUBANCU = 2", false},
        {"a number in a yes/no column", "UPDATE TBBSDOCU SET DOCUENTREGADO = -1", false},
        {"a number column declared as text",
         "DROP TABLE TBBSCUBA; CREATE TABLE TBBSCUBA (CUBAFJ TEXT(1), CUBANIF TEXT(9), CUBADISCRI TEXT(10), "
         "CUBANCU TEXT(20), CUBACEF TEXT(4), CUBACS TEXT(4), CUBADIGC TEXT(2), CUBANCB TEXT(10), CUBACGAS YESNO, "
         "CUBAACT YESNO)",
         true},
        {"a yes/no column declared as a number",
         "DROP TABLE TBBSDOCU; CREATE TABLE TBBSDOCU (DOCUFJ TEXT(1), DOCUNIF TEXT(9), DOCUDISCRI TEXT(10), "
         "DOCUCODDOC TEXT(10), DOCUENTREGADO LONG)",
         true},
    };
    // Numbers the files 1 to 5 so that each case builds its own file.
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        guion::Reinicia();
        const QString f = Fichero(QStringLiteral("RQ05TIPO%1.MDB").arg(++n), kEntidad);
        if (c.reglas) {
            auto cn = Connect(f);
            // Rules cases hold two statements, a DROP and a CREATE, which are split at the first
            // ';' and run one at a time.
            for (const std::string& sentencia : {c.sql.substr(0, c.sql.find(';')), c.sql.substr(c.sql.find(';') + 1)})
                cn->Execute(sentencia);
            cn->Close();
        } else {
            sinReglas(f, c.sql);
        }
        EsperaSinCambios(f, antes);
    }
}

// Rows of the five other tables that belong to no entity of the file (another
// key, a Null key) stay out, also when the file is imported again.
TEST_F(Importa, RowsOfNoEntityOfTheFileAreLeftOut) {
    // Rows whose key is another entity's or Null, spread over the other tables, including a
    // TBBSDAGE row with a Null key.
    const std::string ajenas = R"sql(
INSERT INTO TBBSREPR VALUES ('B', ' 55555555', '0', '33333333', 'P', 'AJENO', '01');
INSERT INTO TBBSREPR VALUES ('A', NULL, NULL, '44444444', 'Q', 'SIN CLAVE', '01');
INSERT INTO TBBSCUBA VALUES ('A', ' 12345678', '9', 7, '2095', '0007', '77', '7777777777', 0, 1);
INSERT INTO TBBSDOCU VALUES ('A', ' 12345678', NULL, '02', 1);
INSERT INTO TBBSPECO (PECOFJ, PECONIF, PECODISCRI, PECONOMBRE) VALUES ('B', ' 55555555', '0', 'AJENO');
INSERT INTO TBBSCNAE VALUES ('', NULL, '0', '29', 'Otra', 0);
INSERT INTO TBBSDAGE (DAGENIF, DAGEDISCRI, DAGERAZSOCIAL) VALUES (NULL, NULL, 'SIN CLAVE');
)sql";
    const QString fichero = Fichero("RQ05AJENAS.MDB", std::string(kEntidad) + ajenas);
    // The same file without the foreign rows gives the expected contents to compare against.
    const QString limpio = Fichero("RQ05LIMPIO.MDB", kEntidad);
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        // The second pass is a re-import and asks the question, so a yes is queued on each pass.
        guion::Responde(mensajes::RespuestaSi);
        gsSeleccion = fichero;
        ASSERT_TRUE(Importa_Entidad(fichero));
        for (const Tabla& t : kTablas)
            EXPECT_EQ(FilasDe(base_, gsClave, t.nombre), FilasDe(limpio, {}, t.nombre)) << t.nombre;
    }
}

TEST_F(Importa, AnApplicationDatabaseThatCannotBeOpenedShowsNothing) {
    const QString fichero = Fichero("RQ05ZUBIETA.MDB", kEntidad);
    const std::string antes = Volcado();
    const QString clave = gsClave;
    // A wrong application password: the import fails with no message and changes nothing. gsClave
    // is restored before the dump so that Volcado can open the database.
    gsClave = "otra";
    EXPECT_FALSE(Importa_Entidad(fichero));
    gsClave = clave;
    EXPECT_TRUE(Mensajes().empty());
    EXPECT_EQ(Volcado(), antes);
}

TEST_F(Importa, ExisteEntidadTellsThreeOutcomesApart) {
    const QString fichero = Fichero("RQ05ZUBIETA.MDB", kEntidad);
    gsSeleccion = fichero;
    // Even when the entity is not there, the key read from the file is left in the globals.
    EXPECT_EQ(Existe_Entidad(), QZ8005LIB::NoExiste);
    EXPECT_EQ(gsNIFImportado, " 12345678");
    EXPECT_EQ(gsDiscriImportado, "0");
    ASSERT_TRUE(Importa_Entidad(fichero));
    EXPECT_EQ(Existe_Entidad(), QZ8005LIB::Existe);

    // A file built with no rows gives Error and clears the NIF; so does a missing file.
    // Existe_Entidad shows nothing itself.
    gsSeleccion = Fichero("RQ05VACIA.MDB", {});
    EXPECT_EQ(Existe_Entidad(), QZ8005LIB::Error);
    EXPECT_EQ(gsNIFImportado, "");
    gsSeleccion = dir_ + "RQ05NOHAY.MDB";
    EXPECT_EQ(Existe_Entidad(), QZ8005LIB::Error);
    EXPECT_TRUE(Mensajes().empty());  // the caller tells the user
}

}  // namespace

namespace {

// Picks a file in the chooser and accepts, or cancels it.
void EligeFichero(const QString& nombre) {
    // Registers what to do in the next modal window: pick the one item whose name matches exactly,
    // then press Boton_0 to accept.
    cuandoModal([nombre](QWidget* selector) {
        auto* ficheros = selector->findChild<ui::FileList*>("FICHEROS");
        ASSERT_TRUE(ficheros);
        const auto items = ficheros->findItems(nombre, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        ficheros->setCurrentItem(items.first());
        QTest::mouseClick(selector->findChild<QPushButton*>("Boton_0"), Qt::LeftButton);
    });
}

// Presses Boton_1 in the next modal window, closing the chooser without a choice.
void CancelaSelector() {
    cuandoModal(
        [](QWidget* selector) { QTest::mouseClick(selector->findChild<QPushButton*>("Boton_1"), Qt::LeftButton); });
}

TEST_F(Importa, TheToolbarCommandChoosesImportsAndReloadsTheList) {
    ASSERT_TRUE(QDir().mkpath(dir_ + "IMPORTA"));
    Fichero("IMPORTA/RQ05ZUBIETA.MDB", kEntidad);
    gsRutaImporta = dir_ + "IMPORTA/";
    QStringList pasos;
    // Records gbImportado as it is when the callback runs, so the order of steps and the flag's
    // value are both checked.
    auto descarga = [&] { pasos << "descarga:" + QString::number(gbImportado); };
    auto muestra = [&] { pasos << "muestra"; };

    // cancelled: nothing at all
    CancelaSelector();
    // Cancelling sets gsOperacion but leaves gsSeleccion empty, runs neither callback and imports
    // nothing.
    IMPORTA(nullptr, descarga, muestra);
    EXPECT_EQ(gsOperacion, "IMPORTAR");
    EXPECT_EQ(gsSeleccion, "");
    EXPECT_TRUE(pasos.isEmpty());
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM TBBSDAGE"), 0);

    EligeFichero("RQ05ZUBIETA.MDB");
    IMPORTA(nullptr, descarga, muestra);
    EXPECT_EQ(gsSeleccion, dir_ + "IMPORTA/RQ05ZUBIETA.MDB");
    // After an import, the callback that receives gbImportado runs before the one that shows the
    // list, and it already sees the flag set.
    EXPECT_EQ(pasos, (QStringList{"descarga:1", "muestra"}));
    EXPECT_TRUE(gbImportado);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM TBBS80PR"), 3);
    // The busy cursor is removed again both after an import and after a declined re-import.
    EXPECT_FALSE(QGuiApplication::overrideCursor());

    // imported again and declined: the list is not reloaded
    gbImportado = false;
    pasos.clear();
    // No answer is queued here, so the re-import question is declined. Neither callback runs and
    // gbImportado stays false.
    EligeFichero("RQ05ZUBIETA.MDB");
    IMPORTA(nullptr, descarga, muestra);
    EXPECT_EQ(Mensajes().size(), 1u);
    EXPECT_TRUE(pasos.isEmpty());
    EXPECT_FALSE(gbImportado);
    EXPECT_FALSE(QGuiApplication::overrideCursor());
}

}  // namespace
