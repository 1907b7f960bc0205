#pragma once
// Internal: the keys of enciphered files, derived once per process.
#include <string>

namespace ado::detail {

constexpr int kSaltSize = 16;  // an enciphered file begins with its salt

// SQLCipher's raw-key form ("x'" and 64 hex digits and "'") of the key that it derives
// from the password for a file of that salt. Derived on first use and kept for the life
// of the process, so that later opens skip the derivation. Never written out.
std::string RawKey(const std::string& password, const unsigned char* salt);
// Forgets the key of that password and salt (it did not open its file).
void ForgetRawKey(const std::string& password, const unsigned char* salt);

}  // namespace ado::detail
