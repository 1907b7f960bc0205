/*
 * Sorts a com::Error by its SQLite code: IsPassingLock matches primary BUSY or LOCKED,
 * IsLockUnavailable only the extended IOERR_LOCK.
 */
#include "ado/Retry.h"

#include <sqlcipher/sqlite3.h>

namespace ado {

bool IsPassingLock(const com::Error& error) noexcept {
    const int code = error.primaryEngineCode();
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

bool IsLockUnavailable(const com::Error& error) noexcept {
    return error.engineCode() == SQLITE_IOERR_LOCK;
}

}  // namespace ado
