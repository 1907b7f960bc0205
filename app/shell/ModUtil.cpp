/*
 * Stateless helpers for the screens: key-code case folding, display and editing forms of amounts,
 * date comparison, long dates in Spanish and Basque, sleeping, folder creation, and the computer
 * and user names. Crea_Directorio uses Invierte_Cadena to split a path at its last "/" and
 * recurses on the parent first.
 */
#include "shell/ModUtil.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <string>

#include "ado/Variant.h"
#include "system/System.h"

short Mayusculas(short piTecla) {
    switch (piTecla) {
    case 180:  // ´
    case 168:  // ¨
        return 32;
    case 225: return 193;  // á
    case 231: return 199;  // ç
    case 233: return 201;  // é
    case 237: return 205;  // í
    case 241: return 209;  // ñ
    case 243: return 211;  // ó
    case 250: return 218;  // ú
    case 252: return 220;  // ü
    default: break;
    }
    // Plain a to z become upper case by subtracting 32, so 97 becomes 65.
    if (piTecla >= 97 && piTecla <= 122) return static_cast<short>(piTecla - 32);
    return piTecla;
}

QString Formatea_Numero(const QString& psNumero) {
    return QString::fromStdString(ado::DisplayAmount(psNumero.toStdString()));
}

QString Quita_Puntos(const QString& psNumero) {
    QString s = psNumero;
    s.remove(QLatin1Char('.'));
    return s;
}

QString Compara_Fechas(const QDate& pdFecha1, const QDate& pdFecha2) {
    if (pdFecha1 < pdFecha2) return QStringLiteral("<");
    if (pdFecha1 > pdFecha2) return QStringLiteral(">");
    return QStringLiteral("=");
}

QString Compara_Fechas(const QDateTime& pdFecha1, const QDateTime& pdFecha2) {
    return Compara_Fechas(pdFecha1.date(), pdFecha2.date());
}

void Espera(double pdSegundos) {
    const double ms = std::round(pdSegundos * 1000.0);
    // Zero and negative durations return at once, and the negated test also turns away NaN.
    if (!(ms > 0)) return;
    // The value is clamped to the largest 32-bit unsigned value before the cast, so very long
    // waits do not wrap.
    sys::Sleep(ms >= 4294967295.0 ? 4294967295u : static_cast<unsigned>(ms));
}

QString Invierte_Cadena(const QString& psCadena) {
    QString r;
    r.reserve(psCadena.size());
    for (qsizetype i = psCadena.size(); i > 0; --i) r.append(psCadena.at(i - 1));
    return r;
}

namespace {

bool esCarpeta(const QString& ruta) {
    return !ruta.isEmpty() && QFileInfo(ruta).isDir();
}

}  // namespace

bool Crea_Directorio(const QString& psRuta, const QString& psCarpeta) {
    if (!esCarpeta(psRuta)) {
        // parent (up to and including the "/" before the last part) and last part
        const QString alReves = Invierte_Cadena(psRuta);
        // Searching from position 1 skips a trailing "/". For "/a/b/", the reversed text "/b/a/"
        // gives p = 2, the parent "/a/" and the last part "b/".
        const qsizetype p = alReves.indexOf(QLatin1Char('/'), 1);
        // A path with no "/" before its last character cannot be split, so it answers false.
        if (p < 0) return false;
        const QString padre = Invierte_Cadena(alReves.mid(p));
        const QString ultima = Invierte_Cadena(alReves.left(p));
        // The recursive answer is ignored; success is judged only by the final folder checks.
        Crea_Directorio(padre, ultima);
    }
    if (!psCarpeta.isEmpty())
        return sys::CreateDirectory(QFile::encodeName(psRuta + psCarpeta).toStdString()) ||
               esCarpeta(psRuta + psCarpeta);
    return esCarpeta(psRuta);
}

namespace {

QString nombreDelSistema(const std::string& nombre) {
    const QString s = QString::fromLocal8Bit(nombre.data(), static_cast<qsizetype>(nombre.size())).trimmed();
    return s.isEmpty() ? QStringLiteral("DEFAULT") : s;
}

}  // namespace

QString Nombre_Equipo() {
    return nombreDelSistema(sys::ComputerName());
}

QString Nombre_Usuario() {
    return nombreDelSistema(sys::UserName());
}

namespace {

QDate leeFecha(const QString& texto) {
    // Day and month take one or two digits and the year four, followed by a blank or the end, so
    // "5/3/2005 10:00" reads as day 5, month 3, year 2005.
    static const QRegularExpression forma(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})(\\s|$)"));
    const QRegularExpressionMatch m = forma.match(texto);
    if (!m.hasMatch()) return {};
    // QDate gives an invalid date for impossible values such as 31/02/2005, which then turn into
    // "" below.
    return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

}  // namespace

QString Fecha_Larga_Castellano(const QString& psFecha) {
    static const char* const meses[] = {"enero", "febrero", "marzo",      "abril",   "mayo",      "junio",
                                        "julio", "agosto",  "septiembre", "octubre", "noviembre", "diciembre"};
    const QDate d = leeFecha(psFecha);
    if (!d.isValid()) return {};
    // A valid date guarantees a month from 1 to 12, so month - 1 stays inside the table.
    return QStringLiteral("%1 de %2 de %3").arg(d.day()).arg(QLatin1String(meses[d.month() - 1])).arg(d.year());
}

QString Fecha_Larga_Euskera(const QString& psFecha) {
    static const char* const meses[] = {"urtarrila", "otsaila", "martxoa", "apirila", "maiatza", "ekaina",
                                        "uztaila",   "abuztua", "iraila",  "urria",   "azaroa",  "abendua"};
    const QDate d = leeFecha(psFecha);
    if (!d.isValid()) return {};
    return QStringLiteral("%1eko %2ren %3a").arg(d.year()).arg(QLatin1String(meses[d.month() - 1])).arg(d.day());
}
