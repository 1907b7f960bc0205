/*
 * Counts the pages of a PDF file as its page tree records them, and checks that count against the
 * pages printed into it. PdfPageCount follows startxref at the end of the file to a plain
 * cross-reference table and maps each in-use object number to its offset. It then reads the
 * catalog named by the trailer's /Root, that catalog's /Pages object, and the /Count of that
 * object. CheckPdf turns any mismatch into an error, and that includes a file that could not be
 * read.
 */
#include "Pdf.h"

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>

#include <map>

#include "com/Error.h"
#include "report/Errores.h"

namespace report::detail {

namespace {

constexpr qint64 kTail = 1024;                // the end of a file, where startxref is
constexpr qint64 kObject = 64 * 1024 * 1024;  // an object, at most (the page tree lists every page)
// Limits how much of the file is read as the cross-reference table together with its trailer.
constexpr qint64 kXrefs = 64 * 1024 * 1024;

// The text of object n at its offset, up to "endobj".
QByteArray Object(QFile& f, const std::map<long, qint64>& positions, long n) {
    // An object number with no in-use entry, such as -1 from a failed lookup, yields an empty
    // text, so each later lookup in the chain fails in turn.
    const auto it = positions.find(n);
    if (it == positions.end() || !f.seek(it->second)) return {};
    QByteArray text;
    // Reads 64 KiB at a time and searches the whole gathered text again, so an "endobj" split
    // across two chunks is still found; it gives up at the end of the file or past kObject bytes.
    while (text.size() < kObject) {
        const QByteArray chunk = f.read(64 * 1024);
        if (chunk.isEmpty()) return {};
        text += chunk;
        const qsizetype end = text.indexOf("endobj");
        if (end >= 0) return text.left(end);
    }
    return {};
}

long NumberTag(const QByteArray& text, const char* pattern) {
    const auto m = QRegularExpression(QString::fromLatin1(pattern)).match(QString::fromLatin1(text));
    // Gives the first capture as a number, or -1 when the pattern is not there.
    return m.hasMatch() ? m.captured(1).toLong() : -1;
}

}  // namespace

int PdfPageCount(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly) || f.size() < 16) return -1;
    // A file shorter than kTail is searched from its start.
    if (!f.seek(std::max<qint64>(0, f.size() - kTail))) return -1;
    const QByteArray tail = f.read(kTail);
    const qsizetype start = tail.lastIndexOf("startxref");
    if (start < 0) return -1;
    bool ok = false;
    // The offset is the first line after the keyword: "startxref\n1234\n%%EOF" gives 1234.
    const qint64 xref = tail.mid(start + 9).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
    if (!ok || xref < 0 || !f.seek(xref)) return -1;

    // the table: "xref", then sections "first count" of 20-byte entries, then the trailer
    const QByteArray table = f.read(kXrefs);
    // Only a plain table is read, so a startxref that points at anything else makes the file count
    // as unreadable.
    if (!table.startsWith("xref")) return -1;
    std::map<long, qint64> positions;
    qsizetype i = 4;
    auto line = [&]() -> QByteArray {
        while (i < table.size() && (table[i] == '\n' || table[i] == '\r' || table[i] == ' ')) ++i;
        const qsizetype end = table.indexOf('\n', i);
        if (end < 0) return {};
        const QByteArray l = table.mid(i, end - i).trimmed();
        i = end + 1;
        return l;
    };
    QByteArray l;
    while (!(l = line()).isEmpty() && !l.startsWith("trailer")) {
        const QList<QByteArray> section = l.split(' ');
        bool ok1 = false, ok2 = false;
        const long first = section.value(0).toLong(&ok1);
        const long howMany = section.value(1).toLong(&ok2);
        // A section header is exactly two numbers: the first object number and how many entries
        // follow, at most ten million.
        if (section.size() != 2 || !ok1 || !ok2 || first < 0 || howMany < 0 || howMany > 10'000'000) return -1;
        for (long k = 0; k < howMany; ++k) {
            const QByteArray input = line();
            if (input.size() < 17) return -1;
            // Each entry's first ten digits are its offset, and only entries ending in 'n' (in
            // use) are kept; a trimmed entry shorter than 17 characters fails.
            if (input.endsWith('n')) positions[first + k] = input.left(10).toLongLong();
        }
    }
    if (!l.startsWith("trailer")) return -1;
    // The trailer is searched within 4096 characters from about where its line starts; the catalog
    // and the page tree must be referenced with generation 0.
    const long root = NumberTag(table.mid(i - l.size() - 1, 4096), "/Root\\s+(\\d+)\\s+0\\s+R");
    const long pages = NumberTag(Object(f, positions, root), "/Pages\\s+(\\d+)\\s+0\\s+R");
    const long counter = NumberTag(Object(f, positions, pages), "/Count\\s+(\\d+)");
    return counter < 0 || counter > 100'000'000 ? -1 : int(counter);
}

void CheckPdf(const QString& file, int pages) {
    const int written = PdfPageCount(file);
    if (written == pages) return;
    // The file is removed before the error is raised, also when it could not be read and written
    // is -1.
    QFile::remove(file);
    throw com::Error(err::PaginasNoCuadran, QStringLiteral("The PDF file %1 holds %2 pages, but %3 were printed")
                                                .arg(file)
                                                .arg(written)
                                                .arg(pages)
                                                .toStdString());
}

}  // namespace report::detail
