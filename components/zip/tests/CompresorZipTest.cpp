/*
 * Tests the component as a caller reaches it. Each test points the registry variable at a file in
 * its own temporary folder, registers the built component there and creates it by class identity.
 * The archives it makes are then read back, with libzip and with unzip. TearDown releases the
 * component before it restores the working folder.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "CompresorZip/CompresorZip.h"
#include "Deflate.h"
#include "com/Runtime.h"
#include "support/EntradasZip.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using compresor::_CompresorZip;

namespace {

std::string Lee(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

using prueba_zip::Entradas;

class Compresor : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = tmp_.dir();
        setenv("QZ_COM_REGISTRY", (dir_ / "components.reg").c_str(), 1);
        ASSERT_EQ(com::S_OK, com::RegisterServer(COMPRESOR_ZIP));
        ASSERT_EQ(com::S_OK, com::CreateInstance(compresor::CLSID_CompresorZip, zip_));
        previo_ = fs::current_path();
    }
    void TearDown() override {
        zip_.reset();
        fs::current_path(previo_);
        unsetenv("QZ_COM_REGISTRY");
    }
    // The stream is a temporary that is closed at the end of the statement, so the bytes are on
    // disk before the next call.
    void Escribe(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

    qztest::TempDir tmp_;
    fs::path dir_, previo_;
    com::Ptr<_CompresorZip> zip_;
};

}  // namespace

TEST_F(Compresor, PacksTheFileUnderItsBareName) {
    std::string datos("\xFF\xFE<\0?\0\r\0\n\0", 10);
    for (int i = 0; i < 2000; ++i) datos += "fila " + std::to_string(i) + "\r\n";
    fs::create_directory(dir_ / "trabajo");
    Escribe(dir_ / "trabajo" / "DOC.xml", datos);
    // The working folder changes so that the bare name "DOC.xml" is found relative to it.
    fs::current_path(dir_ / "trabajo");
    const fs::path archivo = dir_ / "trabajo" / "DOC.ZIP";
    EXPECT_EQ(-1, zip_->Crea_Zip("DOC.xml", archivo.string()));
    auto entradas = Entradas(archivo);
    ASSERT_EQ(1u, entradas.size());
    EXPECT_EQ(datos, entradas["DOC.xml"]);

    // A path given for the file still stores its bare name; an archive that
    // was there is replaced.
    Escribe(dir_ / "otro.txt", "otro");
    EXPECT_EQ(-1, zip_->Crea_Zip((dir_ / "otro.txt").string(), archivo.string()));
    entradas = Entradas(archivo);
    ASSERT_EQ(1u, entradas.size());
    EXPECT_EQ("otro", entradas["otro.txt"]);
}

TEST_F(Compresor, AnswersFalseWhenNoArchiveCanBeMade) {
    fs::current_path(dir_);
    // A missing input gives false and no archive at all, not an empty one.
    EXPECT_EQ(0, zip_->Crea_Zip("falta.xml", (dir_ / "A.ZIP").string()));
    EXPECT_FALSE(fs::exists(dir_ / "A.ZIP"));

    Escribe(dir_ / "doc.xml", "x");
    // The folder "no" does not exist, so no archive can be made at that path.
    EXPECT_EQ(0, zip_->Crea_Zip("doc.xml", (dir_ / "no" / "A.ZIP").string()));
    EXPECT_EQ(0, zip_->Crea_Zip(dir_.string(), (dir_ / "B.ZIP").string()));  // a folder
    EXPECT_FALSE(fs::exists(dir_ / "B.ZIP"));

    // An earlier archive stays as it was.
    Escribe(dir_ / "C.ZIP", "antes");
    // The input is missing, and the archive holding "antes" keeps those bytes exactly.
    EXPECT_EQ(0, zip_->Crea_Zip("falta.xml", (dir_ / "C.ZIP").string()));
    EXPECT_EQ("antes", Lee(dir_ / "C.ZIP"));
}

// A document of many deflate blocks and one smaller than a block: libzip and
// unzip read them back whole, with the CRC of the bytes.
TEST_F(Compresor, ArchiveOfManyBlocksOrLessThanOneIsOrdinary) {
    std::string grande("\xFF\xFE", 2);
    // The loop stops past 5 * 1048576 + 12345 = 5255225 bytes, so the document fills six blocks
    // with a short last one; each character is followed by a zero byte.
    for (int i = 0; grande.size() < 5 * compresor::deflate::kBlockSize + 12345; ++i) {
        const std::string linea =
            "<CMP ID='BSQZIDEC' IMP='S' PRC='S'>" + std::to_string(i * 7919 % 100003) + "</CMP>\r\n";
        for (char c : linea) grande += {c, '\0'};
    }
    // Three sizes: many blocks, less than one block, and empty.
    const std::string documentos[] = {grande, std::string("\xFF\xFE<\0/\0>\0\r\0\n\0", 12), std::string()};
    fs::current_path(dir_);
    for (const std::string& datos : documentos) {
        SCOPED_TRACE(datos.size());
        Escribe(dir_ / "DOC.xml", datos);
        const fs::path archivo = dir_ / "DOC.ZIP";
        ASSERT_EQ(-1, zip_->Crea_Zip("DOC.xml", archivo.string()));
        auto entradas = Entradas(archivo);
        ASSERT_EQ(1u, entradas.size());
        EXPECT_TRUE(entradas["DOC.xml"] == datos);

        int e = 0;
        // ZIP_CHECKCONS makes libzip check the archive's directory and headers against each other
        // when it opens the archive.
        zip_t* za = zip_open(archivo.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &e);
        ASSERT_TRUE(za);
        zip_stat_t st;
        ASSERT_EQ(0, zip_stat_index(za, 0, 0, &st));
        EXPECT_EQ(st.comp_method, ZIP_CM_DEFLATE);
        EXPECT_EQ(st.size, datos.size());
        EXPECT_EQ(st.crc, crc32_z(0, reinterpret_cast<const Bytef*>(datos.data()), datos.size()));
        if (datos.size() > 1000) {
            EXPECT_LT(st.comp_size, datos.size() / 20);
        }
        zip_discard(za);

        // -tqq tests every entry quietly; exit status 0 means all of them passed.
        const std::string orden = "unzip -tqq '" + archivo.string() + "' >/dev/null 2>&1";
        EXPECT_EQ(0, std::system(orden.c_str()));
    }
    // No temporary file is left beside the archive.
    for (const auto& f : fs::directory_iterator(dir_)) EXPECT_NE(f.path().filename().string()[0], '.');
}
