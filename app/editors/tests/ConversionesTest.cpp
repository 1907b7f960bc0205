// The conversions of the data pages' values, without a QApplication.
#include <gtest/gtest.h>

#include "editors/Conversiones.h"

// Each case is checked three ways. Es_Fecha must be true exactly when a date is expected.
// Fecha_Texto followed by Texto_Fecha must give back the expected dd/mm/yyyy text, or an empty
// string for a non-date. The two-digit years split the centuries: 00 to 29 land in the 2000s
// ("31/12/29" gives 2029), and 30 and above land in the 1900s ("1/1/30" gives 1930).
TEST(Conversiones, Fechas) {
    // day/month/year as the regional settings read it, shown back as dd/mm/yyyy
    struct Caso {
        const char* texto;
        const char* fecha;  // nullptr: not a date
    };
    // Rejected forms include mixed separators, dots, three-digit days or years, the four-digit
    // year "0080", a trailing time, a missing year and year-first order; "-" used throughout is
    // accepted like "/".
    for (const Caso c : {Caso{"29/02/2004", "29/02/2004"},
                         {"1/2/2005", "01/02/2005"},
                         {"01/12/1999", "01/12/1999"},
                         {"15/3/80", "15/03/1980"},
                         {"15-03-1980", "15/03/1980"},
                         {"15/03/80", "15/03/1980"},
                         {"1-2-05", "01/02/2005"},
                         {"31/12/29", "31/12/2029"},
                         {"1/1/30", "01/01/1930"},
                         {"01/01/00", "01/01/2000"},
                         {"31/04/2004", nullptr},
                         {"29/02/2005", nullptr},
                         {"31/02/1970", nullptr},
                         {"1/13/2005", nullptr},
                         {"0/1/2005", nullptr},
                         {"15/03-1980", nullptr},
                         {"15.03.1980", nullptr},
                         {"15/03/980", nullptr},
                         {"15/03/0080", nullptr},
                         {"001/02/2005", nullptr},
                         {"01/02/2005 10:00", nullptr},
                         {"15/03", nullptr},
                         {"2005-03-15", nullptr},
                         {"", nullptr}}) {
        EXPECT_EQ(Es_Fecha(QString::fromLatin1(c.texto)), c.fecha != nullptr) << c.texto;
        const double fecha = Fecha_Texto(QString::fromLatin1(c.texto));
        EXPECT_EQ(Texto_Fecha(fecha), QString::fromLatin1(c.fecha ? c.fecha : "")) << c.texto;
    }
    EXPECT_EQ(Texto_Fecha(Fecha_Ausente()), QString());
    EXPECT_EQ(Fecha_Texto(QString()), Fecha_Ausente());
}

// Amounts use "." for thousands and "," for decimals, rounded to two places with trailing zeros
// dropped, so 0.1 + 0.2, not exactly 0.3, prints "0,3". Text that is not wholly a number, or is
// empty, reads as 0, and an integer past the 32-bit range is held at 2147483647.
TEST(Conversiones, Importes) {
    EXPECT_EQ(Texto_Importe(1234567.891), QStringLiteral("1.234.567,89"));
    EXPECT_EQ(Texto_Importe(0.1 + 0.2), QStringLiteral("0,3"));
    EXPECT_EQ(Importe_Texto(QStringLiteral("1.234,56")), 1234.56);
    EXPECT_EQ(Importe_Texto(QStringLiteral("12a")), 0);
    EXPECT_EQ(Importe_Texto(QString()), 0);
    EXPECT_EQ(Entero_Texto(QStringLiteral("99999999999")), 2147483647L);
}

TEST(Conversiones, TeclasEnWindows1252) {
    struct Caso {
        const char* tecla;
        bool mayusculas;
        short codigo;  // 0: the code page has no such character
    };
    for (const Caso c : {Caso{"a", true, 'A'},
                         {"a", false, 'a'},
                         {"ñ", true, 0xD1},
                         {"ü", true, 0xDC},
                         {"€", true, 0x80},
                         {"?", true, '?'},
                         {"Ł", true, 0},
                         {"中", false, 0}}) {
        const QChar tecla = QString::fromUtf8(c.tecla).at(0);
        EXPECT_EQ(Codigo_Tecla(tecla, c.mayusculas), c.codigo) << c.tecla;
        // The reverse mapping is checked only for lowercase keys, since an uppercase code maps
        // back to the uppercase letter rather than the key typed.
        if (c.codigo && !c.mayusculas) {
            EXPECT_EQ(Caracter_Codigo(c.codigo), tecla) << c.tecla;
        }
    }
    EXPECT_EQ(Caracter_Codigo(0x80), QChar(0x20AC));
    EXPECT_EQ(Caracter_Codigo(0xD1), QChar(0xD1));
}
