#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <random>
#include <string>

#include "Deflate.h"
#include "support/TempDir.h"

namespace {

using compresor::deflate::Compress;

// Text with long repeats, as an export document has, and runs of noise that
// deflate cannot shorten.
std::string Datos(std::size_t n) {
    std::mt19937 azar(7);
    std::string s;
    while (s.size() < n) {
        if (azar() % 8 == 0) {
            for (int i = 0; i < 300; ++i) s += static_cast<char>(azar());
        } else {
            s += "<CMP ID='BSQZNOMBRE' IMP='S' PRC='S'>NOMBRE " + std::to_string(azar() % 5000) + "</CMP>\r\n";
        }
    }
    s.resize(n);
    return s;
}

std::string Inflate(const std::string& deflado, bool* entero) {
    z_stream s{};
    inflateInit2(&s, -MAX_WBITS);
    std::string out(1 << 16, '\0');
    std::size_t hecho = 0;
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflado.data()));
    s.avail_in = static_cast<uInt>(deflado.size());
    int r = Z_OK;
    while (r == Z_OK) {
        if (hecho == out.size()) out.resize(out.size() * 2);
        s.next_out = reinterpret_cast<Bytef*>(out.data() + hecho);
        s.avail_out = static_cast<uInt>(out.size() - hecho);
        r = inflate(&s, Z_NO_FLUSH);
        hecho = out.size() - s.avail_out;
    }
    // One stream, ended by its last block, with nothing after it.
    *entero = r == Z_STREAM_END && s.avail_in == 0;
    inflateEnd(&s);
    out.resize(hecho);
    return out;
}

class Deflate : public ::testing::Test {
protected:
    // Packs the bytes from a file; the stream, or "" on failure.
    std::string Empaqueta(const std::string& datos, unsigned hilos, std::size_t bloque, std::uint32_t& crc,
                          std::uint64_t tamano = UINT64_MAX) {
        qztest::WriteBytes(tmp_ / "datos", datos);
        const int fd = ::open((tmp_ / "datos").c_str(), O_RDONLY);
        std::string out;
        const bool ok = Compress(
            fd, tamano == UINT64_MAX ? datos.size() : tamano, hilos,
            [&](const unsigned char* p, std::size_t n) {
                out.append(reinterpret_cast<const char*>(p), n);
                return true;
            },
            crc, bloque);
        ::close(fd);
        return ok ? out : std::string();
    }
    qztest::TempDir tmp_;
};

TEST_F(Deflate, BlocksOnAnyNumberOfThreadsJoinIntoOneStream) {
    struct Caso {
        std::size_t tamano, bloque;
        unsigned hilos;
    } casos[] = {
        {0, 4096, 8},                    // an empty stream
        {1000, 4096, 8},                 // less than a block
        {4096, 4096, 8},                 // exactly one
        {300000, 4096, 8},               // many blocks, each primed with the one before
        {300000, 4096, 1},               // the same on the calling thread alone
        {300001, 40000, 3},              // a short last block, more blocks than threads
        {3 * 1048576 + 5, 1048576, 64},  // more threads than blocks
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.tamano) + " / " + std::to_string(c.bloque) + " / " + std::to_string(c.hilos));
        const std::string datos = Datos(c.tamano);
        std::uint32_t crc = 1;
        const std::string deflado = Empaqueta(datos, c.hilos, c.bloque, crc);
        ASSERT_FALSE(deflado.empty());
        bool unico = false;
        EXPECT_EQ(Inflate(deflado, &unico), datos);
        EXPECT_TRUE(unico);
        EXPECT_EQ(crc, crc32_z(0, reinterpret_cast<const Bytef*>(datos.data()), datos.size()));
        // Primed blocks find the repeats across their borders: the stream is
        // about as short as one made in one piece, but for the code tables
        // that each block begins with.
        std::uint32_t crcEntero = 0;
        const std::string entero = Empaqueta(datos, 1, datos.size() + 1, crcEntero);
        EXPECT_LE(deflado.size(),
                  static_cast<double>(entero.size()) * 1.01 + 64.0 * static_cast<double>(datos.size() / c.bloque));
    }
    // The same bytes whatever the number of threads.
    std::uint32_t crc1 = 0, crc8 = 0;
    const std::string datos = Datos(200000);
    EXPECT_EQ(Empaqueta(datos, 1, 8192, crc1), Empaqueta(datos, 8, 8192, crc8));
}

TEST_F(Deflate, AShortFileOrAFailedWriteStopsIt) {
    std::uint32_t crc = 0;
    EXPECT_EQ(Empaqueta(Datos(50000), 4, 4096, crc, 60000), "");  // the file ends early
    qztest::WriteBytes(tmp_ / "datos", Datos(50000));
    const int fd = ::open((tmp_ / "datos").c_str(), O_RDONLY);
    int llamadas = 0;
    for (unsigned hilos : {1u, 4u}) {
        llamadas = 0;
        EXPECT_FALSE(Compress(
            fd, 50000, hilos, [&](const unsigned char*, std::size_t) { return ++llamadas < 3; }, crc, 4096));
        EXPECT_EQ(llamadas, 3);
    }
    ::close(fd);
    EXPECT_FALSE(Compress(
        -1, 10, 2, [](const unsigned char*, std::size_t) { return true; }, crc, 4));
}

}  // namespace
