/*
 * Lee_Base here always raises the cannot-create-object error and returns no Base.
 */
#include "Errores.h"
#include "clsXml3.h"

namespace Ordoxa3 {
Base Lee_Base(const std::string&, const std::string&, const std::string&) { err::Raise(err::CannotCreateObject); }
}  // namespace Ordoxa3
