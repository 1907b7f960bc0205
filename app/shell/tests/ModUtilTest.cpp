/*
 * Table-driven tests of the shell's small utility functions. They cover case-folding of character
 * codes, the display form of amounts and removing the dots again, comparing dates, long dates in
 * Spanish and Basque, check letters of identity documents, creating folder chains, reversing
 * strings, and the computer and user names. Each table row carries its input and the expected
 * result, and the row's input is printed on failure.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "shell/ModDNI.h"
#include "shell/ModUtil.h"

TEST(Mayusculas, UpperCasesLettersAndBlanksLoneAccents) {
    struct Case {
        // Codes are the character's single-byte value, as the comments beside each row name.
        short in, out;
    };
    const Case cases[] = {
        {97, 65},   {122, 90},  {109, 77},                           // a z m
        {225, 193}, {231, 199}, {233, 201}, {237, 205}, {241, 209},  // á ç é í ñ
        {243, 211}, {250, 218}, {252, 220},                          // ó ú ü
        {180, 32},  {168, 32},                                       // ´ ¨ alone
        {209, 209}, {65, 65},   {49, 49},   {8, 8},     {13, 13},    // Ñ A 1 Backspace Enter
        {224, 224}, {96, 96},   {123, 123}, {255, 255}, {0, 0},      // à ` { ÿ
    };
    // Plain and listed accented lower-case letters map to their capitals, a lone acute or
    // diaeresis becomes a space, and anything else, including "à" and "ÿ", comes back unchanged.
    for (const Case& c : cases) EXPECT_EQ(Mayusculas(c.in), c.out) << c.in;
}

TEST(Formatea_Numero, DisplayFormOfAmounts) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"", ""},
        {"0", "0"},
        {"007", "7"},
        {"000", "0"},
        {"00,5", "0,5"},
        {",5", "0,5"},
        {"000,5", "0,5"},
        {"123", "123"},
        {"1234", "1.234"},
        {"1234,5", "1.234,5"},
        {"123456", "123.456"},
        {"1234567", "1.234.567"},
        {"1000000", "1.000.000"},
        {"-123", "-123"},
        {"-1234", "-1.234"},
        {"-123456", "-123.456"},
        {"12,345", "12,34"},
        {"12,999", "12,99"},
        {"5,", "5"},
        {"5,0", "5"},
        {"5,00", "5"},
        {"5,000", "5"},
        {"5,50", "5,50"},
        {"5,05", "5,05"},
        {"0,00", "0"},
        {"1000,10", "1.000,10"},
    };
    // The rows show leading zeros dropped but one kept before the comma, and a dot every three
    // digits counted from the units, with the sign outside the groups. Decimals are cut to two,
    // not rounded ("12,999" gives "12,99"), and dropped when all zero, while "5,50" keeps both
    // digits.
    for (const Case& c : cases) EXPECT_EQ(Formatea_Numero(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;

    EXPECT_EQ(Quita_Puntos("1.234.567,5"), "1234567,5");
    EXPECT_EQ(Quita_Puntos(""), "");
    // Removing the dots and formatting again gives back the same text.
    EXPECT_EQ(Formatea_Numero(Quita_Puntos("1.234,56")), "1.234,56");
}

TEST(Compara_Fechas, ByYearMonthAndDayAlone) {
    const QDate finDe2004(2004, 12, 31);
    const QDate enero2005(2005, 1, 1);
    EXPECT_EQ(Compara_Fechas(finDe2004, enero2005), "<");
    EXPECT_EQ(Compara_Fechas(enero2005, finDe2004), ">");
    EXPECT_EQ(Compara_Fechas(enero2005, enero2005), "=");
    EXPECT_EQ(Compara_Fechas(QDate(2004, 12, 1), QDate(2005, 1, 31)), "<");
    // Only year, month and day count, so times on the same day compare equal, and midnight of the
    // 5th is after 23:59 of the 4th.
    EXPECT_EQ(Compara_Fechas(QDateTime(QDate(2005, 3, 5), QTime(23, 59)), QDateTime(QDate(2005, 3, 5), QTime(8, 0))),
              "=");
    EXPECT_EQ(Compara_Fechas(QDateTime(QDate(2005, 3, 5), QTime(0, 0)), QDateTime(QDate(2005, 3, 4), QTime(23, 59))),
              ">");
}

TEST(Fecha_Larga, SpanishAndBasque) {
    struct Case {
        const char* fecha;
        const char* castellano;
        const char* euskera;
    };
    const Case cases[] = {
        {"05/03/2005", "5 de marzo de 2005", "2005eko martxoaren 5a"},
        {"30/09/2005", "30 de septiembre de 2005", "2005eko irailaren 30a"},
        {"1/1/2000 10:20:30", "1 de enero de 2000", "2000eko urtarrilaren 1a"},
        {"31/12/2004", "31 de diciembre de 2004", "2004eko abenduaren 31a"},
        {"31/02/2005", "", ""},
        {"", "", ""},
        {"2005-03-05", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Fecha_Larga_Castellano(QString::fromUtf8(c.fecha)), QString::fromUtf8(c.castellano)) << c.fecha;
        EXPECT_EQ(Fecha_Larga_Euskera(QString::fromUtf8(c.fecha)), QString::fromUtf8(c.euskera)) << c.fecha;
    }
}

TEST(Calcula_Letra_NIF, DniAndNieLetters) {
    struct Case {
        bool extranjero;
        const char* documento;
        const char* letra;
    };
    const Case cases[] = {
        {false, "012345678", "Z"},   // 12345678 mod 23 = 14
        {false, "0123456789", "Z"},  // characters 2 to 9 only
        {false, "000000000", "T"},
        {false, "01234A678", "S"},  // leading digits 1234, mod 23 = 15
        {false, "112345678", ""},
        {false, "0K1234567", "L"},
        {false, "0l1234567", "L"},
        {false, "0W1234567", "L"},
        {false, "0X1234567", ""},
        {false, "0", ""},
        {false, "", ""},
        {true, "0X1234567", "L"},  // 1234567 mod 23 = 19
        {true, "0x1234567", "L"},
        {true, "0T1234567", "L"},
        {true, "0Y1234567", ""},
        {true, "012345678", ""},
        {true, "1X1234567", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Calcula_Letra_NIF(c.extranjero, QString(), QString::fromUtf8(c.documento)),
                  QString::fromUtf8(c.letra))
            << c.extranjero << " " << c.documento;

    EXPECT_EQ(Letra_DNI(0), "T");
    EXPECT_EQ(Letra_DNI(22), "E");
    // Outside 0 to 22 there is no letter.
    EXPECT_EQ(Letra_DNI(-1), "");
    EXPECT_EQ(Letra_DNI(24), "");
}

class Carpetas : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        // The trailing slash matches the form of the path arguments below.
        base = tmp.path() + "/";
    }
    QTemporaryDir tmp;
    QString base;
};

TEST_F(Carpetas, CreatesEveryMissingFolderOfAPath) {
    const QString ruta = base + "ENVIOS/EMPRESA - DEPTO/2005/";
    EXPECT_TRUE(Crea_Directorio(ruta, ""));
    EXPECT_TRUE(QFileInfo(ruta).isDir());

    // all there already: true, nothing new
    const QStringList antes =
        QDir(base + "ENVIOS/EMPRESA - DEPTO/2005").entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // A path that exists already returns true and creates nothing inside it.
    EXPECT_TRUE(Crea_Directorio(ruta, ""));
    EXPECT_TRUE(Crea_Directorio(base, ""));
    EXPECT_EQ(QDir(ruta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), antes);

    // with a folder argument: the missing parents, then that folder
    EXPECT_TRUE(Crea_Directorio(base + "A/B/", "C/"));
    EXPECT_TRUE(QFileInfo(base + "A/B/C").isDir());
    // that folder there already: the whole path exists
    EXPECT_TRUE(Crea_Directorio(base + "A/B/", "C/"));
    EXPECT_TRUE(Crea_Directorio(base + "A/", "B"));
}

TEST_F(Carpetas, FailureIsReportedNotHidden) {
    QFile fichero(base + "fichero");
    ASSERT_TRUE(fichero.open(QIODevice::WriteOnly));
    fichero.close();
    // a parent that is a regular file cannot hold folders, whoever runs the test
    EXPECT_FALSE(Crea_Directorio(base + "fichero/ENVIOS/", ""));
    EXPECT_FALSE(QFileInfo(base + "fichero/ENVIOS").exists());
    EXPECT_FALSE(Crea_Directorio(base + "fichero/", "ENVIOS/"));
    // A name that is already a regular file cannot become a folder.
    EXPECT_FALSE(Crea_Directorio(base, "fichero"));
    // A relative name without a slash, or an empty one, is refused.
    EXPECT_FALSE(Crea_Directorio("sin-barra", ""));
    EXPECT_FALSE(Crea_Directorio("", ""));
}

TEST(Invierte_Cadena, ReversesCharacters) {
    // Reversal is by characters, so "ñ" stays whole.
    EXPECT_EQ(Invierte_Cadena("/a/bñ/"), "/ñb/a/");
    EXPECT_EQ(Invierte_Cadena(""), "");
}

TEST(Nombres, ComputerAndUserNames) {
    for (const QString& nombre : {Nombre_Equipo(), Nombre_Usuario()}) {
        EXPECT_FALSE(nombre.isEmpty());
        // Neither name is empty, and neither has spaces at its ends.
        EXPECT_EQ(nombre, nombre.trimmed());
    }
}
