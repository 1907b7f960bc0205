#include "employer/ModImporta.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "QZ8005LIB/QZ8005LIB.h"
#include "ado/Catalog.h"
#include "ado/Connection.h"
#include "ado/Names.h"
#include "ado/Recordset.h"
#include "employer/ModProyecto.h"
#include "mensajes/ServicioMensajes.h"
#include "shell/FrmBuFic.h"
#include "shell/ModConexion.h"
#include "shell/ModFallos.h"
#include "shell/ModIni.h"
#include "shell/ModUtil.h"
#include "shell/ModVar.h"
#include "shell/Textos.h"
#include "ui/Hourglass.h"

using namespace QZ8005LIB;

namespace {

// The entity tables, in the order they are copied, with the prefix of their
// key columns (xxxxNIF, xxxxDISCRI).
struct TablaEntidad {
    const char* nombre;
    const char* prefijo;
};
constexpr TablaEntidad kTablas[] = {
    {"TBBSDAGE", "DAGE"}, {"TBBSREPR", "REPR"}, {"TBBSCNAE", "CNAE"},
    {"TBBSCUBA", "CUBA"}, {"TBBSDOCU", "DOCU"}, {"TBBSPECO", "PECO"},
};

// Schema name of the general-data file while it is attached.
constexpr const char* kFichero = "RQ05";

// Key of the file's first entity (the main window's msNIF, msDiscri).
QString msNIF;
QString msDiscri;

// Columns of each table, upper case and sorted, each with its declared type.
using Estructura = std::map<std::string, std::vector<std::string>>;

Estructura Lee_Estructura(const ado::ConnectionPtr& cn) {
    Estructura e;
    for (const ado::TableInfo& t : ado::Catalog(cn).Tables()) {
        std::vector<std::string> columnas;
        for (const ado::ColumnInfo& c : t.Columns)
            columnas.push_back(ado::UpperAscii(c.Name) + " " + std::to_string(static_cast<long>(c.Type)) + " " +
                               std::to_string(c.DefinedSize));
        std::sort(columnas.begin(), columnas.end());
        e[ado::UpperAscii(t.Name)] = std::move(columnas);
    }
    return e;
}

// The file holds the six tables with the columns of the application database,
// of the same types.
bool Misma_Estructura(const Estructura& fichero, const Estructura& aplicacion) {
    for (const TablaEntidad& t : kTablas) {
        const auto f = fichero.find(t.nombre);
        const auto a = aplicacion.find(t.nombre);
        if (f == fichero.end() || a == aplicacion.end() || f->second != a->second) return false;
    }
    return true;
}

// Reads the key of the first entity of the file into msNIF and msDiscri, and
// looks for it in the application database.
Cod_Retorno Lee_Clave(const QString& fichero) {
    const QString leyendo = QStringLiteral("Reading the general-data file ") + fichero;
    Estructura delFichero;
    bool vacio = false;
    bool conClave = false;
    {
        Conexion cn(Datos_Conexion(fichero, Base_Sys_Ubicada(), {}));
        if (!Intenta(leyendo, [&] {
                const ado::RecordsetPtr rs = cn.Lee("SELECT * FROM TBBSDAGE");  // raises first when not open
                delFichero = Lee_Estructura(cn.cn());
                vacio = rs->Eof();
                if (vacio) return;
                const ado::Variant nif = rs->Fields()["DAGENIF"].Value();
                const ado::Variant discri = rs->Fields()["DAGEDISCRI"].Value();
                conClave = !nif.IsMissing() && !discri.IsMissing() && !nif.AsText().empty();
                if (!conClave) return;
                msNIF = QString::fromStdString(nif.AsText());
                msDiscri = QString::fromStdString(discri.AsText());
            }))
            return Error;
    }
    if (vacio) {
        gsNIFImportado.clear();
        gsDiscriImportado.clear();
        Registra_Fallo(leyendo, QStringLiteral("it holds no entity"));
        return Error;
    }
    if (!conClave) {
        Registra_Fallo(leyendo, QStringLiteral("its first entity has no key"));
        return Error;
    }
    gsNIFImportado = msNIF;
    gsDiscriImportado = msDiscri;

    Conexion cn(Datos_Aplicacion(Base_Sys_Ubicada()));
    Cod_Retorno respuesta = Error;
    Intenta(QStringLiteral("Looking the entity of ") + fichero + QStringLiteral(" up"), [&] {
        // the lookup raises first when the database is not open
        const bool hay = !cn.Valor("SELECT 1 FROM TBBSDAGE WHERE DAGENIF = ? AND DAGEDISCRI = ?",
                                   {ado::Variant(msNIF.toStdString()), ado::Variant(msDiscri.toStdString())})
                              .IsEmpty();
        if (Misma_Estructura(delFichero, Lee_Estructura(cn.cn()))) respuesta = hay ? Existe : NoExiste;
        else Registra_Fallo(leyendo, QStringLiteral("its tables are not those of a general-data file"));
    });
    return respuesta;
}

// The engine's own check of the attached file: a damaged file (cut short, pages
// overwritten) is refused before anything is copied from it.
void Comprueba_Fichero(const ado::ConnectionPtr& cn) {
    const ado::RecordsetPtr rs = cn->Execute(std::string("PRAGMA ") + kFichero + ".integrity_check");
    // one row "ok", or a row per fault found
    bool sano = !rs->Eof() && rs->Fields()[0].Value().AsText() == "ok";
    if (sano) {
        rs->MoveNext();
        sano = rs->Eof();
    }
    rs->Close();
    if (!sano) throw std::runtime_error("damaged general-data file");
}

// Steps run inside the transaction; any failure raises.
void Copia_Fichero(const ado::ConnectionPtr& cn) {
    // Every entity of the file, its first one included: their stored rows go first.
    std::vector<std::pair<ado::Variant, ado::Variant>> claves;
    {
        const ado::RecordsetPtr rs = cn->Execute(std::string("SELECT DISTINCT DAGENIF, DAGEDISCRI FROM ") + kFichero +
                                                 ".TBBSDAGE WHERE DAGENIF IS NOT NULL AND DAGEDISCRI IS NOT NULL");
        for (; !rs->Eof(); rs->MoveNext()) claves.emplace_back(rs->Fields()[0].Value(), rs->Fields()[1].Value());
        rs->Close();
    }

    std::map<std::string, std::vector<std::string>> columnas;
    for (const ado::TableInfo& t : ado::Catalog(cn).Tables())
        for (const ado::ColumnInfo& c : t.Columns) columnas[ado::UpperAscii(t.Name)].push_back(c.Name);

    for (const TablaEntidad& t : kTablas) {
        const std::string tabla = t.nombre;
        const std::string nif = ado::QuoteIdent(std::string(t.prefijo) + "NIF");
        const std::string discri = ado::QuoteIdent(std::string(t.prefijo) + "DISCRI");
        const std::string borra = "DELETE FROM main." + tabla + " WHERE " + nif + " = ? AND " + discri + " = ?";
        for (const auto& [n, d] : claves) cn->Execute(borra, {n, d});

        // Only the rows of the file's entities: a row of no entity would be added
        // again at every import.
        std::string lista;
        for (const std::string& c : columnas.at(tabla)) lista += (lista.empty() ? "" : ", ") + ado::QuoteIdent(c);
        cn->Execute("INSERT INTO main." + tabla + " (" + lista + ") SELECT " + lista + " FROM " + kFichero + "." +
                    tabla + " AS f WHERE EXISTS (SELECT 1 FROM " + kFichero + ".TBBSDAGE AS e WHERE e.DAGENIF = f." +
                    nif + " AND e.DAGEDISCRI = f." + discri + ")");
    }

    // The project rows of every entity of the file, where it has none yet.
    for (const auto& [nif, discri] : claves) Crea_Proyectos(cn, nif.AsText(), discri.AsText());
}

// A message of the import, under its title.
int Mensaje_Importa(const QString& texto, int tipo, int botones) {
    return Mensaje(9012, texto, tipo, botones);
}

void Aviso_Fallo() {
    Mensaje_Importa(Carga_Texto(270), mensajes::Aviso, mensajes::Aceptar);
}

}  // namespace

Cod_Retorno Existe_Entidad() {
    return Lee_Clave(gsSeleccion);
}

bool Importa_Entidad(const QString& psFichero) {
    bool copiado = false;
    {
        // closed before the notice of a failure
        Conexion cn(Datos_Aplicacion(Base_Sys_Ubicada()));
        if (!cn) {
            Registra_Fallo(QStringLiteral("Opening the application database for an import"), cn.Error(),
                           QStringLiteral("the connection could not be opened"));
            return false;
        }
        const Cod_Retorno clave = Lee_Clave(psFichero);
        if (clave == Existe && Mensaje_Importa(Carga_Texto(5033) + QChar(13) + Carga_Texto(5034), mensajes::Pregunta,
                                               mensajes::SiNo) != mensajes::RespuestaSi)
            return false;
        if (clave != Error) {
            copiado = Intenta(QStringLiteral("Importing ") + psFichero, [&] {
                ado::ScopedAttach fichero(cn.cn(), Ruta_Local(psFichero), kFichero);
                Comprueba_Fichero(cn.cn());
                ado::Transaction transaccion(cn.cn());
                Copia_Fichero(cn.cn());
                transaccion.Commit();
            });
        }
    }
    if (!copiado) Aviso_Fallo();
    return copiado;
}

void IMPORTA(QWidget* padre, const std::function<void()>& descargaLista, const std::function<void()>& muestraLista) {
    const std::optional<QString> fichero = FrmBuFic::Elige(ModoBuFic::Importar, padre);
    if (!fichero) return;

    {
        ui::Hourglass reloj;
        if (!Importa_Entidad(*fichero)) return;
        gbImportado = true;
        QCoreApplication::processEvents();
        if (descargaLista) descargaLista();
        Espera(1.0);
    }
    // the list opens the account picker, which waits for the user
    if (muestraLista) muestraLista();
}
