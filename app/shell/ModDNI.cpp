/*
 * Works out the check letter of an identity document. The document's leading digits are read as a
 * number and reduced modulo 23, and the remainder picks a letter from a fixed table.
 */
#include "shell/ModDNI.h"

QString Letra_DNI(short piIndice) {
    static const QString letras = QStringLiteral("TRWAGMYFPDXBNJZSQVHLCKET");
    if (piIndice < 0 || piIndice >= letras.size()) return {};
    return letras.mid(piIndice, 1);
}

namespace {

bool esCifra(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The value of the text's leading digits; 0 when it has none.
long long valorNumerico(const QString& texto) {
    long long v = 0;
    for (const QChar c : texto) {
        if (!esCifra(c)) break;
        v = v * 10 + (c.unicode() - '0');
    }
    return v;
}

}  // namespace

QString Calcula_Letra_NIF(bool pbExtranjero, const QString& /*psTexto*/, const QString& psDocumento) {
    // Only documents starting with "0" get a letter. For example, "012345678" takes the number
    // 12345678, whose remainder modulo 23 is 14.
    if (!psDocumento.startsWith(QLatin1Char('0'))) return {};
    // In a one-character document segundo stays null, which matches no branch below, so the answer
    // is "".
    const QChar segundo = psDocumento.size() > 1 ? psDocumento.at(1) : QChar();
    const QChar mayuscula = segundo.toUpper();
    QString numero;
    if (pbExtranjero) {
        if (mayuscula != QLatin1Char('X') && mayuscula != QLatin1Char('T') && mayuscula != QLatin1Char('W')) return {};
        numero = psDocumento.mid(2, 7);
    } else if (esCifra(segundo)) {
        numero = psDocumento.mid(1, 8);
    } else if (mayuscula == QLatin1Char('K') || mayuscula == QLatin1Char('L') || mayuscula == QLatin1Char('W')) {
        numero = psDocumento.mid(2, 7);
    } else {
        return {};
    }
    return Letra_DNI(static_cast<short>(valorNumerico(numero) % 23));
}
