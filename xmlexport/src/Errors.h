#pragma once
// Run-time error numbers and texts of the library, as its callers know them.
#include <string>

namespace Ordoxa3::err {

constexpr long InvalidCall = 5;
constexpr long Overflow = 6;
constexpr long OutOfMemory = 7;
constexpr long SubscriptOutOfRange = 9;
constexpr long BadFileNumber = 52;
constexpr long FileNotFound = 53;
constexpr long DeviceIO = 57;
constexpr long DiskFull = 61;
constexpr long BadRecordNumber = 63;
constexpr long PermissionDenied = 70;
constexpr long PathFileAccess = 75;
constexpr long PathNotFound = 76;
constexpr long CannotCreateObject = 429;

// The message text of a number; a general text for numbers it does not know.
std::string Text(long number);

// Raises com::Error(number, Text(number)).
[[noreturn]] void Raise(long number);

// The number for an errno value of a failed file operation.
long FromErrno(int e);

}  // namespace Ordoxa3::err
