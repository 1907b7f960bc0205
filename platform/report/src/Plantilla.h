#pragma once
// The templates of the report layer: a JSON file of our own, versioned.
//
// {
//   "formato": "QZ8005-INFORME", "version": 1,
//   "pagina": {"margenes": [izq, arriba, der, abajo] (mm), "letra": puntos,
//              "estilo": CSS, "pie": HTML of the box at each page's foot},
//   "tablas": [ {"tabla": name, "alias": name, "enlace": {"COLUMNA": "ALIAS.COLUMNA"},
//                "orden": ["COLUMNA", ...]}, ... ]   (in data-file order)
//   "formulas": {"NOMBRE": "default", ...},
//   "cuerpo": HTML,
//   "subinformes": [ {"nombre": ..., "tablas": [...], "formulas": {...}, "cuerpo": ...}, ... ]
// }
//
// A table reads the rows whose columns equal the linked values: those of another
// table of the same report, or of the main report (the main record), bound as
// parameters. Without links it reads all its rows; without a data file, none.
//
// Body and foot: HTML with tags in braces ("{{" is one brace):
//   {ALIAS.COLUMNA}   the value in the current row of that table (first row outside
//                     a repeat), HTML-escaped
//   {@NOMBRE}         the value of a formula
//   {#ALIAS} ... {/ALIAS}   repeated for each row of the table
//   {?#ALIAS} ... {/?}      only when the table has rows
//   {?@NOMBRE='texto'} ... {/?}, {?ALIAS.COLUMNA='texto'} ... {/?}   only when equal
//   {?ALIAS.COLUMNA=OTRA.COLUMNA} ... {/?}   only when both values are equal
//   {>NOMBRE}         the subreport (main body only); one left out prints after the body
// A name resolves in the report that uses it first, then in the main report.
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace report::detail {

// A column of a table: of the report that holds the reference (ambito 0) or of
// the main report (ambito 1).
struct Referencia {
    int ambito = 0;
    int tabla = -1;
    QString columna;
};

struct Tabla {
    QString nombre;  // table or query of the database
    QString alias;
    std::vector<std::pair<QString, Referencia>> enlace;  // column of this table = referenced value
    QStringList orden;
};

struct Nodo {
    enum Tipo { Texto, Campo, Formula, Repite, Si, Subinforme };
    enum Condicion { TieneFilas, FormulaIgual, CampoIgual, CamposIguales };
    Tipo tipo = Texto;
    QString texto;     // Texto: the HTML; Formula: the name; Si on a formula: its name
    Referencia campo;  // Campo, Repite and Si: the table (and column)
    int ambitoFormula = 0;
    int subinforme = -1;
    Condicion condicion = TieneFilas;
    QString valor;    // Si: the literal compared with
    Referencia otro;  // Si: the column compared with
    std::vector<Nodo> hijos;
};

struct Informe {
    QString nombre;
    std::vector<Tabla> tablas;
    std::vector<std::pair<QString, QString>> formulas;  // declared, with their defaults
    std::vector<Nodo> cuerpo;
    int buscaTabla(const QString& alias, int salvo = -1) const;
    int buscaFormula(const QString& nombre) const;
};

struct Modelo {
    double margenes[4] = {15, 15, 15, 15};
    double letra = 9;
    QString estilo;
    std::vector<Nodo> pie;
    Informe principal;
    std::vector<Informe> subinformes;
    std::vector<int> sinColocar;  // subreports that the main body does not place
};

// Reads and checks a template file; raises com::Error (report::err).
Modelo LeePlantilla(const QString& psFichero);

// A text literal in single quotes starting at pos ('' stands for one quote);
// pos moves past it. False when there is none.
bool LeeLiteral(const QString& texto, qsizetype& pos, QString& valor);
// A name: a letter or "_", then letters, digits or "_".
bool EsNombre(const QString& texto);

}  // namespace report::detail
