#pragma once
// While it lives, no write of the process makes it into a file, as on a full
// disk: every file is held to size 0 (RLIMIT_FSIZE), so that a write answers
// EFBIG, with SIGXFSZ ignored. Reading, creating and deleting files still work.
#include <signal.h>
#include <sys/resource.h>

struct DiscoLleno {
    DiscoLleno() {
        ::getrlimit(RLIMIT_FSIZE, &antes);
        senal = ::signal(SIGXFSZ, SIG_IGN);
        rlimit lleno = antes;
        lleno.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &lleno);
    }
    ~DiscoLleno() {
        ::setrlimit(RLIMIT_FSIZE, &antes);
        ::signal(SIGXFSZ, senal);
    }
    DiscoLleno(const DiscoLleno&) = delete;
    DiscoLleno& operator=(const DiscoLleno&) = delete;

    rlimit antes{};
    sighandler_t senal = SIG_DFL;
};
