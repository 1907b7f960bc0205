#pragma once
// A printed PDF read back as text through pdftotext (poppler-utils).
#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace reporttest {

// The text of the file, pages separated by form feeds; a null string when
// pdftotext cannot read it; enOrden: in the order it was drawn (each cell's
// lines together) rather than as pdftotext reads the page.
inline QString LeePdf(const QString& fichero, bool enOrden = false) {
    QStringList argumentos{QStringLiteral("-enc"), QStringLiteral("UTF-8"), fichero, QStringLiteral("-")};
    if (enOrden) argumentos.prepend(QStringLiteral("-raw"));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), argumentos);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Pages of a text read by LeePdf.
inline int Paginas(const QString& texto) {
    return int(texto.count(QLatin1Char('\f')));
}

// The PDF files of a folder, by name.
inline QStringList Pdfs(const QString& carpeta) {
    return QDir(carpeta).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
}

}  // namespace reporttest
