#pragma once
// The error of a failed call, kept for the library's own log.
#include <cstdint>
#include <exception>
#include <new>
#include <string>

#include "com/Error.h"
#include "com/Result.h"

namespace qz8005lib {

struct Failure {
    std::int32_t number = 0;
    std::string description;
};

// The error being handled; call only inside a catch block.
inline Failure HandledFailure() {
    try {
        throw;
    } catch (const com::Error& e) {
        return {static_cast<std::int32_t>(e.number()), e.description()};
    } catch (const std::bad_alloc&) {
        return {com::E_OUTOFMEMORY, "Memoria insuficiente."};
    } catch (const std::exception& e) {
        return {com::E_FAIL, e.what()};
    } catch (...) {
        return {com::E_FAIL, "unknown error"};
    }
}

}  // namespace qz8005lib
