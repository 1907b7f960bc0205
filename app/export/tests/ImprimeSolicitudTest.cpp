#include <QCursor>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QWidget>

#include <algorithm>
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
#include "shell/Textos.h"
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

    // The entities of the sample file, the first with its payment account and a
    // decoy of its tax number under another discriminant.
    void Importa() {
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
    }

    void Muestra() {
        Importa();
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
        for (const QString& f : Pdfs(pdf)) textos << LeePdf(pdf + f, true);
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
const std::map<int, QString> kTabla2 = {{1, "A"}, {2, "AF"}, {3, "AXXAAAA"}, {4, "XXAAAAA"}, {5, "XXAAAAA"}};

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

// The text with its blanks and line breaks collapsed: pdftotext breaks the lines
// of a cell where they wrap (after a hyphen too).
QString Seguido(const QString& texto) {
    return QString(texto).replace(QStringLiteral("-\n"), QStringLiteral("-")).simplified();
}

// Whether the value stands whole in the text (not as part of a longer value).
bool Tiene(const QString& texto, const QString& valor) {
    return QRegularExpression(QStringLiteral("(?<!\\S)") + QRegularExpression::escape(valor) +
                              QStringLiteral("(?!\\S)"))
        .match(texto)
        .hasMatch();
}

// The part of the text from one mark to the next.
QString Entre(const QString& texto, const QString& desde, const QString& hasta) {
    const qsizetype i = texto.indexOf(desde);
    const qsizetype j = texto.indexOf(hasta, i + 1);
    return i < 0 || j < 0 ? QString() : texto.mid(i, j - i);
}

// Every page carries the entity's tax number and name in its head and its number
// of the count in its foot.
void CompruebaPaginas(const QString& texto, const QString& nif, const QString& nombre) {
    const QStringList hojas = texto.split(QLatin1Char('\f'));
    const int paginas = reporttest::Paginas(texto);
    for (int i = 0; i < paginas; ++i) {
        SCOPED_TRACE("page " + std::to_string(i + 1) + " of " + std::to_string(paginas));
        const QString hoja = Seguido(hojas.at(i));
        EXPECT_TRUE(hoja.contains("IFZ / NIF " + nif)) << hoja.toStdString();
        EXPECT_TRUE(hoja.contains(nombre)) << hoja.toStdString();
        // pdftotext may join the blanks of a right-aligned "N / M"
        const QRegularExpression numero(QStringLiteral("(?<!\\S)%1 ?/ ?%2(?!\\S)").arg(i + 1).arg(paginas));
        EXPECT_TRUE(numero.match(hoja).hasMatch()) << hoja.toStdString();
    }
}

// The lines of the text that begin with a separator, end with a comma or a dash,
// or are one alone (a bilingual caption wraps after its "/"); captions of the
// program's texts wrap where they must, and are left out.
QStringList Sueltos(const QString& texto) {
    static const QRegularExpression suelto(QStringLiteral("^[,/]|,$|^[-/]$|\\s-$|^-\\s"));
    static const QRegularExpression letra(QStringLiteral("\\w"));
    QStringList rotulos;
    for (int n = 100; n < 300; ++n)
        if (!Texto_Formulario(n).isEmpty()) rotulos << Seguido(Texto_Formulario(n));
    QStringList sueltos;
    for (const QString& linea : texto.split(QLatin1Char('\n'))) {
        const QString l = linea.simplified();
        if (!suelto.match(l).hasMatch()) continue;
        const bool rotulo = letra.match(l).hasMatch() && std::any_of(rotulos.begin(), rotulos.end(),
                                                                     [&](const QString& r) { return r.contains(l); });
        if (!rotulo) sueltos << l;
    }
    return sueltos;
}

TEST_F(Imprime, TheDeliveredFormsPrintTheEntitySealedAndDated) {
    Muestra();
    report::ControlInforme informe("PDF:" + pdf, &Texto_Formulario);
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
    for (const QString& texto :
         {QString::fromUtf8("401 Aldi baterakoa, lanaldi osoa"),
          QString::fromUtf8("Temporal a tiempo completo, obra o servicio"),
          QString::fromUtf8("03 Eraikuntza / Construcción"), QStringLiteral("2.620,5"), QStringLiteral("05/03/2005"),
          Texto_Formulario(236), Texto_Formulario(241), QStringLiteral("120,5")})
        EXPECT_TRUE(seguido.contains(texto)) << texto.toStdString();
    // MAIALEN has nothing but her name and municipality: in her part of the form no
    // value begins or ends with a separator or is one alone
    const QString suya = Entre(form2, "MAIALEN GOROSTIZA", "Ordainketa-kontua");
    ASSERT_TRUE(suya.contains("Abaroa"));
    EXPECT_EQ(Sueltos(suya).join('\n').toStdString(), "") << suya.toStdString();
}

// The fields of the workers of the full entity: each worker's value under the
// caption of its screen (text n), in its line's part of the second form.
struct Campo {
    char linea;
    int rotulo;
    const char* valor;
};
const Campo kCampos[] = {
    // line T: person page, contract page (contract, work centre, worker's job)
    {'T', 201, "11111111H"},
    {'T', 202, "ANE"},
    {'T', 203, "ZUBIA"},
    {'T', 204, "ARANA"},
    {'T', 205, "23/04/1978"},
    {'T', 206, "KALE NAGUSIA 1"},
    {'T', 207, "48210"},
    {'T', 208, "48055 Ñabarre"},
    {'T', 209, "PRIMO DEL SOCIO"},
    {'T', 212,
     "401 Aldi baterakoa, lanaldi osoa, obra edo zerbitzu jakin baterako / Temporal a tiempo completo, obra o "
     "servicio determinado"},
    {'T', 213, "01/02/2004"},
    {'T', 214, "31/01/2005"},
    {'T', 215, "01/02/2005"},
    {'T', 216, "Osoa / Completa"},
    {'T', 219, "1.760"},
    {'T', 220, "1.792"},
    {'T', 221, "CONVENIO DE LA CONSTRUCCION"},
    {'T', 206, "POLIGONO UGALDEGUREN 7"},
    {'T', 207, "48250"},
    {'T', 208, "48071 Zubiaur"},
    {'T', 223, "1.250"},
    {'T', 224, "03 Eraikuntza / Construcción"},
    {'T', 226, "04 Batxilergoa / Bachillerato"},
    {'T', 227, "ELECTROMECANICA"},
    {'T', 228, "OFICIAL DE PRIMERA"},
    {'T', 229, "08 Lehen eta bigarren mailako ofizialak / Oficiales de primera y segunda"},
    {'T', 230, "22.620,5"},
    {'T', 231, "7.240,15"},
    {'T', 232, "29.860,65"},
    // line I
    {'I', 201, "22222222J"},
    {'I', 202, "JON"},
    {'I', 203, "ETXEBERRIA"},
    {'I', 204, "LARRAÑAGA"},
    {'I', 205, "30/11/1981"},
    {'I', 206, "KALE BARRIA 2"},
    {'I', 207, "48110"},
    {'I', 208, "48001 Abaroa"},
    {'I', 209, "NINGUNO"},
    {'I', 233, "100 Mugagabea, lanaldi osoa, arrunta / Indefinido a tiempo completo, ordinario"},
    {'I', 213, "14/03/2005"},
    {'I', 216, "Egun zatizkoa / Parcial"},
    {'I', 219, "1.690"},
    {'I', 220, "1.700"},
    {'I', 221, "CONVENIO DEL METAL"},
    {'I', 206, "ARTEAGA KALEA 9"},
    {'I', 207, "48350"},
    {'I', 208, "48055 Ñabarre"},
    {'I', 223, "1.480"},
    {'I', 224, "02 Industria / Industria"},
    {'I', 226, "05 Erdi-mailako lanbide-heziketa / Formación profesional de grado medio"},
    {'I', 227, "SOLDADURA"},
    {'I', 228, "SOLDADOR"},
    {'I', 229, "09 Hirugarren mailako ofizialak eta espezialistak / Oficiales de tercera y especialistas"},
    {'I', 234, "1.420"},
    {'I', 230, "19.500,75"},
    {'I', 231, "6.240,2"},
    {'I', 232, "25.740,95"},
    // line C: person page with the sex, contract page before and after the
    // improvement, the complements
    {'C', 201, "33333333P"},
    {'C', 202, "MAIALEN"},
    {'C', 203, "GOROSTIZA"},
    {'C', 204, "URIBE"},
    {'C', 205, "07/06/1975"},
    {'C', 254, "Emakumea / Mujer"},
    {'C', 206, "PLAZA BERRIA 3"},
    {'C', 207, "48450"},
    {'C', 208, "48071 Zubiaur"},
    {'C', 209, "HERMANA DE UN SOCIO"},
    {'C', 233,
     "130 Mugagabea, lanaldi osoa, ezgaitasuna duten langileak / Indefinido a tiempo completo, trabajadores "
     "con discapacidad"},
    {'C', 266, "01/09/2003"},
    {'C', 267, "10/01/2005"},
    {'C', 221, "CONVENIO DE OFICINAS"},
    {'C', 206, "GRAN VIA 44"},
    {'C', 207, "48011"},
    {'C', 208, "48001 Abaroa"},
    {'C', 223, "3.120"},
    {'C', 224, "04 Zerbitzuak / Servicios"},
    {'C', 216, "Egun zatizkoa / Parcial"},
    {'C', 216, "Osoa / Completa"},
    {'C', 237, "1.200"},
    {'C', 237, "1.750"},
    {'C', 228, "AUXILIAR"},
    {'C', 228, "ADMINISTRATIVA"},
    {'C', 238, "CATEGORIA DE ENTRADA"},
    {'C', 238, "CATEGORIA DE OFICIAL"},
    {'C', 229, "07 Administrazio-laguntzaileak / Auxiliares administrativos"},
    {'C', 229, "05 Administrazioko ofizialak / Oficiales administrativos"},
    {'C', 239, "14.400"},
    {'C', 239, "21.000"},
    {'C', 240, "910"},
    {'C', 240, "1.300,5"},
    {'C', 241, "155"},
    {'C', 241, "270,5"},
    {'C', 242, "65"},
    {'C', 242, "75,25"},
    {'C', 243, "205"},
    {'C', 243, "255"},
    {'C', 244, "1.310"},
    {'C', 244, "1.896,25"},
    {'C', 232, "2.645"},
    {'C', 232, "3.797,5"},
    {'C', 245, "01/01/2005"},
    {'C', 246, "3,5"},
    {'C', 247, "PLUS DE NOCTURNIDAD"},
    {'C', 248, "105"},
    {'C', 247, "PLUS DE TRANSPORTE"},
    {'C', 248, "45"},
    {'C', 247, "PLUS DE PELIGROSIDAD"},
    {'C', 248, "200,5"},
    {'C', 247, "DIETAS"},
    {'C', 248, "60,25"},
    {'C', 235, "105"},  // the situations and kinds beside them
    {'C', 236, "60,25"},
    {'C', 241, "200,5"},
    {'C', 242, "45"},
};

// The full entity: both forms show every field of every worker as the screens
// show it, the tax number as the screens show it, and every page identified; the
// entity without a legal-form letter and with nothing filled in, the same without
// a stray separator.
TEST_F(Imprime, TheFormsShowEveryFieldAsTheScreensDoOnPagesThatCarryTheEntity) {
    Importa();
    const char* const persona =
        "BSQZNIF, BSQZDISCRI, BSQZIDPRO, BSQZIDEC, BSQZDNI, BSQZDNILTR, BSQZNOMBRE, BSQZAPELLIDO1, BSQZAPELLIDO2,"
        " BSQZSEXO, BSQZDOMICILIO, BSQZMUNICIPIO, BSQZCP, BSQZFECNAC, BSQZPARENTESCO, BSQZTIPCON, BSQZCONVENIO,"
        " BSQZCENTRADIR, BSQZCENTRACP, BSQZCENTRAMUN, BSQZCENTRANEM, BSQZCENTRASEC";
    Exec(base_,
         std::string("INSERT INTO TBBS80DT (") + persona +
             ", BSQZTITACA, BSQZTITESP, BSQZFECINI, BSQZFECFIN, BSQZFECTRA, BSQZTIPJOR, BSQZHOCONT, BSQZHOCONV,"
             " BSQZPUESTO, BSQZGRUCOT, BSQZSALARIO, BSQZCOSTSS, BSQZRETRIBUCION) VALUES (' 95123456', '0', 1, 1,"
             " '11111111', 'H', 'ANE', 'ZUBIA', 'ARANA', 2, 'KALE NAGUSIA 1', '48055', '48210', '1978-04-23 00:00:00',"
             " 'PRIMO DEL SOCIO', '401', 'CONVENIO DE LA CONSTRUCCION', 'POLIGONO UGALDEGUREN 7', '48250', '48071',"
             " 1250, '03', '04', 'ELECTROMECANICA', '2004-02-01 00:00:00', '2005-01-31 00:00:00',"
             " '2005-02-01 00:00:00', 1, 1760, 1792, 'OFICIAL DE PRIMERA', '08', 22620.5, 7240.15, 29860.65)",
         {}, gsClave);
    Exec(base_,
         std::string("INSERT INTO TBBS80DI (") + persona +
             ", BSQZTITACA, BSQZTITESP, BSQZFECINI, BSQZTIPJOR, BSQZHOCONT, BSQZHOCONV, BSQZPUESTO, BSQZGRUCOT,"
             " BSQZANTIGU, BSQZSALARIO, BSQZCOSTSS, BSQZRETRIBUCION) VALUES (' 95123456', '0', 2, 1, '22222222', 'J',"
             " 'JON', 'ETXEBERRIA', 'LARRAÑAGA', 2, 'KALE BARRIA 2', '48001', '48110', '1981-11-30 00:00:00',"
             " 'NINGUNO', '100', 'CONVENIO DEL METAL', 'ARTEAGA KALEA 9', '48350', '48055', 1480, '02', '05',"
             " 'SOLDADURA', '2005-03-14 00:00:00', 2, 1690, 1700, 'SOLDADOR', '09', 1420, 19500.75, 6240.2,"
             " 25740.95)",
         {}, gsClave);
    Exec(base_,
         std::string("INSERT INTO TBBS80DC (") + persona +
             ", BSQZFECINI, BSQZFECINM, BSQZAMTIPJOR, BSQZAMNUMHOR, BSQZAMPUETRA, BSQZAMCATPR, BSQZAMGRUCOT,"
             " BSQZAMRETABRU, BSQZAMSALBAS, BSQZAMCOMP, BSQZAMCOMEXT, BSQZAMPAEXT, BSQZAMBASCOT, BSQZAMTOTAL,"
             " BSQZDMTIPJOR, BSQZDMNUMHOR, BSQZDMPUETRA, BSQZDMCATPR, BSQZDMGRUCOT, BSQZDMRETABRU, BSQZDMSALBAS,"
             " BSQZDMCOMP, BSQZDMCOMEXT, BSQZDMPAEXT, BSQZDMBASCOT, BSQZDMTOTAL, BSQZFACC, BSQZPORCEN)"
             " VALUES (' 95123456', '0', 3, 1, '33333333', 'P', 'MAIALEN', 'GOROSTIZA', 'URIBE', 2, 'PLAZA BERRIA 3',"
             " '48071', '48450', '1975-06-07 00:00:00', 'HERMANA DE UN SOCIO', '130', 'CONVENIO DE OFICINAS',"
             " 'GRAN VIA 44', '48011', '48001', 3120, '04', '2003-09-01 00:00:00', '2005-01-10 00:00:00', '2', 1200,"
             " 'AUXILIAR', 'CATEGORIA DE ENTRADA', '07', 14400, 910, 155, 65, 205, 1310, 2645, '1', 1750,"
             " 'ADMINISTRATIVA', 'CATEGORIA DE OFICIAL', '05', 21000, 1300.5, 270.5, 75.25, 255, 1896.25, 3797.5,"
             " '2005-01-01 00:00:00', 3.5)",
         {}, gsClave);
    for (const char* complemento : {"'A', 'S', 1, 'PLUS DE NOCTURNIDAD', 105", "'A', 'E', 1, 'PLUS DE TRANSPORTE', 45",
                                    "'D', 'S', 1, 'PLUS DE PELIGROSIDAD', 200.5", "'D', 'E', 1, 'DIETAS', 60.25"})
        Exec(base_, std::string("INSERT INTO TBBS80DCC VALUES (' 95123456', '0', 3, 1, ") + complemento + ")", {},
             gsClave);

    report::ControlInforme informe("PDF:" + pdf, &Texto_Formulario);
    Imprime_Solicitud(informe);
    ASSERT_TRUE(Mensajes().empty());
    QStringList textos = Textos();
    ASSERT_EQ(textos.size(), 2);
    const QString nombre = QString::fromUtf8("IBÁÑEZ € ’ & < > \" HIJOS");
    for (const QString& texto : textos) {
        CompruebaPaginas(texto, "B95123456", nombre);
        EXPECT_TRUE(texto.contains("IFZ / NIF B95123456\n"));  // the entity's own block
        EXPECT_FALSE(texto.contains("B 95123456"));            // the stored key is not the number shown
    }
    EXPECT_GE(reporttest::Paginas(textos[1]), 3);

    // each line's part, under the line's name of the program's texts
    const QString form2 = Seguido(textos[1]);
    const QString linea[3] = {"T lerroa / Línea T: " + Texto_Formulario(158),
                              "I lerroa / Línea I: " + Texto_Formulario(159),
                              "C lerroa / Línea C: " + Texto_Formulario(160)};
    const std::map<char, QString> partes = {{'T', Entre(form2, linea[0], linea[1])},
                                            {'I', Entre(form2, linea[1], linea[2])},
                                            {'C', Entre(form2, linea[2], "Ordainketa-kontua")}};
    for (const auto& [letra, parte] : partes) ASSERT_FALSE(parte.isEmpty()) << letra << "\n" << form2.toStdString();
    for (const Campo& campo : kCampos) {
        SCOPED_TRACE(std::string(1, campo.linea) + " " + std::to_string(campo.rotulo) + " " + campo.valor);
        const QString& parte = partes.at(campo.linea);
        EXPECT_TRUE(parte.contains(Seguido(Texto_Formulario(campo.rotulo)))) << parte.toStdString();
        EXPECT_TRUE(Tiene(parte, QString::fromUtf8(campo.valor))) << parte.toStdString();
    }
    // the lines applied for, by the same names
    const QString lineas = Entre(form2, "Eskatutako laguntza-lerroak", linea[0]);
    for (int n : {158, 159, 160}) EXPECT_TRUE(lineas.contains(Texto_Formulario(n))) << lineas.toStdString();

    // the entity without a legal-form letter, nothing but its name and addresses
    QDir(pdf).removeRecursively();
    gsNIF = "06052417G";
    Imprime_Solicitud(informe);
    ASSERT_TRUE(Mensajes().empty());
    textos = Textos();
    ASSERT_EQ(textos.size(), 2);
    for (const QString& texto : textos) {
        CompruebaPaginas(texto, "6052417G", QString::fromUtf8("MIREN ARRIETA OLAÑETA"));
        EXPECT_FALSE(texto.contains("06052417G"));
        // the head's name without a department, the telephone without a second one
        EXPECT_TRUE(texto.contains(QString::fromUtf8("IFZ / NIF 6052417G MIREN ARRIETA OLAÑETA\n")));
        EXPECT_FALSE(texto.contains("946200330 -"));
        // what the entity holds, up to the list of documents (whose names wrap where they must)
        const QString hasta = texto.contains("Aurkeztu beharreko") ? "Aurkeztu beharreko" : "Ordainketa-kontua";
        const QString entidad = Entre(texto, "Erakunde eskatzailea", hasta);
        ASSERT_FALSE(entidad.isEmpty());
        EXPECT_EQ(Sueltos(entidad).join('\n').toStdString(), "") << entidad.toStdString();
    }
}

// The second time from the Basque interface: the same bilingual forms.
TEST_F(Imprime, PrintingTwiceGivesFourFilesWithOneSeal) {
    Muestra();
    report::ControlInforme informe("PDF:" + pdf, &Texto_Formulario);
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
    report::ControlInforme informe("PDF:" + pdf, &Texto_Formulario);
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
