#pragma once
#include <string>

#include "ado/Types.h"

namespace ado::detail {

// Throws com::Error with the number, the description and the engine's result code
// (0 when the failure is not the engine's).
[[noreturn]] void Raise(long number, const std::string& description, int engineCode = 0);

// The standard description of an error number (err::...), the one the layer raises
// it with where the failure has nothing of its own to say; a number without one
// has err::Unspecified's.
std::string Description(long number);

// Throws the number with its standard description.
[[noreturn]] void Raise(long number, int engineCode = 0);

// The failures whose description names a file.
enum class FileFailure {
    NotFound,       // err::Unspecified: there is no file
    NotAPath,       // err::Unspecified: the path is not a regular file
    CannotOpen,     // err::Unspecified: the file is there and cannot be opened
    UnknownFormat,  // err::Unspecified: the file is no database
    BadPassword,    // err::NotValidPassword: the password does not open the file, or it is damaged
};

// Throws the failure's number with its description, naming path.
[[noreturn]] void RaiseFile(FileFailure failure, const std::string& path, int engineCode = 0);

}  // namespace ado::detail
