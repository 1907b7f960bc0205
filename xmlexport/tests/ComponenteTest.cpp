/*
 * Drives the library only through its component interface: each test points the component registry
 * at a file in its own temporary folder, registers the library and the zip compressor there, and
 * creates clsXml3 by class identity. Most tests call Comprime_XML and then check the working
 * folder's listing and the process's current directory. That directory ends in the library's
 * folder once the working folder was entered, and stays where it was when the call is refused
 * before that.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <map>

#include "Comun.h"
#include "Ordoxa3/Ordoxa3.h"
#include "com/Runtime.h"
#include "dbbuild/DbBuild.h"
#include "support/EntradasZip.h"

namespace fs = std::filesystem;
using namespace Ordoxa3;
using namespace prueba;

namespace {

com::HRESULT Registra(const char* libreria) {
    return com::RegisterServer(libreria);
}

using prueba_zip::Entradas;

std::vector<std::string> Ficheros(const fs::path& dir) {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

class Componente : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("QZ_COM_REGISTRY", (registro.dir() / "components.reg").c_str(), 1);
        ASSERT_EQ(com::S_OK, Registra(ORDOXA3_LIB));
        ASSERT_EQ(com::S_OK, Registra(COMPRESOR_ZIP));
        ASSERT_EQ(com::S_OK, com::CreateInstance(CLSID_clsXml3, xml));
        // Comprime_XML moves the process's current directory, and TearDown returns to this one so
        // that the next test starts from the same place.
        inicial = fs::current_path();
        documento = Utf16LE(u"<?xml version='1.0'?>\r\n<ENTIDAD>\u00F1\u20AC\r\n</ENTIDAD>\r\n");
        Escribe(trabajo.dir() / "BSQZ80051231235959.xml", documento);
    }
    void TearDown() override {
        xml.reset();
        fs::current_path(inicial);
        unsetenv("QZ_COM_REGISTRY");
    }
    fs::path CarpetaLibreria() const { return fs::canonical(fs::path(ORDOXA3_LIB).parent_path()); }

    Carpeta registro, trabajo;
    com::Ptr<_clsXml3> xml;
    fs::path inicial;
    std::string documento;
    // Declared after trabajo, so the folder exists when its path is taken. That path ends in a
    // separator, since Ubica and Nombre are joined without one.
    T_XML doc{trabajo.path(), "BSQZ80051231235959.xml", "S05"};
};

}  // namespace

TEST_F(Componente, ClassesAreCreatedByIdentity) {
    com::Ptr<_clsMD5> md5;
    ASSERT_EQ(com::S_OK, com::CreateInstance(CLSID_clsMD5, md5));
    EXPECT_EQ("959729528C4D3149AAED8B0ACA8859BB", md5->DigestStrToHexStr(std::string(56, 'a')));
    // Errors cross the interface as the shared error type.
    md5->MD5Init();
    // InputLen 4 over a two-byte buffer reaches past its end, and the subscript error comes back
    // across the interface as com::Error numbered 9.
    EXPECT_EQ(9, ErrorDe([&] { md5->MD5Update(4, {1, 2}); }));
    T_Bases_Array vacio;
    std::string titulo = "t";
    T_Identificacion id;
    EXPECT_FALSE(xml->Generar_XML(id, vacio, doc, titulo));
}

TEST_F(Componente, PacksTheDocumentIntoThePackedCopy) {
    // Archives in any letter case are deleted once the packed copy is made, an older packed copy
    // is overwritten, and other files stay.
    Escribe(trabajo.dir() / "viejo.Zip", "z");
    Escribe(trabajo.dir() / "OTRO.ZIP", "z");
    Escribe(trabajo.dir() / "BSQZ80051231235959.S05", "copia anterior");
    Escribe(trabajo.dir() / "queda.txt", "t");
    EXPECT_TRUE(xml->Comprime_XML(doc));

    auto entradas = Entradas(trabajo.dir() / "BSQZ80051231235959.S05");
    ASSERT_EQ(1u, entradas.size());
    EXPECT_EQ(documento, entradas["BSQZ80051231235959.xml"]);
    EXPECT_EQ((std::vector<std::string>{"BSQZ80051231235959.S05", "BSQZ80051231235959.xml", "queda.txt"}),
              Ficheros(trabajo.dir()));
    EXPECT_EQ(CarpetaLibreria(), fs::current_path());
}

TEST_F(Componente, WhateverTheLastThreeCharactersAreTheyAreReplaced) {
    Escribe(trabajo.dir() / "DOCUMENTO.txt", "abc");
    T_XML otro{trabajo.path(), "DOCUMENTO.txt", "pk"};
    // The three characters "txt" go and the rest, "DOCUMENTO.", takes the extension, so the copy
    // is DOCUMENTO.pk.
    EXPECT_TRUE(xml->Comprime_XML(otro));
    EXPECT_EQ("abc", Entradas(trabajo.dir() / "DOCUMENTO.pk")["DOCUMENTO.txt"]);
}

TEST_F(Componente, TheLastThreeAreCharactersNotBytes) {
    // "ñ" is two bytes: the three characters "xñl" go, not the two bytes of
    // "ñ" and the "l".
    Escribe(trabajo.dir() / "DOC.x\u00F1l", "abc");
    T_XML otro{trabajo.path(), "DOC.x\u00F1l", "S05"};
    EXPECT_TRUE(xml->Comprime_XML(otro));
    EXPECT_EQ("abc", Entradas(trabajo.dir() / "DOC.S05")["DOC.x\u00F1l"]);
    EXPECT_EQ((std::vector<std::string>{"BSQZ80051231235959.xml", "DOC.S05", "DOC.x\u00F1l"}), Ficheros(trabajo.dir()));
    EXPECT_EQ(CarpetaLibreria(), fs::current_path());

    // two characters in three bytes are still under three characters
    fs::current_path(inicial);
    // With the directory set back just before, a name of only two characters is refused before the
    // working folder is entered, so the directory stays the starting one.
    Escribe(trabajo.dir() / "\u00F1x", "abc");
    T_XML corto{trabajo.path(), "\u00F1x", "S05"};
    EXPECT_EQ(5, ErrorDe([&] { xml->Comprime_XML(corto); }));
    EXPECT_EQ((std::vector<std::string>{"BSQZ80051231235959.xml", "DOC.S05", "DOC.x\u00F1l", "\u00F1x"}),
              Ficheros(trabajo.dir()));
    EXPECT_EQ(inicial, fs::current_path());
}

TEST_F(Componente, ZipExtensionOfThePackedCopyIsRefusedBeforeAnything) {
    Escribe(trabajo.dir() / "viejo.zip", "z");
    Escribe(trabajo.dir() / "DOCxml", "sin punto");
    // For "DOCxml" the copy would be "DOCzip", which does not end in ".zip"; only the check on "."
    // plus the extension refuses it.
    const struct {
        const char* nombre;
        const char* ext;
    } casos[] = {
        {"BSQZ80051231235959.xml", "zip"},
        {"BSQZ80051231235959.xml", "ZiP"},
        // Also when the name leaves no dot before the extension.
        {"DOCxml", "zip"},
        {"DOCxml", "ZIP"},
    };
    for (const auto& c : casos) {
        T_XML malo{trabajo.path(), c.nombre, c.ext};
        EXPECT_EQ(5, ErrorDe([&] { xml->Comprime_XML(malo); })) << c.nombre << " " << c.ext;
    }
    EXPECT_EQ((std::vector<std::string>{"BSQZ80051231235959.xml", "DOCxml", "viejo.zip"}), Ficheros(trabajo.dir()));
    EXPECT_EQ(inicial, fs::current_path());
}

TEST_F(Componente, FalseFromTheZipComponentMakesNoCopyAndDeletesNothing) {
    // Registering ZIP_FALSO makes Crea_Zip report zero, so no copy is made and RemoveZip is not
    // reached, yet the directory is still moved to the library's folder.
    ASSERT_EQ(com::S_OK, Registra(ZIP_FALSO));
    Escribe(trabajo.dir() / "viejo.zip", "z");
    EXPECT_FALSE(xml->Comprime_XML(doc));
    EXPECT_EQ((std::vector<std::string>{"BSQZ80051231235959.xml", "viejo.zip"}), Ficheros(trabajo.dir()));
    EXPECT_EQ(CarpetaLibreria(), fs::current_path());
}

TEST_F(Componente, AnExportAsTheProgramRunsIt) {
    // Hash, document with the hash in its identification, archive.
    std::string error;
    ASSERT_TRUE(dbbuild::BuildDatabase((trabajo.dir() / "EXPORTA.mdb").string(), "", {FIXTURE_UNO}, error)) << error;
    T_Bases_Array bases{{trabajo.path(), "EXPORTA", "mdb", ""}};
    std::string apendice = "K9z", titulo = "Solicitudes 2005 - TARVEL - 80";
    const std::string hash = xml->Obten_Hash_En_XML(apendice, bases, doc);
    ASSERT_EQ(32u, hash.size());
    // The hash goes into the identification, outside the hashed section, so writing it into the
    // document does not change the hash.
    T_Identificacion id{{"NIF", "A1"}, {"HASH", hash}};
    ASSERT_TRUE(xml->Generar_XML(id, bases, doc, titulo));
    ASSERT_TRUE(xml->Comprime_XML(doc));

    const std::string bytes = Entradas(trabajo.dir() / "BSQZ80051231235959.S05")["BSQZ80051231235959.xml"];
    EXPECT_EQ(Lee(trabajo.dir() / doc.Nombre), bytes);
    const std::string texto = DeUtf16LE(bytes);
    EXPECT_NE(std::string::npos, texto.find("<HASH>" + hash + "</HASH>\r\n"));
    com::Ptr<_clsMD5> md5;
    ASSERT_EQ(com::S_OK, com::CreateInstance(CLSID_clsMD5, md5));
    // The hash is recomputed as the receiver does, from the appendix and the section found in the
    // unpacked text.
    EXPECT_EQ(hash, md5->DigestStrToHexStr(apendice + SeccionBases(texto)));
}

TEST_F(Componente, ArchiveClaimedButMissingIsAnErrorAndDeletesNothing) {
    // With ZIP_MIENTE the archive is reported made, but Copia_Fichero cannot open it. The access
    // error is raised before RemoveZip, so the old archive stays.
    ASSERT_EQ(com::S_OK, Registra(ZIP_MIENTE));
    Escribe(trabajo.dir() / "viejo.zip", "z");
    EXPECT_EQ(75, ErrorDe([&] { xml->Comprime_XML(doc); }));
    EXPECT_EQ((std::vector<std::string>{"BSQZ80051231235959.xml", "viejo.zip"}), Ficheros(trabajo.dir()));
}

TEST_F(Componente, FailuresAreRaised) {
    // A working folder that does not exist: nothing changes.
    T_XML falta{trabajo.path() + "no/", doc.Nombre, "S05"};
    // A missing working folder fails at the directory change, before the zip component is created.
    EXPECT_EQ(76, ErrorDe([&] { xml->Comprime_XML(falta); }));
    EXPECT_EQ(inicial, fs::current_path());

    // Without the zip component the call stops in the working folder.
    ASSERT_EQ(com::S_OK, com::UnregisterLibrary(com::AbsolutePath(COMPRESOR_ZIP)));
    // Unregistered, the compressor's creation fails after the folder change, so the call stops
    // with the working folder current.
    EXPECT_EQ(429, ErrorDe([&] { xml->Comprime_XML(doc); }));
    EXPECT_EQ(fs::canonical(trabajo.dir()), fs::current_path());
}
