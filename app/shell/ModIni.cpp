/*
 * Loads the settings file into the program's globals and builds connection settings from them.
 * Base_Sys_Ubicada, Datos_Conexion's callers and Datos_Aplicacion read gsUbica, gsBaseDatos,
 * gsBaseSys and gsClave, so they give the file's values only after Lee_Parametros has run.
 */
#include "shell/ModIni.h"

#include "shell/ModVar.h"
#include "system/Profile.h"

void Lee_Parametros(const QString& psClaveCifrado, const QString& psFicheroIni) {
    // This is set first because the file opened just below is found from it.
    gsFicheroIni = psFicheroIni;
    // one read of the file for the whole pass
    const sys::ProfileFile ini(Ruta_Local(gsFicheroIni));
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
    // Database names are stored without an extension. BASQZ "datos" with EXTENBAS "mdb" gives
    // "datos.mdb", and an empty name still gives ".mdb".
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
    // The floppy folder gets a default when unset and always ends in "/", so file names can be
    // appended directly; "/mnt/a" becomes "/mnt/a/".
    if (gsDisquete.isEmpty()) gsDisquete = QStringLiteral("/media/floppy/");
    if (!gsDisquete.endsWith(QLatin1Char('/'))) gsDisquete += QLatin1Char('/');
}

QString Base_Sys_Ubicada() {
    // An empty workgroup stays empty so that no workgroup is joined, and one starting with "/" is
    // already a full path.
    if (gsBaseSys.isEmpty() || gsBaseSys.startsWith(QLatin1Char('/'))) return gsBaseSys;
    return gsUbica + gsBaseSys;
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
