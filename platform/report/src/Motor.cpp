/*
 * Fills a form from its data: it walks the template's node tree against database rows and turns
 * paragraphs and table rows into bands for a Destino, either the paginator or a cell's box. Each
 * Contexto binds a current row per table of the report being printed (propias) and of the main
 * report (principales). Repeats bind rows in turn and restore the binding afterwards, and an
 * unbound table falls back to its first row. Rows come from parameterised SELECT statements with
 * LIMIT and OFFSET over connections kept per data file and password, and single-row lookups and
 * small first chunks are kept in a least-recently-used cache. cuerpo prints one record per row of
 * the main report's first table, and pagina lays out page-level content with the page number set.
 */
#include "Motor.h"

#include <QFile>

#include <algorithm>
#include <cmath>

#include "Paginador.h"
#include "ado/Names.h"
#include "ado/Recordset.h"
#include "com/Error.h"
#include "report/Errores.h"

namespace report::detail {

namespace {

// Also tells Cursor a chunk was the last: a shorter one ends the rows without another query.
constexpr long kTrozo = 512;            // rows a repeat reads at a time
constexpr std::size_t kBuscadas = 256;  // looked-up row sets kept
// A first chunk with more rows than this is not cached, which keeps large row sets out of the
// cache.
constexpr std::size_t kPequena = 128;   // a repeat's rows kept among them: at most so many
constexpr double kRaya = 0.5;           // points: the rules of a table's cells
constexpr QChar kSalto(0x2028);         // a line break within a paragraph

// Names are checked when the template is read (letters, digits and "_"), and quoted.
std::string Sql(const QString& nombre) {
    return ado::QuoteIdent(nombre.toStdString());
}

// A value as it prints: its text, a number in display form, a date without its
// time and none for the absent date, the number of a tax-number key.
QString Texto(const ado::Variant& v, Nodo::Formato formato) {
    // A missing value skips the amount form and falls through to plain text.
    if (formato == Nodo::Importe && !v.IsMissing()) return QString::fromStdString(ado::DisplayAmount(ado::ToText(v)));
    // The last eight characters of the value's text, or all of it when it is shorter.
    if (formato == Nodo::Nif) return QString::fromStdString(ado::ToText(v)).right(8);
    if (formato == Nodo::Fecha && v.Type() == ado::VarType::Date) {
        // floor drops the time of day; the one fixed day compared against below stands for no date
        // and prints empty. Values that are not dates print as plain text.
        const double dia = std::floor(v.AsDate());
        if (dia == ado::DateSerial(1900, 1, 1)) return {};
        const ado::DateParts p = ado::SplitDate(dia);
        return QString::asprintf("%02d/%02d/%04d", p.day, p.month, p.year);
    }
    return QString::fromStdString(ado::ToText(v));
}

// A text as it goes into a paragraph: its line breaks kept.
QString EnParrafo(QString texto) {
    // A CR LF pair becomes one LF before lone CRs become LFs, so such a line end makes one break,
    // not two; every LF then becomes kSalto, which blank collapsing keeps.
    if (!texto.contains(QLatin1Char('\n')) && !texto.contains(QLatin1Char('\r'))) return texto;
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    texto.replace(QLatin1Char('\n'), kSalto);
    return texto;
}

// A cell's flow stacked into its box; the blank above the first paragraph is left out.
class DestinoCaja : public Destino {
public:
    explicit DestinoCaja(Caja& caja) : caja_(caja) {}
    // Example: on an empty box, a first band with margen 6 and alto 20 moves up 6 and leaves the
    // box 14 high; a next band with margen 4 and alto 18 moves down 14 and leaves it 32 high, its
    // margin kept. Blocks are not kept here, as abre and cierra stay the defaults.
    void banda(Banda&& banda) override {
        const double arriba = primera_ ? banda.margen : 0;
        primera_ = false;
        Desplaza(banda.trazos, 0, caja_.alto - arriba);
        for (Trazo& t : banda.trazos) caja_.trazos.push_back(std::move(t));
        caja_.alto += banda.alto - arriba;
    }

private:
    Caja& caja_;
    bool primera_ = true;
};

}  // namespace

// The rows of a table that a repeat goes through, read a few hundred at a time.
class Motor::Cursor {
public:
    // The statement and its link values are fixed when the cursor is made, from the context as it
    // is at that moment.
    Cursor(Motor& motor, int informe, int tabla, const Contexto& c)
        : motor_(motor), informe_(informe), tabla_(tabla), consulta_(motor.consulta(informe, tabla, c)) {}

    // Rows come in chunks of kTrozo. A chunk shorter than that was the last, so the cursor stops
    // without another query, while a full last chunk costs one more query that comes back empty.
    // With 1030 rows it reads 512, 512 and 6. The Fila it gives holds the chunk's pointer, so it
    // stays usable after the cursor moves on.
    bool siguiente(Fila& fila) {
        ++indice_;
        if (!trozo_ || indice_ >= int(trozo_->filas.size())) {
            if (trozo_ && long(trozo_->filas.size()) < kTrozo) return false;
            trozo_ = motor_.trozo(informe_, tabla_, consulta_, desde_);
            desde_ += kTrozo;
            indice_ = 0;
            if (trozo_->filas.empty()) return false;
        }
        fila = Fila{trozo_, indice_};
        return true;
    }

private:
    Motor& motor_;
    int informe_, tabla_;
    Consulta consulta_;
    FilasPtr trozo_;
    int indice_ = -1;
    long desde_ = 0;
};

// vacia_ is the shared empty result for tables with no data file; having no column map, it makes
// valor return an empty value.
Motor::Motor(const Modelo& modelo, const std::vector<Ajustes>& ajustes, const std::vector<Condicion>& seleccion,
             const Maquetista& maquetista)
    : modelo_(modelo), ajustes_(ajustes), seleccion_(seleccion), maquetista_(maquetista),
      vacia_(std::make_shared<Filas>()) {}

Motor::~Motor() {
    for (auto& [clave, cn] : conexiones_) {
        try {
            cn->Close();
        } catch (...) {  // closing a connection read from: nothing is lost, and the form is already decided
        }
    }
}

const Informe& Motor::de(int informe) const {
    // 0 is the main report, and any i above 0 is subinformes[i - 1].
    return informe == 0 ? modelo_.principal : modelo_.subinformes[informe - 1];
}

Motor::Contexto Motor::principal(const Contexto& c) const {
    // The main report's rows become both its own and its main rows, for tables referred to in the
    // main report's scope.
    Contexto p;
    p.propias = c.principales;
    p.principales = c.principales;
    return p;
}

ado::ConnectionPtr Motor::conexion(const QString& fichero, const QString& contrasena) {
    // The NUL between file and password keeps distinct pairs from running together into one key. A
    // connection is stored only after Open succeeds, so a failed open is tried again on the next
    // use.
    const std::string clave = fichero.toStdString() + '\0' + contrasena.toStdString();
    auto it = conexiones_.find(clave);
    if (it != conexiones_.end()) return it->second;
    ado::ConnectionParams datos;
    datos.dataSource = QFile::encodeName(fichero).toStdString();
    datos.password = contrasena.toStdString();
    auto cn = ado::Connection::Create();
    cn->Open(datos);
    conexiones_.emplace(clave, cn);
    return cn;
}

// The statement of a table for the values it is linked to; none without a data file.
Motor::Consulta Motor::consulta(int informe, int tabla, const Contexto& c) {
    // An empty sql marks a table with no data file; callers read it as no rows.
    Consulta q;
    if (ajustes_[informe].ficheros[tabla].isEmpty()) return q;
    const Tabla& t = de(informe).tablas[tabla];
    q.sql = "SELECT * FROM " + Sql(t.nombre);
    q.clave = std::to_string(informe) + '/' + std::to_string(tabla);
    const char* une = " WHERE ";
    auto condicion = [&](const QString& columna, ado::Variant valor) {
        q.sql += une + Sql(columna) + " = ?";
        une = " AND ";
        // The key holds each value's type as well as its text, so a number and a text that read
        // alike are queried and cached separately.
        q.clave += '\x1f' + std::to_string(int(valor.Type())) + ':' + valor.AsText();
        q.valores.push_back(std::move(valor));
    };
    for (const auto& [columna, ref] : t.enlace) condicion(columna, valor(ref, c));
    // The selection conditions apply only to the main report's tables.
    if (informe == 0)
        for (const Condicion& s : seleccion_)
            if (s.tabla == tabla) condicion(s.columna, ado::Variant(s.valor.toStdString()));
    for (int i = 0; i < t.orden.size(); ++i) q.sql += (i == 0 ? " ORDER BY " : ", ") + Sql(t.orden[i]);
    return q;
}

FilasPtr Motor::ejecuta(int informe, int tabla, const Consulta& q, long limite, long desde) {
    if (q.sql.empty()) return vacia_;
    // LIMIT and OFFSET are bound as two more parameters after the link values.
    std::vector<ado::Variant> valores = q.valores;
    valores.emplace_back(static_cast<int>(limite));
    valores.emplace_back(static_cast<int>(desde));
    ado::RecordsetPtr rs = conexion(ajustes_[informe].ficheros[tabla], ajustes_[informe].contrasena)
                               ->Execute(q.sql + " LIMIT ? OFFSET ?", valores);
    auto filas = std::make_shared<Filas>();
    const long columnas = rs->Fields().Count();
    // Column names are mapped once per report and table, upper-cased, from the first result read;
    // every later result for that table shares the map.
    std::shared_ptr<const Columnas>& nombres = columnas_[{informe, tabla}];
    if (!nombres) {
        auto c = std::make_shared<Columnas>();
        for (long i = 0; i < columnas; ++i)
            c->indice.insert(QString::fromStdString(rs->Fields()[int(i)].Name()).toUpper(), int(i));
        nombres = std::move(c);
    }
    filas->columnas = nombres;
    for (; !rs->Eof(); rs->MoveNext()) {
        std::vector<ado::Variant> fila;
        fila.reserve(columnas);
        for (long i = 0; i < columnas; ++i) fila.push_back(rs->Fields()[int(i)].Value());
        filas->filas.push_back(std::move(fila));
    }
    rs->Close();
    return filas;
}

FilasPtr Motor::buscada(const std::string& clave) {
    const auto it = buscadas_.find(clave);
    if (it == buscadas_.end()) return nullptr;
    // A hit moves the entry to the front of recientes_, its most recently used end.
    recientes_.splice(recientes_.begin(), recientes_, it->second);
    return it->second->second;
}

void Motor::guarda(const std::string& clave, FilasPtr filas) {
    recientes_.emplace_front(clave, std::move(filas));
    buscadas_[clave] = recientes_.begin();
    // Beyond kBuscadas entries, the least recently used one at the back leaves both the list and
    // the map. Callers store only after buscada missed, so no key is stored twice.
    if (recientes_.size() > kBuscadas) {
        buscadas_.erase(recientes_.back().first);
        recientes_.pop_back();
    }
}

// Only the first row (LIMIT 1), for tables with no bound row; cached under the statement's key.
FilasPtr Motor::primera(int informe, int tabla, const Contexto& c) {
    const Consulta q = consulta(informe, tabla, c);
    if (q.sql.empty()) return vacia_;
    if (FilasPtr filas = buscada(q.clave)) return filas;
    FilasPtr filas = ejecuta(informe, tabla, q, 1, 0);
    guarda(q.clave, filas);
    return filas;
}

// The rows of a repeat from desde; the first ones of a small set are kept, as the
// code tables that a form looks through for each worker.
FilasPtr Motor::trozo(int informe, int tabla, const Consulta& q, long desde) {
    // Only the chunk at offset 0 is cached, and only when it has at most kPequena rows; the '#'
    // prefix keeps it apart from primera's single row for the same statement.
    if (desde > 0 || q.sql.empty()) return ejecuta(informe, tabla, q, kTrozo, desde);
    const std::string clave = '#' + q.clave;
    if (FilasPtr filas = buscada(clave)) return filas;
    FilasPtr filas = ejecuta(informe, tabla, q, kTrozo, 0);
    if (filas->filas.size() <= kPequena) guarda(clave, filas);
    return filas;
}

ado::Variant Motor::valor(const Referencia& r, const Contexto& c) {
    // Scope 0 means the report being printed and its own bindings; any other scope means the main
    // report's tables and the main rows. An unbound table uses its first row, looked up with a
    // main-report context when the scope is not 0; index -1 stands for no rows.
    const int informe = r.ambito == 0 ? c.informe : 0;
    const Fila& atada = (r.ambito == 0 ? c.propias : c.principales)[r.tabla];
    FilasPtr conjunto = atada.conjunto;
    int indice = atada.indice;
    if (!conjunto) {
        conjunto = primera(informe, r.tabla, r.ambito == 0 ? c : principal(c));
        indice = conjunto->filas.empty() ? -1 : 0;
    }
    if (!conjunto->columnas) return {};  // a table without a data file
    const auto columna = conjunto->columnas->indice.constFind(r.columna);
    // The map's names are upper-cased, so only an upper-case column name matches; an unknown
    // column throws even when the table has no rows.
    if (columna == conjunto->columnas->indice.constEnd())
        throw com::Error(err::ColumnaDesconocida, QStringLiteral("The table %1 has no column %2")
                                                      .arg(de(informe).tablas[r.tabla].nombre, r.columna)
                                                      .toStdString());
    if (indice < 0) return {};
    return conjunto->filas[indice][*columna];
}

QString Motor::formula(const QString& nombre, int ambito, const Contexto& c) const {
    const int informe = ambito == 0 ? c.informe : 0;
    const Informe& r = de(informe);
    const auto& puestas = ajustes_[informe].formulas;
    // A formula set in ajustes_, looked up by upper-cased name, takes the place of the template's
    // own text.
    const auto it = puestas.find(nombre.toUpper());
    if (it != puestas.end()) return it->second;
    return r.formulas[r.buscaFormula(nombre)].second;
}

template <class F>
void Motor::repite(const Nodo& n, Contexto& c, F&& cuerpo) {
    const int informe = n.campo.ambito == 0 ? c.informe : 0;
    std::vector<Fila>& atadas = n.campo.ambito == 0 ? c.propias : c.principales;
    // The previous binding is kept and restored after the last row, so nodes after the repeat see
    // what they saw before it, unbound again if it was.
    const Fila antes = atadas[n.campo.tabla];
    // The cursor is made before any row is bound, so its link values are the ones around the
    // repeat.
    Cursor cursor(*this, informe, n.campo.tabla, n.campo.ambito == 0 ? c : principal(c));
    Fila fila;
    while (cursor.siguiente(fila)) {
        atadas[n.campo.tabla] = fila;
        cuerpo();
    }
    atadas[n.campo.tabla] = antes;
}

bool Motor::cumple(const Nodo& n, Contexto& c) {
    switch (n.condicion) {
    case Nodo::TieneFilas: {
        const Fila& atada = (n.campo.ambito == 0 ? c.propias : c.principales)[n.campo.tabla];
        // A table with a bound row has rows; otherwise the first-row query decides.
        if (atada.conjunto) return true;
        const int informe = n.campo.ambito == 0 ? c.informe : 0;
        return !primera(informe, n.campo.tabla, n.campo.ambito == 0 ? c : principal(c))->filas.empty();
    }
    // All these comparisons are of text: a formula's text or a field's AsText against the node's
    // value, or two fields against each other.
    case Nodo::FormulaIgual: return formula(n.texto, n.ambitoFormula, c) == n.valor;
    case Nodo::CampoIgual: return QString::fromStdString(valor(n.campo, c).AsText()) == n.valor;
    case Nodo::CamposIguales: return valor(n.campo, c).AsText() == valor(n.otro, c).AsText();
    }
    return false;
}

void Motor::linea(const std::vector<Nodo>& nodos, Contexto& c, Parrafo& parrafo, int estilo) {
    for (const Nodo& n : nodos) {
        switch (n.tipo) {
        case Nodo::Texto: parrafo.anade(n.texto, estilo); break;
        case Nodo::Campo: parrafo.anade(EnParrafo(Texto(valor(n.campo, c), n.formato)), estilo); break;
        case Nodo::Formula: parrafo.anade(EnParrafo(formula(n.texto, n.ambitoFormula, c)), estilo); break;
        // numero_ and total_ are the ones pagina last set.
        case Nodo::Pagina: parrafo.anade(QString::number(n.total ? total_ : numero_), estilo); break;
        case Nodo::Elemento:
            // A br adds kSalto; any other inline element switches to its own style for its
            // children.
            if (n.etiqueta == Nodo::Br) parrafo.anade(QString(kSalto), estilo);
            else linea(n.hijos, c, parrafo, n.estilo);
            break;
        case Nodo::Repite: repite(n, c, [&] { linea(n.hijos, c, parrafo, estilo); }); break;
        case Nodo::Si:
            if (cumple(n, c)) linea(n.hijos, c, parrafo, estilo);
            break;
        // Each part is gathered on its own so blank parts can be dropped, and the separator
        // n.texto goes only between printed parts: parts "A", blank and "B" joined by ", " give
        // "A, B".
        case Nodo::Une: {
            bool primera = true;
            for (const Nodo& parte : n.hijos) {
                Parrafo p;
                linea(parte.hijos, c, p, estilo);
                if (p.vacio()) continue;
                if (!primera) parrafo.anade(n.texto, estilo);
                primera = false;
                for (const auto& [texto, e] : p.tramos) parrafo.anade(texto, e);
            }
            break;
        }
        default: break;  // blocks and subreports are never inside a line (the template is checked)
        }
    }
}

void Motor::parrafo(const Nodo& p, Contexto& c, Destino& destino, double ancho) {
    std::shared_ptr<const QTextLayout> dispuesto;
    // When fijo holds, the layout is built once per node and rounded width and then reused, its
    // text gathered from the context of that first use. An empty layout is stored for a paragraph
    // that prints nothing, so it is not gathered again.
    if (fijo(p)) {
        auto& guardado = parrafos_[{&p, std::llround(ancho)}];
        if (!guardado) {
            Parrafo texto;
            linea(p.hijos, c, texto, p.estilo);
            guardado = maquetista_.dispone(texto, p.estilo, ancho);
            if (!guardado) guardado = std::make_shared<QTextLayout>();  // prints nothing
        }
        dispuesto = guardado;
    } else {
        Parrafo texto;
        linea(p.hijos, c, texto, p.estilo);
        // A blank paragraph returns before pendiente is touched, so the previous paragraph's
        // bottom margin carries on to the next.
        if (texto.vacio()) return;
        dispuesto = maquetista_.dispone(texto, p.estilo, ancho);
    }
    if (!dispuesto || dispuesto->lineCount() == 0) return;
    const Estilo& e = modelo_.estilos[p.estilo];
    for (int i = 0; i < dispuesto->lineCount(); ++i) {
        const QTextLine l = dispuesto->lineAt(i);
        Banda b;
        // Margins collapse: only the first line gets a top margin, the larger of the pending
        // bottom margin and this style's top margin, so a bottom of 6 and a top of 4 give 6, not
        // 10.
        b.margen = i == 0 ? std::max(destino.pendiente, maquetista_.puntos(e.margenArriba)) : 0;
        b.alto = b.margen + l.height();
        if (e.fondo) {
            Trazo f;
            f.tipo = Trazo::Relleno;
            // The background spans the full width for the line's height, below the margin.
            f.caja = QRectF(0, b.margen, ancho, l.height());
            f.color = e.fondo;
            f.arriba = b.margen;
            f.abajo = b.alto;
            b.trazos.push_back(std::move(f));
        }
        Trazo t;
        t.texto = dispuesto;
        t.linea = i;
        // Pinta draws the line at this origin plus the line's own y within the layout, so
        // subtracting that y puts the line at margen.
        t.origen = QPointF(0, b.margen - l.y());
        t.color = e.color;
        t.arriba = b.margen;
        t.abajo = b.alto;
        b.trazos.push_back(std::move(t));
        // pendiente is spent by the first band, and after the last line it becomes this
        // paragraph's bottom margin in device units.
        destino.pendiente = 0;
        destino.banda(std::move(b));
    }
    destino.pendiente = maquetista_.puntos(e.margenAbajo);
}

Caja Motor::caja(const std::vector<Nodo>& nodos, Contexto& c, double ancho) {
    Caja k;
    DestinoCaja destino(k);
    flujo(nodos, c, destino, ancho);
    return k;
}

Banda Motor::fila(const Nodo& tr, const Rejilla& rejilla, Contexto& c, double ancho) {
    const double relleno = maquetista_.puntos(rejilla.relleno);
    struct Celda {
        double x, ancho;
        Caja caja;
        const Nodo* td;
    };
    std::vector<Celda> celdas;
    double alto = 0;
    for (const Nodo& td : tr.hijos) {
        double x = 0, w = 0;
        // Widths are fractions of ancho: columns before td.columna add to x and the colspan
        // columns from there add to w, stopping at the grid's last column. With anchos 0.25, 0.25,
        // 0.5, ancho 400, columna 1 and colspan 2, x is 100 and w is 300.
        for (int i = 0; i < td.columna + td.colspan && i < int(rejilla.anchos.size()); ++i)
            (i < td.columna ? x : w) += rejilla.anchos[i] * ancho;
        const double interior = std::max(0.0, w - 2 * relleno);
        Caja k;
        // Cached boxes are keyed by cell node and rounded inner width; k is a copy, so moving its
        // strokes below leaves the cached box as it was.
        if (fijo(td)) {
            const std::pair<const Nodo*, long long> clave{&td, std::llround(interior)};
            auto it = cajas_.find(clave);
            if (it == cajas_.end()) it = cajas_.emplace(clave, caja(td.hijos, c, interior)).first;
            k = it->second;
        } else {
            k = caja(td.hijos, c, interior);
        }
        // The row is as tall as its tallest cell plus the padding above and below.
        alto = std::max(alto, k.alto + 2 * relleno);
        celdas.push_back({x, w, std::move(k), &td});
    }
    Banda b;
    b.alto = alto;
    const double grosor = maquetista_.puntos(kRaya);
    for (Celda& celda : celdas) {
        const Estilo& e = modelo_.estilos[celda.td->estilo];
        if (e.fondo) {
            Trazo f;
            f.tipo = Trazo::Relleno;
            f.caja = QRectF(celda.x, 0, celda.ancho, alto);
            f.color = e.fondo;
            f.abajo = alto;
            b.trazos.push_back(std::move(f));
        }
        // libre is the height the cell's content leaves free in the row: top alignment puts none
        // of it above, bottom puts all of it, and any other alignment half.
        const double libre = alto - 2 * relleno - celda.caja.alto;
        const double dy = relleno + (e.vertical == Qt::AlignTop      ? 0
                                     : e.vertical == Qt::AlignBottom ? libre
                                                                     : libre / 2);
        Desplaza(celda.caja.trazos, celda.x + relleno, dy);
        for (Trazo& t : celda.caja.trazos) b.trazos.push_back(std::move(t));
        // Each cell draws its own four edges, so an edge shared by neighbours is drawn twice. The
        // top and bottom edges are level rules, which Corta keeps whole, while the sides are
        // clipped.
        if (rejilla.borde) {
            const double x0 = celda.x, x1 = celda.x + celda.ancho;
            const QLineF lados[] = {{x0, 0, x1, 0}, {x0, alto, x1, alto}, {x0, 0, x0, alto}, {x1, 0, x1, alto}};
            for (const QLineF& l : lados) {
                Trazo r;
                r.tipo = Trazo::Raya;
                r.caja = QRectF(l.p1(), l.p2());
                r.grosor = grosor;
                r.arriba = l.y1();
                r.abajo = l.y2();
                b.trazos.push_back(std::move(r));
            }
        }
    }
    return b;
}

void Motor::filas(const std::vector<Nodo>& nodos, const Rejilla& rejilla, Contexto& c, Destino& destino, double ancho) {
    for (const Nodo& n : nodos) {
        switch (n.tipo) {
        case Nodo::Elemento: {
            Banda b = fila(n, rejilla, c, ancho);
            // The pending margin goes above the row: its strokes move down by it and the band
            // grows by it.
            b.margen = destino.pendiente;
            b.alto += b.margen;
            Desplaza(b.trazos, 0, b.margen);
            destino.pendiente = 0;
            destino.banda(std::move(b));
            break;
        }
        case Nodo::Repite: repite(n, c, [&] { filas(n.hijos, rejilla, c, destino, ancho); }); break;
        case Nodo::Si:
            if (cumple(n, c)) filas(n.hijos, rejilla, c, destino, ancho);
            break;
        case Nodo::Bloque:
            // abre and cierra bracket the rows a block keeps together; a Destino that keeps no
            // blocks ignores them.
            destino.abre(n.conSiguiente);
            filas(n.hijos, rejilla, c, destino, ancho);
            destino.cierra();
            break;
        default: break;  // a table holds rows only (the template is checked)
        }
    }
}

void Motor::flujo(const std::vector<Nodo>& nodos, Contexto& c, Destino& destino, double ancho) {
    for (const Nodo& n : nodos) {
        switch (n.tipo) {
        case Nodo::Elemento:
            if (n.etiqueta == Nodo::Table) filas(n.hijos, modelo_.rejillas[n.rejilla], c, destino, ancho);
            else parrafo(n, c, destino, ancho);
            break;
        case Nodo::Repite: repite(n, c, [&] { flujo(n.hijos, c, destino, ancho); }); break;
        case Nodo::Si:
            if (cumple(n, c)) flujo(n.hijos, c, destino, ancho);
            break;
        case Nodo::Bloque:
            destino.abre(n.conSiguiente);
            flujo(n.hijos, c, destino, ancho);
            destino.cierra();
            break;
        case Nodo::Subinforme: subinforme(n.subinforme, c, destino, ancho); break;
        default: break;  // inline content is inside paragraphs (the template is checked)
        }
    }
}

void Motor::subinforme(int s, const Contexto& c, Destino& destino, double ancho) {
    Contexto sub;
    // The subreport gets fresh bindings for its own tables, and the calling context's own rows
    // become its main rows.
    sub.informe = s + 1;
    sub.propias.resize(modelo_.subinformes[s].tablas.size());
    sub.principales = c.propias;
    flujo(modelo_.subinformes[s].cuerpo, sub, destino, ancho);
}

void Motor::registro(Contexto& c, Destino& destino, double ancho) {
    // Main-scope lookups and subreports see the record's bindings as they stand here.
    c.principales = c.propias;
    // Each record starts with no pending margin.
    destino.pendiente = 0;
    flujo(modelo_.principal.cuerpo, c, destino, ancho);
    // Subreports listed in sinColocar print after the main body, in that order.
    for (int s : modelo_.sinColocar) subinforme(s, c, destino, ancho);
}

void Motor::cuerpo(Paginador& paginador, double ancho) {
    Contexto c;
    c.propias.resize(modelo_.principal.tablas.size());
    c.principales = c.propias;
    // With no tables, the body prints once.
    if (modelo_.principal.tablas.empty()) {
        registro(c, paginador, ancho);
        return;
    }
    Cursor cursor(*this, 0, 0, c);
    Fila fila;
    bool alguno = false;
    while (cursor.siguiente(fila)) {
        // A page break goes between records, never before the first.
        if (alguno) paginador.salto();
        alguno = true;
        // Each record starts with every table unbound except the first, which is bound to the
        // record's row.
        c.propias.assign(modelo_.principal.tablas.size(), Fila{});
        c.propias[0] = fila;
        registro(c, paginador, ancho);
    }
    // With no rows, the body still prints once, with every table unbound.
    if (!alguno) registro(c, paginador, ancho);
}

Caja Motor::pagina(const std::vector<Nodo>& nodos, double ancho, int numero, int total) {
    // Read by linea for page-number nodes.
    numero_ = numero;
    total_ = total;
    Contexto c;
    c.propias.resize(modelo_.principal.tablas.size());
    if (!modelo_.principal.tablas.empty()) {
        // The main table is bound to its first row, if it has one, for all of the page content.
        FilasPtr principales = primera(0, 0, c);
        if (!principales->filas.empty()) c.propias[0] = Fila{principales, 0};
    }
    c.principales = c.propias;
    // The guard resets enPagina_ whenever pagina returns, including by an exception.
    struct EnPagina {
        bool& valor;
        ~EnPagina() { valor = false; }
    } enPagina{enPagina_};
    enPagina_ = true;
    return caja(nodos, c, ancho);
}

}  // namespace report::detail
