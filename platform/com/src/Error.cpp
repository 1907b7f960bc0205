/*
 * Builds the error object and passes the description to the standard exception, so what() returns
 * it.
 */
#include "com/Error.h"

namespace com {

Error::Error(long number, std::string description, std::string source, int engineCode)
    : std::runtime_error(description), number_(number), description_(std::move(description)),
      source_(std::move(source)), engineCode_(engineCode) {}

Error::~Error() = default;

}  // namespace com
