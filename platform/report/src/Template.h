#pragma once
// The templates of the report layer: a JSON file of our own, versioned.
//
// {
//   "formato": "QZ8005-INFORME", "version": 2,
//   "pagina": {"margenes": [left, top, right, bottom] (mm), "letra": points,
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
//   {?@NOMBRE='text'} ... {/?}, {?ALIAS.COLUMNA='text'} ... {/?}   only when equal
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

// A column of a table: of the report that holds the reference (scope 0) or of
// the main report (scope 1).
struct Reference {
    int scope = 0;
    int table = -1;
    QString column;  // upper case
};

struct DataTable {
    QString name;  // table or query of the database
    QString alias;
    std::vector<std::pair<QString, Reference>> links;  // column of this table = referenced value
    QStringList order;
};

// How an element prints: the font and colour its text inherits, and its own
// background and margins.
struct Style {
    QFont font;
    unsigned color = 0xff000000;  // ARGB
    Qt::Alignment alignment = Qt::AlignLeft;
    Qt::Alignment vertical = Qt::AlignVCenter;  // td
    unsigned background = 0;                    // ARGB; 0 none
    double marginTop = 0, marginBottom = 0;     // points
};

// A table's columns, as fractions of its width, and its cells' frame.
struct Grid {
    std::vector<double> widths;
    bool border = false;
    double padding = 0;  // points inside each cell
};

struct Node {
    enum Kind { Text, Field, FormulaRef, Repeat, If, SubreportRef, Block, Join, Part, Element, PageNumber };
    enum Condition { HasRows, FormulaEquals, FieldEquals, FieldsEqual };
    enum Format { Plain, Amount, Date, TaxNumber };
    enum Tag { P, H1, Table, Tr, Td, B, I, Span, Br };
    Kind kind = Text;
    QString text;     // Text: the text; FormulaRef: the name; If on a formula: its name; Join: the separator
    Reference field;  // Field, Repeat and If: the table (and column)
    Format format = Plain;
    int formulaScope = 0;
    int subreport = -1;
    Condition condition = HasRows;
    QString value;          // If: the literal compared with
    Reference other;        // If: the column compared with
    bool withNext = false;  // Block: kept with what follows
    bool total = false;     // PageNumber: the number of pages, not the page's
    // Element
    Tag tag = P;
    int style = -1;   // index in Model::styles
    int grid = -1;    // Table: index in Model::grids
    int column = 0;   // Td: its first column
    int colspan = 1;  // Td
    int width = 0;    // Td: its width in %, 0 none given
    // The whole subtree prints the same whatever the data and formulas.
    bool constant = true;
    // Something in the subtree prints a page number.
    bool numbered = false;
    std::vector<Node> children;
};

struct Report {
    QString name;
    std::vector<DataTable> tables;
    std::vector<std::pair<QString, QString>> formulas;  // declared, with their defaults
    std::vector<Node> body;                             // a flow: paragraphs, tables, blocks, ...
    int findTable(const QString& alias, int except = -1) const;
    int findFormula(const QString& formula) const;
};

struct Model {
    double margins[4] = {15, 15, 15, 15};
    double fontSize = 9;
    std::vector<Style> styles;  // 0 is the body's
    std::vector<Grid> grids;
    std::vector<Node> head;
    std::vector<Node> foot;
    bool numbered = false;  // the head or the foot prints page numbers
    Report main;
    std::vector<Report> subreports;
    std::vector<int> unplaced;  // subreports that the main body does not place
};

// Text n of the program; empty when it has none.
using ProgramTexts = std::function<QString(int n)>;

// Reads and checks a template file, with the program's texts that it names;
// raises com::Error (report::err).
Model ReadTemplate(const QString& psFichero, const ProgramTexts& texts);

// A text literal in single quotes starting at pos ('' stands for one quote);
// pos moves past it. False when there is none.
bool ReadLiteral(const QString& text, qsizetype& pos, QString& value);
// A name: a letter or "_", then letters, digits or "_".
bool IsName(const QString& text);

}  // namespace report::detail
