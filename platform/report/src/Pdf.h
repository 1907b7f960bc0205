#pragma once
#include <QString>

namespace report::detail {

// The number of pages of a PDF file as its page tree counts them, read through
// its cross-reference table; -1 when the file is not a PDF that can be read so.
int PaginasPdf(const QString& fichero);

}  // namespace report::detail
