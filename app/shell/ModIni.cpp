#include "ModIni.h"

#include <QFile>

#include <string>

#include "ModUtil.h"
#include "ModVar.h"
#include "system/Codepage.h"
#include "system/Profile.h"
#include "system/System.h"

namespace {

// Settings hold at most 254 characters (a buffer of 255 with its terminating zero).
constexpr std::size_t kBuffer = 255;

std::string cp1252(const QString& texto) {
    return sys::Utf8ToCp1252(texto.toStdString());
}

std::string ruta(const QString& fichero) {
    return QFile::encodeName(fichero).toStdString();
}

}  // namespace

QString Lee_Ini(const QString& psSeccion, const QString& psClave, const QString& psFichero) {
    const std::string valor =
        sys::GetPrivateProfileString(cp1252(psSeccion), cp1252(psClave), std::string(), ruta(psFichero), kBuffer);
    QString s = QString::fromStdString(sys::Cp1252ToUtf8(valor));
    // without surrounding blanks
    qsizetype inicio = 0;
    qsizetype fin = s.size();
    while (inicio < fin && s.at(inicio) == QLatin1Char(' ')) ++inicio;
    while (fin > inicio && s.at(fin - 1) == QLatin1Char(' ')) --fin;
    return s.mid(inicio, fin - inicio);
}

bool Escribe_Ini(const QString& psSeccion, const QString& psClave, const QString& psValor, const QString& psFichero) {
    return sys::WritePrivateProfileString(cp1252(psSeccion), cp1252(psClave), cp1252(psValor), ruta(psFichero));
}

QString Fichero_Ini() {
    return QFile::decodeName(QByteArray::fromStdString(sys::ProgramFolder())) + QStringLiteral("QZ8005.ini");
}

QString Fichero_Clave() {
    return QFile::decodeName(QByteArray::fromStdString(sys::ProgramFolder())) + QLatin1String(kFicheroClave);
}

QString Lee_Clave_Cifrado(const QString& psFichero) {
    QFile f(psFichero);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QByteArray line = f.readLine(256);
    while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
    return QString::fromUtf8(line);
}

void Lee_Parametros(const QString& psClaveCifrado, const QString& psFicheroIni) {
    gsFicheroIni = psFicheroIni;
    const QString parametros = QStringLiteral("Parametros");
    const QString importa = QStringLiteral("Importa");
    const QString exporta = QStringLiteral("Exporta");
    const QString informe = QStringLiteral("Informe");
    const QString punto = QStringLiteral(".");

    gsNetConfig = Lee_Ini(parametros, QStringLiteral("NETCONFIG"), gsFicheroIni);
    gsUbica = Lee_Ini(parametros, QStringLiteral("UBICA"), gsFicheroIni);
    gsExtenBas = Lee_Ini(parametros, QStringLiteral("EXTENBAS"), gsFicheroIni);
    gsBaseDatos = Lee_Ini(parametros, QStringLiteral("BASQZ"), gsFicheroIni) + punto + gsExtenBas;
    gsBaseAux = Lee_Ini(parametros, QStringLiteral("BASAX"), gsFicheroIni) + punto + gsExtenBas;
    gsBaseSys = Lee_Ini(parametros, QStringLiteral("BASSYS"), gsFicheroIni);
    gsClave = Cifra_Descifra(psClaveCifrado, Lee_Ini(parametros, QStringLiteral("BASPWD"), gsFicheroIni), 2);
    gsRutaImporta = Lee_Ini(importa, QStringLiteral("RUTA"), gsFicheroIni);
    gsBaseExporta = Lee_Ini(exporta, QStringLiteral("BASEXP"), gsFicheroIni) + punto + gsExtenBas;
    gsUbiExporta = Lee_Ini(exporta, QStringLiteral("UBIEXP"), gsFicheroIni);
    gsUbiTemporal = Lee_Ini(exporta, QStringLiteral("UBITMP"), gsFicheroIni);
    gsNombreXml = Lee_Ini(exporta, QStringLiteral("NOMBREXML"), gsFicheroIni);
    gsExtenXmlC = Lee_Ini(exporta, QStringLiteral("EXTENXMLC"), gsFicheroIni);
    gsUbiInforme = Lee_Ini(informe, QStringLiteral("UBIRPT"), gsFicheroIni);
    gsInforme1 = Lee_Ini(informe, QStringLiteral("RPT1"), gsFicheroIni);
    gsInforme2 = Lee_Ini(informe, QStringLiteral("RPT2"), gsFicheroIni);
    gsDisquete = Lee_Ini(QStringLiteral("Plataforma"), QStringLiteral("DISQUETE"), gsFicheroIni);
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
