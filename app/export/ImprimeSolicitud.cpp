/*
 * Prints the two application forms of the selected entity through a report control. Each form gets
 * a template, data files, formulas, a password and a record selection. Each listed subreport gets
 * data files as kSubinformes1 or kSubinformes2 give them. Formulario makes these calls in a fixed
 * order for every form. The stamp formula uses gsHash, and the second form asks Existe_Linea
 * whether each aid line has contract records. Any failure is written to the system log and
 * reported with one message.
 */
#include "export/ImprimeSolicitud.h"

#include <QDate>

#include <exception>
#include <string>
#include <vector>

#include "ado/Recordset.h"
#include "com/Error.h"
#include "mensajes/ServicioMensajes.h"
#include "report/Informe.h"
#include "shell/Lineas.h"
#include "shell/MDIQZ05.h"
#include "shell/ModConexion.h"
#include "shell/ModFallos.h"
#include "shell/ModIni.h"
#include "shell/ModUtil.h"
#include "shell/ModVar.h"
#include "system/EventLog.h"
#include "ui/Hourglass.h"

using namespace QZ8005LIB;

namespace {

// Which database a data-file slot points at: the application database or the auxiliary one.
enum Base { Aplicacion, Auxiliar };

// What a subreport of a form gets: its data files in order and whether the
// date formula.
struct Subinforme {
    int indice;
    std::vector<Base> ficheros;
    bool fecha;
};

// indice is the subreport's position in the report, and files are assigned by position. For
// example, Aplicacion at position 0 means data file 0 of that subreport is the application
// database.
const std::vector<Subinforme> kSubinformes1 = {
    {1, {Aplicacion}, false},
    {2, {Aplicacion}, true},
    {3, {Aplicacion, Aplicacion, Aplicacion, Auxiliar, Auxiliar}, false},
};
// A subreport not listed here is still selected but gets no data files, date or password.
const std::vector<Subinforme> kSubinformes2 = {
    {1, {Aplicacion}, false},
    {2, {Aplicacion}, true},
    {3, {Aplicacion, Auxiliar, Auxiliar, Aplicacion, Aplicacion, Aplicacion, Aplicacion}, false},
    {4, {Auxiliar, Auxiliar, Aplicacion, Aplicacion, Aplicacion, Aplicacion, Aplicacion}, false},
    {5, {Auxiliar, Auxiliar, Aplicacion, Aplicacion, Aplicacion, Aplicacion, Aplicacion}, false},
};

// A text literal of the report's formulas: in single quotes, quotes doubled.
QString Literal(const QString& psTexto) {
    // Example: O'Neil becomes 'O''Neil'.
    QString s = psTexto;
    return QLatin1Char('\'') + s.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// Example: name SELLO and value G11 - X give SELLO='G11 - X'.
QString Formula(const QString& psNombre, const QString& psValor) {
    return psNombre + QLatin1Char('=') + Literal(psValor);
}

// A printing that failed, with its cause, to the system log.
void Registra(const std::string& causa) {
    // Logged under the source QZ8005 as an error, with the cause appended.
    sys::ReportEvent("QZ8005", sys::EventType::Error, "The application forms could not be printed: " + causa);
}

// The answer of Existe_Linea, which a form must not print when it is neither.
QString Respuesta_Linea(const QString& psLetra) {
    // Any answer other than "T" or "F", including the empty answer of a failed read, throws, so
    // the form is never printed with an unknown answer.
    const QString respuesta = Existe_Linea(psLetra);
    if (respuesta != QLatin1String("T") && respuesta != QLatin1String("F"))
        throw com::Error(com::E_FAIL, "The contract records of line " + psLetra.toStdString() + " cannot be read");
    return respuesta;
}

class Formulario {
public:
    // Database paths are fixed from gsUbica when constructed. The password is gsClave preceded by
    // character 10, passed to the report as it is.
    explicit Formulario(report::Informe& informe)
        : Informe(informe), aplicacion_(gsUbica + gsBaseDatos), auxiliar_(gsUbica + gsBaseAux),
          contrasena_(QChar(10) + gsClave) {}

    // Steps 1 to 8 of a form; formulas sets the main report's formulas.
    template <class Formulas>
    void Imprime(const QString& psPlantilla, int piFicheros, Formulas formulas,
                 const std::vector<Subinforme>& subinformes) {
        // Resetting first means nothing from the previous form carries over.
        Informe.Reinicia();
        Informe.Plantilla(psPlantilla);
        // Every data file of the main report points at the application database.
        for (int i = 0; i < piFicheros; ++i) Informe.FicheroDatos(i, aplicacion_);
        // Formulas are set after the template is loaded. An exception thrown here stops this form
        // before it is sent.
        formulas();
        Informe.Contrasena(contrasena_);
        // The selection limits the main report to the entity's TBBSDAGE row, with both keys quoted
        // as literals.
        Informe.Seleccion(QStringLiteral("{TBBSDAGE.DAGENIF} = %1 AND {TBBSDAGE.DAGEDISCRI} = %2")
                              .arg(Literal(gsNIF), Literal(gsDiscri)));
        const int numero = Informe.NumeroSubinformes();
        // Each subreport is selected in turn; only those listed get data files, the date formula
        // and the password.
        for (int i = 0; i < numero; ++i) {
            Informe.Subinforme(Informe.NombreSubinforme(i));
            for (const Subinforme& s : subinformes) {
                if (s.indice != i) continue;
                for (int f = 0; f < int(s.ficheros.size()); ++f)
                    Informe.FicheroDatos(f, s.ficheros[f] == Aplicacion ? aplicacion_ : auxiliar_);
                if (s.fecha) Informe.Formula(1, Formula(QStringLiteral("FECHA"), Fecha()));
                Informe.Contrasena(contrasena_);
            }
        }
        // Destination, copies and action are set last, after every subreport.
        Informe.Destino(1);
        Informe.Copias(1);
        Informe.Accion(1);
    }

    report::Informe& Informe;

private:
    // Today's date written out long in Basque, then in Castilian, joined by " / ".
    static QString Fecha() {
        const QString hoy = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        return Fecha_Larga_Euskera(hoy) + QStringLiteral(" / ") + Fecha_Larga_Castellano(hoy);
    }

    QString aplicacion_, auxiliar_, contrasena_;
};

}  // namespace

// With no main window there is no report control. The failure is logged, and the same message as
// any printing failure is shown.
void Imprime_Solicitud() {
    MDIQZ05* ventana = MDIQZ05::actual();
    if (!ventana) {
        Registra("there is no main window with its report control");
        Mensaje(9004, 5035, mensajes::Informacion, mensajes::Aceptar);
        return;
    }
    Imprime_Solicitud(ventana->Informe());
}

void Imprime_Solicitud(report::Informe& Informe) {
    bool impreso = false;
    // The hourglass lives only inside the try, so it is gone before the failure message appears.
    try {
        ui::Hourglass reloj;
        Formulario formulario(Informe);
        // Built once and used by both forms. Its value comes from gsHash, which a successful copy
        // sets.
        const QString sello = Formula(QStringLiteral("SELLO"), QStringLiteral("G11 - ") + gsHash);
        // First form: one data file, with the stamp as formula 1.
        formulario.Imprime(
            gsUbiInforme + gsInforme1, 1, [&] { Informe.Formula(1, sello); }, kSubinformes1);
        // Second form: three data files, formulas 1 to 3 from the three aid lines, and the stamp
        // as formula 4. If a line cannot be read, the first form has already been printed.
        formulario.Imprime(
            gsUbiInforme + gsInforme2, 3,
            [&] {
                Informe.Formula(1, Formula(QStringLiteral("EXISTET"), Respuesta_Linea(QStringLiteral("T"))));
                Informe.Formula(2, Formula(QStringLiteral("EXISTEI"), Respuesta_Linea(QStringLiteral("I"))));
                Informe.Formula(3, Formula(QStringLiteral("EXISTEC"), Respuesta_Linea(QStringLiteral("C"))));
                Informe.Formula(4, sello);
            },
            kSubinformes2);
        // Reached only when both forms have gone through every step.
        impreso = true;
    } catch (const com::Error& e) {
        // COM errors are logged with their number and description, and other exceptions with their
        // text.
        Registra("error " + std::to_string(e.number()) + ": " + e.description());
    } catch (const std::exception& e) {
        Registra(e.what());
    }
    if (!impreso) Mensaje(9004, 5035, mensajes::Informacion, mensajes::Aceptar);
}

// Finds the aid line whose letter matches. An unknown letter, no connection or a failed open all
// answer with an empty string.
QString Existe_Linea(const QString& psLetra) {
    const char* tabla = nullptr;
    for (const auto& linea : kLineas)
        if (psLetra == QString(QLatin1Char(linea.letra))) tabla = linea.tabla;
    if (!tabla) return {};
    Conexion cn;
    ado::RecordsetPtr rs;
    if (!cn || cn.Abre(rs, std::string("SELECT * FROM ") + tabla + " WHERE BSQZNIF = ? AND BSQZDISCRI = ?", Sin_Bloqueo,
                       {ado::Variant(gsNIF.toStdString()), ado::Variant(gsDiscri.toStdString())}) != 0)
        return {};
    QString respuesta;
    Intenta(QStringLiteral("Reading the contract records of line ") + psLetra,
            [&] { respuesta = rs->Bof() && rs->Eof() ? QStringLiteral("F") : QStringLiteral("T"); });
    return respuesta;
}
