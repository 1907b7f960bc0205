#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <regex>

#include "clsMD5.h"
#include "com/Error.h"
#include "com/Ptr.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using namespace Ordoxa3;

namespace {

com::Ptr<_clsMD5> NuevoMD5() {
    return com::Ptr<_clsMD5>::attach(new clsMD5());
}

// Letters a..z repeated: every byte position differs from its neighbours.
std::string Patron(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('a' + i % 26);
    return s;
}

long ErrorDe(auto&& f) {
    try {
        f();
    } catch (const com::Error& e) {
        return e.number();
    }
    return 0;
}

}  // namespace

// Expected values: RFC 1321 (md5sum) where the lengths agree, and elsewhere the
// RFC 1321 transform over the message completed by the system's final step,
// computed by a separate implementation of that rule.
TEST(Digest, LengthsAgreeWithRfcOrTheSystemsFinalStep) {
    struct Caso {
        std::size_t n;
        const char* esperado;
        bool rfc;
    } casos[] = {
        {0, "D41D8CD98F00B204E9800998ECF8427E", true},    {55, "0D7AE056B2F015CD7DC67494EFD658F1", true},
        {56, "7625625A9B379F9A583DCD9BB4816E0D", false},  // RFC: 31FCFB51...
        {57, "FD62AFAF3AA1E2A52882CB464F5CCC4D", true},   {63, "1B30C0670C15E7DA3C2BA7BCE77EBE99", true},
        {64, "A2EAF6295C32ADC403865FD96A2F182B", true},   {119, "B05187E08DA41FA3EF16BD56AFAAFD99", true},
        {120, "B7B6E700160CBAA23D83AA22A22DC51E", false}, {121, "972B609FC01CF4AC3225CE6D57743ACC", false},
        {127, "A2F6ACFA3A379C11D789BE5C2BA4ABFF", false}, {128, "3E8C1CCBD71838EF3DF4B72E57FB9BF6", true},
        {184, "E6206A60DF8CDB8B6235203DA3100F23", false}, {191, "50C8EC0477A0D6F3BAD16AB6C101B154", false},
        {192, "95D1689762C5AFBFA124E786D1A22425", true},
    };
    auto md5 = NuevoMD5();
    const std::regex hex("[0-9A-F]{32}");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.n);
        std::string d = md5->DigestStrToHexStr(Patron(c.n));
        EXPECT_EQ(c.esperado, d);
        EXPECT_TRUE(std::regex_match(d, hex));
    }
}

TEST(Digest, WorkedExampleAndRfcSuite) {
    auto md5 = NuevoMD5();
    EXPECT_EQ("959729528C4D3149AAED8B0ACA8859BB", md5->DigestStrToHexStr(std::string(56, 'a')));
    struct {
        const char* texto;
        const char* esperado;
    } rfc[] = {
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "D174AB98D277D9F5A5611C2C9F419D9F"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
    };
    for (const auto& c : rfc) EXPECT_EQ(c.esperado, md5->DigestStrToHexStr(c.texto)) << c.texto;
}

TEST(Digest, HashesTheWindows1252BytesOfTheText) {
    auto md5 = NuevoMD5();
    EXPECT_EQ("43135C913AE0F66C9AD8AF64EE2D2603", md5->DigestStrToHexStr("añó€"));  // 61 F1 F3 80
    EXPECT_EQ("0166D849F21A9D699D896EA2A79A375F", md5->DigestStrToHexStr("a\xC4\x81"
                                                                         "b"));  // a?b
    // One character per 16-bit unit: a character beyond them counts as two.
    EXPECT_EQ("EA03FCB8C47822BCE772CF6C07D0EBBB", md5->DigestStrToHexStr("\xF0\x9F\x98\x80"));
}

TEST(Digest, LongTextWithCharactersAcrossItsParts) {
    // The text is converted in parts of 64 KiB: characters of several bytes
    // at the first edge must come out whole.
    std::string texto = std::string(65535, 'a') + "\u20AC" + std::string(10 * 2, ' ');
    texto.replace(65535 + 3, 20,
                  "ñññññññññ"
                  "ñ");
    texto += "\xF0\x9F\x98\x80" + std::string(69990, 'z') + "é";
    auto md5 = NuevoMD5();
    EXPECT_EQ("5AE21D77FB17691B5567E1A7E6AF1E8B", md5->DigestStrToHexStr(texto));
}

TEST(Digest, FaultyModeSkipsTheLastWholeBlockOfTheLoop) {
    auto md5 = NuevoMD5();
    bool mal = true;
    EXPECT_EQ("48FEA0A028C50157B5308EAF4A8F2E7F", md5->DigestStrToHexStr(Patron(200), &mal));
    // Under 128 bytes the loop takes no block, so nothing is skipped.
    EXPECT_EQ(md5->DigestStrToHexStr(Patron(100)), md5->DigestStrToHexStr(Patron(100), &mal));
}

TEST(Digest, RegistersAndValuesAfterInit) {
    auto md5 = NuevoMD5();
    md5->MD5Init();
    EXPECT_EQ("1732584193", md5->RegisterA());
    EXPECT_EQ("-271733879", md5->RegisterB());
    EXPECT_EQ("-1732584194", md5->RegisterC());
    EXPECT_EQ("271733878", md5->RegisterD());
    EXPECT_EQ("0123456789ABCDEFFEDCBA9876543210", md5->GetValues());
}

TEST(Digest, StepOperationsMakeTheSameDigest) {
    auto md5 = NuevoMD5();
    const std::string texto = Patron(150);
    md5->MD5Init();
    std::vector<std::uint8_t> a(texto.begin(), texto.begin() + 70), b(texto.begin() + 70, texto.end());
    md5->MD5Update(static_cast<std::int32_t>(a.size()), a);
    md5->MD5Update(static_cast<std::int32_t>(b.size()), b);
    md5->MD5Final();
    EXPECT_EQ(md5->GetValues(), md5->DigestStrToHexStr(texto));
}

TEST(Digest, LongLeftRotate) {
    struct {
        std::int32_t value, bits, resultado, bitsDespues;
    } casos[] = {
        {1, 33, 2, 1},
        {5, 32, 5, 0},
        {5, 0, 5, 0},
        {5, -3, 5, -3},
        {0x40000000, 2, 1, 2},
        {INT32_MIN + 1, 1, 3, 1},
        {0x12345678, 36, 0x23456781, 4},
    };
    auto md5 = NuevoMD5();
    for (auto c : casos) {
        std::int32_t v = c.value, b = c.bits;
        EXPECT_EQ(c.resultado, md5->LongLeftRotate(v, b)) << c.value << " " << c.bits;
        EXPECT_EQ(c.bitsDespues, b);
        EXPECT_EQ(c.resultado, v);  // the caller's value is rotated too
    }
}

TEST(Digest, OverflowsAreRaised) {
    auto md5 = NuevoMD5();
    const std::vector<std::uint8_t> uno{1};
    md5->MD5Init();
    // The counter moves before the bytes are copied; the short array then fails.
    EXPECT_EQ(9, ErrorDe([&] { md5->MD5Update(INT32_MAX, uno); }));
    EXPECT_EQ(6, ErrorDe([&] { md5->MD5Update(1, uno); }));
    EXPECT_EQ(6, ErrorDe([&] { md5->MD5Final(); }));

    // 2^28 bytes cannot be counted in bits; one byte fewer can.
    md5->MD5Init();
    EXPECT_EQ(9, ErrorDe([&] { md5->MD5Update(268435456, uno); }));
    EXPECT_EQ(6, ErrorDe([&] { md5->MD5Final(); }));
    md5->MD5Init();
    EXPECT_EQ(9, ErrorDe([&] { md5->MD5Update(268435455, uno); }));
    EXPECT_EQ(0, ErrorDe([&] { md5->MD5Final(); }));
    // A new digest starts over.
    EXPECT_EQ("900150983CD24FB0D6963F7D28E17F72", md5->DigestStrToHexStr("abc"));
}

class FileDigest : public ::testing::Test {
protected:
    void SetUp() override { dir_ = tmp_.dir(); }
    std::string Escribe(const std::string& nombre, const std::string& bytes) {
        fs::path p = dir_ / nombre;
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    qztest::TempDir tmp_;
    fs::path dir_;
};

TEST_F(FileDigest, HashesTheFileWithoutItsMarkAndReadsTheMark) {
    auto md5 = NuevoMD5();
    // Lengths around the block edges, a whole multiple of 64 included: the
    // digest is the text digest of the part before the mark.
    for (std::size_t n : {0, 10, 56, 64, 100, 128, 130}) {
        SCOPED_TRACE(n);
        const std::string parte = Patron(n);
        std::string f = Escribe("datos.bin", parte + "<MARCA-01>\r\n");
        std::string d = md5->DigestFileToHexStr(f, 12);
        EXPECT_TRUE(md5->booProcesoOK());
        EXPECT_EQ(0, md5->intError());
        EXPECT_EQ("", md5->strError());
        EXPECT_EQ(md5->DigestStrToHexStr(parte), d);
        EXPECT_EQ("MARCA-01>", md5->strMarcaFichero());
    }
    // Without a mark the whole file is hashed and the mark stays empty.
    std::string f = Escribe("todo.bin", Patron(57));
    EXPECT_EQ(md5->DigestStrToHexStr(Patron(57)), md5->DigestFileToHexStr(f, 0));
    EXPECT_EQ("", md5->strMarcaFichero());
}

TEST_F(FileDigest, KeyBlockIsHashedFirst) {
    auto md5 = NuevoMD5();
    std::string f = Escribe("datos.bin", Patron(100) + "#MK##");
    // Key "clave" filled with blanks to 64 bytes, then the 100 bytes.
    EXPECT_EQ("2B935A54AEDA0AC1C9C6D44EA734F62B", md5->DigestFileToHexStr(f, 5, std::string("clave")));
    EXPECT_EQ("MK", md5->strMarcaFichero());
    EXPECT_EQ("C66A9E0B2DBD33452E6192FA6723807E",
              md5->DigestFileToHexStr(Escribe("vacio.bin", ""), 0, std::string("clave")));
}

TEST_F(FileDigest, FailuresAreRecordedNotRaised) {
    auto md5 = NuevoMD5();
    std::string d = md5->DigestFileToHexStr((dir_ / "no-existe.bin").string(), 4);
    EXPECT_TRUE(std::regex_match(d, std::regex("[0-9A-F]{32}")));
    EXPECT_NE(0, md5->intError());
    EXPECT_FALSE(md5->booProcesoOK());
    EXPECT_FALSE(md5->strError().empty());

    // The text digest leaves the error and the mark as they were.
    const auto error = md5->intError();
    md5->DigestStrToHexStr("abc");
    EXPECT_EQ(error, md5->intError());

    std::string f = Escribe("marca.bin", Patron(200));
    md5->DigestFileToHexStr(f, 4);
    EXPECT_EQ("p", md5->strMarcaFichero());  // the last four bytes are "opqr"
    md5->DigestStrToHexStr("abc");
    EXPECT_EQ("p", md5->strMarcaFichero());

    // A mark of fewer than three bytes cannot lose three characters.
    md5->DigestFileToHexStr(f, 2);
    EXPECT_EQ(5, md5->intError());
    EXPECT_EQ("", md5->strMarcaFichero());

    // A mark longer than the 64-byte buffer.
    md5->DigestFileToHexStr(f, 70);
    EXPECT_EQ(9, md5->intError());
    EXPECT_EQ("Subscript out of range", md5->strError());

    // A folder is not a readable file.
    md5->DigestFileToHexStr(dir_.string(), 0);
    EXPECT_FALSE(md5->booProcesoOK());
}
