/*
 * Reads and writes single values of the settings file through the sys profile functions. Section,
 * key and value are turned into Windows-1252 bytes on the way in and back to UTF-8 on the way out.
 * The value's length is capped at kLargoIni bytes, so whatever is written can be read back whole.
 */
#include "settings/Ini.h"

#include <QFile>

#include <string>

#include "system/Codepage.h"
#include "system/System.h"

namespace {

// A buffer of a path's size with its terminating zero.
constexpr std::size_t kBuffer = kLargoIni + 1;

std::string cp1252(const QString& texto) {
    return sys::Utf8ToCp1252(texto.toStdString());
}

}  // namespace

QString Lee_Ini(const sys::ProfileFile& poFichero, const QString& psSeccion, const QString& psClave) {
    // The buffer is kLargoIni bytes plus the terminator, matching the limit Escribe_Ini enforces.
    const std::string valor = poFichero.GetString(cp1252(psSeccion), cp1252(psClave), std::string(), kBuffer);
    QString s = QString::fromStdString(sys::Cp1252ToUtf8(valor));
    qsizetype inicio = 0;
    qsizetype fin = s.size();
    while (inicio < fin && s.at(inicio) == QLatin1Char(' ')) ++inicio;
    while (fin > inicio && s.at(fin - 1) == QLatin1Char(' ')) --fin;
    return s.mid(inicio, fin - inicio);
}

QString Lee_Ini(const QString& psSeccion, const QString& psClave, const QString& psFichero) {
    return Lee_Ini(sys::ProfileFile(Ruta_Local(psFichero)), psSeccion, psClave);
}

bool Cabe_En_Ini(const QString& psValor) {
    if (psValor.contains(QLatin1Char('\n')) || psValor.contains(QLatin1Char('\r'))) return false;
    const std::string utf8 = psValor.toStdString();
    const std::string valor = sys::Utf8ToCp1252(utf8);
    // A character that Windows-1252 lacks is changed by the conversion, so the round trip no
    // longer equals the input and the value is refused.
    return valor.size() <= static_cast<std::size_t>(kLargoIni) && sys::Cp1252ToUtf8(valor) == utf8;
}

bool Escribe_Ini(const QString& psSeccion, const QString& psClave, const QString& psValor, const QString& psFichero) {
    const std::string valor = cp1252(psValor);
    // a longer value would be read back cut
    if (valor.size() > static_cast<std::size_t>(kLargoIni)) return false;
    return sys::WritePrivateProfileString(cp1252(psSeccion), cp1252(psClave), valor, Ruta_Local(psFichero));
}

QString Fichero_Ini() {
    return QFile::decodeName(QByteArray::fromStdString(sys::ProgramFolder())) + QStringLiteral("QZ8005.ini");
}

std::string Ruta_Local(const QString& ruta) {
    // encodeName gives the bytes of the local file-name encoding, which is the form the sys
    // functions expect.
    return QFile::encodeName(ruta).toStdString();
}
