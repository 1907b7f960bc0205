/*
 * Tests GetPrivateProfileString, ProfileFile and WritePrivateProfileString against real files in a
 * temporary folder. They cover defaults, name matching, line ends, buffer limits, byte-exact
 * rewrites, refused writes and damaged files. Reads are checked through the one-call function,
 * which reads the file on every call, and through a ProfileFile that read it once. Writes are
 * checked by comparing the file's bytes and by a folder listing that must show no temporary file
 * left behind.
 */
#include "system/Profile.h"

#include <gtest/gtest.h>

#include "Listing.h"

using sys::GetPrivateProfileString;
using sys::WritePrivateProfileString;
using namespace std::string_literals;

namespace {

// One lookup, with the value both readers must give.
struct ReadCase {
    const char* section;
    const char* key;
    const char* expected;
};

// Reads every case from one file with the given contents.
void expectReads(const std::string& contents, std::initializer_list<ReadCase> cases) {
    TempDir dir;
    const std::string file = dir / "QZ8005.ini";
    WriteBytes(file, contents);
    // Built before the loop, so every case also checks lookups against a single earlier read of
    // the file.
    const sys::ProfileFile once(file);  // the same values from one read
    for (const auto& c : cases) {
        EXPECT_EQ(GetPrivateProfileString(c.section, c.key, "", file), c.expected) << "[" << c.section << "] " << c.key;
        EXPECT_EQ(once.GetString(c.section, c.key, ""), c.expected) << "[" << c.section << "] " << c.key;
    }
}

}  // namespace

TEST(Profile, MissingFileSectionOrKeyGivesTheDefault) {
    TempDir dir;
    const std::string file = dir / "QZ8005.ini";
    EXPECT_EQ(GetPrivateProfileString("Parametros", "UBICA", "", file), "");
    // The default loses its trailing spaces, so "dflt  " comes back as "dflt". A folder in place
    // of the file reads as a missing file.
    EXPECT_EQ(GetPrivateProfileString("Parametros", "UBICA", "dflt  ", file), "dflt");
    EXPECT_EQ(GetPrivateProfileString("Parametros", "UBICA", "", dir.path()), "");  // a folder

    // TOP stands before any header. VACIO is present but has nothing after its equals sign.
    WriteBytes(file, "TOP=1\r\n[Parametros]\r\nUBICA=C:\\DATOS\\\r\nVACIO=\r\n[Exporta]\r\nUBIEXP=X\r\n");
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"Parametros", "UBICA", "C:\\DATOS\\"},
        {"Parametros", "VACIO", ""},    // present but empty: not the default
        {"Parametros", "BASQZ", "d"},   // missing key
        {"Informe", "UBICA", "d"},      // missing section
        {"Parametros", "UBIEXP", "d"},  // key of another section
        {"", "TOP", "d"},               // a key before any section belongs to none
        {"Parametros", "", "d"},
    };
    // A key before the first header and an empty key name are both never found, so they give the
    // default "d".
    for (const auto& c : cases)
        EXPECT_EQ(GetPrivateProfileString(c.section, c.key, "d", file), c.expected)
            << "[" << c.section << "] " << c.key;
}

TEST(Profile, AFileReadOnceKeepsWhatItReadAndALaterReadSeesTheWrite) {
    TempDir dir;
    const std::string file = dir / "QZ8005.ini";
    // Built while the file is missing. It answers with defaults even after the file is written,
    // since it keeps what it read.
    const sys::ProfileFile none(file);  // before the file exists
    EXPECT_EQ(none.GetString("Parametros", "UBICA", "dflt  "), "dflt");
    WriteBytes(file, "[Parametros]\r\nUBICA=/a/\r\n");
    const sys::ProfileFile before(file);
    // before read "/a/" ahead of this write and keeps it. A new ProfileFile sees "/b/".
    ASSERT_TRUE(WritePrivateProfileString("Parametros", "UBICA", "/b/", file));
    EXPECT_EQ(before.GetString("Parametros", "UBICA", ""), "/a/");
    EXPECT_EQ(sys::ProfileFile(file).GetString("Parametros", "UBICA", ""), "/b/");
    EXPECT_EQ(none.GetString("Parametros", "UBICA", ""), "");
    // Size 3 keeps two characters, as a C buffer keeps one byte for its terminator. Size 0 gives
    // an empty string.
    EXPECT_EQ(before.GetString("Parametros", "UBICA", "", 3), "/a");  // cut to the buffer
    EXPECT_EQ(before.GetString("Parametros", "UBICA", "", 0), "");
}

TEST(Profile, NamesMatchCaseInsensitivelyAndBlanksAreTrimmed) {
    // Header and key names match without regard to case once spaces and tabs are trimmed. A value
    // keeps inner '=' and ';' and loses outer blanks. It loses one pair of matching quotes, but a
    // lone opening quote stays. The search stops at the first matching key or at the next header,
    // so a repeated key and a later header with the same name are never reached.
    expectReads(
        "; settings\r\n"
        "  [ Parametros ]  \r\n"
        "\tNETCONFIG\t=\tL\t\r\n"
        "  UBICA =  /datos/qz/  \r\n"
        ";BASQZ=commented\r\n"
        "BASPWD=a=b;c\r\n"
        "QUOTED=\"  kept  \"\r\n"
        "HALF=\"open\r\n"
        "UBICA=second\r\n"
        "[CONFIGURACI\xD3N]\r\n"
        "CLAVE=\xE9\r\n"
        "[parametros]\r\n"
        "BASAX=in a later section of the same name\r\n",
        {
            {"PARAMETROS", "netconfig", "L"},
            {"parametros", "Ubica", "/datos/qz/"},  // first of two keys
            {"Parametros", "BASQZ", ""},
            {"Parametros", "BASPWD", "a=b;c"},
            {"Parametros", "QUOTED", "  kept  "},
            {"Parametros", "HALF", "\"open"},
            {"configuraci\xF3n", "clave", "\xE9"},  // Windows-1252 letters fold too
            {"Parametros", "BASAX", ""},            // only the first section counts
        });
}

TEST(Profile, LfOnlyFileReads) {
    // LF ends, a blank line, blanks around the equals sign, and a last line with no break at all.
    expectReads("[A]\nK1=one\nK2 = two\n\n[B]\nK1=three",
                {{"A", "K1", "one"}, {"A", "K2", "two"}, {"B", "K1", "three"}});
}

TEST(Profile, EveryLineEndReadsAndWritesJoinNoLines) {
    // The same settings with their lines ended in every way a file may hold them.
    const char* lines[] = {"[Parametros]", "UBICA=/x/", "NETCONFIG=L", "[Informe]", "RPT1=a.rpt"};
    struct Ends {
        const char* name;
        const char* ends[5];
    } cases[] = {
        {"LF", {"\n", "\n", "\n", "\n", "\n"}},
        {"CR LF", {"\r\n", "\r\n", "\r\n", "\r\n", "\r\n"}},
        {"lone CR", {"\r", "\r", "\r", "\r", "\r"}},
        {"LF, one line CR", {"\n", "\n", "\r", "\n", "\n"}},
        {"LF, last line CR", {"\n", "\n", "\n", "\n", "\r"}},
        {"CR LF, one line LF", {"\r\n", "\n", "\r\n", "\r\n", "\r\n"}},
        {"CR LF, one line CR", {"\r\n", "\r\n", "\r", "\r\n", "\r\n"}},
        {"all three", {"\r", "\r\n", "\n", "\r", "\r\n"}},
        {"LF, no final end", {"\n", "\n", "\n", "\n", ""}},
        {"CR LF, no final end", {"\r\n", "\r\n", "\r\n", "\r\n", ""}},
        {"lone CR, no final end", {"\r", "\r", "\r", "\r", ""}},
        {"mixed, no final end", {"\r\n", "\n", "\r", "\r\n", ""}},
    };
    // Each case checks every read, then makes three writes: a replaced value, a key added to an
    // existing section, and a new section. All values are read again after each write, so a line
    // glued onto its neighbour would show as a lost or wrong value.
    for (const auto& c : cases) {
        std::string initial;
        for (int i = 0; i < 5; ++i) initial.append(lines[i]).append(c.ends[i]);
        TempDir dir;
        const std::string file = dir / "QZ8005.ini";
        WriteBytes(file, initial);
        auto expectAll = [&](const char* after, const char* ubica, bool basqz, bool ubiexp) {
            const ReadCase all[] = {{"Parametros", "UBICA", ubica},
                                    {"Parametros", "NETCONFIG", "L"},
                                    {"Informe", "RPT1", "a.rpt"},
                                    {"Parametros", "BASQZ", basqz ? "QZ" : ""},
                                    {"Exporta", "UBIEXP", ubiexp ? "/e/" : ""}};
            for (const auto& r : all)
                EXPECT_EQ(GetPrivateProfileString(r.section, r.key, "", file), r.expected)
                    << c.name << ", " << after << ": [" << r.section << "] " << r.key;
        };
        expectAll("read", "/x/", false, false);

        ASSERT_TRUE(WritePrivateProfileString("Parametros", "UBICA", "/y/", file)) << c.name;
        // The expected bytes are the original with only the value changed, so every line, the
        // replaced one included, keeps its own end.
        std::string replaced = initial;
        replaced.replace(replaced.find("/x/"), 3, "/y/");
        EXPECT_EQ(ReadBytes(file), replaced) << c.name;  // every line end kept
        expectAll("existing key", "/y/", false, false);

        // Added lines take the end most of the file's lines use, so only their values are checked
        // here.
        ASSERT_TRUE(WritePrivateProfileString("Parametros", "BASQZ", "QZ", file)) << c.name;
        expectAll("new key", "/y/", true, false);
        ASSERT_TRUE(WritePrivateProfileString("Exporta", "UBIEXP", "/e/", file)) << c.name;
        expectAll("new section", "/y/", true, true);
    }
}

TEST(Profile, ValueIsCutToTheBuffer) {
    TempDir dir;
    const std::string file = dir / "QZ8005.ini";
    std::string value;
    // 300 letters cycling from A to Z.
    for (int i = 0; i < 300; ++i) value += static_cast<char>('A' + i % 26);
    ASSERT_TRUE(WritePrivateProfileString("Exporta", "UBITMP", value, file));
    // With the default buffer size only the first 254 bytes come back. Size 4 keeps three, since
    // one byte is left for a terminator, and sizes 1 and 0 give an empty string.
    EXPECT_EQ(GetPrivateProfileString("Exporta", "UBITMP", "", file), value.substr(0, 254));
    EXPECT_EQ(GetPrivateProfileString("Exporta", "UBITMP", "", file, 4), "ABC");
    EXPECT_EQ(GetPrivateProfileString("Exporta", "UBITMP", "", file, 1), "");
    EXPECT_EQ(GetPrivateProfileString("Exporta", "UBITMP", "", file, 0), "");
    // A long default is cut in the same way.
    EXPECT_EQ(GetPrivateProfileString("Exporta", "NONE", std::string(300, 'x'), file).size(), 254u);
}

TEST(Profile, EveryCodeFrom1To254ButCrAndLfRoundTrips) {
    // Codes 1 to 254 except CR and LF, since a zero byte ends a value read as a C string and CR or
    // LF would end the line.
    std::string value;
    for (int c = 1; c <= 254; ++c)
        if (c != '\r' && c != '\n') value += static_cast<char>(c);
    TempDir dir;
    const std::string file = dir / "QZ8005.ini";
    // Into a new file, then replaced in place in a file with other lines around it.
    ASSERT_TRUE(WritePrivateProfileString("Parametros", "BASPWD", value, file));
    EXPECT_EQ(GetPrivateProfileString("Parametros", "BASPWD", "", file), value);
    // UBICA goes after BASPWD, the section's last key. BASPWD is then replaced twice in place, and
    // a new section follows. The final bytes show CR LF ends throughout a file created from
    // nothing.
    ASSERT_TRUE(WritePrivateProfileString("Parametros", "UBICA", "/d/", file));
    ASSERT_TRUE(WritePrivateProfileString("Parametros", "BASPWD", "x", file));
    ASSERT_TRUE(WritePrivateProfileString("Parametros", "BASPWD", value, file));
    ASSERT_TRUE(WritePrivateProfileString("Exporta", "UBIEXP", "/e/", file));
    EXPECT_EQ(GetPrivateProfileString("Parametros", "BASPWD", "", file), value);
    EXPECT_EQ(GetPrivateProfileString("Parametros", "UBICA", "", file), "/d/");
    EXPECT_EQ(GetPrivateProfileString("Exporta", "UBIEXP", "", file), "/e/");
    EXPECT_EQ(ReadBytes(file), "[Parametros]\r\nBASPWD=" + value + "\r\nUBICA=/d/\r\n[Exporta]\r\nUBIEXP=/e/\r\n");
}

TEST(Profile, WriteKeepsEveryOtherLineByteForByte) {
    // Holds a comment, blanks around a key, a line that is neither key nor header, an empty line
    // and no final break. Every case expects only one line changed or added.
    const std::string installed =
        "; QZ8005 settings\r\n"
        "[Parametros]\r\n"
        "NETCONFIG=\r\n"
        "  Ubica = C:\\QZ8005\\BASES\\   \r\n"
        "odd line\r\n"
        "\r\n"
        "; exports\r\n"
        "[Exporta]\r\n"
        "UBIEXP=C:\\QZ8005\\DISK\\\r\n"
        "[Informe]\r\n"
        "RPT1=qz1.rpt";  // no final line break
    // A replaced key keeps the name as the file spells it ("Ubica") but loses its blanks. A new
    // key goes right after the section's last key line, before odd and empty lines. A last line
    // without a break gains one only when a line follows it, and a new section goes at the end.
    struct Case {
        const char* name;
        std::string initial;
        const char* section;
        const char* key;
        const char* value;
        std::string expected;
    } cases[] = {
        {"replace in place", installed, "PARAMETROS", "ubica", "/srv/qz/",
         "; QZ8005 settings\r\n[Parametros]\r\nNETCONFIG=\r\nUbica=/srv/qz/\r\nodd line\r\n\r\n"
         "; exports\r\n[Exporta]\r\nUBIEXP=C:\\QZ8005\\DISK\\\r\n[Informe]\r\nRPT1=qz1.rpt"},
        {"replace last line", installed, "Informe", "RPT1", "a.rpt",
         "; QZ8005 settings\r\n[Parametros]\r\nNETCONFIG=\r\n  Ubica = C:\\QZ8005\\BASES\\   \r\nodd line\r\n\r\n"
         "; exports\r\n[Exporta]\r\nUBIEXP=C:\\QZ8005\\DISK\\\r\n[Informe]\r\nRPT1=a.rpt"},
        {"add after the section's last key", installed, "Parametros", "UBIDISK", "/srv/qz/DISK/",
         "; QZ8005 settings\r\n[Parametros]\r\nNETCONFIG=\r\n  Ubica = C:\\QZ8005\\BASES\\   \r\n"
         "UBIDISK=/srv/qz/DISK/\r\nodd line\r\n\r\n"
         "; exports\r\n[Exporta]\r\nUBIEXP=C:\\QZ8005\\DISK\\\r\n[Informe]\r\nRPT1=qz1.rpt"},
        {"add to the last section", installed, "Informe", "RPT2", "qz2.rpt",
         "; QZ8005 settings\r\n[Parametros]\r\nNETCONFIG=\r\n  Ubica = C:\\QZ8005\\BASES\\   \r\nodd line\r\n\r\n"
         "; exports\r\n[Exporta]\r\nUBIEXP=C:\\QZ8005\\DISK\\\r\n[Informe]\r\nRPT1=qz1.rpt\r\nRPT2=qz2.rpt\r\n"},
        {"add a section", installed, "Importa", "RUTA", "/home/",
         "; QZ8005 settings\r\n[Parametros]\r\nNETCONFIG=\r\n  Ubica = C:\\QZ8005\\BASES\\   \r\nodd line\r\n\r\n"
         "; exports\r\n[Exporta]\r\nUBIEXP=C:\\QZ8005\\DISK\\\r\n[Informe]\r\nRPT1=qz1.rpt\r\n[Importa]\r\nRUTA=/home/\r\n"},
        {"add to an empty section", "[A]\r\n[B]\r\nX=1\r\n", "a", "K", "v", "[A]\r\nK=v\r\n[B]\r\nX=1\r\n"},
        {"empty file", "", "A", "K", "v", "[A]\r\nK=v\r\n"},
        {"LF-only file keeps its line ends", "[A]\nX=1\n", "A", "K", "v", "[A]\nX=1\nK=v\n"},
        {"LF file whose last line ends in a lone CR", "[Parametros]\nUBICA=/x/\nNETCONFIG=L\r", "Exporta", "UBIEXP",
         "/e/", "[Parametros]\nUBICA=/x/\nNETCONFIG=L\r[Exporta]\nUBIEXP=/e/\n"},
        {"CR LF file with one line ending in LF", "[A]\r\nX=1\nY=2\r\n", "A", "K", "v", "[A]\r\nX=1\nY=2\r\nK=v\r\n"},
        {"lone-CR file", "[A]\rX=1", "A", "K", "v", "[A]\rX=1\rK=v\r"},
        {"binary file",
         "\x7f"
         "ELF\0\x01\x02\r\n\xff"s,
         "A", "K", "v",
         "\x7f"
         "ELF\0\x01\x02\r\n\xff\r\n[A]\r\nK=v\r\n"s},
    };
    // In the LF file ending in a lone CR, two LF ends outnumber one CR, so new lines end in LF
    // while the CR stays. The file of arbitrary bytes has one CR LF, so it gets CR LF ends and a
    // new section after its unbroken last line.
    for (const auto& c : cases) {
        TempDir dir;
        const std::string file = dir / "QZ8005.ini";
        WriteBytes(file, c.initial);
        EXPECT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, file)) << c.name;
        EXPECT_EQ(ReadBytes(file), c.expected) << c.name;
        EXPECT_EQ(listing(dir.path()), "QZ8005.ini;") << c.name;  // no temporary left
    }
}

TEST(Profile, WriteThatCouldNotReadBackIsRefusedAndChangesNothing) {
    TempDir dir;
    const std::string file = dir / "QZ8005.ini";
    const std::string before = "[A]\r\nK=1\r\n";
    WriteBytes(file, before);
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"A", "K=2", "v"}, {"A]", "K", "v"},       {"A\r\nB", "K", "v"}, {"A", "K\n", "v"},    {"A", ";K", "v"},
        {"A", "[K]", "v"}, {"A", "K", "1\r\nL=2"}, {"A", "K", "1\rL=2"}, {"A", "K", "1\nL=2"}, {"A", "K", "1\r"},
    };
    // Each is refused before the file is read. A key holding '=' or starting with ';' or '[', a
    // section holding ']', or a CR or LF anywhere would read back differently.
    for (const auto& c : cases)
        EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, file)) << c.section << "/" << c.key;
    EXPECT_EQ(ReadBytes(file), before);

    // A missing parent folder and a folder given as the file both fail, and nothing new appears
    // beside the file.
    EXPECT_FALSE(WritePrivateProfileString("A", "K", "v", dir / "missing/QZ8005.ini"));
    EXPECT_FALSE(WritePrivateProfileString("A", "K", "v", dir.path()));
    EXPECT_EQ(listing(dir.path()), "QZ8005.ini;");
}

TEST(Profile, CorruptFileReadsWhatItCanAndIsNotRewritten) {
    std::string binary;
    // 4096 bytes in a fixed pattern that is not a settings file.
    for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 7919 + 13) % 256);
    const std::string cases[] = {
        binary,
        "[Parametros]\r\nUBI",                          // cut inside a key name
        "[Parametros]\r\nNETCONFIG=L\r\nUBICA=C:\\da",  // cut inside a value
        "[Parametros]\r\nUBICA=\0garbage\r\n"s,
        "[Parametr",
    };
    // Only the value cut at the end of the file survives. The zero byte right after "UBICA="
    // leaves an empty value, and a cut key name or header finds nothing.
    const char* expectedUbica[] = {"", "", "C:\\da", "", ""};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        TempDir dir;
        const std::string file = dir / "QZ8005.ini";
        WriteBytes(file, cases[i]);
        EXPECT_EQ(GetPrivateProfileString("Parametros", "UBICA", "", file), expectedUbica[i]) << i;
        EXPECT_EQ(GetPrivateProfileString("Parametros", "BASQZ", "", file), "") << i;
        // Reads never change the file or leave anything beside it.
        EXPECT_EQ(ReadBytes(file), cases[i]) << i;
        EXPECT_EQ(listing(dir.path()), "QZ8005.ini;") << i;
    }
}
