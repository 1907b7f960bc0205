/*
 * Tests that drive ControlInforme the way the program does: a run of setter calls, then Destino,
 * Copias and Accion, which write a PDF into a folder that the tests read back as text. Plantilla
 * loads the template, and it must come first. Subinforme picks which report the next FicheroDatos,
 * Contrasena and Formula calls act on; an empty name goes back to the main report. FicheroDatos
 * indexes that report's tables in template order. The fixture builds two password-protected
 * databases and the template in a temporary folder. The derived fixtures add a form of hundreds of
 * pages and the data for placing blocks at a page's foot. Failures are checked by their com::Error
 * number and by the PDF folder staying empty.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QString>

#include <functional>

#include "Pdf.h"
#include "ado/Types.h"
#include "com/Error.h"
#include "report/ControlInforme.h"
#include "report/Errores.h"
#include "support/Ado.h"
#include "support/LeePdf.h"

using report::ControlInforme;
using reporttest::LeePdf;
using reporttest::Pdfs;

namespace {

// The password of every test database, passed to Contrasena as its text.
const std::string kClave = "pw;'1";

// A template over a company, its workers and the municipalities of another file.
const char* const kPlantilla = R"({
  "formato": "QZ8005-INFORME", "version": 2,
  "pagina": {"margenes": [15, 15, 15, 15], "letra": 10, "pie": "Sello {@SELLO}"},
  "tablas": [{"tabla": "EMPRESA"}],
  "formulas": {"SELLO": "", "TITULO": "Sin titulo", "MARCA": "F"},
  "cuerpo": "<h1>{EMPRESA.NOMBRE}</h1><p>[{@TITULO}]</p>{>LISTA}{?@MARCA='T'}<p>MARCADO</p>{/?}<p>{{llaves}</p>",
  "subinformes": [
    {"nombre": "LISTA",
     "tablas": [{"tabla": "MUNI", "enlace": {"COD": "TRABAJADOR.MUNI"}},
                {"tabla": "TRABAJADOR", "enlace": {"NIF": "EMPRESA.NIF", "DISCRI": "EMPRESA.DISCRI"},
                 "orden": ["ID"]}],
     "cuerpo": "{#TRABAJADOR}<p>W:{TRABAJADOR.NOMBRE} en {MUNI.NOMBRE}.</p>{/TRABAJADOR}{?#TRABAJADOR}<p>HAY</p>{/?}"},
    {"nombre": "MUNICIPIOS", "tablas": [{"tabla": "MUNI"}, {"tabla": "TRABAJADOR", "orden": ["ID"]}],
     "cuerpo": "{#TRABAJADOR}{#MUNI}{?MUNI.COD=TRABAJADOR.MUNI}<p>M:{MUNI.NOMBRE}</p>{/?}{/MUNI}{/TRABAJADOR}"},
    {"nombre": "EXTRA", "cuerpo": "<p>Texto fijo extra</p>"}
  ]
})";

// Each test gets a fresh temporary folder holding the two databases, the template and the PDF
// output folder.
class ControlInformeTest : public ::testing::Test {
protected:
    // The data holds a decoy company ('A1', '1') with its own worker INTRUSO. A selection or link
    // that matched NIF alone would print them, so the tests can show that both NIF and DISCRI are
    // compared.
    void SetUp() override {
        datos = Ruta("datos.db");
        aux = Ruta("aux.db");
        // The workers go in with ID 2 before ID 1, so only the subreport's "orden": ["ID"] puts
        // ANDONI ahead of BEGOÑA in the output.
        adotest::MakeDatabase(datos.toStdString(),
                              "CREATE TABLE EMPRESA (NIF TEXT(9), DISCRI TEXT(10), NOMBRE TEXT(100));"
                              "CREATE TABLE TRABAJADOR (NIF TEXT(9), DISCRI TEXT(10), ID LONG, NOMBRE TEXT(50),"
                              "  MUNI TEXT(5));"
                              "INSERT INTO EMPRESA VALUES ('A1', '0', 'EMPRESA UNO');"
                              "INSERT INTO EMPRESA VALUES ('A1', '1', 'SEÑUELO');"
                              "INSERT INTO TRABAJADOR VALUES ('A1', '0', 2, 'BEGOÑA', '48002');"
                              "INSERT INTO TRABAJADOR VALUES ('A1', '0', 1, 'ANDONI', '48001');"
                              "INSERT INTO TRABAJADOR VALUES ('A1', '1', 1, 'INTRUSO', '48001');",
                              kClave);
        // MUNI lives in its own file, so LISTA's first table needs a data file of its own, and
        // leaving that file out shows a table with none.
        adotest::MakeDatabase(aux.toStdString(),
                              "CREATE TABLE MUNI (COD TEXT(5), NOMBRE TEXT(50));"
                              "INSERT INTO MUNI VALUES ('48001', 'Abaroa');"
                              "INSERT INTO MUNI VALUES ('48002', 'Zubieta');",
                              kClave);
        plantilla = Escribe("prueba.rpt", kPlantilla);
        // The trailing slash matters because Imprime and the tests join this folder and a bare
        // file name by plain concatenation.
        pdf = Ruta("PDF/");
    }

    QString Ruta(const char* nombre) const { return QString::fromStdString(dir.Path(nombre)); }

    // Returns the written file's path, so a test can pass it straight to Plantilla; a failed open
    // is recorded as a test failure.
    QString Escribe(const char* nombre, const QByteArray& texto) const {
        QFile f(Ruta(nombre));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
        return f.fileName();
    }

    // Everything a form needs, in the order the program sets it.
    void Prepara(ControlInforme& c, bool conMunicipios = true) {
        // Reinicia first, so a control used before starts with no template or settings.
        c.Reinicia();
        c.Plantilla(plantilla);
        // The main report has the single table EMPRESA, so index 0 is its only valid index.
        c.FicheroDatos(0, datos);
        // The text names the formula and gives its value as one quoted literal; SELLO feeds the
        // foot of every page.
        c.Formula(1, QStringLiteral("SELLO='G11 - ABC'"));
        // This password applies to the main report's data file; each report takes its own, as the
        // "password set for another report only" case shows.
        c.Contrasena(QStringLiteral("\n") + QString::fromStdString(kClave));
        // Both conditions are needed to pick the ('A1', '0') company; NIF alone would also match
        // the decoy.
        c.Seleccion(QStringLiteral("{EMPRESA.NIF} = 'A1' AND {EMPRESA.DISCRI} = '0'"));
        // From here on the calls act on LISTA, whose tables in template order are MUNI (0) and
        // TRABAJADOR (1).
        c.Subinforme(QStringLiteral("LISTA"));
        // Without this call MUNI has no data file, reads no rows and prints its columns empty.
        if (conMunicipios) c.FicheroDatos(0, aux);
        c.FicheroDatos(1, datos);
        c.Contrasena(QStringLiteral("\n") + QString::fromStdString(kClave));
        // An empty name returns to the main report. That is why tests can set the main formula
        // TITULO straight after Prepara.
        c.Subinforme(QString());
    }

    // Runs the form to the PDF folder and reads it back.
    QString Imprime(ControlInforme& c) {
        // Destino 0, Copias 0 and Accion 2 are all refused. The file count must be exactly one, so
        // tests that print twice clear the folder in between.
        c.Destino(1);
        c.Copias(1);
        c.Accion(1);
        const QStringList ficheros = Pdfs(pdf);
        EXPECT_EQ(ficheros.size(), 1);
        if (ficheros.isEmpty()) return {};
        // LeePdf gives a null string when the file cannot be turned into text; the expectation
        // below reports that case apart.
        const QString texto = LeePdf(pdf + ficheros.last());
        EXPECT_FALSE(texto.isNull()) << "pdftotext could not read " << ficheros.last().toStdString();
        return texto;
    }

    adotest::TempDir dir;
    QString datos, aux, plantilla, pdf;
};

// The main flow: the selected company, LISTA placed in the body, MUNICIPIOS and EXTRA unplaced,
// formulas set and defaulted, and the foot.
TEST_F(ControlInformeTest, PrintsTheSelectedRecordWithItsLinkedRowsAndFormulas) {
    // The "PDF:" prefix makes the control write files into the folder that follows it; any other
    // text is taken as a printer name.
    ControlInforme c(QStringLiteral("PDF:") + pdf);
    Prepara(c);
    // The literal doubles its quote and carries non-ASCII text and markup characters; the expected
    // output shows them printed as plain text.
    c.Formula(2, QStringLiteral("TITULO = 'O''Brien € ’ & < > \"'"));
    // Lower case still finds MUNICIPIOS, because subreport names compare without case; the
    // templates "S" and "s" are refused as the same name.
    c.Subinforme(QStringLiteral("municipios"));
    c.FicheroDatos(0, aux);
    c.FicheroDatos(1, datos);
    c.Contrasena(QStringLiteral("\n") + QString::fromStdString(kClave));
    EXPECT_EQ(c.NumeroSubinformes(), 3);
    EXPECT_EQ(c.NombreSubinforme(0), QStringLiteral("LISTA"));
    EXPECT_EQ(c.NombreSubinforme(2), QStringLiteral("EXTRA"));

    const QString texto = Imprime(c);
    EXPECT_TRUE(texto.contains(QStringLiteral("EMPRESA UNO"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("[O'Brien € ’ & < > \"]"))) << texto.toStdString();
    EXPECT_LT(texto.indexOf(QStringLiteral("W:ANDONI en Abaroa.")),
              texto.indexOf(QStringLiteral("W:BEGOÑA en Zubieta.")));
    EXPECT_GE(texto.indexOf(QStringLiteral("W:ANDONI en Abaroa.")), 0) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("HAY")));
    // MUNICIPIOS has no links, so TRABAJADOR reads all three workers ordered by ID: ANDONI and
    // INTRUSO (ID 1, code 48001), then BEGOÑA (48002). Each is checked against every municipality,
    // giving Abaroa, Abaroa, Zubieta.
    EXPECT_TRUE(texto.contains(QStringLiteral("M:Abaroa\nM:Abaroa\nM:Zubieta"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Texto fijo extra")));  // not placed: after the body
    EXPECT_TRUE(texto.contains(QStringLiteral("Sello G11 - ABC")));
    // The body writes "{{llaves}"; the doubled brace prints as one.
    EXPECT_TRUE(texto.contains(QStringLiteral("{llaves}")));
    // MARCA is never set, so its default 'F' fails the test for 'T'.
    EXPECT_FALSE(texto.contains(QStringLiteral("MARCADO")));  // the formula's default
    EXPECT_FALSE(texto.contains(QStringLiteral("SEÑUELO")));
    EXPECT_FALSE(texto.contains(QStringLiteral("INTRUSO")));
    // The expected file name is the template's base name, fourteen digits and the copy number.
    const QString nombre = Pdfs(pdf).value(0);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^prueba-\\d{14}-1\\.pdf$")).match(nombre).hasMatch())
        << nombre.toStdString();
}

// Missing data files give empty tables, not errors.
TEST_F(ControlInformeTest, TablesWithoutADataFileReadNoRows) {
    ControlInforme c(QStringLiteral("PDF:") + pdf);
    Prepara(c, false);
    QString texto = Imprime(c);
    // MUNI has no data file here, so the municipality prints as nothing between "en " and the dot.
    EXPECT_TRUE(texto.contains(QStringLiteral("W:ANDONI en .")));

    // The folder is cleared so that Imprime finds only the second run's file.
    QDir(pdf).removeRecursively();
    c.Reinicia();
    // With only a template, EMPRESA reads no rows, so the company name and LISTA's "HAY" are
    // absent. TITULO prints its default, and EXTRA, which the body never places, still prints.
    c.Plantilla(plantilla);  // nothing set: fixed text only
    texto = Imprime(c);
    EXPECT_TRUE(texto.contains(QStringLiteral("[Sin titulo]")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Texto fijo extra")));
    EXPECT_FALSE(texto.contains(QStringLiteral("HAY")));
    EXPECT_FALSE(texto.contains(QStringLiteral("EMPRESA UNO")));
}

TEST_F(ControlInformeTest, SelectionLiteralsAreBoundNeverPasted) {
    ControlInforme c(QStringLiteral("PDF:") + pdf);
    Prepara(c);
    // The first literal spans to its last quote, with each doubled quote standing for one. It is a
    // single value, A1' OR '1'='1, bound as a parameter. It matches no company, so neither company
    // prints.
    c.Seleccion(QStringLiteral("{EMPRESA.NIF} = 'A1'' OR ''1''=''1' AND {EMPRESA.DISCRI} = '0'"));
    const QString texto = Imprime(c);
    EXPECT_FALSE(texto.contains(QStringLiteral("EMPRESA UNO")));
    EXPECT_FALSE(texto.contains(QStringLiteral("SEÑUELO")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Texto fijo extra")));
}

// Copies repeat the form within one file, and each Accion writes a separate file.
TEST_F(ControlInformeTest, CopiesRepeatTheFormAndEachRunWritesItsOwnFile) {
    ControlInforme c(QStringLiteral("PDF:") + pdf);
    Prepara(c);
    c.Copias(2);
    c.Accion(1);
    c.Accion(1);
    const QStringList ficheros = Pdfs(pdf);
    ASSERT_EQ(ficheros.size(), 2);
    const QString texto = LeePdf(pdf + ficheros.first());
    // Each page carries one foot, so the foot's count equals the page count across both copies.
    EXPECT_EQ(texto.count(QStringLiteral("Sello G11 - ABC")), reporttest::Paginas(texto));
    EXPECT_EQ(texto.count(QStringLiteral("EMPRESA UNO")), 2);
}

// Every failure raises com::Error with its number and writes no file.
TEST_F(ControlInformeTest, FailuresRaiseTheirErrorAndPrintNothing) {
    // Valid JSON with a format name that is not the template format, to be refused as not ours.
    const QString noEsPlantilla = Escribe("otra.rpt", R"({"formato": "OTRO", "version": 2})");
    // This folder lies under the template, which is a plain file, so the PDF folder cannot be
    // created there.
    const QString bajoFichero = QStringLiteral("PDF:") + plantilla + QStringLiteral("/dentro/");
    // A case whose impresora is empty writes to the test's PDF folder; otherwise the control is
    // built for that printer name.
    struct Caso {
        const char* que;
        long numero;
        std::function<void(ControlInforme&)> paso;
        QString impresora = {};
    };
    const std::vector<Caso> casos = {
        {"no template", report::err::SinPlantilla, [](ControlInforme& c) { c.Accion(1); }},
        {"no template after reset", report::err::SinPlantilla,
         [&](ControlInforme& c) {
             Prepara(c);
             // Reinicia drops the template along with everything else, so the next setter meets no
             // template.
             c.Reinicia();
             c.FicheroDatos(0, datos);
         }},
        {"template missing", report::err::PlantillaNoExiste, [&](ControlInforme& c) { c.Plantilla(Ruta("nada.rpt")); }},
        {"template unreadable", report::err::PlantillaIlegible, [&](ControlInforme& c) { c.Plantilla(Ruta("")); }},
        {"template not ours", report::err::PlantillaNoValida, [&](ControlInforme& c) { c.Plantilla(noEsPlantilla); }},
        {"index beyond the tables", report::err::IndiceTabla,
         [&](ControlInforme& c) {
             Prepara(c);
             // The main report has one table, so index 1 is out of range.
             c.FicheroDatos(1, datos);
         }},
        {"negative index", report::err::IndiceTabla,
         [&](ControlInforme& c) {
             Prepara(c);
             c.FicheroDatos(-1, datos);
         }},
        {"database missing", ado::err::Unspecified,
         [&](ControlInforme& c) {
             Prepara(c);
             // FicheroDatos accepts a missing file; the database error only comes when Accion
             // opens it.
             c.FicheroDatos(0, Ruta("nada.db"));
             c.Accion(1);
         }},
        {"wrong password", ado::err::NotValidPassword,
         [&](ControlInforme& c) {
             Prepara(c);
             // A wrong password also surfaces at Accion, with the database layer's own error
             // number.
             c.Contrasena(QStringLiteral("\nmala"));
             c.Accion(1);
         }},
        {"password set for another report only", ado::err::Unspecified,
         [&](ControlInforme& c) {
             Prepara(c);
             c.Subinforme(QStringLiteral("LISTA"));
             // The blank password replaces LISTA's alone. The main report keeps its key, yet the
             // run still fails with the database layer's error.
             c.Contrasena(QStringLiteral("\n"));
             c.Accion(1);
         }},
        {"unknown formula", report::err::FormulaDesconocida,
         [&](ControlInforme& c) {
             Prepara(c);
             // NADA is not declared by the main report.
             c.Formula(1, QStringLiteral("NADA='x'"));
         }},
        {"formula of the main report in a subreport", report::err::FormulaDesconocida,
         [&](ControlInforme& c) {
             Prepara(c);
             c.Subinforme(QStringLiteral("LISTA"));
             // Formulas are looked up in the report chosen by Subinforme, and LISTA declares none,
             // so the main report's SELLO is unknown here.
             c.Formula(1, QStringLiteral("SELLO='x'"));
         }},
        {"unknown subreport", report::err::SubinformeDesconocido,
         [&](ControlInforme& c) {
             Prepara(c);
             c.Subinforme(QStringLiteral("NADA"));
         }},
        {"subreport beyond the count", report::err::SubinformeDesconocido,
         [&](ControlInforme& c) {
             Prepara(c);
             // The template has three subreports, indexed 0 to 2.
             c.NombreSubinforme(3);
         }},
        {"unknown column", report::err::ColumnaDesconocida,
         [&](ControlInforme& c) {
             // The template loads, because its columns are only checked against the database, so
             // the error comes from Accion.
             c.Plantilla(Escribe("columna.rpt", R"({"formato": "QZ8005-INFORME", "version": 2,
                 "tablas": [{"tabla": "EMPRESA"}], "cuerpo": "{EMPRESA.NADA}"})"));
             c.FicheroDatos(0, datos);
             c.Contrasena(QStringLiteral("\n") + QString::fromStdString(kClave));
             c.Accion(1);
         }},
        {"no such printer", report::err::SinImpresora,
         [&](ControlInforme& c) {
             Prepara(c);
             // A printer that does not exist is reported at Accion, not at construction.
             c.Accion(1);
         },
         QStringLiteral("COLA_QUE_NO_EXISTE")},
        {"PDF folder not writable", report::err::PdfNoGrabable,
         [&](ControlInforme& c) {
             Prepara(c);
             c.Accion(1);
         },
         bajoFichero},
        {"destination", report::err::ValorNoValido,
         [&](ControlInforme& c) {
             Prepara(c);
             c.Destino(0);
         }},
        {"copies", report::err::ValorNoValido,
         [&](ControlInforme& c) {
             Prepara(c);
             c.Copias(0);
         }},
        {"action", report::err::ValorNoValido,
         [&](ControlInforme& c) {
             Prepara(c);
             c.Accion(2);
         }},
    };
    // Each case gets a fresh control. The number stays 0 when nothing is raised, so a case that
    // raises nothing fails the comparison.
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.que);
        ControlInforme c(caso.impresora.isEmpty() ? QStringLiteral("PDF:") + pdf : caso.impresora);
        long numero = 0;
        try {
            caso.paso(c);
        } catch (const com::Error& e) {
            numero = e.number();
            EXPECT_FALSE(e.description().empty());
        }
        EXPECT_EQ(numero, caso.numero);
        // Every case must leave the shared PDF folder empty, including those that fail during
        // Accion.
        EXPECT_TRUE(Pdfs(pdf).isEmpty());
    }
}

// A formula must be exactly NAME='literal'. A selection is one or more {ALIAS.COLUMN} = 'literal'
// terms on the main report's tables, joined by AND. Every text listed breaks one of these rules
// and must be refused.
TEST_F(ControlInformeTest, FormulasAndSelectionsAreReadStrictly) {
    ControlInforme c(QStringLiteral("PDF:") + pdf);
    Prepara(c);
    for (const char* formula : {"TITULO=x", "TITULO='x", "='x'", "TITULO='a' + 'b'", "TITULO 'x'", "TI TULO='x'",
                                "TITULO='x''", "TITULO=\"x\""}) {
        SCOPED_TRACE(formula);
        try {
            c.Formula(1, QString::fromUtf8(formula));
            ADD_FAILURE() << "accepted";
        } catch (const com::Error& e) {
            EXPECT_EQ(e.number(), report::err::FormulaNoValida);
        }
    }
    for (const char* seleccion :
         {"{EMPRESA.NIF} = 'A1' AND", "{EMPRESA.NIF} = A1", "{OTRA.NIF} = 'x'",
          "{EMPRESA.NIF} = 'x' OR {EMPRESA.NIF} = 'y'", "{EMPRESA.NIF = 'x'", "{EMPRESA.NIF} = 'x''",
          "{EMPRESA.NIF} = 'x' {EMPRESA.DISCRI} = '0'", "{EMPRESA.NI F} = 'x'", "{EMPRESA.NIF} <> 'x'",
          "AND {EMPRESA.NIF} = 'x'", "{EMPRESA.NIF} = 'x' ANDX {EMPRESA.DISCRI} = '0'",
          "{EMPRESA.NIF}; DROP TABLE EMPRESA"}) {
        SCOPED_TRACE(seleccion);
        try {
            c.Seleccion(QString::fromUtf8(seleccion));
            ADD_FAILURE() << "accepted";
        } catch (const com::Error& e) {
            EXPECT_EQ(e.number(), report::err::SeleccionNoValida);
        }
    }
}

// Every text here breaks one of the template's rules and must be refused as PlantillaNoValida,
// whether it is JSON, structure, names, links, markup, tags or style.
TEST_F(ControlInformeTest, FaultyTemplatesAreRefused) {
    const char* const casos[] = {
        "no json",
        R"([1, 2])",
        R"({"formato": "QZ8005-INFORME", "version": 1})",
        R"({"formato": "QZ8005-INFORME", "version": 2, "cuerpo": "{#EMPRESA}x"})",
        R"({"formato": "QZ8005-INFORME", "version": 2, "tablas": [{"tabla": "EMPRESA"}], "cuerpo": "{#EMPRESA}x{/OTRA}"})",
        R"({"formato": "QZ8005-INFORME", "version": 2, "cuerpo": "{NADA.X}"})",
        R"({"formato": "QZ8005-INFORME", "version": 2, "cuerpo": "{@NADA}"})",
        R"({"formato": "QZ8005-INFORME", "version": 2, "cuerpo": "{>NADA}"})",
        R"({"formato": "QZ8005-INFORME", "version": 2, "cuerpo": "abierta {"})",
        R"({"formato": "QZ8005-INFORME", "version": 2, "cuerpo": "{?@X=x}{/?}", "formulas": {"X": ""}})",
        R"({"formato": "QZ8005-INFORME", "version": 2, "cuerpo": "{?@X='x' y}{/?}", "formulas": {"X": ""}})",
        R"({"formato": "QZ8005-INFORME", "version": 2, "tablas": [{"tabla": "A"}], "cuerpo": "{?A.X=@Y}{/?}"})",
        R"({"formato": "QZ8005-INFORME", "version": 2, "tablas": [{"tabla": "A; DROP"}]})",
        R"({"formato": "QZ8005-INFORME", "version": 2, "tablas": [{"tabla": "A"}, {"tabla": "A"}]})",
        R"({"formato": "QZ8005-INFORME", "version": 2, "tablas": [{"tabla": "A", "orden": ["X Y"]}]})",
        R"({"formato": "QZ8005-INFORME", "version": 2,
            "tablas": [{"tabla": "A", "enlace": {"X": "B.Y"}}, {"tabla": "B", "enlace": {"Y": "A.X"}}]})",
        R"({"formato": "QZ8005-INFORME", "version": 2, "tablas": [{"tabla": "A", "enlace": {"X": "A.Y"}}]})",
        R"({"formato": "QZ8005-INFORME", "version": 2, "subinformes": [{"nombre": "S"}, {"nombre": "s"}]})",
        R"({"formato": "QZ8005-INFORME", "version": 2, "subinformes": [{"nombre": "S", "cuerpo": "{>S}"}]})",
        R"({"formato": "QZ8005-INFORME", "version": 2, "cuerpo": "{>S}{>S}", "subinformes": [{"nombre": "S"}]})",
        R"({"formato": "QZ8005-INFORME", "version": 2, "pagina": {"margenes": [1, 2, 3]}})",
        R"({"formato": "QZ8005-INFORME", "version": 2, "pagina": {"letra": "grande"}})",
        // the elements, their attributes and their places
        R"({"formato": "QZ8005-INFORME", "version": 2, "cuerpo": "<div>x</div>"})",
        R"({"formato": "QZ8005-INFORME", "version": 2, "cuerpo": "<p>x"})",
        R"({"formato": "QZ8005-INFORME", "version": 2, "cuerpo": "<p>x</b>"})",
        R"({"formato": "QZ8005-INFORME", "version": 2, "cuerpo": "<p onclick=\"x\">x</p>"})",
        R"({"formato": "QZ8005-INFORME", "version": 2, "cuerpo": "<p>a<p>b</p></p>"})",
        R"({"formato": "QZ8005-INFORME", "version": 2, "cuerpo": "<td>x</td>"})",
        R"({"formato": "QZ8005-INFORME", "version": 2, "cuerpo": "<table>x</table>"})",
        R"({"formato": "QZ8005-INFORME", "version": 2, "cuerpo": "<table><tr>x</tr></table>"})",
        R"({"formato": "QZ8005-INFORME", "version": 2,
            "cuerpo": "<table><tr><td>a</td></tr><tr><td>b</td><td>c</td></tr></table>"})",
        R"({"formato": "QZ8005-INFORME", "version": 2,
            "cuerpo": "<table><tr><td width=\"70%\">a</td><td width=\"40%\">b</td></tr></table>"})",
        R"({"formato": "QZ8005-INFORME", "version": 2, "cuerpo": "<table><tr><td>{[}x{/[}</td></tr></table>"})",
        R"({"formato": "QZ8005-INFORME", "version": 2, "cuerpo": "<p>{[}x{/[}</p>"})",
        R"({"formato": "QZ8005-INFORME", "version": 2, "cuerpo": "<p>{?@X='1'}</p>{/?}", "formulas": {"X": ""}})",
        R"({"formato": "QZ8005-INFORME", "version": 2, "cuerpo": "a &nada; b"})",
        // the tags of version 2
        R"({"formato": "QZ8005-INFORME", "version": 2, "cuerpo": "{|}"})",
        R"({"formato": "QZ8005-INFORME", "version": 2, "cuerpo": "{+ , }a{/+}"})",
        R"({"formato": "QZ8005-INFORME", "version": 2, "cuerpo": "{+', '}a"})",
        R"({"formato": "QZ8005-INFORME", "version": 2, "cuerpo": "{[x}a{/[}"})",
        R"({"formato": "QZ8005-INFORME", "version": 2, "tablas": [{"tabla": "A"}], "cuerpo": "{A.X|otra}"})",
        // page numbers in the head and foot only; texts that the program has (here none)
        R"({"formato": "QZ8005-INFORME", "version": 2, "cuerpo": "{=PAGINA}"})",
        R"({"formato": "QZ8005-INFORME", "version": 2, "pagina": {"pie": "{=HOJA}"}})",
        R"({"formato": "QZ8005-INFORME", "version": 2, "pagina": {"cabeza": "{[}x{/[}"}})",
        R"({"formato": "QZ8005-INFORME", "version": 2, "cuerpo": "{$1}"})",
        R"({"formato": "QZ8005-INFORME", "version": 2, "cuerpo": "{$}"})",
        R"({"formato": "QZ8005-INFORME", "version": 2, "cuerpo": "{$+1}"})",
        R"({"formato": "QZ8005-INFORME", "version": 2, "cuerpo": "{$0}"})",
        // style rules
        R"({"formato": "QZ8005-INFORME", "version": 2, "pagina": {"estilo": "p { font-size: 9pt"}})",
        R"({"formato": "QZ8005-INFORME", "version": 2, "pagina": {"estilo": "p { float: left; }"}})",
        R"({"formato": "QZ8005-INFORME", "version": 2, "pagina": {"estilo": "p { color: red; }"}})",
        R"({"formato": "QZ8005-INFORME", "version": 2, "pagina": {"estilo": "div { color: #000; }"}})",
        R"({"formato": "QZ8005-INFORME", "version": 2, "pagina": {"estilo": "p { margin-top: 3em; }"}})",
    };
    // nested too deeply to be read safely
    QByteArray hondo = R"({"formato": "QZ8005-INFORME", "version": 2, "cuerpo": ")";
    // Five thousand open <b> elements, enough nesting that the template must be refused rather
    // than read.
    for (int i = 0; i < 5000; ++i) hondo += "<b>";
    hondo += R"("})";
    std::vector<QByteArray> todos(std::begin(casos), std::end(casos));
    todos.push_back(hondo);
    for (const QByteArray& texto : todos) {
        SCOPED_TRACE(texto.left(200).toStdString());
        // A control built with no arguments; loading is all that runs here.
        ControlInforme c;
        try {
            c.Plantilla(Escribe("mala.rpt", texto));
            ADD_FAILURE() << "accepted";
        } catch (const com::Error& e) {
            EXPECT_EQ(e.number(), report::err::PlantillaNoValida);
        }
        // a template that failed leaves none loaded
        try {
            // After a refused load the control holds no template at all, so asking for the
            // subreport count raises SinPlantilla.
            c.NumeroSubinformes();
            ADD_FAILURE() << "a template is loaded";
        } catch (const com::Error& e) {
            EXPECT_EQ(e.number(), report::err::SinPlantilla);
        }
    }
}

// A form of a few hundred pages: every page laid out is in the file, with its foot,
// from the first row to the last, each once.
class FormularioLargo : public ControlInformeTest {
protected:
    // Each FILA row prints as two table rows kept together as a block.
    static constexpr int kFilas = 3000;

    void SetUp() override {
        ControlInformeTest::SetUp();
        grande = Ruta("grande.db");
        // The recursive query fills FILA with IDs 1 to kFilas, all under the one company.
        adotest::MakeDatabase(grande.toStdString(),
                              "CREATE TABLE EMPRESA (NIF TEXT(9), NOMBRE TEXT(100));"
                              "CREATE TABLE FILA (NIF TEXT(9), ID LONG, TEXTO TEXT(100));"
                              "INSERT INTO EMPRESA VALUES ('A1', 'EMPRESA GRANDE');"
                              "INSERT INTO FILA WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
                              "  WHERE i < " +
                                  std::to_string(kFilas) + ") SELECT 'A1', i, 'texto de la fila ' || i FROM n;",
                              kClave);
        // A 20-point font stretches the rows over hundreds of pages. The head uses program text 7
        // and the foot prints the page number and count, so every page can be checked.
        largo = Escribe("largo.rpt", R"({"formato": "QZ8005-INFORME", "version": 2,
          "pagina": {"letra": 20, "cabeza": "<p>Cabeza {EMPRESA.NOMBRE} {$7}</p>",
                     "pie": "<table><tr><td>Sello {@SELLO}</td><td align=\"right\">Hoja {=PAGINA} de {=PAGINAS}</td></tr></table>"},
          "tablas": [{"tabla": "EMPRESA"}, {"tabla": "FILA", "enlace": {"NIF": "EMPRESA.NIF"}, "orden": ["ID"]}],
          "formulas": {"SELLO": ""},
          "cuerpo": "<h1>{EMPRESA.NOMBRE}</h1><table border=\"1\" cellpadding=\"2\">{#FILA}{[}<tr><td width=\"25%\">R{FILA.ID}.</td><td>{FILA.TEXTO}</td></tr><tr><td>{FILA.ID}/2</td><td>&nbsp;</td></tr>{/[}{/FILA}</table>"})");
    }

    // Both tables read the same file. There is no selection, because EMPRESA holds a single row.
    void Prepara(ControlInforme& c) {
        c.Plantilla(largo);
        c.FicheroDatos(0, grande);
        c.FicheroDatos(1, grande);
        c.Formula(0, QStringLiteral("SELLO='G11 - LARGO'"));
        c.Contrasena(QStringLiteral("\n") + QString::fromStdString(kClave));
    }

    // The program's texts: text 7 alone.
    static QString Textos(int n) { return n == 7 ? QStringLiteral("texto siete") : QString(); }

    QString grande, largo;
};

// Copies are each numbered from their first page; a form whose body prints nothing
// is one page, 1 of 1.
TEST_F(FormularioLargo, EachCopyIsNumberedOnItsOwn) {
    // The second argument supplies the program texts that the head's {$7} needs.
    ControlInforme c(QStringLiteral("PDF:") + pdf, Textos);
    Prepara(c);
    c.Copias(2);
    c.Accion(1);
    const QString texto = LeePdf(pdf + Pdfs(pdf).value(0));
    // The extracted text separates pages with form feeds, so each entry is one page.
    const QStringList hojas = texto.split(QLatin1Char('\f'));
    const int paginas = reporttest::Paginas(texto);
    // Two copies of the same form give an even page count.
    ASSERT_EQ(paginas % 2, 0) << paginas;
    // Worked example: with 240 pages each copy has 120, and page index 120 reads "Hoja 1 de 120".
    for (int i = 0; i < paginas; ++i)
        EXPECT_TRUE(hojas.at(i).contains(QStringLiteral("Hoja %1 de %2").arg(i % (paginas / 2) + 1).arg(paginas / 2)))
            << "page " << i + 1;

    QDir(pdf).removeRecursively();
    c.Reinicia();
    // A template with no body and only a numbered foot.
    c.Plantilla(Escribe("vacio.rpt", R"({"formato": "QZ8005-INFORME", "version": 2,
      "pagina": {"pie": "Hoja {=PAGINA} de {=PAGINAS}"}})"));
    c.Copias(3);
    c.Accion(1);
    const QString vacio = LeePdf(pdf + Pdfs(pdf).value(0));
    // Per the heading comment, an empty body still lays out one page, and the test expects a
    // single page in the file even with three copies.
    EXPECT_EQ(reporttest::Paginas(vacio), 1);
    EXPECT_TRUE(vacio.contains(QStringLiteral("Hoja 1 de 1"))) << vacio.toStdString();
}

TEST_F(FormularioLargo, ComesOutWholeFromItsFirstRowToItsLast) {
    ControlInforme c(QStringLiteral("PDF:") + pdf, Textos);
    Prepara(c);
    const QString texto = Imprime(c);
    const int paginas = reporttest::Paginas(texto);
    // At least 200 pages, so the check runs over many page breaks.
    EXPECT_GE(paginas, 200);
    // The page count read from the file itself must agree with the pages found in the text.
    EXPECT_EQ(report::detail::PdfPageCount(pdf + Pdfs(pdf).value(0)), paginas);
    EXPECT_EQ(texto.count(QStringLiteral("Sello G11 - LARGO")), paginas);
    const QStringList hojas = texto.split(QLatin1Char('\f'));
    EXPECT_TRUE(hojas.first().contains(QStringLiteral("EMPRESA GRANDE")));
    EXPECT_TRUE(hojas.first().contains(QStringLiteral("R1.")));
    EXPECT_TRUE(hojas.at(paginas - 1).contains(QStringLiteral("R%1.").arg(kFilas)));
    // every page carries the head, and its number of the count in the foot
    for (int i = 0; i < paginas; ++i) {
        EXPECT_TRUE(hojas.at(i).contains(QStringLiteral("Cabeza EMPRESA GRANDE texto siete"))) << "page " << i + 1;
        EXPECT_TRUE(hojas.at(i).contains(QStringLiteral("Hoja %1 de %2").arg(i + 1).arg(paginas))) << "page " << i + 1;
    }
    // every row once, in order
    EXPECT_EQ(texto.count(QStringLiteral("/2")), kFilas);
    qsizetype desde = 0;
    // Each search starts at the previous hit, so rows must appear in order. The leading newline
    // keeps "\n2/2" from matching inside "12/2". The loop stops at the first row not found.
    for (int i = 1; i <= kFilas && desde >= 0; ++i) {
        desde = texto.indexOf(QStringLiteral("\n%1/2").arg(i), desde);
        EXPECT_GE(desde, 0) << "row " << i;
    }
}

// A write that fails on the way, or a file whose pages are not those printed: the
// layer's error, and no file.
TEST_F(FormularioLargo, AWriteThatFailsOrAPageCountThatDoesNotMatchGivesTheError) {
    {
        // Lowers the file-size soft limit to 16 KiB and ignores SIGXFSZ, so an oversized write
        // fails with an error instead of ending the process. The destructor restores both.
        struct Limite {  // files grow no larger than a few kilobytes meanwhile
            rlimit antes{};
            void (*senal)(int) = nullptr;
            Limite() {
                getrlimit(RLIMIT_FSIZE, &antes);
                senal = signal(SIGXFSZ, SIG_IGN);
                rlimit poco = antes;
                poco.rlim_cur = 16 * 1024;
                setrlimit(RLIMIT_FSIZE, &poco);
            }
            ~Limite() {
                setrlimit(RLIMIT_FSIZE, &antes);
                signal(SIGXFSZ, senal);
            }
        } limite;
        ControlInforme c(QStringLiteral("PDF:") + pdf, Textos);
        Prepara(c);
        EXPECT_EQ(adotest::ErrorOf([&] { c.Accion(1); }), report::err::PdfNoGrabable);
    }
    // The failed write must not leave a partial file behind.
    EXPECT_TRUE(QDir(pdf).entryList(QDir::Files).isEmpty());

    ControlInforme c(QStringLiteral("PDF:") + pdf, Textos);
    Prepara(c);
    const QString texto = Imprime(c);
    const QString fichero = pdf + Pdfs(pdf).value(0);
    const int paginas = reporttest::Paginas(texto);
    // The right page count passes the check, so it gives error 0.
    EXPECT_EQ(adotest::ErrorOf([&] { report::detail::CheckPdf(fichero, paginas); }), 0);
    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    // A count one too high fails the check, which also deletes the file.
    EXPECT_EQ(adotest::ErrorOf([&] { report::detail::CheckPdf(fichero, paginas + 1); }), report::err::PaginasNoCuadran);
    EXPECT_FALSE(QFile::exists(fichero));
    // a file cut short cannot be read back
    Escribe("cortado.pdf", bytes.left(bytes.size() - 200));
    EXPECT_EQ(report::detail::PdfPageCount(Ruta("cortado.pdf")), -1);
    EXPECT_EQ(adotest::ErrorOf([&] { report::detail::CheckPdf(Ruta("cortado.pdf"), paginas); }),
              report::err::PaginasNoCuadran);
}

// Blocks at a page's foot: the page has room for two more lines after the filler.
class Bloques : public ControlInformeTest {
protected:
    // Group M's 300 filler rows overflow the first page, which measures how many lines fit. ALTO's
    // 150 lines make a block taller than a page.
    void SetUp() override {
        ControlInformeTest::SetUp();
        datos = Ruta("bloques.db");
        adotest::MakeDatabase(datos.toStdString(),
                              "CREATE TABLE GRUPO (ID TEXT(1));"
                              "CREATE TABLE RELLENO (GRUPO TEXT(1), ID LONG);"
                              "CREATE TABLE ALTO (ID LONG);"
                              "INSERT INTO GRUPO VALUES ('M');"
                              "INSERT INTO RELLENO WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
                              "  WHERE i < 300) SELECT 'M', i FROM n;"
                              "INSERT INTO ALTO WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
                              "  WHERE i < 150) SELECT i FROM n;",
                              kClave);
        // Five one-line paragraphs, printed loose, as a block, or as a block after a kept heading.
        const QString cinco = QStringLiteral("<p>B1</p><p>B2</p><p>B3</p><p>B4</p><p>B5</p>");
        // CASO selects what follows the filler: "suelto" loose, "bloque" as a block, "titulo" a
        // heading kept with the block, "alto" the tall block. %1 is replaced by the five
        // paragraphs.
        plantilla = Escribe("bloques.rpt", QStringLiteral(R"({"formato": "QZ8005-INFORME", "version": 2,
          "tablas": [{"tabla": "GRUPO"}, {"tabla": "RELLENO", "enlace": {"GRUPO": "GRUPO.ID"}, "orden": ["ID"]},
                     {"tabla": "ALTO", "orden": ["ID"]}],
          "formulas": {"CASO": ""},
          "cuerpo": "{#RELLENO}<p>relleno {RELLENO.ID}</p>{/RELLENO}{?@CASO='suelto'}%1{/?}{?@CASO='bloque'}{[}%1{/[}{/?}{?@CASO='titulo'}{[+}<p>TITULO</p>{/[}{[}%1{/[}{/?}{?@CASO='alto'}{[}{#ALTO}<p>A{ALTO.ID}.</p>{/ALTO}{/[}{/?}"})")
                                               .arg(cinco)
                                               .toUtf8());
    }

    // The pages of the form for a group of filler and a case.
    QStringList Hojas(const QString& grupo, const QString& caso) {
        // The folder is cleared so that Imprime finds this call's file alone.
        QDir(pdf).removeRecursively();
        ControlInforme c(QStringLiteral("PDF:") + pdf);
        c.Plantilla(plantilla);
        // All three tables read the same file.
        for (int i = 0; i < 3; ++i) c.FicheroDatos(i, datos);
        c.Formula(0, QStringLiteral("CASO='%1'").arg(caso));
        c.Contrasena(QStringLiteral("\n") + QString::fromStdString(kClave));
        c.Seleccion(QStringLiteral("{GRUPO.ID} = '%1'").arg(grupo));
        return Imprime(c).split(QLatin1Char('\f'));
    }

    // Hides the base fixture's datos, so this fixture's members use the blocks database.
    QString datos;
};

TEST_F(Bloques, ABlockAtThePageFootMovesWholeToTheNextPage) {
    // as many filler lines as leave room for two on the first page
    const int caben = int(Hojas(QStringLiteral("M"), QString()).first().count(QStringLiteral("relleno ")));
    ASSERT_GT(caben, 10);
    auto cn = adotest::OpenDb(datos.toStdString(), kClave);
    cn->Execute("INSERT INTO GRUPO VALUES ('Q')");
    // Group Q gets caben - 2 filler rows, leaving room for exactly two more lines on page one.
    cn->Execute("INSERT INTO RELLENO SELECT 'Q', ID FROM RELLENO WHERE GRUPO = 'M' AND ID <= ?", {caben - 2});
    cn->Close();
    const QString q = QStringLiteral("Q");
    struct Caso {
        const char* caso;
        const char* primera;  // what the first page ends with
        const char* segunda;  // what the second page begins with
    };
    // Expected results: loose paragraphs split after B2. The block moves whole, so page one ends
    // with filler. The heading moves with its block. The tall block starts a new page.
    for (const Caso& k : {Caso{"suelto", "B2", "B3"}, Caso{"bloque", "relleno", "B1"},
                          Caso{"titulo", "relleno", "TITULO"}, Caso{"alto", "relleno", "A1."}}) {
        SCOPED_TRACE(k.caso);
        const QStringList hojas = Hojas(q, QString::fromLatin1(k.caso));
        const QStringList primera = hojas.value(0).trimmed().split(QLatin1Char('\n'));
        const QStringList segunda = hojas.value(1).trimmed().split(QLatin1Char('\n'));
        EXPECT_TRUE(primera.last().startsWith(QLatin1String(k.primera))) << primera.last().toStdString();
        EXPECT_EQ(segunda.first(), QLatin1String(k.segunda));
        EXPECT_EQ(hojas.value(0).count(QStringLiteral("relleno ")), caben - 2);
    }
    // a block taller than a page starts a page, and breaks where it must: each
    // line once, on as many pages as it takes
    const QStringList hojas = Hojas(q, QStringLiteral("alto"));
    const QString todo = hojas.join(QString());
    EXPECT_GE(hojas.size(), 4);  // three pages and what follows the last \f
    // The newlines on both sides make each match a whole line, and every one of the 150 lines must
    // print exactly once.
    for (int i = 1; i <= 150; ++i) EXPECT_EQ(todo.count(QStringLiteral("\nA%1.\n").arg(i)), 1) << i;
}

// Joins print a separator between the filled parts only; amounts and dates in the
// forms the screens show.
TEST_F(ControlInformeTest, JoinsAndFormsPrintWhatIsFilledAsTheScreensShowIt) {
    const QString valores = Ruta("valores.db");
    // One row. B is empty, AUSENTE holds 1900-01-01, which prints as an absent date, and NOTA
    // holds a CR LF pair.
    adotest::MakeDatabase(valores.toStdString(),
                          "CREATE TABLE D (A TEXT(9), B TEXT(9), C TEXT(9), IMPORTE DOUBLE, ENTERO LONG,"
                          "  FECHA DATETIME, AUSENTE DATETIME, NOTA TEXT(40), NIF TEXT(9), CORTO TEXT(9));"
                          "INSERT INTO D VALUES ('uno', '', 'tres', 1234567.891, 2620, '2005-03-05 00:00:00',"
                          "  '1900-01-01 00:00:00', 'dos' || char(13) || char(10) || 'lineas', '06052417G', '417G');",
                          kClave);
    // J2 joins an empty value and a blank, so nothing prints. J3 nests a join inside a part, so
    // the inner join's emptiness decides whether its part prints.
    const QString plantillaValores = Escribe("valores.rpt", R"({"formato": "QZ8005-INFORME", "version": 2,
      "tablas": [{"tabla": "D"}],
      "cuerpo": "<p>J1[{+', '}{D.A}{|}{D.B}{|}{D.C}{/+}]</p><p>J2[{+' / '}{D.B}{|} {/+}]</p><p>J3[{+' '}{D.A}{|}{+' / '}{D.B}{|}{D.C}{/+}{/+}]</p><p>F1[{D.IMPORTE|importe}] F2[{D.ENTERO|importe}] F3[{D.FECHA|fecha}] F4[{D.AUSENTE|fecha}] F5[{D.IMPORTE}]</p><p>N[{D.NOTA}]</p><p>K[{D.NIF|nif}] K2[{D.CORTO|nif}] K3[{D.B|nif}]</p>"})");
    ControlInforme c(QStringLiteral("PDF:") + pdf);
    c.Plantilla(plantillaValores);
    c.FicheroDatos(0, valores);
    c.Contrasena(QString::fromStdString(kClave));
    const QString texto = Imprime(c);
    for (const char* esperado :
         {"J1[uno, tres]", "J2[]", "J3[uno tres]", "F1[1.234.567,89] F2[2.620] F3[05/03/2005] F4[] F5[1234567,891]",
          "N[dos\nlineas]", "K[6052417G] K2[417G] K3[]"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
}

}  // namespace
