#pragma once
#include <string>

#include "ado/Connection.h"
#include "support/TempDir.h"

namespace adotest {

using qztest::ReadBytes;
using qztest::TempDir;
using qztest::WriteBytes;

// Creates a database file from SQL (enciphered when password is not empty).
void MakeDatabase(const std::string& path, const std::string& sql, const std::string& password = {});

// Opens a connection the way the library opens one.
ado::ConnectionPtr OpenDb(const std::string& path, const std::string& password = {}, long mode = 0);

// The error number that running f raises, 0 when it raises none.
template <class F>
long ErrorOf(F&& f);

}  // namespace adotest

#include "com/Error.h"

template <class F>
long adotest::ErrorOf(F&& f) {
    try {
        f();
    } catch (const com::Error& e) {
        return e.number();
    }
    return 0;
}
