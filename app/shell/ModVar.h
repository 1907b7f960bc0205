#pragma once
#include <QString>

#include "QZ8005LIB/QZ8005LIB.h"
#include "com/Ptr.h"
#include "mensajes/ServicioMensajes.h"

// Global state shared by the screens of the program: the selected entity and
// aid line, the answers of the pickers, the settings and the language.

// Settings (filled from the settings file at start-up)
extern QString gsFicheroIni;   // the settings file
extern QString gsNetConfig;    // "L" local, "R" network, empty before the first run
extern QString gsUbica;        // data folder, ending in "/"
extern QString gsExtenBas;     // extension of the database files, without the dot
extern QString gsBaseDatos;    // application database file name
extern QString gsBaseAux;      // auxiliary database file name
extern QString gsBaseSys;      // system database
extern QString gsClave;        // database password, deciphered
extern QString gsRutaImporta;  // start folder of the import chooser
extern QString gsBaseExporta;  // export template file name
extern QString gsUbiExporta;   // folder of the export template
extern QString gsUbiTemporal;  // working folder of the export
extern QString gsNombreXml;
extern QString gsExtenXmlC;   // extension of the packed export file
extern QString gsUbiInforme;  // folder of the report templates
extern QString gsInforme1;    // first report template
extern QString gsInforme2;    // second report template
extern QString gsDisquete;    // root of the diskette's file system, ending in "/"

// User and language
extern QString gsUsuario;  // user name, key of the user's row in CONFIGURA
extern int giIdioma;       // 1 Spanish, 2 Basque
extern QString gsIdioma;   // "C" Spanish, "E" Basque

// Selected entity
extern QString gsNIF;
extern QString gsDiscri;
extern QString gsFJ;            // legal-form letter
extern QString gsFJE;           // legal form of the entity whose general data are open
extern QString gsRazon;         // company name, without the department
extern QString gsDepartamento;  // empty when the entity has none

// Import
extern QString gsNIFImportado;
extern QString gsDiscriImportado;
extern bool gbImportado;

// Open aid line
extern QString gsOperacion;        // "TRANSFORMACION", "INDEFINIDO", "CALIDAD"; chooser mode "IMPORTAR", "UBICAR"
extern int giProyecto;             // 1 to 3
extern bool gbSoloLectura;         // the aid line is in use elsewhere: consult only
extern QString gsModo;             // "A" new, "M" modify, "C" consult
extern long glIDEC;                // contract id, 0 until first stored
extern int giFilaRel;              // row of the workers list to select again
extern QString gsSitMejora;        // "A" before the improvement, "D" after
extern QString gsTipoComplemento;  // "S" salary, "E" extra-salary

// Answers of the pickers
extern QString gsSeleccion;  // file or folder chooser, first-run dialog; empty when cancelled
extern QString gsCodMunicipio;
extern QString gsMunicipio;
extern QString gsProvincia;
extern bool gbMunicipioElegido;

// Export
extern QString gsFechaHoraExp;  // "dd/mm/yyyy hh:mm:ss"
extern QString gsTipoEnvio;     // "1" diskette, "2" folder, "-1" cancelled
// gsTipoEnvio by name: its number is the text. Any other text reads as Cancelado.
enum class TipoEnvio { Cancelado = -1, Disquete = 1, Carpeta = 2 };
TipoEnvio Tipo_Envio();
void Cambia_Tipo_Envio(TipoEnvio tipo);
extern QString gsUbicacionEnvio;
extern QString gsFicheroEnvio;
extern QString gsHash;

// Shared objects, created at start-up by class identity and released when the
// main window goes
extern com::Ptr<QZ8005LIB::_QZADO05> goADO;
// Makes a new connections object of the data library the shared goADO; false
// when it cannot be created (goADO is then left as it was).
bool Nuevo_ADO();
extern com::Ptr<QZ8005LIB::_QZRQ05> goRQ05;
extern com::Ptr<QZ8005LIB::_cls8005> goProyecto;
// The message service's library is loaded with the first message shown.
extern com::Ptr<_ServicioMensajes> goMensaje;

// Records of the open aid line
extern QZ8005LIB::T_clsPR80 gtProyecto;
extern QZ8005LIB::T_cls80T gt80T;
extern QZ8005LIB::T_cls80I gt80I;
extern QZ8005LIB::T_cls80C gt80C;

// Shows a message through goMensaje and waits for the user: the title is text
// piTitulo of the string table in the current language, the message psTexto
// (a carriage return, character 13, starts a new line). Kind and buttons are one
// of the pairs (mensajes::Pregunta, mensajes::SiNo), (mensajes::Aviso,
// mensajes::Aceptar), (mensajes::Informacion, mensajes::Aceptar). The service
// gets gsIdioma and its letter is copied back into gsIdioma. Answers
// mensajes::RespuestaSi only for a yes; without a service, no and nothing is shown.
int Mensaje(int piTitulo, const QString& psTexto, int piTipo, int piBotones);
// The same with the message as text piTexto of the string table.
int Mensaje(int piTitulo, int piTexto, int piTipo, int piBotones);
// The same with a title of its own.
int Mensaje(const QString& psTitulo, const QString& psTexto, int piTipo, int piBotones);
