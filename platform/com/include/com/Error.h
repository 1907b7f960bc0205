#pragma once
#include <stdexcept>
#include <string>

#include "com/Result.h"

namespace com {

// The one error type raised to a caller: a number (a 32-bit result, negative
// for the system's own failures) and a description, as an error object carries,
// plus the database engine's own result code when the engine gave the failure.
class Error : public std::runtime_error {
public:
    Error(long number, std::string description, std::string source = {}, int engineCode = 0);
    ~Error() override;

    long number() const noexcept { return number_; }
    const std::string& description() const noexcept { return description_; }
    const std::string& source() const noexcept { return source_; }
    // The engine's extended result code; 0 when the failure is not the engine's.
    int engineCode() const noexcept { return engineCode_; }
    // Its primary code (the low byte of the extended one).
    int primaryEngineCode() const noexcept { return engineCode_ & 0xff; }

private:
    long number_;
    std::string description_;
    std::string source_;
    int engineCode_;
};

}  // namespace com
