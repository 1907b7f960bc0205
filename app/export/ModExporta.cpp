/*
 * Builds and delivers an export of the selected entity. Prepara_Exportacion empties or creates the
 * working folder and puts a fresh copy of the export template database in it. It then copies the
 * entity's rows of each listed table, and its ENVIO rows, into that copy in one transaction.
 * Finally it generates the XML document, whose written hash must match the one in its
 * identification. Copia_A_Disquete or Copia_A_Carpeta then sends the archive, and only a copy that
 * reaches its target turns the pending hash into gsHash. Once EXPORTA names the new export,
 * Borra_Envios_Anteriores removes older folder archives that no record names. Module state, test
 * hooks and the folder and archive naming helpers live here as well.
 */
#include "export/ModExporta.h"

#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

#include <cerrno>
#include <cstring>
#include <exception>
#include <optional>
#include <set>
#include <vector>

#include "Ordoxa3/CodificaXML.h"
#include "QZ8005LIB/QZ8005LIB.h"
#include "TablaEnvio.h"
#include "ado/Catalog.h"
#include "ado/Connection.h"
#include "ado/Names.h"
#include "ado/Recordset.h"
#include "com/Error.h"
#include "com/Runtime.h"
#include "mensajes/ServicioMensajes.h"
#include "shell/Lineas.h"
#include "shell/ModConexion.h"
#include "shell/ModFallos.h"
#include "shell/ModIni.h"
#include "shell/ModUtil.h"
#include "shell/ModVar.h"
#include "shell/Textos.h"
#include "system/System.h"

using namespace Ordoxa3;

namespace {

// Title and text that Fallo shows for any failed preparation step.
constexpr int kTitulo = 9018;
constexpr int kFallo = 5027;

// The tables copied into the export copy, in order, with the prefix of their
// key columns (xxxxNIF, xxxxDISCRI); the contract tables are the aid lines'.
struct TablaExporta {
    const char* nombre;
    const char* prefijo;
};
// Copied in this order inside one transaction. If the export copy lacks any of these tables, the
// whole copy fails.
constexpr TablaExporta kTablas[] = {
    {"TBBSDAGE", "DAGE"},       {"TBBSCNAE", "CNAE"},       {"TBBSCUBA", "CUBA"},       {"TBBSDOCU", "DOCU"},
    {"TBBSREPR", "REPR"},       {"TBBSPECO", "PECO"},       {"TBBS80CB", "BSQZ"},       {"TBBS80PR", "BSQZ"},
    {kLineas[0].tabla, "BSQZ"}, {kLineas[1].tabla, "BSQZ"}, {kLineas[2].tabla, "BSQZ"}, {"TBBS80DCC", "BSQZ"},
};
// The ENVIO columns copied into the copy's TBBSENVIO. The same list is used on both sides, so each
// value lands in the column of the same name.
constexpr const char* kColumnasEnvio =
    "BSQZACCI, DESCC, DESCE, BSQZNIF, BSQZDISCRI, BSQZIDPRO, BSQZIDEC, BSQZDNI, BSQZDNILTR, BSQZNOMBRE,"
    " BSQZAPELLIDO1, BSQZAPELLIDO2, BSQZFECHA";

// Module-level data of the running export.
com::Ptr<_clsXml3> moXml;
// Descriptors handed to the XML component: a single database and the XML document, both in the
// working folder.
T_Bases_Array mtBases;
T_XML mtXML;
// The hash of the archive in the working folder, until it reaches its target.
QString msHashPendiente;

// Test hooks. When empty, the real diskette check and copy are used, and no extra message is
// shown.
DisqueteListo gDisqueteListo;
CopiaConError gCopiaDisquete;
CajaPlana gCajaPlana;

std::string Local(const QString& ruta) {
    return Ruta_Local(ruta);
}

void Fallo() {
    Mensaje(kTitulo, kFallo, mensajes::Aviso, mensajes::Aceptar);
}

// Symbolic links are left out, even when they lead to a file.
bool Es_Fichero_Ordinario(const QFileInfo& f) {
    return f.isFile() && !f.isSymLink();
}

// The ordinary files of a folder matching the pattern, in any letter case.
QFileInfoList Ficheros(const QString& carpeta, const QString& patron, bool ocultos) {
    QDir dir(carpeta);
    // QDir::System widens the listing, and Es_Fichero_Ordinario then keeps only regular files that
    // are not links. Hidden files are included only on request.
    QDir::Filters filtro = QDir::Files | QDir::NoDotAndDotDot | QDir::System;
    if (ocultos) filtro |= QDir::Hidden;
    QFileInfoList out;
    for (const QFileInfo& f : dir.entryInfoList({patron}, filtro))
        if (Es_Fichero_Ordinario(f)) out << f;
    return out;
}

// Deletes a file; a failure goes to the system log with its cause.
bool Borra_Fichero(const QFileInfo& f) {
    // Removes the directory entry itself with unlink, on the local form of the path.
    if (::unlink(Local(f.absoluteFilePath()).c_str()) == 0) return true;
    Registra_Fallo(QStringLiteral("No se ha podido borrar ") + f.absoluteFilePath(), Descripcion_Error(errno));
    return false;
}

// Tries every file even after a failure, and reports whether all of them went.
bool Borra(const QFileInfoList& ficheros) {
    bool ok = true;
    for (const QFileInfo& f : ficheros)
        if (!Borra_Fichero(f)) ok = false;
    return ok;
}

// A folder's path without "." and "..", for comparisons; the real path when it exists.
QString Normal(const QString& carpeta) {
    if (carpeta.isEmpty()) return {};
    const QFileInfo f(carpeta);
    // Existing folders are resolved through canonicalFilePath, while others are only cleaned. Both
    // end in '/', so "/a/b/" never counts as a prefix of "/a/bc/".
    QString ruta = f.exists() ? f.canonicalFilePath() : QDir::cleanPath(f.absoluteFilePath());
    if (!ruta.endsWith(QLatin1Char('/'))) ruta += QLatin1Char('/');
    return ruta;
}

// Column names of every table of a database file without password.
std::map<std::string, std::vector<std::string>> Columnas(const std::string& base) {
    ado::ConnectionParams p;
    p.dataSource = base;
    Conexion cn(p);
    if (!cn) throw com::Error(cn.Error(), "No se puede abrir la copia de exportación " + base);
    std::map<std::string, std::vector<std::string>> out;
    for (const ado::TableInfo& t : ado::Catalog(cn.cn()).Tables())
        for (const ado::ColumnInfo& c : t.Columns) out[ado::UpperAscii(t.Name)].push_back(c.Name);
    return out;
}

// The root of a mounted, ready file system.
bool Disquete_Listo_Real(const std::string& carpeta) {
    struct stat st {
    }, padre{};
    // The path must be a directory, and its parent must be readable by stat.
    if (::stat(carpeta.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    if (::stat((carpeta + "/..").c_str(), &padre) != 0) return false;
    // A mount point: either its device differs from its parent's, or it is "/" itself, whose ".."
    // is the same inode.
    const bool raiz = st.st_dev != padre.st_dev || st.st_ino == padre.st_ino;
    struct statvfs vfs {};
    // A successful statvfs is taken to mean the file system is ready.
    return raiz && ::statvfs(carpeta.c_str(), &vfs) == 0;
}

bool Copia_Real(const std::string& de, const std::string& a, int* error) {
    return sys::CopyFile(de, a, false, error);
}

// The diskette's failure by the errno of the copy; 0 for the other errors.
int Mensaje_Disquete(int error) {
    // 5028 is also the text for a diskette that already holds files, and 5029 the text for one
    // that is not ready, so the matching causes read alike.
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return 5028;
    case ENOENT:
    case ENOTDIR:
    case ENODEV:
    case ENXIO:
    case ENOMEDIUM: return 5029;
    case EROFS:
    case EACCES:
    case EPERM: return 5030;
    default: return 0;
    }
}

// Test hook told of each step, with "copiado" after a folder copy and "borrado" after each
// deletion.
PasoEnvio gPasoEnvio;

void Paso_Envio(const QString& paso) {
    if (gPasoEnvio) gPasoEnvio(paso);
}

// The hidden file that a copy into the folder was made through
// (".BSQZ80yymmddhhmiss.ext.xxxxxxxx"), left there when the copy was cut short.
bool Es_Temporal_De_Copia(const QString& nombre) {
    // A dot, the prefix, 12 stamp digits, a dot, an extension, a dot and eight letters or digits.
    static const QRegularExpression temporal(QStringLiteral("^\\.") + QLatin1String(kPrefijoEnvio) +
                                             QStringLiteral("[0-9]{12}\\..+\\.[A-Za-z0-9]{8}$"));
    return temporal.match(nombre).hasMatch();
}

// Lists hidden files that start with "." and the prefix, then deletes only those shaped like an
// interrupted copy, leaving other hidden files alone.
void Borra_Temporales(const QString& carpeta) {
    for (const QFileInfo& f :
         Ficheros(carpeta, QLatin1Char('.') + QLatin1String(kPrefijoEnvio) + QLatin1Char('*'), true)) {
        if (Es_Temporal_De_Copia(f.fileName())) Borra_Fichero(f);
    }
}

// The archives that EXPORTA names as the last export of an entity, as
// canonical paths of existing files; with deOtras, those of the other
// entities only. Nothing when EXPORTA cannot be read.
std::optional<QSet<QString>> Archivos_Registrados(bool deOtras) {
    QSet<QString> out;
    // Any failure inside, including the thrown open error, makes the read fail, and then callers
    // keep every archive.
    const bool leido = Intenta(QStringLiteral("No se puede leer EXPORTA"), [&] {
        Conexion cn;
        ado::RecordsetPtr rs;
        const std::int32_t n =
            cn ? cn.Abre(rs, "SELECT NIF, DISCRI, UBICACION, FICHERO FROM EXPORTA", QZ8005LIB::Solo_Lectura)
               : cn.Error();
        if (n != 0) throw com::Error(n, "La tabla no se puede abrir");
        auto texto = [&rs](const char* campo) {
            const ado::Variant v = rs->Fields()[campo].Value();
            return v.IsNull() || v.IsMissing() ? QString() : QString::fromStdString(v.AsText());
        };
        for (; !rs->Eof(); rs->MoveNext()) {
            // With deOtras, the current entity's own row is skipped.
            if (deOtras && texto("NIF") == gsNIF && texto("DISCRI") == gsDiscri) continue;
            const QFileInfo f(texto("UBICACION") + texto("FICHERO"));
            // Rows with no file name are skipped, since UBICACION alone would name the folder.
            // Only files that exist are added, by canonical path, so they compare equal to folder
            // listings.
            if (!texto("FICHERO").isEmpty() && f.exists()) out.insert(f.canonicalFilePath());
        }
    });
    if (!leido) return std::nullopt;
    return out;
}

}  // namespace

// Stops at the first step that fails and shows the failure message once. Each step relies on the
// one before it: the copy must exist before data goes into it, and the data before the XML is
// built.
bool Prepara_Exportacion() {
    if (!Existe_Base_Exportacion() || !Prepara_Temporal() ||
        !Copia_Datos(gsNIF, gsDiscri, gsUbiTemporal + gsBaseExporta) || !Genera_Fichero_XML()) {
        Fallo();
        return false;
    }
    return true;
}

bool Existe_Base_Exportacion() {
    // An empty name fails, since the path would then be the folder itself.
    return !gsBaseExporta.isEmpty() && Es_Fichero_Ordinario(QFileInfo(gsUbiExporta + gsBaseExporta));
}

bool Carpeta_Temporal_Segura(const QString& psCarpeta) {
    // Only non-empty absolute paths are accepted, and "/" itself is refused once the path is
    // normalised.
    if (psCarpeta.isEmpty() || !psCarpeta.startsWith(QLatin1Char('/'))) return false;
    const QString temporal = Normal(psCarpeta);
    if (temporal == QLatin1String("/")) return false;
    // Folders that emptying must never reach: home, the application data folder, the template
    // folder, the reports folder, the program folder and the sending root.
    const QString protegidas[] = {QDir::homePath(),
                                  gsUbica,
                                  gsUbiExporta,
                                  gsUbiInforme,
                                  QString::fromStdString(sys::ProgramFolder()),
                                  Raiz_Envios(gsUbica) + QStringLiteral("ENVIOS/")};
    for (const QString& p : protegidas) {
        if (p.isEmpty()) continue;
        // the folder itself or one above it
        if (Normal(p).startsWith(temporal)) return false;
    }
    return true;
}

bool Vacia_Temporal() {
    // Safety is checked again here, since this is also called alone after an export. Hidden files
    // are removed too.
    return Carpeta_Temporal_Segura(gsUbiTemporal) && Borra(Ficheros(gsUbiTemporal, QStringLiteral("*"), true));
}

bool Prepara_Temporal() {
    if (!Carpeta_Temporal_Segura(gsUbiTemporal)) return false;
    if (QFileInfo(gsUbiTemporal).isDir()) {
        if (!Vacia_Temporal()) return false;
    } else if (!Crea_Directorio(gsUbiTemporal, QString())) {
        return false;
    }
    // The template is copied in fresh, so every export starts from the empty export database.
    return sys::CopyFile(Local(gsUbiExporta + gsBaseExporta), Local(gsUbiTemporal + gsBaseExporta), false);
}

bool Copia_Datos(const QString& psNIF, const QString& psDiscri, const QString& psBase) {
    Conexion cn;
    // Without a connection there is no copy, and no message is shown here.
    if (!cn) return false;
    bool completa = false;
    const bool hecho = Intenta(QStringLiteral("Copia de los datos de la entidad a ") + psBase, [&] {
        const std::string copia = Local(psBase);
        // Columns are read from the copy, so only the columns the template has are copied; the
        // application database must have each of them.
        const auto columnas = Columnas(copia);
        const std::vector<ado::Variant> clave = {ado::Variant(psNIF.toStdString()),
                                                 ado::Variant(psDiscri.toStdString())};
        // The copy is attached to the application connection as the schema "exp".
        ado::ScopedAttach exp(cn.cn(), copia, "exp");
        // The export copy is made anew by every export and read only after
        // a whole copy: its journal stays in memory and nothing waits for the
        // disk. One transaction, so the rows are written once.
        cn.cn()->Execute("PRAGMA exp.journal_mode = MEMORY");
        cn.cn()->Execute("PRAGMA exp.synchronous = OFF");
        ado::Transaction copiaEntera(cn.cn());
        for (const TablaExporta& t : kTablas) {
            const auto c = columnas.find(t.nombre);
            // If the copy lacks a table, the lambda returns before Commit and the export fails.
            if (c == columnas.end()) return;
            std::string lista;
            // Each column name is quoted, and the same list on both sides keeps values in matching
            // columns.
            for (const std::string& col : c->second) lista += (lista.empty() ? "" : ", ") + ado::QuoteIdent(col);
            const std::string prefijo = t.prefijo;
            // For TBBSDAGE, for instance, the condition is DAGENIF = ? AND DAGEDISCRI = ?.
            cn.cn()->Execute("INSERT INTO exp." + std::string(t.nombre) + " (" + lista + ") SELECT " + lista +
                                 " FROM main." + t.nombre + " WHERE " + prefijo + "NIF = ? AND " + prefijo +
                                 "DISCRI = ?",
                             clave);
        }
        std::string ddl = kTablaEnvio;
        // The table is created in the copy by putting "exp." before the first TBBSENVIO in its
        // definition. If that name is not found, nothing is created and the copy fails.
        const std::string::size_type donde = ddl.find("TBBSENVIO");
        if (donde == std::string::npos) return;
        ddl.insert(donde, "exp.");
        cn.cn()->Execute(ddl);
        cn.cn()->Execute(std::string("INSERT INTO exp.TBBSENVIO (") + kColumnasEnvio + ") SELECT " + kColumnasEnvio +
                             " FROM main.ENVIO WHERE BSQZNIF = ? AND BSQZDISCRI = ?",
                         clave);
        // Committed only after every table, so completa is set only for a whole copy.
        copiaEntera.Commit();
        completa = true;
    });
    // Both are needed: hecho is false when something threw, and completa is false after an early
    // return.
    return hecho && completa;
}

bool Genera_Fichero_XML() {
    bool hecho = false;
    Intenta(QStringLiteral("Generación del documento de la exportación"), [&] {
        // A fresh component for each export, released again at the end whatever happens.
        moXml.reset();
        if (com::Failed(com::CreateInstance(CLSID_clsXml3, moXml)) || !moXml) return;
        mtBases.assign(1, T_Bases{});
        mtBases[0].Ubicacion = Local(gsUbiTemporal);
        QString nombre = gsBaseExporta;
        const QString extension = QLatin1Char('.') + gsExtenBas;
        // The base name loses its extension, which goes in its own field.
        if (nombre.endsWith(extension)) nombre.chop(extension.size());
        mtBases[0].Nombre = nombre.toStdString();
        mtBases[0].Extension = gsExtenBas.toStdString();
        mtBases[0].PassWord.clear();
        mtXML.Ubica = Local(gsUbiTemporal);
        // The document is named prefix plus stamp plus ".xml", and Lee_Hash_XML reads that same
        // name in the working folder.
        mtXML.Nombre = (Nombre_Envio(gsFechaHoraExp) + QStringLiteral(".xml")).toStdString();
        mtXML.Extension = gsExtenXmlC.toStdString();

        // Built only after the component and both descriptors are set, because its HASH entry asks
        // the component about them.
        T_Identificacion identifica = Obten_Identificacion();
        std::string titulo = kTituloXml;
        moXml->Generar_XML(identifica, mtBases, mtXML, titulo);
        moXml->Comprime_XML(mtXML);
        const QString hash = Lee_Hash_XML(gsUbiTemporal + Nombre_Envio(gsFechaHoraExp) + QStringLiteral(".xml"));
        // Accepted only with the 18 entries that Obten_Identificacion builds (17 plus HASH), and
        // only when the HASH line of the written document equals the identification's hash.
        if (hash.isEmpty() || identifica.size() != 18 || hash.toStdString() != identifica.back().second) return;
        // Kept pending until a copy reaches its target.
        msHashPendiente = hash;
        hecho = true;
    });
    moXml.reset();
    return hecho;
}

T_Identificacion Obten_Identificacion() {
    QZ8005LIB::T_clsDG dg;
    QZ8005LIB::T_clsPC pc;
    const std::string base = Local(gsUbica + gsBaseDatos);
    // Without goRQ05 the entity and contact structures keep their default values, and those are
    // what get encoded.
    if (goRQ05) {
        goRQ05->Recuperar_Datos_Entidad(gsNIF.toStdString(), gsDiscri.toStdString(), base, dg, gsBaseSys.toStdString(),
                                        gsClave.toStdString(), "");
        goRQ05->Recuperar_Datos_Persona_Contacto(gsNIF.toStdString(), gsDiscri.toStdString(), base, pc,
                                                 gsBaseSys.toStdString(), gsClave.toStdString());
    }
    // Every value passes through Codifica_XML before it goes into the document.
    auto cod = [](const std::string& s) { return Codifica_XML(QString::fromStdString(s)).toStdString(); };
    auto codQ = [](const QString& s) { return Codifica_XML(s).toStdString(); };
    T_Identificacion out = {
        {"FJ", cod(dg.DAGEFJ)},
        {"NIF", cod(dg.DAGENIF)},
        {"DISCRIMINANTE", cod(dg.DAGEDISCRI)},
        {"RAZON_SOCIAL", cod(dg.DAGERAZSOCIAL)},
        {"DEPARTAMENTO", cod(dg.DAGEDEPARTAMENTO)},
        {"DIRE", cod(dg.DAGEDOMSOCIAL)},
        {"MUNI", cod(dg.DAGEMUNSOCIAL)},
        {"CP", cod(dg.DAGECPOSSOCIAL)},
        {"EMAIL", cod(dg.DAGEEMAILSOCIAL)},
        {"TFIJO", cod(dg.DAGETFNOSOCIAL)},
        {"FAX", cod(dg.DAGEFAXSOCIAL)},
        {"RESP_DNI", cod(pc.PECODNI)},
        {"RESP_DNI_LETRA", cod(pc.PECOLETRA)},
        {"RESP_NOMBRE", cod(pc.PECONOMBRE)},
        {"FECHA_GEN", codQ(gsFechaHoraExp)},
        {"EQUIPO_GEN", codQ(Nombre_Equipo())},
        {"USUARIO_GEN", codQ(Nombre_Usuario())},
    };
    std::string apendice = kApendiceHash;
    // HASH goes last, which Genera_Fichero_XML relies on. Without a component it is empty, and
    // that check then fails.
    out.emplace_back("HASH", moXml ? moXml->Obten_Hash_En_XML(apendice, mtBases, mtXML) : std::string());
    return out;
}

QString Lee_Hash_XML(const QString& psFichero) {
    QFile f(psFichero);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QTextStream in(&f);
    // Read as UTF-16 little-endian with detection off. A byte-order mark at the start of the first
    // line is dropped by hand.
    in.setEncoding(QStringConverter::Utf16LE);
    in.setAutoDetectUnicode(false);
    static const QRegularExpression linea(QStringLiteral("^<HASH>([0-9A-F]{32})</HASH>$"));
    bool primera = true;
    QString l;
    while (in.readLineInto(&l)) {
        if (primera && l.startsWith(QChar(0xFEFF))) l.remove(0, 1);
        primera = false;
        // The first line that mentions <HASH> decides. It must be exactly the tag around 32
        // uppercase hex digits, otherwise the answer is empty.
        if (!l.contains(QLatin1String("<HASH>"))) continue;
        const QRegularExpressionMatch m = linea.match(l);
        return m.hasMatch() ? m.captured(1) : QString();
    }
    return {};
}

QString Codifica_XML(const QString& psTexto) {
    return QString::fromStdString(Ordoxa3::Codifica_XML(psTexto.toStdString()));
}

bool Copia_A_Disquete() {
    const QString raiz = gsDisquete;
    // When set, the hooks replace the readiness check and the copy.
    const DisqueteListo listo = gDisqueteListo ? gDisqueteListo : Disquete_Listo_Real;
    const CopiaConError copia = gCopiaDisquete ? gCopiaDisquete : Copia_Real;
    if (raiz.isEmpty() || !listo(Local(raiz))) {
        Mensaje(kTitulo, 5029, mensajes::Aviso, mensajes::Aceptar);
        return false;
    }
    // Any visible ordinary file in the root refuses the copy with 5028. Hidden files are not
    // counted.
    if (!Ficheros(raiz, QStringLiteral("*"), false).isEmpty()) {
        Mensaje(kTitulo, 5028, mensajes::Aviso, mensajes::Aceptar);
        return false;
    }
    int error = 0;
    // Only a copy that reached the diskette makes the pending hash current for printing.
    if (copia(Local(gsUbiTemporal + gsFicheroEnvio), Local(raiz + gsFicheroEnvio), &error)) {
        if (!msHashPendiente.isEmpty()) gsHash = msHashPendiente;
        return true;
    }
    // Known errno values get their own text. Any other error gets 5031 with the numbered
    // description, which also goes through the plain-box hook when one is set.
    if (const int texto = Mensaje_Disquete(error)) {
        Mensaje(kTitulo, texto, mensajes::Aviso, mensajes::Aceptar);
    } else {
        const QString detalle = Descripcion_Error(error);
        Mensaje(kTitulo, Carga_Texto(5031) + detalle, mensajes::Aviso, mensajes::Aceptar);
        if (gCajaPlana) gCajaPlana(QStringLiteral("QZ8005"), detalle);
    }
    return false;
}

bool Copia_A_Carpeta() {
    // Without a sending folder from FrmTiEnv, nothing is copied.
    if (gsUbicacionEnvio.isEmpty()) return false;
    if (!QFileInfo(gsUbicacionEnvio).isDir() && !Crea_Directorio(gsUbicacionEnvio, QString())) {
        Registra_Fallo(QStringLiteral("No se ha podido crear la carpeta de envío"), gsUbicacionEnvio);
        return false;
    }
    // Leftovers of interrupted copies are removed before the new copy starts.
    Borra_Temporales(gsUbicacionEnvio);
    const QString destino = gsUbicacionEnvio + gsFicheroEnvio;
    // An archive of the same name that another entity's last export names
    // (two entities in one folder, in the same second) is not replaced.
    if (QFileInfo::exists(destino)) {
        // Only other entities' records count here, so the entity's own older archive of the same
        // name may be replaced.
        const std::optional<QSet<QString>> registrados = Archivos_Registrados(true);
        if (!registrados) {
            Registra_Fallo(QStringLiteral("No se sustituye el archivo ") + destino,
                           QStringLiteral("no se puede leer EXPORTA"));
            return false;
        }
        if (registrados->contains(QFileInfo(destino).canonicalFilePath())) {
            Registra_Fallo(QStringLiteral("No se sustituye el archivo ") + destino,
                           QStringLiteral("es la última exportación de otra entidad"));
            return false;
        }
    }
    // Through a hidden file beside it that takes its name once whole and on
    // the disk, and the folder's entry too (the copy syncs both): only then
    // may EXPORTA name it.
    int error = 0;
    if (!sys::CopyFile(Local(gsUbiTemporal + gsFicheroEnvio), Local(destino), false, &error)) {
        Registra_Fallo(QStringLiteral("No se ha podido copiar el archivo a ") + destino, Descripcion_Error(error));
        return false;
    }
    // Test step, after the archive is in place and before the hash changes.
    Paso_Envio(QStringLiteral("copiado"));
    if (!msHashPendiente.isEmpty()) gsHash = msHashPendiente;
    return true;
}

void Borra_Envios_Anteriores() {
    // Every entity's recorded archive is kept, including the one just written for this entity.
    const std::optional<QSet<QString>> registrados = Archivos_Registrados(false);
    if (!registrados) {
        // Without the record nothing can be told apart: everything stays.
        Registra_Fallo(QStringLiteral("No se han borrado las exportaciones anteriores de ") + gsUbicacionEnvio,
                       QStringLiteral("no se puede leer EXPORTA"));
        return;
    }
    // Hidden *.S05 files are included. The new archive is also kept by name, independently of the
    // records read.
    for (const QFileInfo& f : Ficheros(gsUbicacionEnvio, QStringLiteral("*.S05"), true)) {
        if (f.fileName() == gsFicheroEnvio || registrados->contains(f.canonicalFilePath())) continue;
        Borra_Fichero(f);
        Paso_Envio(QStringLiteral("borrado"));
    }
}

// Cuts the path just before its first BASES folder. "/srv/app/BASES/x/" gives "/srv/app/", a path
// starting with "BASES/" gives an empty root, and a path with no BASES folder is returned as it
// is.
QString Raiz_Envios(const QString& psUbica) {
    static const QRegularExpression bases(QStringLiteral("(^|/)BASES/"));
    const QRegularExpressionMatch m = bases.match(psUbica);
    if (!m.hasMatch()) return psUbica;
    return psUbica.left(m.capturedStart() + m.capturedLength(1));
}

QString Nombre_Carpeta_Envio(const QString& psRazon, const QString& psDepartamento, const QString& psNIF,
                             const QString& psDiscri) {
    // Slashes, backslashes and control characters become '-', so the name stays a single folder
    // level.
    auto limpia = [](QString s) {
        for (QChar& c : s)
            if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
                c = QLatin1Char('-');
        return s;
    };
    // At most this many bytes, cut at a character's start.
    auto recorta = [](QString& s, qsizetype bytes) {
        while (!s.isEmpty() && s.toUtf8().size() > bytes) {
            s.chop(1);
            // A high surrogate left at the end is dropped too, so a surrogate pair is never split.
            if (!s.isEmpty() && s.back().isHighSurrogate()) s.chop(1);
        }
    };
    auto sinBlancosAlFinal = [](QString s) {
        while (!s.isEmpty() && s.back().isSpace()) s.chop(1);
        return s;
    };
    const QString departamento =
        psDepartamento.isEmpty() ? QString() : sinBlancosAlFinal(limpia(QStringLiteral(" - ") + psDepartamento));
    QString nombre = (limpia(psRazon) + departamento).trimmed();
    while (nombre.startsWith(QLatin1Char('.'))) nombre.remove(0, 1);
    nombre = nombre.trimmed();
    // Example: with a 300-byte company name and the department " - Ventas" (9 bytes), the company
    // is cut to at most 246 bytes, and the name ends with the whole department.
    if (nombre.toUtf8().size() > 255 && !departamento.isEmpty() && nombre.endsWith(departamento)) {
        // The company name is shortened, so that " - " and the department
        // stay whole: two departments of one long name get two folders.
        QString empresa = nombre.left(nombre.size() - departamento.size());
        recorta(empresa, 255 - departamento.toUtf8().size());
        empresa = sinBlancosAlFinal(empresa);
        // If nothing of the company remains, the full name is kept for the general cut below.
        if (!empresa.isEmpty()) nombre = empresa + departamento;
    }
    recorta(nombre, 255);  // a department too long for any of the name before it
    nombre = nombre.trimmed();
    // If nothing is left, the folder is named with the trimmed NIF and discriminant joined by '-'.
    if (nombre.isEmpty()) nombre = psNIF.trimmed() + QLatin1Char('-') + psDiscri.trimmed();
    return nombre;
}

QString Ubicacion_Envio(const QString& psUbica, const QString& psRazon, const QString& psDepartamento,
                        const QString& psNIF, const QString& psDiscri) {
    // Always ends in '/', since callers append file names directly.
    return Raiz_Envios(psUbica) + QStringLiteral("ENVIOS/") +
           Nombre_Carpeta_Envio(psRazon, psDepartamento, psNIF, psDiscri) + QLatin1Char('/');
}

QString Nombre_Envio(const QString& psFechaHora) {
    return QLatin1String(kPrefijoEnvio) + Sello_Envio(psFechaHora);
}

QString Sello_Envio(const QString& psFechaHora) {
    // positions 9, 4, 1, 12, 15 and 18, counted from 1
    QString s;
    // From "dd/MM/yyyy HH:mm:ss", the pairs taken are yy, MM, dd, HH, mm and ss. That gives the 12
    // digits yyMMddHHmmss which Es_Temporal_De_Copia expects.
    for (int p : {9, 4, 1, 12, 15, 18}) s += psFechaHora.mid(p - 1, 2);
    return s;
}

// Each Cambia_ function swaps in the new hook and returns the one it replaced, so callers can
// restore it.
DisqueteListo Cambia_Disquete_Listo(DisqueteListo nuevo) {
    std::swap(gDisqueteListo, nuevo);
    return nuevo;
}

CopiaConError Cambia_Copia_Disquete(CopiaConError nueva) {
    std::swap(gCopiaDisquete, nueva);
    return nueva;
}

PasoEnvio Cambia_Paso_Envio(PasoEnvio nuevo) {
    std::swap(gPasoEnvio, nuevo);
    return nuevo;
}

CajaPlana Cambia_Caja_Plana(CajaPlana nueva) {
    std::swap(gCajaPlana, nueva);
    return nueva;
}

QString Descripcion_Error(int piError) {
    // The text in the language's own characters: the character type of the
    // locale too, or the C library writes "?" for every accented letter.
    const char* nombre = giIdioma == 2 ? "eu_ES.UTF-8" : "es_ES.UTF-8";
    QString texto;
    // Both the message language and the character type come from that locale, which is freed after
    // use.
    if (locale_t loc = ::newlocale(LC_MESSAGES_MASK | LC_CTYPE_MASK, nombre, static_cast<locale_t>(nullptr))) {
        texto = QString::fromUtf8(::strerror_l(piError, loc));
        ::freelocale(loc);
    } else {
        char buf[256] = {};
        // Without that locale, the char*-returning strerror_r is used, and its text is decoded
        // from the local encoding.
        texto = QString::fromLocal8Bit(::strerror_r(piError, buf, sizeof buf));
    }
    // The result reads as the number, then " - ", then the text.
    return QString::number(piError) + QStringLiteral(" - ") + texto;
}
