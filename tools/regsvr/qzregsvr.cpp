// Registers or unregisters the classes of component libraries in the
// component registry, calling each library's own entry point.
#include <cstdio>
#include <cstring>
#include <string>

#include "com/Runtime.h"

namespace {

void Usage() {
    std::fprintf(stderr,
                 "usage: qzregsvr [-u] [-s] LIBRARY...\n"
                 "  -u  unregister instead of register\n"
                 "  -s  silent: print nothing on success\n"
                 "The registry is %s (set QZ_COM_REGISTRY to use another).\n",
                 com::RegistryPath().c_str());
}

}  // namespace

int main(int argc, char** argv) {
    bool unregister = false;
    bool silent = false;
    int first = 1;
    // Options are read only while arguments start with '-', and the first other argument ends
    // them: "qzregsvr -s a.so -u" registers both "a.so" and a library named "-u". Any option other
    // than -u or -s prints the usage and exits with 2.
    for (; first < argc && argv[first][0] == '-'; ++first) {
        if (std::strcmp(argv[first], "-u") == 0) unregister = true;
        else if (std::strcmp(argv[first], "-s") == 0) silent = true;
        else {
            Usage();
            return 2;
        }
    }
    // Options given but no library is a usage error too, with the same exit status 2.
    if (first >= argc) {
        Usage();
        return 2;
    }

    // A failing library does not stop the loop; the rest are still tried, and the exit status is 1
    // if any of them failed.
    int status = 0;
    for (int i = first; i < argc; ++i) {
        // The absolute form of each argument is what is registered and what every message names.
        const std::string file = com::AbsolutePath(argv[i]);
        const com::HRESULT h = unregister ? com::UnregisterServer(file) : com::RegisterServer(file);
        if (com::Failed(h)) {
            std::fprintf(stderr, "qzregsvr: %s: %s\n", file.c_str(), com::ResultText(h).c_str());
            status = 1;
        } else if (!silent) {
            std::printf("%s: %s\n", unregister ? "unregistered" : "registered", file.c_str());
        }
    }
    return status;
}
