/*
 * Lays a report template out into bands of strokes and hands them to a sink, reading rows through
 * cached ado connections as it goes. body walks the first main table's rows, record lays out one
 * record and its subreports, and flow, rows, paragraph and line descend the node tree, with repeat
 * and holds driving loops and conditions. A Context carries the current row of each table; value
 * reads from it or, where a table has no current row, from the first row that query and firstRows
 * fetch for its links. Fetched rows pass through a recently-used cache of keyed row sets, and
 * layouts that print the same each time are cached by node and width.
 */
#include "Engine.h"

#include <QFile>

#include <algorithm>
#include <cmath>

#include "Paginator.h"
#include "ado/Names.h"
#include "ado/Recordset.h"
#include "com/Error.h"
#include "report/Errores.h"

namespace report::detail {

namespace {

constexpr long kChunk = 512;            // rows a repeat reads at a time
constexpr std::size_t kLookedUp = 256;  // looked-up row sets kept
constexpr std::size_t kSmall = 128;     // a repeat's rows kept among them: at most so many
constexpr double kRule = 0.5;           // points: the rules of a table's cells
constexpr QChar kBreak(0x2028);         // a line break within a paragraph

// Names are checked when the template is read (letters, digits and "_"), and quoted.
std::string Sql(const QString& name) {
    return ado::QuoteIdent(name.toStdString());
}

// A value as it prints: its text, a number in display form, a date without its
// time and none for the absent date, the number of a tax-number key.
QString Text(const ado::Variant& v, Node::Format format) {
    // A missing amount falls through to plain text; a tax-number key keeps only its last 8
    // characters, so a 10-character value loses its first two.
    if (format == Node::Amount && !v.IsMissing()) return QString::fromStdString(ado::DisplayAmount(ado::ToText(v)));
    if (format == Node::TaxNumber) return QString::fromStdString(ado::ToText(v)).right(8);
    if (format == Node::Date && v.Type() == ado::VarType::Date) {
        // floor drops the fraction that holds the time of day; the serial of 1 January 1900 stands
        // for no date and prints empty. A date format on a value that is not a date falls through
        // to plain text.
        const double day = std::floor(v.AsDate());
        if (day == ado::DateSerial(1900, 1, 1)) return {};
        const ado::DateParts p = ado::SplitDate(day);
        return QString::asprintf("%02d/%02d/%04d", p.day, p.month, p.year);
    }
    return QString::fromStdString(ado::ToText(v));
}

// A text as it goes into a paragraph: its line breaks kept.
QString InParagraph(QString text) {
    // Text with no CR or LF is returned as it is, with no replacing work.
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) return text;
    // CR LF goes first so that the pair becomes one break, not two; then lone CRs, then every LF
    // becomes U+2028, which Layouter::layOut keeps while it collapses CR and LF as blanks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), kBreak);
    return text;
}

// A cell's flow stacked into its box; the blank above the first paragraph is left out.
class BoxSink : public Sink {
public:
    explicit BoxSink(Box& box) : box_(box) {}
    // Each band is stacked at the box's current height; only the first band's margin is removed,
    // by shifting it up and leaving it out of the height. Example: a first band with margin 6 and
    // height 20 leaves a box 14 high; a second band with margin 4 and height 10 lands at 14 and
    // brings it to 24.
    void band(Band&& band) override {
        const double top = first_ ? band.margin : 0;
        first_ = false;
        Shift(band.strokes, 0, box_.height - top);
        for (Stroke& t : band.strokes) box_.strokes.push_back(std::move(t));
        box_.height += band.height - top;
    }

private:
    Box& box_;
    bool first_ = true;
};

}  // namespace

// The rows of a table that a repeat goes through, read a few hundred at a time.
class Engine::Cursor {
public:
    // The statement and its values are fixed when the cursor is built, so linked values are read
    // from the context as it is at that moment.
    Cursor(Engine& engine, int reportNo, int table, const Context& c)
        : engine_(engine), reportNo_(reportNo), table_(table), query_(engine.query(reportNo, table, c)) {}

    // A chunk shorter than kChunk was the last, so no further query is made; a full one may be
    // followed by an empty read. Example: 1100 rows come as 512, 512 and 76, and after the 76th
    // row next returns false; with exactly 1024 rows a third, empty read ends it.
    bool next(Row& row) {
        ++index_;
        if (!chunk_ || index_ >= int(chunk_->rows.size())) {
            if (chunk_ && long(chunk_->rows.size()) < kChunk) return false;
            chunk_ = engine_.chunk(reportNo_, table_, query_, from_);
            from_ += kChunk;
            index_ = 0;
            if (chunk_->rows.empty()) return false;
        }
        // The row holds the chunk's shared pointer, so it stays valid after the cursor moves on to
        // another chunk.
        row = Row{chunk_, index_};
        return true;
    }

private:
    Engine& engine_;
    int reportNo_, table_;
    Query query_;
    RowSetPtr chunk_;
    int index_ = -1;
    long from_ = 0;
};

// The model, settings, selection and layouter are held by reference and must outlive the engine;
// empty_ is the row set handed out for tables without a data file.
Engine::Engine(const Model& model, const std::vector<Settings>& settings, const std::vector<Condition>& selection,
               const Layouter& layouter)
    : model_(model), settings_(settings), selection_(selection), layouter_(layouter),
      empty_(std::make_shared<RowSet>()) {}

Engine::~Engine() {
    // An exception leaving a destructor would end the program, so each failed close is swallowed
    // and the other connections still close.
    for (auto& [key, cn] : connections_) {
        try {
            cn->Close();
        } catch (...) {  // closing a connection read from: nothing is lost, and the form is already decided
        }
    }
}

const Report& Engine::reportAt(int reportNo) const {
    // 0 is the main report and k the subreport at index k - 1; the number is not range-checked.
    return reportNo == 0 ? model_.main : model_.subreports[reportNo - 1];
}

Engine::Context Engine::main(const Context& c) const {
    // A context for reading the main report's tables: reportNo stays 0 and the main rows become
    // its own, so links resolve against the main record.
    Context p;
    p.own = c.mainRows;
    p.mainRows = c.mainRows;
    return p;
}

ado::ConnectionPtr Engine::connection(const QString& file, const QString& password) {
    // Connections are shared per file and password; the NUL keeps file "ab" with password "c"
    // apart from file "a" with "bc". A connection is cached only once Open has returned.
    const std::string key = file.toStdString() + '\0' + password.toStdString();
    auto it = connections_.find(key);
    if (it != connections_.end()) return it->second;
    ado::ConnectionParams data;
    data.dataSource = QFile::encodeName(file).toStdString();
    data.password = password.toStdString();
    auto cn = ado::Connection::Create();
    cn->Open(data);
    connections_.emplace(key, cn);
    return cn;
}

// The statement of a table for the values it is linked to; none without a data file.
Engine::Query Engine::query(int reportNo, int table, const Context& c) {
    // A table without a data file gets a Query with empty SQL, which execute, firstRows and chunk
    // all treat as no rows.
    Query q;
    if (settings_[reportNo].files[table].isEmpty()) return q;
    const DataTable& t = reportAt(reportNo).tables[table];
    q.sql = "SELECT * FROM " + Sql(t.name);
    // The key names report and table, then each bound value's type and text after a 0x1F
    // separator, so equal statements with equal values share one cache entry. Example: table 1 of
    // the main report linked to 7 gives "0/1", the separator, the type number and ":7".
    q.key = std::to_string(reportNo) + '/' + std::to_string(table);
    const char* joined = " WHERE ";
    // Each call adds one placeholder and its value, joined by WHERE first and AND after; values
    // are bound as parameters, not pasted into the SQL.
    auto condition = [&](const QString& column, ado::Variant value) {
        q.sql += joined + Sql(column) + " = ?";
        joined = " AND ";
        q.key += '\x1f' + std::to_string(int(value.Type())) + ':' + value.AsText();
        q.values.push_back(std::move(value));
    };
    // Linked values are read through value, which may in turn query the table they come from; the
    // selection narrows main-report tables only.
    for (const auto& [column, ref] : t.links) condition(column, value(ref, c));
    if (reportNo == 0)
        for (const Condition& s : selection_)
            if (s.table == table) condition(s.column, ado::Variant(s.value.toStdString()));
    for (int i = 0; i < t.order.size(); ++i) q.sql += (i == 0 ? " ORDER BY " : ", ") + Sql(t.order[i]);
    return q;
}

RowSetPtr Engine::execute(int reportNo, int table, const Query& q, long limit, long from) {
    // A table without a data file yields the shared empty set, whose null columns value takes as
    // that case.
    if (q.sql.empty()) return empty_;
    // Limit and offset are bound as the last two parameters, matching the " LIMIT ? OFFSET ?"
    // appended to the statement.
    std::vector<ado::Variant> values = q.values;
    values.emplace_back(static_cast<int>(limit));
    values.emplace_back(static_cast<int>(from));
    ado::RecordsetPtr rs = connection(settings_[reportNo].files[table], settings_[reportNo].password)
                               ->Execute(q.sql + " LIMIT ? OFFSET ?", values);
    auto rows = std::make_shared<RowSet>();
    const long columns = rs->Fields().Count();
    // Column names are read from the first result of each report and table and shared by every
    // later row set; they are upper-cased so lookups go by upper-case name.
    std::shared_ptr<const Columns>& names = columns_[{reportNo, table}];
    if (!names) {
        auto c = std::make_shared<Columns>();
        for (long i = 0; i < columns; ++i)
            c->index.insert(QString::fromStdString(rs->Fields()[int(i)].Name()).toUpper(), int(i));
        names = std::move(c);
    }
    rows->columns = names;
    // All rows are read into the row set before the recordset is closed.
    for (; !rs->Eof(); rs->MoveNext()) {
        std::vector<ado::Variant> row;
        row.reserve(columns);
        for (long i = 0; i < columns; ++i) row.push_back(rs->Fields()[int(i)].Value());
        rows->rows.push_back(std::move(row));
    }
    rs->Close();
    return rows;
}

RowSetPtr Engine::lookedUp(const std::string& key) {
    // A hit moves its entry to the front of recent_; splice keeps list iterators valid, so the
    // index needs no update.
    const auto it = lookedUpIndex_.find(key);
    if (it == lookedUpIndex_.end()) return nullptr;
    recent_.splice(recent_.begin(), recent_, it->second);
    return it->second->second;
}

void Engine::store(const std::string& key, RowSetPtr rows) {
    // The new entry goes in front; past 256 entries the least recently used one at the back leaves
    // both list and index. Callers store a key only after lookedUp missed it.
    recent_.emplace_front(key, std::move(rows));
    lookedUpIndex_[key] = recent_.begin();
    if (recent_.size() > kLookedUp) {
        lookedUpIndex_.erase(recent_.back().first);
        recent_.pop_back();
    }
}

RowSetPtr Engine::firstRows(int reportNo, int table, const Context& c) {
    // Only one row is read (limit 1, offset 0): the row a value is taken from when its table has
    // no current row. It is cached under the query's key.
    const Query q = query(reportNo, table, c);
    if (q.sql.empty()) return empty_;
    if (RowSetPtr rows = lookedUp(q.key)) return rows;
    RowSetPtr rows = execute(reportNo, table, q, 1, 0);
    store(q.key, rows);
    return rows;
}

// The rows of a repeat from row `from`; the first ones of a small set are kept, as the
// code tables that a form looks through for each worker.
RowSetPtr Engine::chunk(int reportNo, int table, const Query& q, long from) {
    // Only the first chunk can be cached, under a '#' key so it does not collide with the one-row
    // entry firstRows keeps for the same query; later chunks are read each time.
    if (from > 0 || q.sql.empty()) return execute(reportNo, table, q, kChunk, from);
    const std::string key = '#' + q.key;
    if (RowSetPtr rows = lookedUp(key)) return rows;
    RowSetPtr rows = execute(reportNo, table, q, kChunk, 0);
    // Only sets of at most 128 rows are kept; such a set is shorter than kChunk, so a Cursor stops
    // after it without another read.
    if (rows->rows.size() <= kSmall) store(key, rows);
    return rows;
}

ado::Variant Engine::value(const Reference& r, const Context& c) {
    // Scope 0 reads the context's own report; any other scope reads the main report through
    // mainRows.
    const int reportNo = r.scope == 0 ? c.reportNo : 0;
    const Row& tied = (r.scope == 0 ? c.own : c.mainRows)[r.table];
    RowSetPtr set = tied.set;
    int index = tied.index;
    // A table with no current row (outside a repeat or record of it) is read for its first row,
    // with the links of the context that owns it; no row gives index -1.
    if (!set) {
        set = firstRows(reportNo, r.table, r.scope == 0 ? c : main(c));
        index = set->rows.empty() ? -1 : 0;
    }
    // This check comes before the column lookup, so tables without a data file read as empty
    // without an error.
    if (!set->columns) return {};  // a table without a data file
    const auto column = set->columns->index.constFind(r.column);
    // An unknown column throws even when the table has no rows.
    if (column == set->columns->index.constEnd())
        throw com::Error(err::ColumnaDesconocida, QStringLiteral("The table %1 has no column %2")
                                                      .arg(reportAt(reportNo).tables[r.table].name, r.column)
                                                      .toStdString());
    if (index < 0) return {};
    return set->rows[index][*column];
}

QString Engine::formula(const QString& name, int scope, const Context& c) const {
    // A formula set by the program, looked up by upper-case name, overrides the template's own.
    const int reportNo = scope == 0 ? c.reportNo : 0;
    const Report& r = reportAt(reportNo);
    const auto& placedBands = settings_[reportNo].formulas;
    const auto it = placedBands.find(name.toUpper());
    if (it != placedBands.end()) return it->second;
    return r.formulas[r.findFormula(name)].second;
}

template <class F>
void Engine::repeat(const Node& n, Context& c, F&& body) {
    // The table's current row is saved, set to each row in turn while body runs, and put back
    // afterwards, so an outer loop over the same table and later references see their own row
    // again.
    const int reportNo = n.field.scope == 0 ? c.reportNo : 0;
    std::vector<Row>& tiedBands = n.field.scope == 0 ? c.own : c.mainRows;
    const Row before = tiedBands[n.field.table];
    Cursor cursor(*this, reportNo, n.field.table, n.field.scope == 0 ? c : main(c));
    Row row;
    while (cursor.next(row)) {
        tiedBands[n.field.table] = row;
        body();
    }
    tiedBands[n.field.table] = before;
}

bool Engine::holds(const Node& n, Context& c) {
    switch (n.condition) {
    case Node::HasRows: {
        // A table with a current row counts as having rows; otherwise one row is read for its
        // links.
        const Row& tied = (n.field.scope == 0 ? c.own : c.mainRows)[n.field.table];
        if (tied.set) return true;
        const int reportNo = n.field.scope == 0 ? c.reportNo : 0;
        return !firstRows(reportNo, n.field.table, n.field.scope == 0 ? c : main(c))->rows.empty();
    }
    case Node::FormulaEquals: return formula(n.text, n.formulaScope, c) == n.value;
    // Field values compare as text: with the node's value here, with another field's text in the
    // next case.
    case Node::FieldEquals: return QString::fromStdString(value(n.field, c).AsText()) == n.value;
    case Node::FieldsEqual: return value(n.field, c).AsText() == value(n.other, c).AsText();
    }
    // A condition kind not listed holds as false.
    return false;
}

// Styled elements pass their own style to their children; repeats and conditions keep the style
// they are in.
void Engine::line(const std::vector<Node>& nodes, Context& c, Paragraph& paragraph, int style) {
    for (const Node& n : nodes) {
        switch (n.kind) {
        case Node::Text: paragraph.add(n.text, style); break;
        case Node::Field: paragraph.add(InParagraph(Text(value(n.field, c), n.format)), style); break;
        case Node::FormulaRef: paragraph.add(InParagraph(formula(n.text, n.formulaScope, c)), style); break;
        case Node::PageNumber: paragraph.add(QString::number(n.total ? pageTotal_ : pageNo_), style); break;
        case Node::Element:
            if (n.tag == Node::Br) paragraph.add(QString(kBreak), style);
            else line(n.children, c, paragraph, n.style);
            break;
        case Node::Repeat: repeat(n, c, [&] { line(n.children, c, paragraph, style); }); break;
        case Node::If:
            if (holds(n, c)) line(n.children, c, paragraph, style);
            break;
        // Each part is laid into its own paragraph; blank parts are dropped and the node's text
        // goes only between parts that print. Example: parts "A", blank and "B" joined by ", "
        // give "A, B".
        case Node::Join: {
            bool firstRows = true;
            for (const Node& part : n.children) {
                Paragraph p;
                line(part.children, c, p, style);
                if (p.isBlank()) continue;
                if (!firstRows) paragraph.add(n.text, style);
                firstRows = false;
                for (const auto& [text, e] : p.runs) paragraph.add(text, e);
            }
            break;
        }
        default: break;  // blocks and subreports are never inside a line (the template is checked)
        }
    }
}

// Fixed paragraphs are laid out once for each node and rounded width and reused; a null layout is
// stored as an empty one, so the work is not redone and nothing prints.
void Engine::paragraph(const Node& p, Context& c, Sink& sink, double width) {
    std::shared_ptr<const QTextLayout> laidOutBox;
    if (fixed(p)) {
        auto& stored = paragraphs_[{&p, std::llround(width)}];
        if (!stored) {
            Paragraph text;
            line(p.children, c, text, p.style);
            stored = layouter_.layOut(text, p.style, width);
            if (!stored) stored = std::make_shared<QTextLayout>();  // prints nothing
        }
        laidOutBox = stored;
    } else {
        Paragraph text;
        line(p.children, c, text, p.style);
        // A blank paragraph that varies with the data sends no band and leaves sink.pending as it
        // was, so it takes no space.
        if (text.isBlank()) return;
        laidOutBox = layouter_.layOut(text, p.style, width);
    }
    if (!laidOutBox || laidOutBox->lineCount() == 0) return;
    const Style& e = model_.styles[p.style];
    for (int i = 0; i < laidOutBox->lineCount(); ++i) {
        const QTextLine l = laidOutBox->lineAt(i);
        Band b;
        // Margins collapse: the first line's margin is the larger of the pending bottom margin and
        // this top margin, so 10 after 6 gives 10, not 16.
        b.margin = i == 0 ? std::max(sink.pending, layouter_.points(e.marginTop)) : 0;
        b.height = b.margin + l.height();
        if (e.background) {
            Stroke f;
            f.kind = Stroke::Fill;
            f.box = QRectF(0, b.margin, width, l.height());
            f.color = e.background;
            f.top = b.margin;
            f.bottom = b.height;
            b.strokes.push_back(std::move(f));
        }
        Stroke t;
        t.text = laidOutBox;
        t.line = i;
        // l.y() is the line's place in the whole layout; subtracting it draws line i right below
        // its band's margin, whatever lines came before.
        t.origin = QPointF(0, b.margin - l.y());
        t.color = e.color;
        t.top = b.margin;
        t.bottom = b.height;
        b.strokes.push_back(std::move(t));
        // Pending margin is cleared before each band and set to the bottom margin after the last,
        // so it falls between this paragraph and the next.
        sink.pending = 0;
        sink.band(std::move(b));
    }
    sink.pending = layouter_.points(e.marginBottom);
}

Box Engine::box(const std::vector<Node>& nodes, Context& c, double width) {
    // A sink of its own stacks the flow into a separate box, for a table cell or a page head or
    // foot.
    Box k;
    BoxSink sink(k);
    flow(nodes, c, sink, width);
    return k;
}

Band Engine::row(const Node& tr, const Grid& grid, Context& c, double width) {
    const double padding = layouter_.points(grid.padding);
    struct Cell {
        double x, width;
        Box box;
        const Node* td;
    };
    std::vector<Cell> cells;
    double height = 0;
    for (const Node& td : tr.children) {
        double x = 0, w = 0;
        // Grid widths are fractions of the width: x sums the columns before the cell and w those
        // it spans; columns past the grid are ignored. Example: widths 0.2, 0.3, 0.5 at width 400,
        // column 1 spanning 2, give x 80 and w 320.
        for (int i = 0; i < td.column + td.colspan && i < int(grid.widths.size()); ++i)
            (i < td.column ? x : w) += grid.widths[i] * width;
        // Padding comes off both sides; a cell narrower than twice the padding gets width 0.
        const double inner = std::max(0.0, w - 2 * padding);
        Box k;
        // Fixed cells are laid out once for each node and rounded inner width; k receives its own
        // copy of the cached box, which is shifted below without touching the cache.
        if (fixed(td)) {
            const std::pair<const Node*, long long> key{&td, std::llround(inner)};
            auto it = boxes_.find(key);
            if (it == boxes_.end()) it = boxes_.emplace(key, box(td.children, c, inner)).first;
            k = it->second;
        } else {
            k = box(td.children, c, inner);
        }
        // The row is as tall as its tallest cell with its padding.
        height = std::max(height, k.height + 2 * padding);
        cells.push_back({x, w, std::move(k), &td});
    }
    Band b;
    b.height = height;
    const double thickness = layouter_.points(kRule);
    for (Cell& cell : cells) {
        const Style& e = model_.styles[cell.td->style];
        if (e.background) {
            Stroke f;
            f.kind = Stroke::Fill;
            f.box = QRectF(cell.x, 0, cell.width, height);
            f.color = e.background;
            f.bottom = height;
            b.strokes.push_back(std::move(f));
        }
        // Unused height is placed by the cell's vertical alignment: none above for top, all of it
        // for bottom, half otherwise. Example: height 40, padding 2 and a box 16 high leave 20
        // spare; centred, the box starts 12 down.
        const double spare = height - 2 * padding - cell.box.height;
        const double dy = padding + (e.vertical == Qt::AlignTop      ? 0
                                     : e.vertical == Qt::AlignBottom ? spare
                                                                     : spare / 2);
        Shift(cell.box.strokes, cell.x + padding, dy);
        for (Stroke& t : cell.box.strokes) b.strokes.push_back(std::move(t));
        // Each cell draws its four sides, so an edge between neighbours is drawn twice. Level
        // sides have top equal to bottom, which Split keeps whole; upright sides can be cut.
        if (grid.border) {
            const double x0 = cell.x, x1 = cell.x + cell.width;
            const QLineF sides[] = {{x0, 0, x1, 0}, {x0, height, x1, height}, {x0, 0, x0, height}, {x1, 0, x1, height}};
            for (const QLineF& l : sides) {
                Stroke r;
                r.kind = Stroke::Rule;
                r.box = QRectF(l.p1(), l.p2());
                r.thickness = thickness;
                r.top = l.y1();
                r.bottom = l.y2();
                b.strokes.push_back(std::move(r));
            }
        }
    }
    return b;
}

void Engine::rows(const std::vector<Node>& nodes, const Grid& grid, Context& c, Sink& sink, double width) {
    for (const Node& n : nodes) {
        switch (n.kind) {
        case Node::Element: {
            Band b = row(n, grid, c, width);
            // A table row has no margin of its own; a margin pending from a paragraph above goes
            // on top of it and is then cleared.
            b.margin = sink.pending;
            b.height += b.margin;
            Shift(b.strokes, 0, b.margin);
            sink.pending = 0;
            sink.band(std::move(b));
            break;
        }
        case Node::Repeat: repeat(n, c, [&] { rows(n.children, grid, c, sink, width); }); break;
        case Node::If:
            if (holds(n, c)) rows(n.children, grid, c, sink, width);
            break;
        // The sink is told where a block opens and closes, with the node's withNext flag.
        case Node::Block:
            sink.openBlock(n.withNext);
            rows(n.children, grid, c, sink, width);
            sink.closeBlock();
            break;
        default: break;  // a table holds rows only (the template is checked)
        }
    }
}

void Engine::flow(const std::vector<Node>& nodes, Context& c, Sink& sink, double width) {
    for (const Node& n : nodes) {
        switch (n.kind) {
        case Node::Element:
            if (n.tag == Node::Table) rows(n.children, model_.grids[n.grid], c, sink, width);
            else paragraph(n, c, sink, width);
            break;
        case Node::Repeat: repeat(n, c, [&] { flow(n.children, c, sink, width); }); break;
        case Node::If:
            if (holds(n, c)) flow(n.children, c, sink, width);
            break;
        case Node::Block:
            sink.openBlock(n.withNext);
            flow(n.children, c, sink, width);
            sink.closeBlock();
            break;
        case Node::SubreportRef: subreport(n.subreport, c, sink, width); break;
        default: break;  // inline content is inside paragraphs (the template is checked)
        }
    }
}

void Engine::subreport(int s, const Context& c, Sink& sink, double width) {
    // A subreport starts with no current row in any of its tables, so values outside a repeat read
    // first rows; the caller's current rows become its main rows.
    Context sub;
    sub.reportNo = s + 1;
    sub.own.resize(model_.subreports[s].tables.size());
    sub.mainRows = c.own;
    flow(model_.subreports[s].body, sub, sink, width);
}

void Engine::record(Context& c, Sink& sink, double width) {
    // The record's rows become the main rows, so subreports and main-scope references see this
    // record; no margin is carried in from the record before. Subreports not placed in the body
    // follow it, in the order of model_.unplaced.
    c.mainRows = c.own;
    sink.pending = 0;
    flow(model_.main.body, c, sink, width);
    for (int s : model_.unplaced) subreport(s, c, sink, width);
}

void Engine::body(Paginator& paginator, double width) {
    // One record is laid out for each row of the first main table, each after a page break except
    // the first; other main tables start each record without a current row. Without main tables,
    // or with no rows, one record prints with no rows.
    Context c;
    c.own.resize(model_.main.tables.size());
    c.mainRows = c.own;
    if (model_.main.tables.empty()) {
        record(c, paginator, width);
        return;
    }
    Cursor cursor(*this, 0, 0, c);
    Row row;
    bool any = false;
    while (cursor.next(row)) {
        if (any) paginator.pageBreak();
        any = true;
        c.own.assign(model_.main.tables.size(), Row{});
        c.own[0] = row;
        record(c, paginator, width);
    }
    if (!any) record(c, paginator, width);
}

Box Engine::page(const std::vector<Node>& nodes, double width, int number, int total) {
    pageNo_ = number;
    pageTotal_ = total;
    Context c;
    c.own.resize(model_.main.tables.size());
    if (!model_.main.tables.empty()) {
        // Page heads and feet use the first row of the first main table, as the first record does.
        RowSetPtr mainRows = firstRows(0, 0, c);
        if (!mainRows->rows.empty()) c.own[0] = Row{mainRows, 0};
    }
    c.mainRows = c.own;
    // pagePass_ is true only while this box is laid out; the guard resets it even if layout
    // throws, so fixed() counts unnumbered nodes as fixed only in this pass.
    struct PagePass {
        bool& value;
        ~PagePass() { value = false; }
    } pagePass{pagePass_};
    pagePass_ = true;
    return box(nodes, c, width);
}

}  // namespace report::detail
