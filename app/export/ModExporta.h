#pragma once
#include <QString>

#include <functional>
#include <string>

#include <vector>

#include "Ordoxa3/Ordoxa3.h"

// The export of the selected entity (gsNIF + gsDiscri): a fresh copy of the
// export template in the working folder filled with the entity's rows, the
// export document with its identification and hash, its packed archive, and
// the copy of that archive to the diskette or to the sending folder. No
// widgets: messages go through goMensaje, the plain box through a hook.

// The appendix of the document's hash, shared with whoever verifies it.
inline constexpr const char* kApendiceHash = "V05";
// The title of the export document.
inline constexpr const char* kTituloXml = "Solicitudes 2005 - TARVEL - 80";

// Runs the four steps below in turn; true when the archive is ready. Every
// failure shows message 5027.
bool Prepara_Exportacion();
// The export template gsUbiExporta + gsBaseExporta is an ordinary file.
bool Existe_Base_Exportacion();
// The working folder gsUbiTemporal emptied of files (or created) and holding a
// fresh copy of the template. Refuses, deleting nothing, a working folder that
// is not a safe place to empty (Carpeta_Temporal_Segura).
bool Prepara_Temporal();
// The working folder emptied of its files (hidden ones too; subfolders stay):
// after an export recorded at its destination, the export copy, the document and
// the archive there hold the entity's data in the clear, and nothing needs them.
// Refuses, deleting nothing, a folder that is not safe to empty; a file that
// cannot be deleted goes to the system log with its cause, and the answer is false.
bool Vacia_Temporal();
// The entity's rows of the twelve entity and project tables, and its worker
// list as TBBSENVIO, copied into the export copy at psBase.
bool Copia_Datos(const QString& psNIF, const QString& psDiscri, const QString& psBase);
// Identification, hash, document and archive made in the working folder. The
// hash read back waits in the pipeline until the archive reaches its target;
// only then does gsHash take it.
bool Genera_Fichero_XML();
// The 18 identification pairs; the last computes the hash.
Ordoxa3::T_Identificacion Obten_Identificacion();
// The 32 hexadecimal digits of the document's HASH line, or "" when the file
// cannot be read or its first HASH line is not exactly "<HASH>", 32 digits and
// "</HASH>".
QString Lee_Hash_XML(const QString& psFichero);
// A value escaped as the document escapes its fields (Ordoxa3/CodificaXML.h).
QString Codifica_XML(const QString& psTexto);
// The archive copied to the diskette gsDisquete; shows its own failures.
bool Copia_A_Disquete();
// The archive copied to the sending folder gsUbicacionEnvio (created when
// missing) under a hidden name and renamed once whole, after the hidden files
// of copies cut short are removed; shows nothing. Refuses to replace an archive
// that EXPORTA names as another entity's last export.
bool Copia_A_Carpeta();
// After the export is recorded in EXPORTA: the other "*.S05" archives of the
// sending folder deleted, except those that EXPORTA names as the last export
// of an entity; nothing when EXPORTA cannot be read.
void Borra_Envios_Anteriores();

// Naming of the sending folder and the archive.

// The folder above the data folder's "BASES/" (a whole folder name), else the
// data folder itself.
QString Raiz_Envios(const QString& psUbica);
// One path component from the company name and department: " - " between them
// when there is a department; "/", "\" and control characters become "-",
// blanks around and leading dots go, at most 255 bytes, cut from the company
// name so that " - " and the department stay whole; when nothing is left,
// NIF + "-" + discriminant.
QString Nombre_Carpeta_Envio(const QString& psRazon, const QString& psDepartamento, const QString& psNIF,
                             const QString& psDiscri);
// Root + "ENVIOS/" + the component + "/".
QString Ubicacion_Envio(const QString& psUbica, const QString& psRazon, const QString& psDepartamento,
                        const QString& psNIF, const QString& psDiscri);
// The start of every archive's name.
inline constexpr const char* kPrefijoEnvio = "BSQZ80";
// The archive's name without its extension: kPrefijoEnvio and the stamp of
// the export time, "dd/mm/yyyy hh:mm:ss" (gsFechaHoraExp).
QString Nombre_Envio(const QString& psFechaHora);
// yymmddhhmiss of a "dd/mm/yyyy hh:mm:ss" time.
QString Sello_Envio(const QString& psFechaHora);

// False for a working folder that emptying could harm: empty, relative, "/",
// or the home, data, template, report, program or ENVIOS folder or one above.
bool Carpeta_Temporal_Segura(const QString& psCarpeta);

// Seams of the diskette copy, for the tests: whether a folder is the root of
// a mounted, ready file system, and the file copy with its errno. Each answers
// the one it replaces; an empty function restores the real one.
using DisqueteListo = std::function<bool(const std::string& carpeta)>;
using CopiaConError = std::function<bool(const std::string& de, const std::string& a, int* error)>;
DisqueteListo Cambia_Disquete_Listo(DisqueteListo nuevo);
CopiaConError Cambia_Copia_Disquete(CopiaConError nueva);

// Seam of the copy to the sending folder, for the tests: called after each
// step that changes the folder ("copiado", "borrado"). An empty function
// removes it; answers the one it replaces.
using PasoEnvio = std::function<void(const QString& paso)>;
PasoEnvio Cambia_Paso_Envio(PasoEnvio nuevo);

// The plain box of the platform after message 5031 (title "QZ8005"). The
// screens set it; without one nothing more is shown.
using CajaPlana = std::function<void(const QString& titulo, const QString& texto)>;
CajaPlana Cambia_Caja_Plana(CajaPlana nueva);

// Message 5031's detail: the error number, " - " and its description in the
// session language.
QString Descripcion_Error(int piError);
