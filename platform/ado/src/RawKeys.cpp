/*
 * Derives a file's raw key from a password and the file's salt with PBKDF2-HMAC-SHA1, and keeps
 * each result in a process-wide map guarded by one mutex. The map is keyed by the salt followed by
 * the password's SHA-256 digest, so the password text itself is never a key. RawKey looks in the
 * map, derives on a miss and stores the result. ForgetRawKey wipes an entry and drops it. The
 * derivation runs outside the lock, so two threads may both derive the same key; the later store
 * writes the same string again.
 */
#include "RawKeys.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <map>
#include <mutex>

namespace ado::detail {

namespace {

// SQLCipher 3's derivation: PBKDF2 with HMAC-SHA1, 64,000 rounds, a 256-bit key. Should a
// file use other settings, its raw key fails to open it and the password is given instead.
constexpr int kRounds = 64000;
constexpr int kKeySize = 32;

std::mutex gMutex;
std::map<std::string, std::string> gKeys;  // by salt and the password's SHA-256

// Builds the map key: the 16 salt bytes followed by the 32-byte SHA-256 digest, 48 bytes in all.
// The salt must point at kSaltSize readable bytes. Returns empty when hashing fails.
std::string Entry(const std::string& password, const unsigned char* salt) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (EVP_Digest(password.data(), password.size(), digest, &n, EVP_sha256(), nullptr) != 1) return {};
    std::string entry(reinterpret_cast<const char*>(salt), kSaltSize);
    entry.append(reinterpret_cast<const char*>(digest), n);
    // Wipes the stack copy of the digest; the copy inside the returned entry remains.
    OPENSSL_cleanse(digest, sizeof digest);
    return entry;
}

}  // namespace

std::string RawKey(const std::string& password, const unsigned char* salt) {
    const std::string entry = Entry(password, salt);
    // A hashing failure gives callers an empty key rather than a derived one.
    if (entry.empty()) return {};
    {
        // The lock is held only for the lookup, so the 64,000-round derivation below does not
        // block other threads' lookups.
        std::lock_guard<std::mutex> lock(gMutex);
        if (const auto it = gKeys.find(entry); it != gKeys.end()) return it->second;
    }
    unsigned char key[kKeySize];
    if (PKCS5_PBKDF2_HMAC_SHA1(password.data(), static_cast<int>(password.size()), salt, kSaltSize, kRounds, kKeySize,
                               key) != 1)
        return {};
    // Each key byte becomes two uppercase hex digits, high nibble first (0xA5 gives "A5"), so 32
    // bytes give 64 digits and a 67-character string with the quotes.
    static const char* const kHex = "0123456789ABCDEF";
    std::string raw = "x'";
    for (unsigned char b : key) {
        raw += kHex[b >> 4];
        raw += kHex[b & 15];
    }
    raw += '\'';
    OPENSSL_cleanse(key, sizeof key);
    // Assignment rather than insert: if another thread stored the same entry meanwhile, it is
    // overwritten with the same value.
    std::lock_guard<std::mutex> lock(gMutex);
    gKeys[entry] = raw;
    return raw;
}

void ForgetRawKey(const std::string& password, const unsigned char* salt) {
    const std::string entry = Entry(password, salt);
    std::lock_guard<std::mutex> lock(gMutex);
    if (const auto it = gKeys.find(entry); it != gKeys.end()) {
        // The cached key is wiped before erasing, so the freed string buffer does not keep it.
        OPENSSL_cleanse(it->second.data(), it->second.size());
        gKeys.erase(it);
    }
}

}  // namespace ado::detail
