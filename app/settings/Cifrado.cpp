/*
 * Finds and checks the installation's key file and applies the program's additive cipher to the
 * stored database password. Fichero_Clave names the file in the program's folder.
 * Lee_Fichero_Clave reads its first line and reports a kind and a cause for any failure;
 * Lee_Clave_Cifrado keeps only the key. Cifra_Descifra turns key and text into Windows-1252 bytes,
 * shifts each text byte by a key byte, and converts the result back.
 */
#include "settings/Cifrado.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <string>
#include <utility>

#include "system/Codepage.h"
#include "system/System.h"

QString Fichero_Clave() {
    return QFile::decodeName(QByteArray::fromStdString(sys::ProgramFolder())) + QLatin1String(kFicheroClave);
}

QString Lee_Clave_Cifrado(const QString& psFichero) {
    return Lee_Fichero_Clave(psFichero).clave;
}

Lectura_Clave Lee_Fichero_Clave(const QString& psFichero) {
    Lectura_Clave l;
    // Clearing the key on every failure means a caller never receives a part-read key alongside a
    // fault.
    const auto falla = [&l](Lectura_Clave::Fallo fallo, const QString& causa) {
        l.clave.clear();
        l.fallo = fallo;
        l.causa = causa;
        return l;
    };
    QFile f(psFichero);
    // Checking existence before opening separates a missing file (Falta) from one that exists but
    // cannot be opened (Ilegible).
    if (!QFileInfo::exists(psFichero)) return falla(Lectura_Clave::Falta, QStringLiteral("the file does not exist"));
    if (!f.open(QIODevice::ReadOnly)) return falla(Lectura_Clave::Ilegible, f.errorString());
    // readLine with 256 returns at most 255 bytes, so a longer first line is checked only on its
    // start.
    QByteArray line = f.readLine(256);
    if (f.error() != QFileDevice::NoError) return falla(Lectura_Clave::Ilegible, f.errorString());
    while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
    if (line.isEmpty()) return falla(Lectura_Clave::Vacio, QStringLiteral("its first line is empty"));
    QStringDecoder utf8(QStringDecoder::Utf8);
    l.clave = utf8(line);
    if (utf8.hasError()) return falla(Lectura_Clave::No_Valido, QStringLiteral("its first line is not UTF-8 text"));
    for (const QChar c : std::as_const(l.clave))
        if (c.category() == QChar::Other_Control)
            return falla(Lectura_Clave::No_Valido, QStringLiteral("its first line holds control characters"));
    // The size counts UTF-16 code units.
    if (l.clave.size() < 2)
        return falla(Lectura_Clave::No_Valido, QStringLiteral("its first line holds fewer than two characters"));
    return l;
}

QString Cifra_Descifra(const QString& psClave, const QString& psTexto, double pdModo) {
    if (psTexto.isEmpty()) return {};
    // The mode is compared exactly, so only 1.0 and 2.0 are accepted.
    const bool cifra = pdModo == 1.0;
    if (!cifra && pdModo != 2.0) return {};
    const std::string clave = sys::Utf8ToCp1252(psClave.toStdString());
    const std::string texto = sys::Utf8ToCp1252(psTexto.toStdString());
    // The key is tested after conversion, because the cipher works on the converted bytes.
    if (clave.empty()) return {};

    // key positions 1, 2, ..., n - 1, 1, 2, ...: the key's last character takes no part
    const std::size_t n = clave.size();
    std::size_t i = 0;
    std::string resultado;
    resultado.reserve(texto.size());
    for (const char ch : texto) {
        ++i;
        if (i >= n) i = 1;
        const int d = static_cast<unsigned char>(ch);
        const int k = static_cast<unsigned char>(clave[i - 1]);
        int c;
        if (cifra) {
            // Worked example: d = 200 and k = 100 give 300, which wraps to 45; deciphering gives
            // 45 - 100 = -55, which wraps back to 200.
            c = d + k;
            if (c > 255) c -= 255;
        } else {
            c = d - k;
            if (c < 0) c += 255;
        }
        resultado.push_back(static_cast<char>(c));
    }
    return QString::fromStdString(sys::Cp1252ToUtf8(resultado));
}
