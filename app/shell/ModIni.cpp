#include "shell/ModIni.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <string>
#include <utility>

#include "shell/ModUtil.h"
#include "shell/ModVar.h"
#include "system/Codepage.h"
#include "system/Profile.h"
#include "system/System.h"

namespace {

// A buffer of a path's size with its terminating zero.
constexpr std::size_t kBuffer = kLargoIni + 1;

std::string cp1252(const QString& texto) {
    return sys::Utf8ToCp1252(texto.toStdString());
}

std::string ruta(const QString& fichero) {
    return QFile::encodeName(fichero).toStdString();
}

// One value of a file read once, as text without surrounding blanks.
QString Lee_Ini(const sys::ProfileFile& fichero, const QString& psSeccion, const QString& psClave) {
    const std::string valor = fichero.GetString(cp1252(psSeccion), cp1252(psClave), std::string(), kBuffer);
    QString s = QString::fromStdString(sys::Cp1252ToUtf8(valor));
    qsizetype inicio = 0;
    qsizetype fin = s.size();
    while (inicio < fin && s.at(inicio) == QLatin1Char(' ')) ++inicio;
    while (fin > inicio && s.at(fin - 1) == QLatin1Char(' ')) --fin;
    return s.mid(inicio, fin - inicio);
}

}  // namespace

QString Lee_Ini(const QString& psSeccion, const QString& psClave, const QString& psFichero) {
    return Lee_Ini(sys::ProfileFile(ruta(psFichero)), psSeccion, psClave);
}

bool Cabe_En_Ini(const QString& psValor) {
    if (psValor.contains(QLatin1Char('\n')) || psValor.contains(QLatin1Char('\r'))) return false;
    const std::string utf8 = psValor.toStdString();
    const std::string valor = sys::Utf8ToCp1252(utf8);
    return valor.size() <= static_cast<std::size_t>(kLargoIni) && sys::Cp1252ToUtf8(valor) == utf8;
}

bool Escribe_Ini(const QString& psSeccion, const QString& psClave, const QString& psValor, const QString& psFichero) {
    const std::string valor = cp1252(psValor);
    // a longer value would be read back cut
    if (valor.size() > static_cast<std::size_t>(kLargoIni)) return false;
    return sys::WritePrivateProfileString(cp1252(psSeccion), cp1252(psClave), valor, ruta(psFichero));
}

QString Fichero_Ini() {
    return QFile::decodeName(QByteArray::fromStdString(sys::ProgramFolder())) + QStringLiteral("QZ8005.ini");
}

QString Fichero_Clave() {
    return QFile::decodeName(QByteArray::fromStdString(sys::ProgramFolder())) + QLatin1String(kFicheroClave);
}

QString Lee_Clave_Cifrado(const QString& psFichero) {
    return Lee_Fichero_Clave(psFichero).clave;
}

Lectura_Clave Lee_Fichero_Clave(const QString& psFichero) {
    Lectura_Clave l;
    const auto falla = [&l](Lectura_Clave::Fallo fallo, const QString& causa) {
        l.clave.clear();
        l.fallo = fallo;
        l.causa = causa;
        return l;
    };
    QFile f(psFichero);
    if (!QFileInfo::exists(psFichero)) return falla(Lectura_Clave::Falta, QStringLiteral("the file does not exist"));
    if (!f.open(QIODevice::ReadOnly)) return falla(Lectura_Clave::Ilegible, f.errorString());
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
    if (l.clave.size() < 2)
        return falla(Lectura_Clave::No_Valido, QStringLiteral("its first line holds fewer than two characters"));
    return l;
}

void Lee_Parametros(const QString& psClaveCifrado, const QString& psFicheroIni) {
    gsFicheroIni = psFicheroIni;
    // one read of the file for the whole pass
    const sys::ProfileFile ini(ruta(gsFicheroIni));
    const auto lee = [&ini](const QString& psSeccion, const QString& psClave) {
        return Lee_Ini(ini, psSeccion, psClave);
    };
    const QString parametros = QStringLiteral("Parametros");
    const QString importa = QStringLiteral("Importa");
    const QString exporta = QStringLiteral("Exporta");
    const QString informe = QStringLiteral("Informe");
    const QString punto = QStringLiteral(".");

    gsNetConfig = lee(parametros, QStringLiteral("NETCONFIG"));
    gsUbica = lee(parametros, QStringLiteral("UBICA"));
    gsExtenBas = lee(parametros, QStringLiteral("EXTENBAS"));
    gsBaseDatos = lee(parametros, QStringLiteral("BASQZ")) + punto + gsExtenBas;
    gsBaseAux = lee(parametros, QStringLiteral("BASAX")) + punto + gsExtenBas;
    gsBaseSys = lee(parametros, QStringLiteral("BASSYS"));
    gsClave = Cifra_Descifra(psClaveCifrado, lee(parametros, QStringLiteral("BASPWD")), 2);
    gsRutaImporta = lee(importa, QStringLiteral("RUTA"));
    gsBaseExporta = lee(exporta, QStringLiteral("BASEXP")) + punto + gsExtenBas;
    gsUbiExporta = lee(exporta, QStringLiteral("UBIEXP"));
    gsUbiTemporal = lee(exporta, QStringLiteral("UBITMP"));
    gsNombreXml = lee(exporta, QStringLiteral("NOMBREXML"));
    gsExtenXmlC = lee(exporta, QStringLiteral("EXTENXMLC"));
    gsUbiInforme = lee(informe, QStringLiteral("UBIRPT"));
    gsInforme1 = lee(informe, QStringLiteral("RPT1"));
    gsInforme2 = lee(informe, QStringLiteral("RPT2"));
    gsDisquete = lee(QStringLiteral("Plataforma"), QStringLiteral("DISQUETE"));
    if (gsDisquete.isEmpty()) gsDisquete = QStringLiteral("/media/floppy/");
    if (!gsDisquete.endsWith(QLatin1Char('/'))) gsDisquete += QLatin1Char('/');
}

QString Base_Sys_Ubicada() {
    if (gsBaseSys.isEmpty() || gsBaseSys.startsWith(QLatin1Char('/'))) return gsBaseSys;
    return gsUbica + gsBaseSys;
}

std::string Ruta_Local(const QString& ruta) {
    return QFile::encodeName(ruta).toStdString();
}

ado::ConnectionParams Datos_Conexion(const QString& psBase, const QString& psBaseSys, const QString& psClave) {
    ado::ConnectionParams datos;
    datos.dataSource = Ruta_Local(psBase);
    datos.systemDatabase = Ruta_Local(psBaseSys);
    datos.password = psClave.toStdString();
    return datos;
}

ado::ConnectionParams Datos_Aplicacion(const QString& psBaseSys) {
    return Datos_Conexion(gsUbica + gsBaseDatos, psBaseSys, gsClave);
}
