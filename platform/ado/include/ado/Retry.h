#pragma once
#include <chrono>
#include <thread>

#include "com/Error.h"

namespace ado {

// Whether the error is a lock that another connection holds for a moment (the
// engine reported the file busy or locked): worth another try. Decided by the
// engine's result code, whatever the description says.
bool IsPassingLock(const com::Error& error) noexcept;

// Whether the error is a lock call that failed: the file system of the file takes
// no locks, so that other programs cannot be kept apart on it. By the engine's
// result code (an I/O error of the locking), also where the layer's own lock failed.
bool IsLockUnavailable(const com::Error& error) noexcept;

// Opening a file that another program is writing fails at once instead of waiting
// for it: runs f and, while it fails with a passing lock, runs it again after a
// pause, for about three seconds in all. Its result, or the last failure, raised.
inline constexpr int kLockAttempts = 60;
inline constexpr std::chrono::milliseconds kLockPause{50};

template <class F>
auto RetryOnLock(F&& f) -> decltype(f()) {
    for (int attempt = 1;; ++attempt) {
        try {
            return f();
        } catch (const com::Error& e) {
            if (!IsPassingLock(e) || attempt >= kLockAttempts) throw;
        }
        std::this_thread::sleep_for(kLockPause);
    }
}

}  // namespace ado
