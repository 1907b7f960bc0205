/*
 * Serves the program's texts from a tab-separated table in the Qt resources. The table is read and
 * parsed once, on the first lookup, into a hash keyed by language base plus text number; both
 * exported functions only query that hash. Rows that are not exactly three fields, or whose number
 * is outside 1 to 9999, are skipped. If the resource cannot be opened, the table stays empty for
 * the whole run, so every id gives "" and false.
 */
#include <QFile>
#include <QHash>
#include <QStringList>

#include "resources/Recursos.h"

namespace {

// Undoes the escapes of the table file: \t, \n, \r and \\.
QString Unescape(const QString& field) {
    if (!field.contains(QLatin1Char('\\'))) return field;
    QString out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field[i];
        // A backslash that is the field's last character has nothing to escape and is copied as
        // is.
        if (c != QLatin1Char('\\') || i + 1 == field.size()) {
            out += c;
            continue;
        }
        const QChar next = field[++i];
        if (next == QLatin1Char('t')) out += QLatin1Char('\t');
        else if (next == QLatin1Char('n')) out += QLatin1Char('\n');
        else if (next == QLatin1Char('r')) out += QLatin1Char('\r');
        else if (next == QLatin1Char('\\')) out += QLatin1Char('\\');
        else {
            // Any other escape is kept unchanged: "\x" stays the two characters "\x".
            out += c;
            out += next;
        }
    }
    return out;
}

// Lines "n<TAB>Spanish<TAB>Basque" after a header line; Spanish texts get the
// id 10000 + n, Basque ones 20000 + n.
QHash<int, QString> LoadTable() {
    QHash<int, QString> table;
    QFile file(QStringLiteral(":/qz/textos.tsv"));
    if (!file.open(QIODevice::ReadOnly)) return table;
    const QString all = QString::fromUtf8(file.readAll());
    const QStringList lines = all.split(QLatin1Char('\n'));
    // Starting at 1 skips the header line.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList fields = lines[i].split(QLatin1Char('\t'));
        if (fields.size() != 3) continue;
        bool ok = false;
        const int n = fields[0].toInt(&ok);
        // The bound keeps each language in its own band: n = 9005 gives 19005 and 29005, so the
        // two never overlap.
        if (!ok || n <= 0 || n >= 10000) continue;
        table.insert(10000 + n, Unescape(fields[1]));
        table.insert(20000 + n, Unescape(fields[2]));
    }
    return table;
}

const QHash<int, QString>& Table() {
    // A function-local static is built once, on first use, in a thread-safe way under C++11.
    static const QHash<int, QString> table = LoadTable();
    return table;
}

}  // namespace

QString Texto_Recurso(int id) {
    return Table().value(id);
}

bool TextoExiste(int id) {
    return Table().contains(id);
}
