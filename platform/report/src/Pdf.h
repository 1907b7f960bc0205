#pragma once
#include <QString>

namespace report::detail {

// The number of pages of a PDF file as its page tree counts them, read through
// its cross-reference table; -1 when the file is not a PDF that can be read so.
int PdfPageCount(const QString& file);

// Raises the layer's error when the PDF file does not hold the pages printed
// into it (or cannot be read so), and removes it: a file that is not the form
// laid out is no print.
void CheckPdf(const QString& file, int pages);

}  // namespace report::detail
