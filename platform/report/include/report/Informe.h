#pragma once
#include <QString>

#include <cstdint>

namespace report {

// The report control of the main window, by role: which template to print,
// which database file each table of the report and of each subreport reads,
// the values of the template's formulas, the rows to select, and where the
// form goes. Every failure raises com::Error (numbers in report/Errores.h).
class Informe {
public:
    virtual ~Informe();

    // Forgets every setting of the previous report, the template included.
    virtual void Reinicia() = 0;
    // Loads and checks the template file at once; the main report becomes current.
    virtual void Plantilla(const QString& psFichero) = 0;
    // Database file of table piIndice (from 0) of the current report or subreport.
    virtual void FicheroDatos(int piIndice, const QString& psFichero) = 0;
    // One formula of the current report or subreport, as NOMBRE='texto' ('' inside
    // the literal stands for one quote). The index is only a slot: the name picks a
    // formula that the report declares.
    virtual void Formula(int piIndice, const QString& psFormula) = 0;
    // The database password of the current report's data files: the text after its
    // first line feed (what comes before it is a workgroup password, not used), or
    // the whole text when it has none.
    virtual void Contrasena(const QString& psTexto) = 0;
    // The rows of the main report: {TABLA.COLUMNA} = 'texto', joined by AND.
    virtual void Seleccion(const QString& psFormula) = 0;
    // The subreports, in template order.
    virtual int NumeroSubinformes() = 0;
    virtual QString NombreSubinforme(int piIndice) = 0;
    // The report that later data files, formulas and the password apply to; "" is
    // the main report.
    virtual void Subinforme(const QString& psNombre) = 0;
    // Destination (1 the printer), number of copies, and the action: 1 lays the
    // form out and sends it, page by page; it returns when every page is out.
    virtual void Destino(std::int32_t plDestino) = 0;
    virtual void Copias(std::int16_t piCopias) = 0;
    virtual void Accion(std::int16_t piAccion) = 0;
};

}  // namespace report
