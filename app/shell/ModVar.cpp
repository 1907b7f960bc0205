/*
 * Defines the program-wide state declared in ModVar.h, together with a few routines over it.
 * Tipo_Envio and Cambia_Tipo_Envio convert between the text in gsTipoEnvio and the TipoEnvio enum.
 * Nuevo_ADO creates the object into a local and replaces goADO only on success. Each Mensaje
 * overload that takes a number looks it up through Carga_Texto and ends in the QString/QString
 * overload. That overload shows the message through goMensaje and copies the returned language
 * letter back into gsIdioma.
 */
#include "shell/ModVar.h"

#include <QCursor>
#include <QGuiApplication>
#include <QtDebug>

#include "com/Runtime.h"
#include "shell/Textos.h"

QString gsFicheroIni;
QString gsNetConfig;
QString gsUbica;
QString gsExtenBas;
QString gsBaseDatos;
QString gsBaseAux;
QString gsBaseSys;
QString gsClave;
QString gsRutaImporta;
QString gsBaseExporta;
QString gsUbiExporta;
QString gsUbiTemporal;
QString gsNombreXml;
QString gsExtenXmlC;
QString gsUbiInforme;
QString gsInforme1;
QString gsInforme2;
QString gsDisquete;

QString gsUsuario;
int giIdioma = 0;
QString gsIdioma;

QString gsNIF;
QString gsDiscri;
QString gsFJ;
QString gsFJE;
QString gsRazon;
QString gsDepartamento;

QString gsNIFImportado;
QString gsDiscriImportado;
bool gbImportado = false;

QString gsOperacion;
int giProyecto = 0;
bool gbSoloLectura = false;
QString gsModo;
long glIDEC = 0;
int giFilaRel = 0;
QString gsSitMejora;
QString gsTipoComplemento;

QString gsSeleccion;
QString gsCodMunicipio;
QString gsMunicipio;
QString gsProvincia;
bool gbMunicipioElegido = false;

QString gsFechaHoraExp;
QString gsTipoEnvio;

TipoEnvio Tipo_Envio() {
    // The text is compared exactly: "1" gives Disquete and "2" gives Carpeta, while "", "-1" or
    // any other text gives Cancelado.
    if (gsTipoEnvio == QLatin1String("1")) return TipoEnvio::Disquete;
    if (gsTipoEnvio == QLatin1String("2")) return TipoEnvio::Carpeta;
    return TipoEnvio::Cancelado;
}

void Cambia_Tipo_Envio(TipoEnvio tipo) {
    // Stores the enum's numeric value as text, so Cancelado is written as "-1" and Tipo_Envio
    // reads it back as Cancelado.
    gsTipoEnvio = QString::number(static_cast<int>(tipo));
}
QString gsUbicacionEnvio;
QString gsFicheroEnvio;
QString gsHash;

com::Ptr<QZ8005LIB::_QZADO05> goADO;
com::Ptr<QZ8005LIB::_QZRQ05> goRQ05;
com::Ptr<QZ8005LIB::_cls8005> goProyecto;
com::Ptr<_ServicioMensajes> goMensaje;

bool Nuevo_ADO() {
    com::Ptr<QZ8005LIB::_QZADO05> objeto;
    if (com::Failed(com::CreateInstance(QZ8005LIB::CLSID_QZADO05, objeto))) return false;
    goADO = std::move(objeto);
    return true;
}

QZ8005LIB::T_clsPR80 gtProyecto;
QZ8005LIB::T_cls80T gt80T;
QZ8005LIB::T_cls80I gt80I;
QZ8005LIB::T_cls80C gt80C;

int Mensaje(int piTitulo, const QString& psTexto, int piTipo, int piBotones) {
    return Mensaje(Carga_Texto(piTitulo), psTexto, piTipo, piBotones);
}

int Mensaje(const QString& psTitulo, const QString& psTexto, int piTipo, int piBotones) {
    if (!goMensaje) {
        qWarning("Mensaje: no message service for \"%s\"", qUtf8Printable(psTexto));
        // The text still goes to the Qt debug log, and the answer is the non-affirmative one for
        // the button set.
        return piBotones == mensajes::SiNo ? mensajes::RespuestaNo : mensajes::RespuestaAceptar;
    }
    std::string titulo = psTitulo.toStdString();
    std::string texto = psTexto.toStdString();
    std::int32_t tipo = piTipo;
    std::int32_t botones = piBotones;
    // idioma is passed in and read back after the call at 180, so the service can hand back a
    // different language.
    std::string idioma = gsIdioma.toStdString();
    // The ordinary pointer while the message is up, also over an hourglass.
    QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    const std::int32_t respuesta = goMensaje->Muestra_Mensaje(titulo, texto, tipo, botones, idioma);
    QGuiApplication::restoreOverrideCursor();
    // Only the first character is kept, and an empty return leaves gsIdioma as it was: a returned
    // "E" sets "E", while "" keeps the current letter.
    const QString letra = QString::fromStdString(idioma).left(1);
    if (!letra.isEmpty()) gsIdioma = letra;
    return respuesta;
}

int Mensaje(int piTitulo, int piTexto, int piTipo, int piBotones) {
    return Mensaje(piTitulo, Carga_Texto(piTexto), piTipo, piBotones);
}
