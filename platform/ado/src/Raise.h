#pragma once
#include <string>

#include "ado/Types.h"

namespace ado::detail {

// Throws com::Error with the number, the description and the engine's result code
// (0 when the failure is not the engine's).
[[noreturn]] void Raise(long number, const std::string& description, int engineCode = 0);

}  // namespace ado::detail
