#pragma once
#include <filesystem>
#include <string>

#include "ado/Connection.h"

namespace adotest {

// A temporary folder, removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

private:
    std::filesystem::path dir_;
};

// Creates a database file from SQL (enciphered when password is not empty).
void MakeDatabase(const std::string& path, const std::string& sql, const std::string& password = {});
std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);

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
