#include "com/Error.h"

namespace com {

Error::Error(long number, std::string description, std::string source)
    : std::runtime_error(description), number_(number), description_(std::move(description)),
      source_(std::move(source)) {}

Error::~Error() = default;

}  // namespace com
