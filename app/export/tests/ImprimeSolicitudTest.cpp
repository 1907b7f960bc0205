#include <QCursor>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QWidget>

#include <map>
#include <memory>

#include "com/Error.h"
#include "employer/ModImporta.h"
#include "export/ImprimeSolicitud.h"
#include "report/ControlInforme.h"
#include "report/Informe.h"
#include "shell/MDIQZ05.h"
#include "shell/ModIni.h"
#include "shell/ModUtil.h"
#include "support/ImportaFixture.h"
#include "support/LeePdf.h"
#include "system/EventLog.h"

using namespace qztest;
using reporttest::LeePdf;
using reporttest::Pdfs;

namespace {

// A report control that keeps every call, answers the subreport names given
// for each template, and fails at the n-th call that begins with a text.
class Grabadora : public report::Informe {
public:
    void Reinicia() override { Anota(QStringLiteral("Reinicia()")); }
    void Plantilla(const QString& f) override {
        actual_ = QFileInfo(f).fileName();
        Anota(QStringLiteral("Plantilla(%1)").arg(f));
    }
    void FicheroDatos(int i, const QString& f) override { Anota(QStringLiteral("FicheroDatos(%1, %2)").arg(i).arg(f)); }
    void Formula(int i, const QString& f) override { Anota(QStringLiteral("Formula(%1, %2)").arg(i).arg(f)); }
    void Contrasena(const QString& t) override {
        Anota(QStringLiteral("Contrasena(%1)").arg(QString(t).replace(QChar(10), QStringLiteral("<LF>"))));
    }
    void Seleccion(const QString& s) override { Anota(QStringLiteral("Seleccion(%1)").arg(s)); }
    int NumeroSubinformes() override {
        Anota(QStringLiteral("NumeroSubinformes()"));
        return int(subinformes[actual_].size());
    }
    QString NombreSubinforme(int i) override {
        Anota(QStringLiteral("NombreSubinforme(%1)").arg(i));
        return subinformes[actual_].at(i);
    }
    void Subinforme(const QString& n) override { Anota(QStringLiteral("Subinforme(%1)").arg(n)); }
    void Destino(std::int32_t v) override { Anota(QStringLiteral("Destino(%1)").arg(v)); }
    void Copias(std::int16_t v) override { Anota(QStringLiteral("Copias(%1)").arg(v)); }
    void Accion(std::int16_t v) override {
        const QCursor* puntero = QGuiApplication::overrideCursor();
        reloj = reloj && puntero && puntero->shape() == Qt::WaitCursor;
        Anota(QStringLiteral("Accion(%1)").arg(v));
    }

    QStringList llamadas;
    std::map<QString, QStringList> subinformes;
    QString falla;      // the beginning of the call that fails
    int vez = 1;        // at which of them
    bool reloj = true;  // the hourglass was up at every run

private:
    void Anota(const QString& llamada) {
        llamadas << llamada;
        if (!falla.isEmpty() && llamada.startsWith(falla) && --vez == 0)
            throw com::Error(com::E_FAIL, "the printer is off");
    }
    QString actual_;
};

const QString kHash = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");

// The entries of the event log while it lives.
struct Registro : sys::EventSink {
    Registro() { anterior = sys::SetEventSink(this); }
    ~Registro() override { sys::SetEventSink(anterior); }
    void write(const std::string& source, sys::EventType type, const std::string& text) override {
        if (type == sys::EventType::Error) entradas.push_back(source + ": " + text);
    }
    std::vector<std::string> entradas;
    sys::EventSink* anterior = nullptr;
};

// The entity of the sample file, with workers in lines T and C, a decoy of the
// same tax number under another discriminant, and the aux database.
class Imprime : public ImportaFixture {
protected:
    void SetUp() override {
        ImportaFixture::SetUp();
        gsBaseAux = "BASAX.MDB";
        Build(gsUbica + gsBaseAux, qzdata::auxiliarySql(), {}, gsClave);
        gsUbiInforme = QString::fromUtf8(qzdata::kReportsDir) + "/";
        gsInforme1 = "QZ8005_1.RPT";
        gsInforme2 = "QZ8005_2.RPT";
        gsNIF = " 95123456";
        gsDiscri = "0";
        gsHash = kHash;
        pdf = dir_ + "PDF/";
    }

    void Muestra() {
        const QString muestra = Build(dir_ + "RQ05MUESTRA.MDB", qzdata::sampleSql());
        ASSERT_TRUE(Importa_Entidad(muestra));
        Exec(base_, R"sql(
UPDATE TBBSDAGE SET DAGERAZSOCIAL = 'IBÁÑEZ € ’ & < > " HIJOS' WHERE DAGENIF = ' 95123456' AND DAGEDISCRI = '0';
)sql",
             {}, gsClave);
        Exec(base_,
             "INSERT INTO TBBSDAGE (DAGEFJ, DAGENIF, DAGEDISCRI, DAGERAZSOCIAL, DAGEMUNSOCIAL)"
             " VALUES ('B', ' 95123456', '7', 'SEÑUELO DEL MISMO NIF', '48026')",
             {}, gsClave);
        Exec(base_, "INSERT INTO TBBS80CB VALUES ('B', ' 95123456', '0', '1', '2095', '0001', '11', '1111111111')", {},
             gsClave);
        const char* const trabajador =
            "INSERT INTO TBBS80DT (BSQZNIF, BSQZDISCRI, BSQZIDPRO, BSQZIDEC, BSQZDNI, BSQZDNILTR, BSQZNOMBRE,"
            " BSQZAPELLIDO1, BSQZMUNICIPIO, BSQZCENTRAMUN, BSQZTIPCON, BSQZCENTRASEC, BSQZTITACA, BSQZFECINI,"
            " BSQZSALARIO)"
            " VALUES (?, ?, 1, ?, '11111111', 'H', ?, 'ZUBIA', '48055', '48071', '401', '03', '04',"
            " '2005-03-05 00:00:00', 2620.5)";
        Exec(base_, trabajador, {" 95123456", "0", 1, "IKER"}, gsClave);
        Exec(base_, trabajador, {" 95123456", "7", 1, "INTRUSO"}, gsClave);
        Exec(base_,
             "INSERT INTO TBBS80DC (BSQZNIF, BSQZDISCRI, BSQZIDPRO, BSQZIDEC, BSQZNOMBRE, BSQZAPELLIDO1, BSQZMUNICIPIO)"
             " VALUES (' 95123456', '0', 3, 1, 'MAIALEN', 'GOROSTIZA', '48001')",
             {}, gsClave);
        Exec(base_, "INSERT INTO TBBS80DCC VALUES (' 95123456', '0', 3, 1, 'D', 'S', 1, 'PLUS DE NOCTURNIDAD', 120.5)",
             {}, gsClave);
    }

    // Both forms through the layer to the PDF folder, read back.
    QStringList Textos() const {
        QStringList textos;
        for (const QString& f : Pdfs(pdf)) textos << LeePdf(pdf + f);
        return textos;
    }

    QString pdf;
};

// The calls of the two forms, from the tables of data files by subreport:
// "A" the application database, "X" the auxiliary one; "F" the date formula.
QStringList Esperadas(const QString& plantilla, int ficheros, const QStringList& formulas, const QStringList& nombres,
                      const std::map<int, QString>& tabla, const QString& fecha) {
    const QString app = gsUbica + gsBaseDatos;
    const QString aux = gsUbica + gsBaseAux;
    const QString clave = "Contrasena(<LF>" + gsClave + ")";
    QStringList l{"Reinicia()", "Plantilla(" + gsUbiInforme + plantilla + ")"};
    for (int i = 0; i < ficheros; ++i) l << QStringLiteral("FicheroDatos(%1, %2)").arg(i).arg(app);
    for (int i = 0; i < formulas.size(); ++i) l << QStringLiteral("Formula(%1, %2)").arg(i + 1).arg(formulas[i]);
    l << clave << "Seleccion({TBBSDAGE.DAGENIF} = ' 951''3456' AND {TBBSDAGE.DAGEDISCRI} = 'O''1')"
      << "NumeroSubinformes()";
    for (int i = 0; i < nombres.size(); ++i) {
        l << QStringLiteral("NombreSubinforme(%1)").arg(i) << "Subinforme(" + nombres[i] + ")";
        const auto it = tabla.find(i);
        if (it == tabla.end()) continue;
        for (int f = 0; f < it->second.size(); ++f) {
            if (it->second[f] == 'F') l << "Formula(1, FECHA='" + fecha + "')";
            else l << QStringLiteral("FicheroDatos(%1, %2)").arg(f).arg(it->second[f] == 'A' ? app : aux);
        }
        l << clave;
    }
    l << "Destino(1)"
      << "Copias(1)"
      << "Accion(1)";
    return l;
}

const std::map<int, QString> kTabla1 = {{1, "A"}, {2, "AF"}, {3, "AAAXX"}};
const std::map<int, QString> kTabla2 = {{1, "A"}, {2, "AF"}, {3, "AXXAAA"}, {4, "XXAAAA"}, {5, "XXAAAAA"}};

QString Fecha() {
    const QString hoy = QDate::currentDate().toString("dd/MM/yyyy");
    return Fecha_Larga_Euskera(hoy) + " / " + Fecha_Larga_Castellano(hoy);
}

QStringList Nombres(int n) {
    QStringList l;
    for (int i = 0; i < n; ++i) l << QStringLiteral("S%1").arg(i);
    return l;
}

TEST_F(Imprime, BothFormsGetTheSettingsOfTheirTablesInOrder) {
    // quotes inside the key and the seal are doubled; T and C have records, I has none
    gsNIF = " 951'3456";
    gsDiscri = "O'1";
    gsHash = "AB'CD";
    for (const char* tabla : {"TBBS80DT", "TBBS80DC"})
        Exec(base_,
             std::string("INSERT INTO ") + tabla + " (BSQZNIF, BSQZDISCRI, BSQZIDPRO, BSQZIDEC) VALUES (?, ?, 1, 1)",
             {gsNIF.toStdString(), gsDiscri.toStdString()}, gsClave);
    const QString fecha = QString(Fecha()).replace("'", "''");
    const QString sello = "SELLO='G11 - AB''CD'";
    struct Caso {
        int subinformes1, subinformes2;
    };
    for (const Caso caso : {Caso{4, 6}, Caso{2, 2}, Caso{8, 8}}) {
        SCOPED_TRACE(caso.subinformes1);
        Grabadora g;
        g.subinformes["QZ8005_1.RPT"] = Nombres(caso.subinformes1);
        g.subinformes["QZ8005_2.RPT"] = Nombres(caso.subinformes2);
        Imprime_Solicitud(g);
        const QStringList esperadas =
            Esperadas("QZ8005_1.RPT", 1, {sello}, Nombres(caso.subinformes1), kTabla1, fecha) +
            Esperadas("QZ8005_2.RPT", 3, {"EXISTET='T'", "EXISTEI='F'", "EXISTEC='T'", sello},
                      Nombres(caso.subinformes2), kTabla2, fecha);
        EXPECT_EQ(g.llamadas.join('\n').toStdString(), esperadas.join('\n').toStdString());
        EXPECT_TRUE(g.reloj);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(Mensajes().empty());
}

TEST_F(Imprime, AnEntityWithoutContractsMarksNoLine) {
    Grabadora g;
    g.subinformes["QZ8005_1.RPT"] = Nombres(4);
    g.subinformes["QZ8005_2.RPT"] = Nombres(6);
    Imprime_Solicitud(g);
    EXPECT_TRUE(g.llamadas.contains("Formula(1, EXISTET='F')"));
    EXPECT_TRUE(g.llamadas.contains("Formula(2, EXISTEI='F')"));
    EXPECT_TRUE(g.llamadas.contains("Formula(3, EXISTEC='F')"));
    EXPECT_EQ(Existe_Linea("X"), "");
}

TEST_F(Imprime, AFailureStopsThePrintingWithTheMessage) {
    struct Caso {
        const char* falla;
        int vez;
        bool segundo;  // the second form was begun
    };
    for (const Caso caso : {Caso{"Accion", 1, false}, Caso{"Plantilla", 1, false}, Caso{"FicheroDatos(3", 1, false},
                            Caso{"Accion", 2, true}}) {
        SCOPED_TRACE(std::string(caso.falla) + " " + std::to_string(caso.vez));
        guion::Reinicia();
        Registro registro;
        Grabadora g;
        g.subinformes["QZ8005_1.RPT"] = Nombres(4);
        g.subinformes["QZ8005_2.RPT"] = Nombres(6);
        g.falla = caso.falla;
        g.vez = caso.vez;
        Imprime_Solicitud(g);
        // the cause, with its number and description, goes to the log
        ASSERT_EQ(registro.entradas.size(), 1u);
        EXPECT_NE(registro.entradas[0].find(std::to_string(com::E_FAIL) + ": the printer is off"), std::string::npos)
            << registro.entradas[0];
        EXPECT_EQ(g.llamadas.contains("Plantilla(" + gsUbiInforme + "QZ8005_2.RPT)"), caso.segundo);
        EXPECT_TRUE(g.llamadas.last().startsWith(caso.falla));
        const auto m = Mensajes();
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(m[0].titulo, Carga_Texto(9004));
        EXPECT_EQ(m[0].texto, Carga_Texto(5035));
        EXPECT_EQ(m[0].tipo, 2);
        EXPECT_EQ(m[0].botones, 0);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);  // the hourglass is gone
    }
}

TEST_F(Imprime, TheDeliveredFormsPrintTheEntitySealedAndDated) {
    Muestra();
    report::ControlInforme informe("PDF:" + pdf);
    Imprime_Solicitud(informe);
    EXPECT_TRUE(Mensajes().empty());
    const QStringList ficheros = Pdfs(pdf);
    ASSERT_EQ(ficheros.size(), 2);
    EXPECT_TRUE(ficheros[0].startsWith("QZ8005_1-"));
    EXPECT_TRUE(ficheros[1].startsWith("QZ8005_2-"));
    const QStringList textos = Textos();
    const QString hoy = QDate::currentDate().toString("dd/MM/yyyy");
    for (const QString& texto : textos) {
        SCOPED_TRACE(texto.toStdString());
        ASSERT_FALSE(texto.isEmpty());
        EXPECT_EQ(texto.count("G11 - " + kHash), reporttest::Paginas(texto));  // at each page's foot
        EXPECT_TRUE(texto.contains(Fecha_Larga_Euskera(hoy) + " / " + Fecha_Larga_Castellano(hoy)));
        EXPECT_TRUE(texto.contains("IBÁÑEZ € ’ & < > \" HIJOS"));
        EXPECT_FALSE(texto.contains("SEÑUELO"));
        EXPECT_FALSE(texto.contains("INTRUSO"));
    }
    const QString& form1 = textos[0];
    EXPECT_TRUE(form1.contains("JOSÉ MARÍA IBÁÑEZ GOIKOETXEA"));  // a representative
    EXPECT_TRUE(form1.contains("Morveda"));                       // municipality of the registered address
    EXPECT_TRUE(form1.contains("Elexalde"));                      // of the fiscal address
    EXPECT_TRUE(form1.contains("2095 0001 11 1111111111"));       // the payment account
    const QString& form2 = textos[1];
    EXPECT_TRUE(form2.contains("IKER ZUBIA"));
    EXPECT_TRUE(form2.contains("Ñabarre"));  // the worker's municipality, from the auxiliary database
    EXPECT_TRUE(form2.contains("Zubiaur"));  // the workplace's
    EXPECT_TRUE(form2.contains("MAIALEN GOROSTIZA"));
    EXPECT_TRUE(form2.contains("PLUS DE NOCTURNIDAD"));
    EXPECT_FALSE(form2.contains("Línea I"));  // a line without workers prints no section
    // codes beside their descriptions, amounts and dates as the screens show them,
    // complements by their names (the text read as one line: pdftotext breaks lines)
    const QString seguido = QString(form2).replace(QLatin1Char('\n'), QLatin1Char(' '));
    for (const char* texto : {"401 Aldi baterakoa, lanaldi osoa", "Temporal a tiempo completo, obra o servicio",
                              "03 Eraikuntza / Construcción", "2.620,5", "05/03/2005", "Ondoren / Después",
                              "Soldatakoa / Salarial", "120,5"})
        EXPECT_TRUE(seguido.contains(QString::fromUtf8(texto))) << texto;
    // MAIALEN has nothing but her name and municipality: in her part of the form no
    // value (each a line of its own) begins or ends with a separator or is one alone
    const qsizetype desde = form2.indexOf("MAIALEN GOROSTIZA");
    const QString suya = form2.mid(desde, form2.indexOf("Ordainketa-kontua", desde) - desde);
    ASSERT_TRUE(suya.contains("Abaroa"));
    static const QRegularExpression suelto(QStringLiteral("^\\s*[,/]|[,/]\\s*$"), QRegularExpression::MultilineOption);
    EXPECT_FALSE(suelto.match(suya).hasMatch()) << suya.toStdString();
}

// The second time from the Basque interface: the same bilingual forms.
TEST_F(Imprime, PrintingTwiceGivesFourFilesWithOneSeal) {
    Muestra();
    report::ControlInforme informe("PDF:" + pdf);
    Imprime_Solicitud(informe);
    giIdioma = 2;
    gsIdioma = "E";
    Imprime_Solicitud(informe);
    ASSERT_EQ(Pdfs(pdf).size(), 4u);
    const QStringList textos = Textos();  // by name: both first forms, then both second ones
    for (const QString& texto : textos) EXPECT_TRUE(texto.contains("G11 - " + kHash));
    EXPECT_EQ(textos[0], textos[1]);
    EXPECT_EQ(textos[2], textos[3]);
    EXPECT_TRUE(Mensajes().empty());
}

// After an export (its row and archive, as the export leaves them): a missing
// queue fails with the message and leaves the export as it is.
TEST_F(Imprime, AMissingPrinterShowsTheMessageAndChangesNothing) {
    Muestra();
    Exec(base_, "INSERT INTO EXPORTA VALUES (' 95123456', '0', ?, 'BSQZ80050305090741.Q80', '05/03/2005 09:07:41')",
         {(dir_ + "ENVIOS/").toStdString()}, gsClave);
    ASSERT_TRUE(QDir().mkpath(dir_ + "ENVIOS"));
    QFile archivo(dir_ + "ENVIOS/BSQZ80050305090741.Q80");
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.write("PK");
    archivo.close();

    report::ControlInforme informe("COLA_QUE_NO_EXISTE");
    Imprime_Solicitud(informe);
    const auto m = Mensajes();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].texto, Carga_Texto(5035));
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM EXPORTA"), 1);
    EXPECT_TRUE(QFile::exists(archivo.fileName()));
}

// Existe_Linea cannot connect (a workgroup file that does not exist): the first
// form is printed, the second is not.
TEST_F(Imprime, LinesThatCannotBeReadStopTheSecondForm) {
    Muestra();
    gsBaseSys = dir_ + "NO_EXISTE.MDW";
    EXPECT_EQ(Existe_Linea("T"), "");
    report::ControlInforme informe("PDF:" + pdf);
    Imprime_Solicitud(informe);
    const QStringList ficheros = Pdfs(pdf);
    ASSERT_EQ(ficheros.size(), 1);
    EXPECT_TRUE(ficheros[0].startsWith("QZ8005_1-"));
    const auto m = Mensajes();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].texto, Carga_Texto(5035));
}

// The main window's control prints where the settings say.
TEST_F(Imprime, TheMainWindowsControlUsesThePrinterOfTheSettings) {
    Muestra();
    gsFicheroIni = dir_ + "QZ8005.ini";
    ASSERT_TRUE(Escribe_Ini("Plataforma", "IMPRESORA", "PDF:" + pdf, gsFicheroIni));
    auto ventana = std::make_unique<MDIQZ05>();
    Imprime_Solicitud();
    EXPECT_EQ(Pdfs(pdf).size(), 2u);
    EXPECT_TRUE(Mensajes().empty());
}

}  // namespace
