// Digest throughput beside md5sum over the same bytes.
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "Ordoxa3/Ordoxa3.h"
#include "com/Ptr.h"
#include "com/Runtime.h"

namespace {

// Wall time of one call on the steady clock, which clock adjustments cannot move.
double Segundos(auto&& f) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t mib = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 200;  // below 256 MiB
    // MiB shifted by 20 gives bytes: 200 MiB is 209,715,200 characters.
    std::string texto(mib << 20, ' ');
    // Every character lands in the printable range 32 to 126; for example, i = 1 gives ' ' + 7.
    for (std::size_t i = 0; i < texto.size(); ++i) texto[i] = static_cast<char>(' ' + (i * 7 + i / 91) % 95);

    char tmpl[] = "/tmp/ordoxa3benchXXXXXX";
    const std::filesystem::path dir = mkdtemp(tmpl);
    const std::filesystem::path fichero = dir / "datos.bin";
    std::ofstream(fichero, std::ios::binary) << texto;
    const std::string orden = "md5sum " + fichero.string() + " > /dev/null";
    // md5sum's time includes starting the shell and the process, since it runs through
    // std::system.
    if (std::system(orden.c_str()) != 0) return 1;  // warms the page cache

    // the digest object as the program makes it, from the build's component registry
    com::Ptr<Ordoxa3::_clsMD5> md5;
    if (com::Failed(com::CreateInstance(Ordoxa3::CLSID_clsMD5, md5))) {
        std::fprintf(stderr, "the digest object of Ordoxa3 cannot be created\n");
        std::filesystem::remove_all(dir);
        return 1;
    }
    double mejorNuestro = 1e9, mejorMd5sum = 1e9;
    // Runs alternate and only the fastest of three per side is kept, so both sides see similar
    // load.
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        mejorMd5sum = std::min(mejorMd5sum, Segundos([&] { (void)std::system(orden.c_str()); }));
        mejorNuestro = std::min(mejorNuestro, Segundos([&] { md5->DigestStrToHexStr(texto); }));
    }
    std::filesystem::remove_all(dir);
    std::printf("bytes: %zu MiB\n", mib);
    // Throughput is MiB over seconds: 200 MiB in 0.5 s prints 400 MiB/s.
    std::printf("DigestStrToHexStr: %.3f s, %.0f MiB/s\n", mejorNuestro, mib / mejorNuestro);
    std::printf("md5sum (file in page cache): %.3f s, %.0f MiB/s\n", mejorMd5sum, mib / mejorMd5sum);
    std::printf("time ratio DigestStrToHexStr / md5sum: %.2f\n", mejorNuestro / mejorMd5sum);
    return 0;
}
