#pragma once
// The templates of the report layer: a JSON file of our own, versioned.
//
// {
//   "formato": "QZ8005-INFORME", "version": 2,
//   "pagina": {"margenes": [izq, arriba, der, abajo] (mm), "letra": puntos,
//              "estilo": style rules, "cabeza": body at each page's head,
//              "pie": body of the box at each page's foot},
//   "tablas": [ {"tabla": name, "alias": name, "enlace": {"COLUMNA": "ALIAS.COLUMNA"},
//                "orden": ["COLUMNA", ...]}, ... ]   (in data-file order)
//   "formulas": {"NOMBRE": "default", ...},
//   "cuerpo": body,
//   "subinformes": [ {"nombre": ..., "tablas": [...], "formulas": {...}, "cuerpo": ...}, ... ]
// }
//
// A table reads the rows whose columns equal the linked values: those of another
// table of the same report, or of the main report (the main record), bound as
// parameters, in the order of "orden". Without links it reads all its rows;
// without a data file, none.
//
// Bodies are a small HTML: the elements p, h1, table, tr, td, b, i, span and br,
// each closed (br excepted); the attributes class, align (p, h1, td: left, center,
// right), valign (td: top, middle, bottom), width (td: N%; table: 100%), colspan
// (td), border (table: 0 or 1), cellpadding (table: px) and cellspacing (table: 0);
// the entities &nbsp; &amp; &lt; &gt; &quot; &apos; &#N; &#xN;. Blanks collapse as
// in HTML. A table's columns are those its rows share: every row spans the same
// number, and a column is as wide as the first width given for it (the columns
// without one share what is left).
//
// Style rules ("estilo"): selectors tag, .class and tag.class, comma separated;
// properties font-size (pt, px), font-weight (bold, normal), font-style (italic,
// normal), color and background-color (#rgb, #rrggbb), margin-top and
// margin-bottom (pt, px, mm), text-align (left, center, right).
//
// Tags in braces ("{{" is one brace):
//   {ALIAS.COLUMNA}   the value in the current row of that table (first row outside
//                     a repeat); {ALIAS.COLUMNA|importe} a number or an amount in
//                     display form, {ALIAS.COLUMNA|fecha} a date dd/mm/yyyy (empty
//                     when absent), {ALIAS.COLUMNA|nif} the last eight characters of
//                     a tax-number key (the number that follows the legal-form letter)
//   {@NOMBRE}         the value of a formula
//   {$N}              text N of the program, as the program's texts give it
//   {=PAGINA} {=PAGINAS}   the page's number and the form's number of pages (page
//                     head and foot only)
//   {#ALIAS} ... {/ALIAS}   repeated for each row of the table
//   {?#ALIAS} ... {/?}      only when the table has rows
//   {?@NOMBRE='texto'} ... {/?}, {?ALIAS.COLUMNA='texto'} ... {/?}   only when equal
//   {?ALIAS.COLUMNA=OTRA.COLUMNA} ... {/?}   only when both values are equal
//   {+'sep'} a {|} b {|} c {/+}   the parts that print anything but blanks, joined by sep
//   {[} ... {/[}       a block kept on one page; {[+} ... {/[} is also kept with what
//                      follows it (a heading with its first row)
//   {>NOMBRE}         the subreport (main body only); one left out prints after the body
// A name resolves in the report that uses it first, then in the main report.
//
// The body flows down the page as paragraphs and table rows, and pages break
// between lines and between rows. A block is never split unless it is taller than
// a page: then it starts on a page of its own and breaks where it must. Blocks go in
// the flow or among a table's rows, never inside a cell.
#include <QFont>
#include <QString>
#include <QStringList>
#include <Qt>

#include <functional>
#include <utility>
#include <vector>

namespace report::detail {

// A column of a table: of the report that holds the reference (ambito 0) or of
// the main report (ambito 1).
struct Referencia {
    int ambito = 0;
    int tabla = -1;
    QString columna;  // upper case
};

struct Tabla {
    QString nombre;  // table or query of the database
    QString alias;
    std::vector<std::pair<QString, Referencia>> enlace;  // column of this table = referenced value
    QStringList orden;
};

// How an element prints: the font and colour its text inherits, and its own
// background and margins.
struct Estilo {
    QFont fuente;
    unsigned color = 0xff000000;  // ARGB
    Qt::Alignment alineacion = Qt::AlignLeft;
    Qt::Alignment vertical = Qt::AlignVCenter;  // td
    unsigned fondo = 0;                         // ARGB; 0 none
    double margenArriba = 0, margenAbajo = 0;   // points
};

// A table's columns, as fractions of its width, and its cells' frame.
struct Rejilla {
    std::vector<double> anchos;
    bool borde = false;
    double relleno = 0;  // points inside each cell
};

struct Nodo {
    enum Tipo { Texto, Campo, Formula, Repite, Si, Subinforme, Bloque, Une, Parte, Elemento, Pagina };
    enum Condicion { TieneFilas, FormulaIgual, CampoIgual, CamposIguales };
    enum Formato { Tal, Importe, Fecha, Nif };
    enum Etiqueta { P, H1, Table, Tr, Td, B, I, Span, Br };
    Tipo tipo = Texto;
    QString texto;     // Texto: the text; Formula: the name; Si on a formula: its name; Une: the separator
    Referencia campo;  // Campo, Repite and Si: the table (and column)
    Formato formato = Tal;
    int ambitoFormula = 0;
    int subinforme = -1;
    Condicion condicion = TieneFilas;
    QString valor;              // Si: the literal compared with
    Referencia otro;            // Si: the column compared with
    bool conSiguiente = false;  // Bloque: kept with what follows
    bool total = false;         // Pagina: the number of pages, not the page's
    // Elemento
    Etiqueta etiqueta = P;
    int estilo = -1;   // index in Modelo::estilos
    int rejilla = -1;  // Table: index in Modelo::rejillas
    int columna = 0;   // Td: its first column
    int colspan = 1;   // Td
    int ancho = 0;     // Td: its width in %, 0 none given
    // The whole subtree prints the same whatever the data and formulas.
    bool constante = true;
    // Something in the subtree prints a page number.
    bool numerado = false;
    std::vector<Nodo> hijos;
};

struct Informe {
    QString nombre;
    std::vector<Tabla> tablas;
    std::vector<std::pair<QString, QString>> formulas;  // declared, with their defaults
    std::vector<Nodo> cuerpo;                           // a flow: paragraphs, tables, blocks, ...
    int buscaTabla(const QString& alias, int salvo = -1) const;
    int buscaFormula(const QString& nombre) const;
};

struct Modelo {
    double margenes[4] = {15, 15, 15, 15};
    double letra = 9;
    std::vector<Estilo> estilos;  // 0 is the body's
    std::vector<Rejilla> rejillas;
    std::vector<Nodo> cabeza;
    std::vector<Nodo> pie;
    bool numerado = false;  // the head or the foot prints page numbers
    Informe principal;
    std::vector<Informe> subinformes;
    std::vector<int> sinColocar;  // subreports that the main body does not place
};

// Text n of the program; empty when it has none.
using Textos = std::function<QString(int n)>;

// Reads and checks a template file, with the program's texts that it names;
// raises com::Error (report::err).
Modelo LeePlantilla(const QString& psFichero, const Textos& textos);

// A text literal in single quotes starting at pos ('' stands for one quote);
// pos moves past it. False when there is none.
bool LeeLiteral(const QString& texto, qsizetype& pos, QString& valor);
// A name: a letter or "_", then letters, digits or "_".
bool EsNombre(const QString& texto);

}  // namespace report::detail
