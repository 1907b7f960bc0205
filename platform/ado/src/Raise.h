#pragma once
#include <string>

#include "ado/Types.h"

namespace ado::detail {

// Throws com::Error with the number and description.
[[noreturn]] void Raise(long number, const std::string& description);

}  // namespace ado::detail
