#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QString>

#include <functional>

#include "TestUtil.h"
#include "ado/Types.h"
#include "com/Error.h"
#include "report/ControlInforme.h"
#include "report/Errores.h"
#include "report/LeePdf.h"

using report::ControlInforme;
using reporttest::LeePdf;
using reporttest::Pdfs;

namespace {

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

class ControlInformeTest : public ::testing::Test {
protected:
    void SetUp() override {
        datos = Ruta("datos.db");
        aux = Ruta("aux.db");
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
        adotest::MakeDatabase(aux.toStdString(),
                              "CREATE TABLE MUNI (COD TEXT(5), NOMBRE TEXT(50));"
                              "INSERT INTO MUNI VALUES ('48001', 'Abaroa');"
                              "INSERT INTO MUNI VALUES ('48002', 'Zubieta');",
                              kClave);
        plantilla = Escribe("prueba.rpt", kPlantilla);
        pdf = Ruta("PDF/");
    }

    QString Ruta(const char* nombre) const { return QString::fromStdString(dir.Path(nombre)); }

    QString Escribe(const char* nombre, const QByteArray& texto) const {
        QFile f(Ruta(nombre));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
        return f.fileName();
    }

    // Everything a form needs, in the order the program sets it.
    void Prepara(ControlInforme& c, bool conMunicipios = true) {
        c.Reinicia();
        c.Plantilla(plantilla);
        c.FicheroDatos(0, datos);
        c.Formula(1, QStringLiteral("SELLO='G11 - ABC'"));
        c.Contrasena(QStringLiteral("\n") + QString::fromStdString(kClave));
        c.Seleccion(QStringLiteral("{EMPRESA.NIF} = 'A1' AND {EMPRESA.DISCRI} = '0'"));
        c.Subinforme(QStringLiteral("LISTA"));
        if (conMunicipios) c.FicheroDatos(0, aux);
        c.FicheroDatos(1, datos);
        c.Contrasena(QStringLiteral("\n") + QString::fromStdString(kClave));
        c.Subinforme(QString());
    }

    // Runs the form to the PDF folder and reads it back.
    QString Imprime(ControlInforme& c) {
        c.Destino(1);
        c.Copias(1);
        c.Accion(1);
        const QStringList ficheros = Pdfs(pdf);
        EXPECT_EQ(ficheros.size(), 1);
        if (ficheros.isEmpty()) return {};
        const QString texto = LeePdf(pdf + ficheros.last());
        EXPECT_FALSE(texto.isNull()) << "pdftotext could not read " << ficheros.last().toStdString();
        return texto;
    }

    adotest::TempDir dir;
    QString datos, aux, plantilla, pdf;
};

TEST_F(ControlInformeTest, PrintsTheSelectedRecordWithItsLinkedRowsAndFormulas) {
    ControlInforme c(QStringLiteral("PDF:") + pdf);
    Prepara(c);
    c.Formula(2, QStringLiteral("TITULO = 'O''Brien € ’ & < > \"'"));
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
    EXPECT_TRUE(texto.contains(QStringLiteral("M:Abaroa\nM:Abaroa\nM:Zubieta"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Texto fijo extra")));  // not placed: after the body
    EXPECT_TRUE(texto.contains(QStringLiteral("Sello G11 - ABC")));
    EXPECT_TRUE(texto.contains(QStringLiteral("{llaves}")));
    EXPECT_FALSE(texto.contains(QStringLiteral("MARCADO")));  // the formula's default
    EXPECT_FALSE(texto.contains(QStringLiteral("SEÑUELO")));
    EXPECT_FALSE(texto.contains(QStringLiteral("INTRUSO")));
    const QString nombre = Pdfs(pdf).value(0);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^prueba-\\d{14}-1\\.pdf$")).match(nombre).hasMatch())
        << nombre.toStdString();
}

TEST_F(ControlInformeTest, TablesWithoutADataFileReadNoRows) {
    ControlInforme c(QStringLiteral("PDF:") + pdf);
    Prepara(c, false);
    QString texto = Imprime(c);
    EXPECT_TRUE(texto.contains(QStringLiteral("W:ANDONI en .")));

    QDir(pdf).removeRecursively();
    c.Reinicia();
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
    c.Seleccion(QStringLiteral("{EMPRESA.NIF} = 'A1'' OR ''1''=''1' AND {EMPRESA.DISCRI} = '0'"));
    const QString texto = Imprime(c);
    EXPECT_FALSE(texto.contains(QStringLiteral("EMPRESA UNO")));
    EXPECT_FALSE(texto.contains(QStringLiteral("SEÑUELO")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Texto fijo extra")));
}

TEST_F(ControlInformeTest, CopiesRepeatTheFormAndEachRunWritesItsOwnFile) {
    ControlInforme c(QStringLiteral("PDF:") + pdf);
    Prepara(c);
    c.Copias(2);
    c.Accion(1);
    c.Accion(1);
    const QStringList ficheros = Pdfs(pdf);
    ASSERT_EQ(ficheros.size(), 2);
    const QString texto = LeePdf(pdf + ficheros.first());
    EXPECT_EQ(texto.count(QStringLiteral("Sello G11 - ABC")), reporttest::Paginas(texto));
    EXPECT_EQ(texto.count(QStringLiteral("EMPRESA UNO")), 2);
}

// Every failure raises com::Error with its number and writes no file.
TEST_F(ControlInformeTest, FailuresRaiseTheirErrorAndPrintNothing) {
    const QString noEsPlantilla = Escribe("otra.rpt", R"({"formato": "OTRO", "version": 2})");
    const QString bajoFichero = QStringLiteral("PDF:") + plantilla + QStringLiteral("/dentro/");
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
             c.Reinicia();
             c.FicheroDatos(0, datos);
         }},
        {"template missing", report::err::PlantillaNoExiste, [&](ControlInforme& c) { c.Plantilla(Ruta("nada.rpt")); }},
        {"template unreadable", report::err::PlantillaIlegible, [&](ControlInforme& c) { c.Plantilla(Ruta("")); }},
        {"template not ours", report::err::PlantillaNoValida, [&](ControlInforme& c) { c.Plantilla(noEsPlantilla); }},
        {"index beyond the tables", report::err::IndiceTabla,
         [&](ControlInforme& c) {
             Prepara(c);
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
             c.FicheroDatos(0, Ruta("nada.db"));
             c.Accion(1);
         }},
        {"wrong password", ado::err::NotValidPassword,
         [&](ControlInforme& c) {
             Prepara(c);
             c.Contrasena(QStringLiteral("\nmala"));
             c.Accion(1);
         }},
        {"password set for another report only", ado::err::Unspecified,
         [&](ControlInforme& c) {
             Prepara(c);
             c.Subinforme(QStringLiteral("LISTA"));
             c.Contrasena(QStringLiteral("\n"));
             c.Accion(1);
         }},
        {"unknown formula", report::err::FormulaDesconocida,
         [&](ControlInforme& c) {
             Prepara(c);
             c.Formula(1, QStringLiteral("NADA='x'"));
         }},
        {"formula of the main report in a subreport", report::err::FormulaDesconocida,
         [&](ControlInforme& c) {
             Prepara(c);
             c.Subinforme(QStringLiteral("LISTA"));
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
             c.NombreSubinforme(3);
         }},
        {"unknown column", report::err::ColumnaDesconocida,
         [&](ControlInforme& c) {
             c.Plantilla(Escribe("columna.rpt", R"({"formato": "QZ8005-INFORME", "version": 2,
                 "tablas": [{"tabla": "EMPRESA"}], "cuerpo": "{EMPRESA.NADA}"})"));
             c.FicheroDatos(0, datos);
             c.Contrasena(QStringLiteral("\n") + QString::fromStdString(kClave));
             c.Accion(1);
         }},
        {"no such printer", report::err::SinImpresora,
         [&](ControlInforme& c) {
             Prepara(c);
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
        EXPECT_TRUE(Pdfs(pdf).isEmpty());
    }
}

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
    };
    for (const char* texto : casos) {
        SCOPED_TRACE(texto);
        ControlInforme c;
        try {
            c.Plantilla(Escribe("mala.rpt", texto));
            ADD_FAILURE() << "accepted";
        } catch (const com::Error& e) {
            EXPECT_EQ(e.number(), report::err::PlantillaNoValida);
        }
        // a template that failed leaves none loaded
        try {
            c.NumeroSubinformes();
            ADD_FAILURE() << "a template is loaded";
        } catch (const com::Error& e) {
            EXPECT_EQ(e.number(), report::err::SinPlantilla);
        }
    }
}

}  // namespace
