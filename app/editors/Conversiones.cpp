/*
 * Converts between the text of a box and the value of its field: amounts and whole numbers go
 * through the Spanish number parser, dates are serial numbers with 01/01/1900 (Fecha_Ausente)
 * standing for an empty date, and single characters map to and from Windows-1252 codes.
 * Entero_Texto reads through Importe_Texto, and Es_Fecha and Fecha_Texto read through Lee_Fecha,
 * so each kind of value has one parser.
 */
#include "editors/Conversiones.h"

#include <QRegularExpression>

#include <cmath>
#include <string>

#include "ado/Variant.h"
#include "shell/ModUtil.h"
#include "system/Codepage.h"

QString Texto_Importe(double pdValor) {
    return Formatea_Numero(QString::fromStdString(ado::DoubleToText(pdValor)));
}

double Importe_Texto(const QString& psTexto) {
    double v = 0;
    // Infinities and NaN from the parser also come back as 0.
    if (!ado::ParseSpanishNumber(psTexto.toStdString(), v) || !std::isfinite(v)) return 0;
    return v;
}

QString Texto_Entero(long plValor) {
    return QString::number(plValor);
}

long Entero_Texto(const QString& psTexto) {
    const double v = Importe_Texto(psTexto);
    // The value is clamped to the 32-bit range before rounding, so a value of 5e9 gives
    // 2147483647; lround rounds halves away from zero, so 2,5 gives 3.
    if (v >= 2147483647.0) return 2147483647L;
    if (v <= -2147483648.0) return -2147483647L - 1;
    return static_cast<long>(std::lround(v));
}

double Fecha_Ausente() {
    return ado::DateSerial(1900, 1, 1);
}

bool Lee_Fecha(const QString& psTexto, double& pdFecha) {
    // the date alone: digits and separators, no time of day
    static const QRegularExpression forma(QStringLiteral("^\\s*[0-9/-]+\\s*$"));
    double serial = 0;
    if (!forma.match(psTexto).hasMatch() || !ado::ParseSpanishDate(psTexto.toStdString(), serial)) return false;
    pdFecha = serial;
    return true;
}

bool Es_Fecha(const QString& psTexto) {
    double fecha = 0;
    return Lee_Fecha(psTexto, fecha);
}

QString Texto_Fecha(double pdFecha) {
    // The empty-date serial shows as empty text, which is the reverse of what Fecha_Texto does.
    if (pdFecha == Fecha_Ausente()) return {};
    const ado::DateParts d = ado::SplitDate(pdFecha);
    return QStringLiteral("%1/%2/%3")
        .arg(d.day, 2, 10, QLatin1Char('0'))
        .arg(d.month, 2, 10, QLatin1Char('0'))
        .arg(d.year, 4, 10, QLatin1Char('0'));
}

double Fecha_Texto(const QString& psTexto) {
    double serial = Fecha_Ausente();
    Lee_Fecha(psTexto, serial);
    return serial;
}

QString Texto_Fallo(const QString& psEtiqueta, const QString& psTexto) {
    return psEtiqueta + QLatin1Char('\r') + psTexto;
}

short Codigo_Tecla(QChar pcTecla, bool pbMayusculas) {
    const std::string byte = sys::Utf8ToCp1252(QString(pcTecla).toUtf8().toStdString());
    // A result that is not exactly one byte, or a '?' from any character other than '?' itself, is
    // taken as a character that the code page cannot hold.
    if (byte.size() != 1 || (byte[0] == '?' && pcTecla != QLatin1Char('?'))) return 0;
    const short codigo = static_cast<unsigned char>(byte[0]);
    return pbMayusculas ? Mayusculas(codigo) : codigo;
}

QChar Caracter_Codigo(short piCodigo) {
    const QString vuelta = QString::fromStdString(
        sys::Cp1252ToUtf8(std::string(1, static_cast<char>(static_cast<unsigned char>(piCodigo)))));
    // A code that does not come back as exactly one character gives a null QChar.
    return vuelta.size() == 1 ? vuelta.at(0) : QChar();
}
