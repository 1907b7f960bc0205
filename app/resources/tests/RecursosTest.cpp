#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QSet>

#include "resources/Recursos.h"

namespace {

constexpr int kSpanish = 10000;
constexpr int kBasque = 20000;

// The numbering of the string table: every text a screen or message uses.
QList<int> TableNumbers() {
    QList<int> numbers{1};
    auto range = [&numbers](int from, int to) {
        for (int n = from; n <= to; ++n) numbers.append(n);
    };
    range(101, 160);
    range(164, 172);
    range(200, 269);
    range(5001, 5038);
    range(6001, 6006);
    range(9001, 9022);
    return numbers;
}

// Numbers of the range that no screen shows and whose wording the table
// does not carry.
const QSet<int> kUnused{134, 137, 138, 139, 140, 141,  142,  143,  144,  145,  146,  147,  148,  149,  150,  151,
                        152, 153, 164, 165, 166, 5003, 5004, 5005, 5006, 5008, 5009, 5018, 5019, 6004, 6005, 9003};

}  // namespace

TEST(StringTable, HoldsEveryUsedNumberInBothLanguages) {
    const QList<int> numbers = TableNumbers();
    ASSERT_EQ(206, numbers.size());
    for (int n : numbers) {
        if (kUnused.contains(n)) continue;
        for (int language : {kSpanish, kBasque}) {
            EXPECT_TRUE(TextoExiste(language + n)) << language + n;
            EXPECT_FALSE(Texto_Recurso(language + n).isEmpty()) << language + n;
        }
    }
    // The failed-import message comes after the numbered captions.
    EXPECT_TRUE(TextoExiste(kSpanish + 270));
    EXPECT_TRUE(TextoExiste(kBasque + 270));
}

TEST(StringTable, EveryTextIsInBothLanguagesAndInTheNumbering) {
    const QList<int> numbers = TableNumbers();
    QSet<int> allowed(numbers.cbegin(), numbers.cend());
    allowed.insert(270);
    for (int n : {173, 174, 175}) allowed.insert(n);       // the names of the chooser's three lists
    allowed.insert(5040);                                  // a worker's record that could not be stored
    allowed.insert(5041);                                  // the person page's read failure
    allowed.insert(5042);                                  // the complements sum that could not be read
    allowed.insert(5043);                                  // data that could not be read, the file named
    allowed.insert(5044);                                  // a code lookup whose table could not be read
    allowed.insert(5050);                                  // an aid line that could not be marked in use
    allowed.insert(5051);                                  // a payment account that could not be stored
    for (int n : {5052, 5053, 5054}) allowed.insert(n);    // an export done but not recorded
    allowed.insert(5055);                                  // a data folder that takes no locks
    for (int n = 5060; n <= 5064; ++n) allowed.insert(n);  // the key file and database that end the start-up
    allowed.insert(5070);                                  // the start-up's data folder that is not there
    allowed.insert(5071);                                  // after a move of the program folder
    for (int id = 0; id < 40000; ++id) {
        if (!TextoExiste(id)) continue;
        const int language = id / 10000, n = id % 10000;
        ASSERT_TRUE(language == 1 || language == 2) << id;
        EXPECT_TRUE(allowed.contains(n)) << id;
        EXPECT_TRUE(TextoExiste((3 - language) * 10000 + n)) << id;
    }
}

TEST(StringTable, KeepsTheTextsExactly) {
    struct Case {
        int id;
        const char* text;
    };
    const Case cases[] = {
        {kSpanish + 1, "VORENTA 2005 - SOLICITUD DE AYUDAS DE EMPLEO"},
        {kBasque + 1, "VORENTA 2005 - TARVELAKO LAGUNTZAK ESKABIDEA"},
        {kSpanish + 9005, "Consultar Datos  de la entidad"},             // two blanks
        {kBasque + 167, "Laguntzaren xedea diren langileen zerrenda "},  // trailing blank
        {kBasque + 154, "Aurkeztu behar den dokumentazioa "},
        {kSpanish + 5041, "No se han podido leer los datos de la persona."},
        {kBasque + 5041, "Ezinezkoa izan da pertsonaren datuak irakurtzea."},
        {kSpanish + 158, "Transformación de Contratos Temporales en Indefinidos"},
        {kSpanish + 5023, "Hay datos incorrectos o incompletos. ¿Desea grabar de todos modos?"},
        {kSpanish + 130, "Nº Cuenta"},
        {kBasque + 265, "Configuración de la ubicación de archivos de la aplicación de solicitudes._E"},
        {kSpanish + 5031, "Se ha producido un error al realizar la operación: "},
        {kSpanish + 5043, "No se han podido leer los datos del fichero:"},
        {kBasque + 5043, "Ezinezkoa izan da fitxategiko datuak irakurtzea:"},
        {kSpanish + 5044, "No se ha podido leer la tabla de códigos: no se sabe si el código existe. Fichero:"},
        {kBasque + 5044, "Ezinezkoa izan da kodeen taula irakurtzea: ezin da jakin kodea badagoen. Fitxategia:"},
        {kSpanish + 110, "D.N.I.:"},
        {kSpanish + 270, "No se han podido importar los datos de la entidad. La base de datos no se ha modificado."},
        {kBasque + 270, "Ezin izan dira erakundearen datuak inportatu. Datu basea ez da aldatu."},
    };
    for (const auto& c : cases) EXPECT_EQ(QString::fromUtf8(c.text), Texto_Recurso(c.id)) << c.id;
}

TEST(StringTable, UnknownIdGivesEmptyText) {
    for (int id : {-1, 0, 1, 9005, 10000, 10134, 10270 + 1, 30001, 19999, 1 + 10000 * 3}) {
        EXPECT_FALSE(TextoExiste(id)) << id;
        EXPECT_TRUE(Texto_Recurso(id).isEmpty()) << id;
    }
}

class NamedIcons : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!qApp) {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
            static int argc = 1;
            static char name[] = "qzresources_tests";
            static char* argv[] = {name, nullptr};
            new QGuiApplication(argc, argv);
        }
    }
};

// Share of the pixels of an image that are not transparent.
double Covered(const QImage& image) {
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) opaque += qAlpha(image.pixel(x, y)) > 0;
    return double(opaque) / (image.width() * image.height());
}

TEST_F(NamedIcons, EveryNameRendersWithoutADesktopTheme) {
    QIcon::setThemeName(QStringLiteral("qz-no-such-theme"));
    QIcon::setFallbackThemeName(QStringLiteral("qz-no-such-theme"));
    QIcon::setFallbackSearchPaths({});
    const char* names[] = {"ACEPTAR",   "ANTERIOR", "BORRAR",  "CALIDAD", "CANCELAR", "COMP",      "CUENTA",
                           "DATOS",     "ENVIO",    "GENERAR", "IDIOMA",  "IMPORTA",  "IMPRIMIR",  "INDEFINIDO",
                           "MODIFICAR", "NUEVO",    "PANPRIN", "SALIR",   "SELEC",    "SIGUIENTE", "TRANSFORMA",
                           "CEES",      "CONTRATA", "INSERTA", "0RQ05",   "DISQUETE", "DISCODURO"};
    for (const char* name : names) {
        const QIcon icon = Icono(QString::fromLatin1(name));
        ASSERT_FALSE(icon.isNull()) << name;
        for (int side : {16, 32, 48}) {
            for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
                const QImage image = icon.pixmap(side, side, mode).toImage();
                ASSERT_EQ(QSize(side, side), image.size()) << name;
                const double covered = Covered(image);
                EXPECT_GT(covered, 0.1) << name << " " << side;
                EXPECT_LT(covered, 1.0) << name << " " << side;  // drawn, not a filled square
            }
        }
    }
}

TEST_F(NamedIcons, UnknownNameGivesNullIcon) {
    for (const char* name : {"", "NADA", "aceptar", "ACEPTAR "})
        EXPECT_TRUE(Icono(QString::fromLatin1(name)).isNull()) << name;
}
