/*
 * Checks that Cifra_Descifra adds each key code to the text code in mode 1 and subtracts it in
 * mode 2, wrapping by 255. Texts are built from Windows-1252 codes and read back as codes, so the
 * arithmetic can be checked byte by byte.
 */
#include <gtest/gtest.h>

#include <string>

#include "shell/ModUtil.h"
#include "system/Codepage.h"

namespace {

// Text from Windows-1252 codes, and back.
QString deCodigos(const std::string& codigos) {
    return QString::fromStdString(sys::Cp1252ToUtf8(codigos));
}

std::string aCodigos(const QString& texto) {
    return sys::Utf8ToCp1252(texto.toStdString());
}

}  // namespace

// '1' is code 49 and 'A' is 65, so 65+49=114 gives "r". Key codes 1 to 8 then repeat for the last
// two letters.
TEST(Cifra_Descifra, UsesKeyPositionsOneToNMinusOne) {
    // the key's last character ("9") takes no part
    EXPECT_EQ(Cifra_Descifra("123456789", "AAAAAAAAAA", 1), "rstuvwxyrs");
    EXPECT_EQ(Cifra_Descifra("123456789", "rstuvwxyrs", 2), "AAAAAAAAAA");
}

TEST(Cifra_Descifra, KeyOfOneCharacterIsUsedThroughout) {
    // '!' is code 33, so "A" (65) becomes 98, which is "b".
    EXPECT_EQ(Cifra_Descifra("!", "ABC", 1), "bcd");
    EXPECT_EQ(Cifra_Descifra("!", "bcd", 2), "ABC");
    // two characters: only the first one counts
    EXPECT_EQ(Cifra_Descifra("!Z", "ABC", 1), "bcd");
}

TEST(Cifra_Descifra, WrapsBy255) {
    // mode 2: code 5 with key code 10 gives 250
    EXPECT_EQ(aCodigos(Cifra_Descifra(deCodigos("\x0A\x0A"), deCodigos("\x05"), 2)), std::string("\xFA"));
    // mode 1: 250 + 10 = 260 gives 5; 245 + 10 = 255 stays
    EXPECT_EQ(aCodigos(Cifra_Descifra(deCodigos("\x0A\x0A"), deCodigos("\xFA\xF5"), 1)), std::string("\x05\xFF"));
    // equal codes give code 0
    EXPECT_EQ(aCodigos(Cifra_Descifra("AA", "A", 2)), std::string(1, '\0'));
}

TEST(Cifra_Descifra, ModeTwoUndoesModeOneForCodes0To254) {
    std::string todos;
    // Builds each code from 0 to 254 once, the range this round trip covers.
    for (int c = 0; c <= 254; ++c) todos.push_back(static_cast<char>(c));
    const QString texto = deCodigos(todos);
    for (const QString& clave : {QString("k3Y#9xZ!q"), QString("ñ"), deCodigos("\xFE\x81\x01")}) {
        const QString cifrado = Cifra_Descifra(clave, texto, 1);
        // Encoding keeps one code for each input character.
        EXPECT_EQ(aCodigos(cifrado).size(), todos.size());
        EXPECT_EQ(aCodigos(Cifra_Descifra(clave, cifrado, 2)), todos) << clave.toStdString();
    }
}

// An empty text, an empty key, or any mode other than exactly 1 or 2 gives an empty string.
TEST(Cifra_Descifra, EmptyAndUnknownModes) {
    EXPECT_EQ(Cifra_Descifra("123456789", "", 1), "");
    EXPECT_EQ(Cifra_Descifra("123456789", "ABC", 3), "");
    EXPECT_EQ(Cifra_Descifra("123456789", "ABC", 1.5), "");
    EXPECT_EQ(Cifra_Descifra("123456789", "ABC", 0), "");
    EXPECT_EQ(Cifra_Descifra("", "ABC", 2), "");
}
