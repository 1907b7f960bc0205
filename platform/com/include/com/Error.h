#pragma once
#include <stdexcept>
#include <string>

#include "com/Result.h"

namespace com {

// The one error type raised to a caller: a number (a 32-bit result, negative
// for the system's own failures) and a description, as an error object carries.
class Error : public std::runtime_error {
public:
    Error(long number, std::string description, std::string source = {});
    ~Error() override;

    long number() const noexcept { return number_; }
    const std::string& description() const noexcept { return description_; }
    const std::string& source() const noexcept { return source_; }

private:
    long number_;
    std::string description_;
    std::string source_;
};

}  // namespace com
