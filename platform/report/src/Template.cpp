/*
 * Turns a template file into a Model. ReadTemplate opens the file, checks its size and hands the
 * bytes to TemplateReader::read, which checks the JSON frame and the page settings, then reads the
 * style rules. It then reads every report's tables and formulas and queues each body's text in
 * bodies_. Only after that does it resolve links and parse the bodies, because a subreport's names
 * may fall back to the main report and the main body places subreports by name. While it reads,
 * model_ points at the Model being built: styleOf, inherited and readAttributes append styles and
 * grids to it and nodes keep their indexes. Every fault throws through Fail.
 */
#include "Template.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegularExpression>

#include <functional>
#include <map>

#include "com/Error.h"
#include "report/Errores.h"

namespace report::detail {

namespace {

// ReadTemplate checks both the size the file reports and the count of bytes actually read against
// this limit of 8 MiB.
constexpr qint64 kMaxSize = 8 * 1024 * 1024;
// Because openBlock bounds the parse stack, the Node trees also have bounded depth, and so do the
// later recursive passes over them (flow, inLine, table, Mark, markPlaced).
constexpr std::size_t kMaxDepth = 64;  // elements and tags open inside one another, at most
// Only style 0 is given this family. Every later style copies its font from a parent style, so
// every style ends up with this family.
const QString kFamily = QStringLiteral("DejaVu Sans");

// Throws com::Error with err::PlantillaNoValida and a message naming the file and the reason.
// Being noreturn, it lets helpers such as alignment end without a return.
[[noreturn]] void Fail(const QString& file, const QString& reason) {
    throw com::Error(err::PlantillaNoValida,
                     QStringLiteral("The report template %1 is not valid: %2").arg(file, reason).toStdString());
}

// Takes ASCII letters and "_" only, so an accented letter makes a name, class or attribute
// invalid.
bool IsLetter(QChar c) {
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           c == QLatin1Char('_');
}

bool IsDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Only space, tab, LF and CR count as blank. A non-breaking space from &nbsp; does not, so a line
// made only of &nbsp; still becomes a paragraph in flow.
bool IsBlank(const QString& text) {
    for (const QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            return false;
    return true;
}

// One style rule: its selector (tag, class or both) and its properties, checked.
struct StyleRule {
    // The tag is lower-cased and compared with the element's lower-case name. The class keeps its
    // case, so styleOf matches class names case-sensitively.
    QString tag, className;
    // Property names and values are lower-cased and were already checked once. styleOf applies
    // them again to each element the selector matches.
    std::vector<std::pair<QString, QString>> properties;
};

// The elements of the bodies, with the attributes each takes.
struct Element {
    const char* name;
    Node::Tag tag;
    const char* attributes;  // space separated
};
// body checks attribute names against these lists. FindElement looks names up in this table
// case-insensitively, and Nombre looks them up by tag.
const Element kElements[] = {
    {"p", Node::P, "class align"},
    {"h1", Node::H1, "class align"},
    {"table", Node::Table, "class width border cellpadding cellspacing"},
    {"tr", Node::Tr, "class"},
    {"td", Node::Td, "class align valign width colspan"},
    {"b", Node::B, "class"},
    {"i", Node::I, "class"},
    {"span", Node::Span, "class"},
    {"br", Node::Br, ""},
};

// Returns null for an unknown name. body and readRules both turn that into a failure.
const Element* FindElement(const QString& name) {
    for (const Element& e : kElements)
        if (name.compare(QLatin1String(e.name), Qt::CaseInsensitive) == 0) return &e;
    return nullptr;
}

// Where a list of nodes stands, which decides what it may hold.
enum class Place {
    // Blocks and subreport references are accepted only in this place.
    Body,  // a report's body: the page's flow
    // read also parses the page head with this place, so neither the head nor the foot may hold a
    // block or a subreport.
    Cell,  // a cell or the page foot: a flow without blocks or subreports
};

// Reads a template while checking it; every fault names what is wrong.
class TemplateReader {
public:
    // texts_ is kept by reference, so the ProgramTexts must outlive the reader. ReadTemplate
    // builds and uses the reader within one expression.
    TemplateReader(QString file, const ProgramTexts& texts) : file_(std::move(file)), texts_(texts) {}

    // The order is fixed: frame and page settings, then the style rules, then every report's
    // tables and formulas, then the names and bodies, then the page head and foot, and last the
    // check of where subreports are placed.
    Model read(const QByteArray& bytes) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
        // A syntax error fails here, and so does a root that is valid JSON but not an object, such
        // as an array.
        if (error.error != QJsonParseError::NoError || !document.isObject())
            Fail(file_, QStringLiteral("not a JSON object"));
        const QJsonObject root = document.object();
        // A missing "formato" reads as an empty string and fails like any other value.
        if (root.value(QLatin1String("formato")).toString() != QLatin1String("QZ8005-INFORME"))
            Fail(file_, QStringLiteral("not a report template"));
        // JSON numbers are doubles, so 2 and 2.0 both match, while the text "2" does not.
        if (root.value(QLatin1String("version")) != QJsonValue(2)) Fail(file_, QStringLiteral("unknown version"));

        Model m;
        // model_ is valid only during this call. The helpers append styles and grids through it
        // while the bodies are parsed, and m is returned at the end.
        model_ = &m;
        // When "pagina" is absent this is an empty object, and the margins, font size, rules, head
        // and foot keep their defaults.
        const QJsonObject page = objectOf(root, "pagina");
        if (page.contains(QLatin1String("margenes"))) {
            const QJsonArray margins = page.value(QLatin1String("margenes")).toArray();
            if (margins.size() != 4) Fail(file_, QStringLiteral("four page margins expected"));
            for (int i = 0; i < 4; ++i) {
                const double v = margins.at(i).toDouble(-1);
                if (!margins.at(i).isDouble() || v < 0 || v > 60)
                    Fail(file_, QStringLiteral("page margins between 0 and 60 mm expected"));
                m.margins[i] = v;
            }
        }
        if (page.contains(QLatin1String("letra"))) {
            // A value that is not a number reads as -1 and so fails the 4 to 40 point range.
            m.fontSize = page.value(QLatin1String("letra")).toDouble(-1);
            if (m.fontSize < 4 || m.fontSize > 40)
                Fail(file_, QStringLiteral("font size between 4 and 40 points expected"));
        }
        // All rules are read before any element, so styleOf sees every rule whatever its position
        // in the text. An absent "estilo" gives no rules.
        readRules(textOf(page, "estilo"));
        // The body's base style: this family, the "letra" size, and the remaining fields as a
        // default Style leaves them.
        Style base;
        base.font = QFont(kFamily);
        base.font.setPointSizeF(m.fontSize);
        // letter spacing, invisibly small, keeps letters apart (no "fi" ligatures),
        // so the printed text reads and searches as typed
        base.font.setLetterSpacing(QFont::AbsoluteSpacing, 0.02);
        // Pushed first so that it gets index 0. That is the style each body's parse stack and each
        // top-level flow starts from.
        m.styles.push_back(base);

        // The main report is read first, so its body text lands in bodies_[0]; each subreport's
        // body then sits at its position plus one.
        m.main = readReport(root, false);
        const QJsonValue subreports = root.value(QLatin1String("subinformes"));
        // An absent "subinformes" means none, but any other non-list value fails.
        if (!subreports.isUndefined() && !subreports.isArray())
            Fail(file_, QStringLiteral("\"subinformes\" must be a list"));
        for (const QJsonValue& s : subreports.toArray()) {
            if (!s.isObject()) Fail(file_, QStringLiteral("a subreport must be an object"));
            Report sub = readReport(s.toObject(), true);
            // Names must differ even ignoring case, because {>NAME} looks subreports up
            // case-insensitively.
            for (const Report& other : m.subreports)
                if (other.name.compare(sub.name, Qt::CaseInsensitive) == 0)
                    Fail(file_, QStringLiteral("subreport %1 twice").arg(sub.name));
            m.subreports.push_back(std::move(sub));
        }

        // Names are resolved once every report is known.
        for (Report& sub : m.subreports) resolve(m, sub, &m.main);
        resolve(m, m.main, nullptr);
        // pagePass_ is the only switch that lets {=PAGINA} and {=PAGINAS} parse, and it is on only
        // while the head and foot are read.
        pagePass_ = true;
        // The head and foot are parsed against the main report with no fallback and without
        // subreport placement. They are flowed as cells, so blocks and subreports fail there, and
        // Mark then sets their constant and numbered flags.
        m.head = body(m, m.main, nullptr, textOf(page, "cabeza"), false);
        flow(m.head, Place::Cell, 0, false);
        Mark(m.head);
        m.foot = body(m, m.main, nullptr, textOf(page, "pie"), false);
        flow(m.foot, Place::Cell, 0, false);
        Mark(m.foot);
        pagePass_ = false;
        // Mark has already carried numbered up from descendants, so checking the top-level nodes
        // is enough. Example: a foot holding <p>{=PAGINA}</p> marks the whole model numbered.
        for (const std::vector<Node>* nodes : {&m.head, &m.foot})
            for (const Node& n : *nodes) m.numbered = m.numbered || n.numbered;

        // Only the main body can hold {>NAME}, since subreport bodies are parsed with
        // placeSubreports false. The walk therefore covers the main body's whole tree and fails on
        // a second placement of the same subreport.
        std::vector<bool> placed(m.subreports.size(), false);
        std::function<void(const std::vector<Node>&)> markPlaced = [&](const std::vector<Node>& nodes) {
            for (const Node& n : nodes) {
                if (n.kind == Node::SubreportRef) {
                    if (placed[n.subreport])
                        Fail(file_, QStringLiteral("subreport %1 placed twice").arg(m.subreports[n.subreport].name));
                    placed[n.subreport] = true;
                }
                markPlaced(n.children);
            }
        };
        markPlaced(m.main.body);
        // Subreports never placed are listed in index order, which is their order in the file.
        for (std::size_t i = 0; i < placed.size(); ++i)
            if (!placed[i]) m.unplaced.push_back(int(i));
        return m;
    }

private:
    // An absent key gives an empty object. Any present value that is not an object fails.
    QJsonObject objectOf(const QJsonObject& o, const char* key) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined()) return {};
        if (!v.isObject()) Fail(file_, QStringLiteral("\"%1\" must be an object").arg(QLatin1String(key)));
        return v.toObject();
    }

    // An absent key gives an empty string. Any present non-string fails.
    QString textOf(const QJsonObject& o, const char* key) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined()) return {};
        if (!v.isString()) Fail(file_, QStringLiteral("\"%1\" must be a text").arg(QLatin1String(key)));
        return v.toString();
    }

    // Returns the text unchanged when it is a valid name. A missing "nombre" or "tabla" reads as
    // empty and fails here.
    QString checkName(const QString& text, const QString& what) {
        if (!IsName(text)) Fail(file_, QStringLiteral("%1 \"%2\" is not a name").arg(what, text));
        return text;
    }

    // --- Style rules -----------------------------------------------------------

    void readRules(const QString& css) {
        // Reads "selectors { properties }" pairs until no "{" is left. Example: "p, td.total {
        // font-weight: bold }" becomes two StyleRules with the same one property.
        qsizetype i = 0;
        while (true) {
            const qsizetype openBlock = css.indexOf(QLatin1Char('{'), i);
            if (openBlock < 0) {
                // Text after the last rule must be blank, so a stray selector without braces
                // fails.
                if (!IsBlank(css.mid(i))) Fail(file_, QStringLiteral("a style rule without its braces"));
                return;
            }
            const qsizetype closeBlock = css.indexOf(QLatin1Char('}'), openBlock);
            if (closeBlock < 0) Fail(file_, QStringLiteral("a style rule without its closing brace"));
            std::vector<std::pair<QString, QString>> properties;
            // The block is split on ";", and blank pieces are skipped, so a trailing ";" or an
            // empty block is accepted.
            for (const QString& p : css.mid(openBlock + 1, closeBlock - openBlock - 1).split(QLatin1Char(';'))) {
                if (IsBlank(p)) continue;
                const qsizetype colon = p.indexOf(QLatin1Char(':'));
                if (colon < 0) Fail(file_, QStringLiteral("style \"%1\" is not property: value").arg(p.trimmed()));
                const QString name = p.left(colon).trimmed().toLower();
                // Values are lower-cased, so "#FFF" and "10PT" are accepted like "#fff" and
                // "10pt".
                const QString value = p.mid(colon + 1).trimmed().toLower();
                // Applying the property to a throwaway Style checks its name and value now. A bad
                // rule therefore fails even if no element ever matches it.
                Style probe;
                apply(probe, name, value);  // checks it
                properties.emplace_back(name, value);
            }
            // Each comma-separated selector becomes its own rule with a copy of the properties.
            for (const QString& s : css.mid(i, openBlock - i).split(QLatin1Char(','))) {
                const QString selector = s.trimmed();
                const qsizetype point = selector.indexOf(QLatin1Char('.'));
                StyleRule r;
                // left(-1) returns the whole string, so "td" is a tag alone, while ".x" gives an
                // empty tag and the class "x".
                r.tag = selector.left(point).toLower();
                r.className = point < 0 ? QString() : selector.mid(point + 1);
                // Rejects unknown tags, class names with other characters, and empty selectors
                // such as the middle one of "p,,td".
                if ((!r.tag.isEmpty() && !FindElement(r.tag)) || (point >= 0 && !IsClassName(r.className)) ||
                    selector.isEmpty() || (r.tag.isEmpty() && r.className.isEmpty()))
                    Fail(file_, QStringLiteral("style selector \"%1\" is not tag, .class or tag.class").arg(selector));
                r.properties = properties;
                rules_.push_back(std::move(r));
            }
            // Scanning resumes after this rule's closing brace, so text up to the next "{" is the
            // next selector list.
            i = closeBlock + 1;
        }
    }

    // Letters, digits, "_" and "-" in any order. A class such as "2col" or "-x" is accepted.
    static bool IsClassName(const QString& className) {
        if (className.isEmpty()) return false;
        for (const QChar c : className)
            if (!IsLetter(c) && !IsDigit(c) && c != QLatin1Char('-')) return false;
        return true;
    }

    // A length in points.
    double length(const QString& value) {
        // The number and unit are written without a space and in lower case, since values were
        // lowered. A px is 0.75 pt, and a mm is 72/25.4 pt, so "10mm" gives about 28.35 pt.
        // Anything over 200 pt fails.
        static const QRegularExpression shape(QStringLiteral("^(\\d+(?:\\.\\d+)?)(pt|px|mm)$"));
        const auto m = shape.match(value);
        if (!m.hasMatch()) Fail(file_, QStringLiteral("length \"%1\" is not N pt, px or mm").arg(value));
        const double n = m.captured(1).toDouble();
        const QString unit = m.captured(2);
        const double points = unit == QLatin1String("pt") ? n : unit == QLatin1String("px") ? n * 0.75 : n / 25.4 * 72;
        if (points > 200) Fail(file_, QStringLiteral("length \"%1\" is too large").arg(value));
        return points;
    }

    unsigned color(const QString& value) {
        // Examples: "#f80" is widened to "ff8800" and returns 0xffff8800. Alpha is always 0xff, so
        // a colour given as background can never equal 0.
        static const QRegularExpression shape(QStringLiteral("^#([0-9a-f]{3}|[0-9a-f]{6})$"));
        if (!shape.match(value).hasMatch())
            Fail(file_, QStringLiteral("colour \"%1\" is not #rgb or #rrggbb").arg(value));
        QString hex = value.mid(1);
        if (hex.size() == 3) hex = QString(hex[0]) + hex[0] + hex[1] + hex[1] + hex[2] + hex[2];
        return 0xff000000u | hex.toUInt(nullptr, 16);
    }

    // Anything else falls to Fail, which does not return.
    Qt::Alignment alignment(const QString& value) {
        if (value == QLatin1String("left")) return Qt::AlignLeft;
        if (value == QLatin1String("center")) return Qt::AlignHCenter;
        if (value == QLatin1String("right")) return Qt::AlignRight;
        Fail(file_, QStringLiteral("alignment \"%1\" is not left, center or right").arg(value));
    }

    // Each property overwrites one field of e. Font sizes are checked after conversion to points:
    // "12px" is 9 pt and passes, while "60px" is 45 pt and fails.
    void apply(Style& e, const QString& name, const QString& value) {
        if (name == QLatin1String("font-size")) {
            const double points = length(value);
            if (points < 4 || points > 40) Fail(file_, QStringLiteral("font size between 4 and 40 points expected"));
            e.font.setPointSizeF(points);
        } else if (name == QLatin1String("font-weight")) {
            if (value != QLatin1String("bold") && value != QLatin1String("normal"))
                Fail(file_, QStringLiteral("font-weight \"%1\" is not bold or normal").arg(value));
            e.font.setBold(value == QLatin1String("bold"));
        } else if (name == QLatin1String("font-style")) {
            if (value != QLatin1String("italic") && value != QLatin1String("normal"))
                Fail(file_, QStringLiteral("font-style \"%1\" is not italic or normal").arg(value));
            e.font.setItalic(value == QLatin1String("italic"));
        } else if (name == QLatin1String("color")) {
            e.color = color(value);
        } else if (name == QLatin1String("background-color")) {
            e.background = color(value);
        } else if (name == QLatin1String("margin-top")) {
            e.marginTop = length(value);
        } else if (name == QLatin1String("margin-bottom")) {
            e.marginBottom = length(value);
        } else if (name == QLatin1String("text-align")) {
            e.alignment = alignment(value);
        } else {
            Fail(file_, QStringLiteral("unknown style property \"%1\"").arg(name));
        }
    }

    // The style of an element: what it inherits from its parent's, its tag's own,
    // the rules (tag, then class, then tag.class), then its attributes.
    int styleOf(Node::Tag tag, const QString& name, const QString& className, int parent,
                const std::map<QString, QString>& attributes) {
        // Only font, colour and alignment are inherited. The background, the margins and the
        // vertical alignment start at Style's defaults for each element.
        const Style& p = model_->styles[parent];
        Style e;
        e.font = p.font;
        e.color = p.color;
        e.alignment = p.alignment;
        if (tag == Node::B) e.font.setBold(true);
        if (tag == Node::I) e.font.setItalic(true);
        // Example: under a 9 pt body, h1 starts at 13.5 pt bold, and rules applied below can still
        // change it.
        if (tag == Node::H1) {
            e.font.setBold(true);
            e.font.setPointSizeF(p.font.pointSizeF() * 1.5);
        }
        // Pass 0 applies tag-only rules (1+0=1), pass 1 class-only rules (0+2=2), and pass 2
        // tag.class rules (1+2=3). So "td.x" beats ".x", which beats "td", whatever their order in
        // the text. Within one pass, a later rule wins.
        for (int pass = 0; pass < 3; ++pass) {
            for (const StyleRule& r : rules_) {
                const bool withTag = !r.tag.isEmpty(), withClass = !r.className.isEmpty();
                if (withTag + 2 * withClass != pass + 1) continue;
                if (withTag && r.tag != name) continue;
                if (withClass && r.className != className) continue;
                for (const auto& [property, value] : r.properties) apply(e, property, value);
            }
        }
        // The align and valign attributes are applied after the rules, so align="right" overrides
        // a text-align rule.
        auto it = attributes.find(QStringLiteral("align"));
        if (it != attributes.end()) e.alignment = alignment(it->second.toLower());
        it = attributes.find(QStringLiteral("valign"));
        if (it != attributes.end()) {
            const QString v = it->second.toLower();
            if (v == QLatin1String("top")) e.vertical = Qt::AlignTop;
            else if (v == QLatin1String("middle")) e.vertical = Qt::AlignVCenter;
            else if (v == QLatin1String("bottom")) e.vertical = Qt::AlignBottom;
            else Fail(file_, QStringLiteral("valign \"%1\" is not top, middle or bottom").arg(v));
        }
        // Every element gets its own new entry, even one equal to an existing style. Nodes keep
        // only the returned index.
        model_->styles.push_back(std::move(e));
        return int(model_->styles.size()) - 1;
    }

    // What a paragraph made of a container's inline content prints with: the
    // container's font, colour and alignment, without its background or margins.
    int inherited(int style) {
        // Builds a style for a paragraph that flow makes from inline content. It copies only what
        // text inherits, so the container's background and margins are not applied a second time.
        Style e;
        const Style& p = model_->styles[style];
        e.font = p.font;
        e.color = p.color;
        e.alignment = p.alignment;
        model_->styles.push_back(std::move(e));
        return int(model_->styles.size()) - 1;
    }

    // --- Tables and formulas of a report ------------------------------------------

    // Tables and formulas now; the body once every report is known.
    Report readReport(const QJsonObject& o, bool subreport) {
        // Only subreports have a name, and it is required. The main report's name stays empty.
        Report r;
        if (subreport) r.name = checkName(textOf(o, "nombre"), QStringLiteral("subreport"));
        const QJsonValue tables = o.value(QLatin1String("tablas"));
        if (!tables.isUndefined() && !tables.isArray()) Fail(file_, QStringLiteral("\"tablas\" must be a list"));
        for (const QJsonValue& v : tables.toArray()) {
            if (!v.isObject()) Fail(file_, QStringLiteral("a table must be an object"));
            const QJsonObject t = v.toObject();
            DataTable table;
            table.name = checkName(textOf(t, "tabla"), QStringLiteral("table"));
            // The alias defaults to the table's name. Aliases must be unique within one report
            // ignoring case, because lookups ignore case.
            table.alias = t.contains(QLatin1String("alias")) ? checkName(textOf(t, "alias"), QStringLiteral("alias"))
                                                             : table.name;
            if (r.findTable(table.alias) >= 0) Fail(file_, QStringLiteral("table %1 twice").arg(table.alias));
            const QJsonObject links = objectOf(t, "enlace");
            // Each link's value is stored raw in column and rewritten by resolve once every report
            // is known. Only the key, a column of this table, is checked now.
            for (auto it = links.begin(); it != links.end(); ++it) {
                if (!it.value().isString()) Fail(file_, QStringLiteral("a link must be a text"));
                Reference ref;
                ref.column = it.value().toString();  // ALIAS.COLUMNA, resolved later
                table.links.emplace_back(checkName(it.key(), QStringLiteral("column")), ref);
            }
            const QJsonValue order = t.value(QLatin1String("orden"));
            if (!order.isUndefined() && !order.isArray()) Fail(file_, QStringLiteral("\"orden\" must be a list"));
            // A non-string entry reads as empty and fails as not a name.
            for (const QJsonValue& c : order.toArray())
                table.order << checkName(c.toString(), QStringLiteral("column"));
            r.tables.push_back(std::move(table));
        }
        const QJsonObject formulas = objectOf(o, "formulas");
        for (auto it = formulas.begin(); it != formulas.end(); ++it) {
            if (!it.value().isString()) Fail(file_, QStringLiteral("a formula's default must be a text"));
            // JSON keys are exact, so this catches names that differ only by case, such as "Total"
            // and "TOTAL". Lookups would not tell those apart.
            if (r.findFormula(it.key()) >= 0) Fail(file_, QStringLiteral("formula %1 twice").arg(it.key()));
            r.formulas.emplace_back(checkName(it.key(), QStringLiteral("formula")), it.value().toString());
        }
        // Bodies are kept in reading order, the main body first. resolve picks its own by index.
        bodies_.push_back(textOf(o, "cuerpo"));
        return r;
    }

    // ALIAS.COLUMNA in this report (another table than except), then in the main one.
    Reference columnOf(const Report& r, const Report* main, const QString& text, int except = -1) {
        // The text is split at the first "." and both sides must be names. Example: "CLI.NOMBRE"
        // gives alias CLI and column NOMBRE; "CLI" alone fails.
        const qsizetype point = text.indexOf(QLatin1Char('.'));
        const QString alias = text.left(point);
        const QString column = text.mid(point + 1);
        if (point < 0 || !IsName(alias) || !IsName(column))
            Fail(file_, QStringLiteral("\"%1\" is not TABLE.COLUMN").arg(text));
        Reference ref = tableOf(r, main, alias, except);
        ref.column = column.toUpper();
        return ref;
    }

    // Looks in report r first, skipping the table except. Only when nothing is found there and
    // main is given does it look in the main report, with scope 1. Example: a subreport table
    // aliased CLI and linked to "CLI.ID" skips itself and resolves to the main report's CLI.
    Reference tableOf(const Report& r, const Report* main, const QString& alias, int except = -1) {
        Reference ref;
        ref.table = r.findTable(alias, except);
        if (ref.table < 0 && main) {
            ref.scope = 1;
            ref.table = main->findTable(alias);
        }
        if (ref.table < 0) Fail(file_, QStringLiteral("no table %1").arg(alias));
        return ref;
    }

    void resolve(Model& m, Report& r, const Report* main) {
        // Passing t as except keeps a link from resolving to its own table.
        for (int t = 0; t < int(r.tables.size()); ++t)
            for (auto& [column, ref] : r.tables[t].links) ref = columnOf(r, main, ref.column, t);
        // Links within a report must not go round in a circle.
        std::vector<int> state(r.tables.size(), 0);
        std::function<void(int)> visit = [&](int t) {
            if (state[t] == 2) return;
            if (state[t] == 1) Fail(file_, QStringLiteral("the links of table %1 go round").arg(r.tables[t].alias));
            state[t] = 1;
            for (const auto& links : r.tables[t].links)
                if (links.second.scope == 0) visit(links.second.table);
            state[t] = 2;
        };
        for (int t = 0; t < int(r.tables.size()); ++t) visit(t);
        // The main report uses body 0. A subreport uses its position in m.subreports plus one,
        // matching the order readReport queued the bodies in.
        const int index = main ? int(&r - m.subreports.data()) + 1 : 0;
        r.body = body(m, r, main, bodies_[index], !main);
        // flow turns inline runs into paragraphs before Mark runs, so the generated paragraphs get
        // flags too.
        flow(r.body, Place::Body, 0, !main);
        Mark(r.body);
    }

    // --- Bodies: tags in braces and elements, in one tree ---------------------------

    std::vector<Node> body(const Model& m, const Report& r, const Report* main, const QString& html,
                           bool placeSubreports) {
        // The parse stack. Each entry points at a node whose children receive what is read next.
        // Only the innermost node's vector grows while it is open, so the pointers on the stack
        // keep addressing their nodes.
        struct OpenTag {
            Node* node;
            QString closing;  // alias of a repeat, "?" a condition, "[" a block, "+" a join, "|" its part,
                              // "<" + tag an element
            int style;       // the style its content inherits
        };
        // root is never printed. Its children become the body, and its stack entry carries style 0
        // and an empty closing key.
        Node root;
        std::vector<OpenTag> stack{{&root, QString(), 0}};
        QString text;
        // Pending text becomes a Text node in the innermost container, joined onto a Text node
        // that is already last there.
        auto release = [&] {
            if (text.isEmpty()) return;
            std::vector<Node>& children = stack.back().node->children;
            if (!children.empty() && children.back().kind == Node::Text) {
                children.back().text += text;
            } else {
                Node n;
                n.text = text;
                children.push_back(std::move(n));
            }
            text.clear();
        };
        // Appends n to the innermost container and makes it the new innermost, with the key that
        // must close it and the style its content inherits.
        auto openBlock = [&](Node n, const QString& closing, int style) {
            if (stack.size() > kMaxDepth) Fail(file_, QStringLiteral("elements and tags nested too deeply"));
            stack.back().node->children.push_back(std::move(n));
            stack.push_back({&stack.back().node->children.back(), closing, style});
        };
        // Describes an open entry for error messages: "<b" gives "<b>", "?" gives "{?", and an
        // alias A gives "{#A".
        auto describe = [](const QString& closing) {
            if (closing.startsWith(QLatin1Char('<'))) return closing + QLatin1Char('>');
            if (closing == QLatin1String("?") || closing == QLatin1String("[") || closing == QLatin1String("+") ||
                closing == QLatin1String("|"))
                return QLatin1Char('{') + closing;
            return QStringLiteral("{#") + closing;
        };
        qsizetype i = 0;
        while (i < html.size()) {
            const QChar c = html.at(i);
            // Entities are decoded straight into the text. So "&lt;" never opens an element, and a
            // "{" written as a numeric entity never starts a tag.
            if (c == QLatin1Char('&')) {
                text += entity(html, i);
                continue;
            }
            if (c == QLatin1Char('<')) {
                release();
                QString name;
                std::map<QString, QString> attributes;
                const bool closing = htmlTag(html, i, name, attributes);
                const Element* e = FindElement(name);
                if (!e) Fail(file_, QStringLiteral("unknown element <%1>").arg(name));
                // A closing tag must match the innermost open entry. Both "<b><i>x</b>" and a
                // </td> while a {#ALIAS} is still open inside the cell fail. </br> always fails.
                if (closing) {
                    if (e->tag == Node::Br || stack.back().closing != QLatin1Char('<') + QLatin1String(e->name))
                        Fail(file_, QStringLiteral("</%1> closes nothing open (%2 is)")
                                        .arg(name, describe(stack.back().closing)));
                    stack.pop_back();
                    continue;
                }
                Node n;
                n.kind = Node::Element;
                n.tag = e->tag;
                // Attribute names arrive lower-cased from htmlTag and must be in this element's
                // list.
                const QStringList allowed = QString::fromLatin1(e->attributes).split(QLatin1Char(' '));
                for (const auto& [a, v] : attributes)
                    if (!allowed.contains(a)) Fail(file_, QStringLiteral("<%1> takes no attribute %2").arg(name, a));
                // The style is computed from the container's style. operator[] yields an empty
                // class when there is none, and the erase below keeps class out of readAttributes.
                n.style = styleOf(e->tag, QLatin1String(e->name), attributes[QStringLiteral("class")],
                                  stack.back().style, attributes);
                attributes.erase(QStringLiteral("class"));
                readAttributes(m, n, attributes);
                // br takes no content and is never pushed, so "<br>" and "<br/>" both stand alone.
                if (e->tag == Node::Br) {
                    stack.back().node->children.push_back(std::move(n));
                    continue;
                }
                const int style = n.style;
                openBlock(std::move(n), QLatin1Char('<') + QLatin1String(e->name), style);
                continue;
            }
            if (c != QLatin1Char('{')) {
                text += c;
                ++i;
                continue;
            }
            // "{{" is one literal brace. A lone "}" outside a tag is kept as text.
            if (i + 1 < html.size() && html.at(i + 1) == QLatin1Char('{')) {
                text += c;
                i += 2;
                continue;
            }
            // Single-quoted literals may hold "}", so {?X.Y='a}b'} ends at its last brace.
            const qsizetype end = tagEnd(html, i + 1);
            if (end < 0) Fail(file_, QStringLiteral("a tag without its closing brace"));
            const QString tag = html.mid(i + 1, end - i - 1);
            i = end + 1;
            Node n;
            const int style = stack.back().style;
            const QChar k = tag.isEmpty() ? QChar() : tag.at(0);
            const QString rest = tag.mid(1);
            // The program's text joins the surrounding text as it stands. Any braces, "<" or "&"
            // in it are not parsed.
            if (k == QLatin1Char('$')) {
                text += programText(rest);
                continue;
            }
            // Pending text goes in before the new node, so document order is kept.
            release();
            if (k == QLatin1Char('=')) {
                if (rest != QLatin1String("PAGINA") && rest != QLatin1String("PAGINAS"))
                    Fail(file_, QStringLiteral("{%1} is neither {=PAGINA} nor {=PAGINAS}").arg(tag));
                if (!pagePass_) Fail(file_, QStringLiteral("page numbers outside the page head and foot"));
                n.kind = Node::PageNumber;
                n.total = rest == QLatin1String("PAGINAS");
            } else if (k == QLatin1Char('@')) {
                n.kind = Node::FormulaRef;
                formulaOf(r, main, rest, n);
            } else if (k == QLatin1Char('#')) {
                n.kind = Node::Repeat;
                n.field = tableOf(r, main, checkName(rest, QStringLiteral("table")));
                openBlock(std::move(n), rest, style);
                continue;
            } else if (k == QLatin1Char('?')) {
                n.kind = Node::If;
                conditionOf(r, main, rest, n);
                openBlock(std::move(n), QStringLiteral("?"), style);
                continue;
            } else if (k == QLatin1Char('[')) {
                if (rest != QLatin1String("") && rest != QLatin1String("+"))
                    Fail(file_, QStringLiteral("{%1} is neither {[} nor {[+}").arg(tag));
                n.kind = Node::Block;
                n.withNext = !rest.isEmpty();
                openBlock(std::move(n), QStringLiteral("["), style);
                continue;
            } else if (k == QLatin1Char('+')) {
                // The literal must end the tag. Example: "{+', '}" gives the separator ", ". A
                // Join and its first Part are opened together, so two stack entries are pushed.
                qsizetype pos = 1;
                if (!ReadLiteral(tag, pos, n.text) || pos != tag.size())
                    Fail(file_, QStringLiteral("{%1} is not {+'separator'}").arg(tag));
                n.kind = Node::Join;
                openBlock(std::move(n), QStringLiteral("+"), style);
                Node part;
                part.kind = Node::Part;
                openBlock(std::move(part), QStringLiteral("|"), style);
                continue;
            } else if (k == QLatin1Char('|')) {
                // {|} must come directly inside a Part. "{+' '}a{#T}b{|}" fails because the repeat
                // is innermost.
                if (!rest.isEmpty() || stack.back().closing != QLatin1String("|"))
                    Fail(file_, QStringLiteral("{%1} outside a join").arg(tag));
                stack.pop_back();
                Node part;
                part.kind = Node::Part;
                openBlock(std::move(part), QStringLiteral("|"), style);
                continue;
            } else if (k == QLatin1Char('/')) {
                QString closing = rest;
                // {/+} first closes the current Part, and the check below then requires the Join
                // itself to be innermost.
                if (closing == QLatin1String("+")) {
                    if (stack.back().closing != QLatin1String("|"))
                        Fail(file_,
                             QStringLiteral("{/+} closes nothing open (%1 is)").arg(describe(stack.back().closing)));
                    stack.pop_back();
                }
                // Fails with only the root open, on a key that does not match the innermost entry,
                // and on element or part keys written in braces, such as {/<b} or {/|}.
                if (stack.size() < 2 || stack.back().closing.compare(closing, Qt::CaseInsensitive) != 0 ||
                    closing.startsWith(QLatin1Char('<')) || closing == QLatin1String("|"))
                    Fail(file_, QStringLiteral("{/%1} closes nothing open").arg(rest));
                stack.pop_back();
                continue;
            } else if (k == QLatin1Char('>')) {
                if (!placeSubreports) Fail(file_, QStringLiteral("subreports are placed in the main body only"));
                n.kind = Node::SubreportRef;
                // Matched ignoring case. Names are unique, so at most one subreport matches.
                for (std::size_t s = 0; s < m.subreports.size(); ++s)
                    if (m.subreports[s].name.compare(rest, Qt::CaseInsensitive) == 0) n.subreport = int(s);
                if (n.subreport < 0) Fail(file_, QStringLiteral("no subreport %1").arg(rest));
            } else {
                // Any other tag is ALIAS.COLUMNA, with an optional "|" form that must be exactly
                // importe, fecha or nif in lower case.
                n.kind = Node::Field;
                const qsizetype bar = tag.indexOf(QLatin1Char('|'));
                n.field = columnOf(r, main, tag.left(bar));
                if (bar >= 0) {
                    const QString format = tag.mid(bar + 1);
                    if (format == QLatin1String("importe")) n.format = Node::Amount;
                    else if (format == QLatin1String("fecha")) n.format = Node::Date;
                    else if (format == QLatin1String("nif")) n.format = Node::TaxNumber;
                    else Fail(file_, QStringLiteral("{%1}: the form is importe, fecha or nif").arg(tag));
                }
            }
            stack.back().node->children.push_back(std::move(n));
        }
        release();
        // Something left open is reported by its innermost entry.
        if (stack.size() != 1) Fail(file_, QStringLiteral("%1 is never closed").arg(describe(stack.back().closing)));
        return std::move(root.children);
    }

    // Text n of the program, for {$n}: as it prints, it is plain text.
    QString programText(const QString& number) {
        // Takes one to four digits, so 1 to 9999. "007" reads as 7, while "0", "" and "12a" fail.
        bool ok = !number.isEmpty() && number.size() <= 4;
        for (const QChar c : number) ok = ok && IsDigit(c);
        const int n = ok ? number.toInt() : 0;
        if (n < 1) Fail(file_, QStringLiteral("{$%1} is not the number of a text").arg(number));
        // An empty texts_ function, or a number with no text, fails here.
        const QString text = texts_ ? texts_(n) : QString();
        if (text.isEmpty()) Fail(file_, QStringLiteral("the program has no text %1").arg(n));
        return text;
    }

    // An entity at i; i moves past it.
    QString entity(const QString& html, qsizetype& i) {
        // The name runs from after "&" to the next ";" anywhere later. With no ";" at all the name
        // is empty and fails, and "&a b;" fails as the name "a b".
        const qsizetype end = html.indexOf(QLatin1Char(';'), i);
        const QString name = end < 0 ? QString() : html.mid(i + 1, end - i - 1);
        static const std::map<QString, QString> kNames = {
            {QStringLiteral("nbsp"), QString(QChar(0xA0))}, {QStringLiteral("amp"), QStringLiteral("&")},
            {QStringLiteral("lt"), QStringLiteral("<")},    {QStringLiteral("gt"), QStringLiteral(">")},
            {QStringLiteral("quot"), QStringLiteral("\"")}, {QStringLiteral("apos"), QStringLiteral("'")},
        };
        QString value;
        if (const auto it = kNames.find(name); it != kNames.end()) {
            value = it->second;
        } else if (name.startsWith(QLatin1Char('#')) && name.size() > 1 && name.size() < 9) {
            bool ok = false;
            const bool hex = name.at(1) == QLatin1Char('x') || name.at(1) == QLatin1Char('X');
            const uint code = name.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
            if (ok && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
                const char32_t c = code;
                value = QString::fromUcs4(&c, 1);
            }
        }
        // Names are matched with their case, so "&NBSP;" fails. The message shows up to ten
        // characters after "&".
        if (value.isEmpty()) Fail(file_, QStringLiteral("\"&%1\" is not a known entity").arg(html.mid(i + 1, 10)));
        i = end + 1;
        return value;
    }

    // An element's tag at i: its name and attributes; true for a closing tag. i
    // moves past it.
    bool htmlTag(const QString& html, qsizetype& i, QString& name, std::map<QString, QString>& attributes) {
        // Reads "<name attr=value ...>", "</name>" or "<name .../>". The first character at i is
        // the "<" itself.
        const qsizetype start = i;
        auto fail = [&] { Fail(file_, QStringLiteral("\"%1\" is not an element's tag").arg(html.mid(start, 40))); };
        auto blanks = [&] {
            while (i < html.size() && html.at(i).isSpace()) ++i;
        };
        auto word = [&] {
            const qsizetype from = i;
            while (i < html.size() && (IsLetter(html.at(i)) || IsDigit(html.at(i)) || html.at(i) == QLatin1Char('-')))
                ++i;
            return html.mid(from, i - from).toLower();
        };
        ++i;
        const bool closing = i < html.size() && html.at(i) == QLatin1Char('/');
        if (closing) ++i;
        // The name is letters, digits, "_" and "-", lower-cased. "< p>" fails because a blank
        // comes before the name.
        name = word();
        if (name.isEmpty()) fail();
        while (true) {
            blanks();
            if (i >= html.size()) fail();
            const QChar c = html.at(i);
            if (c == QLatin1Char('>')) {
                ++i;
                return closing;
            }
            // "/>" is accepted only on an opening tag and is reported as opening, so only br ends
            // up closed by it.
            if (c == QLatin1Char('/') && i + 1 < html.size() && html.at(i + 1) == QLatin1Char('>') && !closing) {
                i += 2;
                return false;
            }
            // A closing tag takes no attributes: "</td x>" fails.
            if (closing) fail();
            const QString attribute = word();
            if (attribute.isEmpty()) fail();
            blanks();
            QString value;
            // A quoted value runs to the same quote, with no escapes. An unquoted one runs to a
            // blank or ">". An attribute without "=" gets an empty value, which readAttributes
            // rejects for number and width attributes.
            if (i < html.size() && html.at(i) == QLatin1Char('=')) {
                ++i;
                blanks();
                if (i >= html.size()) fail();
                const QChar quote = html.at(i);
                if (quote == QLatin1Char('"') || quote == QLatin1Char('\'')) {
                    const qsizetype end = html.indexOf(quote, i + 1);
                    if (end < 0) fail();
                    value = html.mid(i + 1, end - i - 1);
                    i = end + 1;
                } else {
                    const qsizetype from = i;
                    while (i < html.size() && !html.at(i).isSpace() && html.at(i) != QLatin1Char('>')) ++i;
                    value = html.mid(from, i - from);
                }
            }
            // Names are lower-cased first, so "ALIGN" and "align" on one element clash.
            if (attributes.count(attribute)) Fail(file_, QStringLiteral("attribute %1 twice").arg(attribute));
            attributes[attribute] = value;
        }
    }

    // The attributes that are not style: widths, spans and a table's frame.
    void readAttributes(const Model& m, Node& n, const std::map<QString, QString>& attributes) {
        // The whole text must be an integer from 0 to maximum. Example: colspan="2" gives 2, while
        // colspan="2.5" fails.
        auto number = [&](const QString& a, const QString& v, int maximum) {
            bool ok = false;
            const int x = v.toInt(&ok);
            if (!ok || x < 0 || x > maximum)
                Fail(file_, QStringLiteral("%1=\"%2\" is not a number from 0 to %3").arg(a, v).arg(maximum));
            return x;
        };
        for (const auto& [a, v] : attributes) {
            if (a == QLatin1String("align") || a == QLatin1String("valign")) continue;  // style
            // m is the same model that model_ points at, read through a const reference. A table's
            // Grid is created on its first non-style attribute.
            if (n.tag == Node::Table) {
                if (n.grid < 0) {
                    n.grid = int(m.grids.size());
                    model_->grids.emplace_back();
                }
                Grid& r = model_->grids[n.grid];
                if (a == QLatin1String("width") && v != QLatin1String("100%"))
                    Fail(file_, QStringLiteral("a table is 100% wide"));
                if (a == QLatin1String("border")) r.border = number(a, v, 1) == 1;
                // Given in px from 0 to 20 and stored in points: cellpadding="4" gives 3 pt.
                if (a == QLatin1String("cellpadding")) r.padding = number(a, v, 20) * 0.75;
                if (a == QLatin1String("cellspacing") && v != QLatin1String("0"))
                    Fail(file_, QStringLiteral("cells are spaced 0"));
            } else if (a == QLatin1String("colspan")) {
                n.colspan = number(a, v, 50);
                if (n.colspan < 1) Fail(file_, QStringLiteral("colspan is 1 or more"));
            } else if (a == QLatin1String("width")) {
                if (!v.endsWith(QLatin1Char('%'))) Fail(file_, QStringLiteral("a cell's width is N%"));
                // A cell width is "N%" with N from 1 to 100, and "25%" stores 25. table uses it
                // only for cells with colspan 1.
                const int x = number(a, v.chopped(1), 100);
                if (x < 1) Fail(file_, QStringLiteral("a cell's width is 1% or more"));
                n.width = x;
            }
        }
        // Every table needs a grid, because table() indexes model_->grids with it. One without
        // frame attributes gets a default Grid here.
        if (n.tag == Node::Table && n.grid < 0) {
            n.grid = int(m.grids.size());
            model_->grids.emplace_back();
        }
    }

    // The closing brace of a tag, past any quoted literal.
    static qsizetype tagEnd(const QString& html, qsizetype i) {
        // Each single quote toggles the quoted state. A doubled quote inside a literal toggles
        // twice and leaves the state unchanged.
        bool quotes = false;
        for (; i < html.size(); ++i) {
            const QChar c = html.at(i);
            if (c == QLatin1Char('\'')) quotes = !quotes;
            else if (c == QLatin1Char('}') && !quotes) return i;
        }
        return -1;
    }

    // The name is kept as written. A formula of report r hides a main-report formula of the same
    // name, and the main one is used only with scope 1.
    void formulaOf(const Report& r, const Report* main, const QString& name, Node& n) {
        n.text = checkName(name, QStringLiteral("formula"));
        if (r.findFormula(name) >= 0) return;
        if (main && main->findFormula(name) >= 0) {
            n.formulaScope = 1;
            return;
        }
        Fail(file_, QStringLiteral("no formula %1").arg(name));
    }

    // Four forms: "#ALIAS" (HasRows), "@NAME='x'" (FormulaEquals), "A.B='x'" (FieldEquals) and
    // "A.B=C.D" (FieldsEqual).
    void conditionOf(const Report& r, const Report* main, const QString& text, Node& n) {
        if (text.startsWith(QLatin1Char('#'))) {
            n.condition = Node::HasRows;
            n.field = tableOf(r, main, checkName(text.mid(1), QStringLiteral("table")));
            return;
        }
        // The split is at the first "=", so a literal may contain "=" but the left side may not.
        const qsizetype equals = text.indexOf(QLatin1Char('='));
        if (equals < 0) Fail(file_, QStringLiteral("condition \"%1\" is not NAME='text'").arg(text));
        const QString side = text.left(equals);
        qsizetype pos = equals + 1;
        const bool literal = ReadLiteral(text, pos, n.value);
        // A literal must end the condition: "A.B='x'y" fails. A value not starting with a quote is
        // read as a column below.
        if (literal && pos != text.size()) Fail(file_, QStringLiteral("condition \"%1\" is not NAME='text'").arg(text));
        if (side.startsWith(QLatin1Char('@'))) {
            if (!literal) Fail(file_, QStringLiteral("condition \"%1\" is not NAME='text'").arg(text));
            n.condition = Node::FormulaEquals;
            formulaOf(r, main, side.mid(1), n);
            return;
        }
        n.field = columnOf(r, main, side);
        if (literal) {
            n.condition = Node::FieldEquals;
        } else {
            n.condition = Node::FieldsEqual;
            n.other = columnOf(r, main, text.mid(equals + 1));
        }
    }

    // --- What each place may hold ------------------------------------------------

    static bool InlineOnly(const Node& n) {
        // Join and Part always count as inline, and inLine checks their content later. Repeat and
        // If count as inline only when everything inside them is, so "{#T}<p>..</p>{/T}" is
        // handled as flow.
        switch (n.kind) {
        case Node::Text:
        case Node::Field:
        case Node::FormulaRef:
        case Node::Join:
        case Node::Part:
        case Node::PageNumber: return true;
        case Node::SubreportRef:
        case Node::Block: return false;
        case Node::Repeat:
        case Node::If:
            for (const Node& h : n.children)
                if (!InlineOnly(h)) return false;
            return true;
        case Node::Element: return n.tag == Node::B || n.tag == Node::I || n.tag == Node::Span || n.tag == Node::Br;
        }
        return false;
    }

    // Gives "<td>" and the like for error messages.
    static QString Nombre(const Node& n) {
        for (const Element& e : kElements)
            if (e.tag == n.tag) return QLatin1Char('<') + QLatin1String(e.name) + QLatin1Char('>');
        return {};
    }

    // A flow: paragraphs, tables and what holds them; inline content between them
    // becomes a paragraph of the container's style.
    void flow(std::vector<Node>& nodes, Place spot, int style, bool main) {
        // Rebuilds nodes. Runs of inline nodes gather in line and become one P in the container's
        // inherited style. Example: "Hola <b>x</b><table>...</table>" gives a P holding Hola and
        // b, then the table.
        std::vector<Node> output;
        std::vector<Node> line;
        auto closeLine = [&] {
            // A line of blank Text nodes only, such as the whitespace between two tables, is
            // dropped instead of becoming an empty paragraph.
            bool blank = true;
            for (const Node& n : line)
                if (n.kind != Node::Text || !IsBlank(n.text)) blank = false;
            if (!blank) {
                Node p;
                p.kind = Node::Element;
                p.tag = Node::P;
                p.style = inherited(style);
                p.children = std::move(line);
                inLine(p.children);
                output.push_back(std::move(p));
            }
            line.clear();
        };
        for (Node& n : nodes) {
            if (InlineOnly(n)) {
                line.push_back(std::move(n));
                continue;
            }
            closeLine();
            // A Repeat or If holding flow is itself flowed, keeping the place and style, so it
            // repeats or hides whole paragraphs or tables. P and H1 must hold only inline content.
            // tr and td fail outside a table.
            switch (n.kind) {
            case Node::Repeat:
            case Node::If: flow(n.children, spot, style, main); break;
            case Node::Block:
                if (spot != Place::Body) Fail(file_, QStringLiteral("a block inside a cell or the page foot"));
                flow(n.children, spot, style, main);
                break;
            case Node::SubreportRef:
                if (spot != Place::Body) Fail(file_, QStringLiteral("a subreport inside a cell"));
                break;
            case Node::Element:
                if (n.tag == Node::P || n.tag == Node::H1) inLine(n.children);
                else if (n.tag == Node::Table) table(n, spot);
                else Fail(file_, QStringLiteral("%1 outside a table").arg(Nombre(n)));
                break;
            default: Fail(file_, QStringLiteral("misplaced tag"));
            }
            output.push_back(std::move(n));
        }
        // Inline content at the end of the list becomes a last paragraph.
        closeLine();
        nodes = std::move(output);
    }

    // Inside a paragraph only b, i, span, br, tags and texts are allowed. Repeats, conditions and
    // joins are checked all the way down, and blocks and subreports fail.
    void inLine(std::vector<Node>& nodes) {
        for (Node& n : nodes) {
            switch (n.kind) {
            case Node::Text:
            case Node::Field:
            case Node::FormulaRef:
            case Node::PageNumber: break;
            case Node::Repeat:
            case Node::If:
            case Node::Join:
            case Node::Part: inLine(n.children); break;
            case Node::Element:
                if (n.tag != Node::B && n.tag != Node::I && n.tag != Node::Span && n.tag != Node::Br)
                    Fail(file_, QStringLiteral("%1 inside a line of text").arg(Nombre(n)));
                inLine(n.children);
                break;
            case Node::Block: Fail(file_, QStringLiteral("a block inside a line of text"));
            case Node::SubreportRef: Fail(file_, QStringLiteral("a subreport inside a line of text"));
            }
        }
    }

    // A table: its rows, through repeats, conditions and blocks, and its columns.
    void table(Node& t, Place spot) {
        // Row pointers are gathered into rows, and the cells of those rows are checked after the
        // walk.
        std::vector<Node*> rows;
        // Descends into repeats, conditions and blocks, keeping only them and tr elements. Blank
        // text is dropped, and anything else fails.
        std::function<void(std::vector<Node>&)> walk = [&](std::vector<Node>& nodes) {
            std::vector<Node> remaining;
            for (Node& n : nodes) {
                if (n.kind == Node::Text && IsBlank(n.text)) continue;
                if (n.kind == Node::Block && spot != Place::Body)
                    Fail(file_, QStringLiteral("a block inside a cell or the page foot"));
                if (n.kind == Node::Repeat || n.kind == Node::If || n.kind == Node::Block) {
                    remaining.push_back(std::move(n));
                    walk(remaining.back().children);
                } else if (n.kind == Node::Element && n.tag == Node::Tr) {
                    remaining.push_back(std::move(n));
                } else {
                    Fail(file_, QStringLiteral("a table holds rows only"));
                }
            }
            nodes = std::move(remaining);
            // Pointers are taken only after the kept nodes are moved into nodes, so they address
            // the rows where they stay.
            for (Node& n : nodes)
                if (n.kind == Node::Element) rows.push_back(&n);
        };
        walk(t.children);
        Grid& grid = model_->grids[t.grid];
        int columns = -1;
        std::vector<double> widths;
        // Cells get consecutive column indexes, advanced by colspan. Example: a 30% cell and then
        // a colspan=2 cell get columns 0 and 1, and the row spans 3 columns.
        for (Node* row : rows) {
            std::vector<Node> cells;
            int column = 0;
            for (Node& c : row->children) {
                if (c.kind == Node::Text && IsBlank(c.text)) continue;
                if (c.kind != Node::Element || c.tag != Node::Td) Fail(file_, QStringLiteral("a row holds cells only"));
                c.column = column;
                column += c.colspan;
                if (int(widths.size()) < column) widths.resize(column, 0);
                // A width counts only on a single-column cell and only if its column has none yet.
                // Spanning cells never give widths.
                if (c.colspan == 1 && c.width > 0 && widths[c.column] == 0) widths[c.column] = c.width;
                // Each cell's content is flowed as a Cell in the cell's style, so loose text in a
                // cell becomes a paragraph in that style.
                flow(c.children, Place::Cell, c.style, false);
                cells.push_back(std::move(c));
            }
            row->children = std::move(cells);
            // Every row must have cells, and all rows of one table must span the same number of
            // columns.
            if (column == 0) Fail(file_, QStringLiteral("a row without cells"));
            if (columns >= 0 && column != columns)
                Fail(file_, QStringLiteral("rows of one table span %1 and %2 columns").arg(columns).arg(column));
            columns = column;
        }
        // Columns without a width share what is left. Example: [30, 0, 0] has given 30 and spares
        // 2, so it becomes [0.30, 0.35, 0.35]. A given total of 100 with a column still unset
        // fails, as that column would get nothing.
        double given = 0;
        int spares = 0;
        for (double a : widths) {
            given += a;
            spares += a == 0;
        }
        if (given > 100 || (given == 100 && spares > 0))
            Fail(file_, QStringLiteral("the widths of a table's columns add up to more than 100%"));
        for (double& a : widths) a = (a == 0 ? (100 - given) / spares : a) / 100;
        grid.widths = std::move(widths);
    }

    // Whether each node of the tree prints the same whatever the data.
    static void Mark(std::vector<Node>& nodes) {
        // Post-order, so the children's flags are set before their parent reads them.
        for (Node& n : nodes) {
            Mark(n.children);
            // Only Text, Element and Block nodes can be constant, and only when all their children
            // are. Fields, formulas, repeats, conditions, joins, parts, page numbers and
            // subreports never are.
            n.constant = n.kind == Node::Text || n.kind == Node::Element || n.kind == Node::Block;
            // numbered rises from any PageNumber to every ancestor.
            n.numbered = n.kind == Node::PageNumber;
            for (const Node& h : n.children) {
                n.constant = n.constant && h.constant;
                n.numbered = n.numbered || h.numbered;
            }
        }
    }

    QString file_;
    // Held by reference to the caller's object, so it must outlive the reader.
    const ProgramTexts& texts_;
    // Set only while read parses the page head and foot.
    bool pagePass_ = false;  // reading the page head or foot
    // Points at the Model being built in read, and is valid only during that call.
    Model* model_ = nullptr;
    // One entry per selector, in text order. styleOf relies on that order within each of its
    // passes.
    std::vector<StyleRule> rules_;
    // Indexed 0 for the main report and i + 1 for subreport i.
    std::vector<QString> bodies_;  // main body first, then each subreport's
};

}  // namespace

// Case-insensitive. Skips the index except, so a table's link never resolves to that same table,
// and returns -1 when nothing matches.
int Report::findTable(const QString& alias, int except) const {
    for (int t = 0; t < int(tables.size()); ++t)
        if (t != except && tables[t].alias.compare(alias, Qt::CaseInsensitive) == 0) return t;
    return -1;
}

// Case-insensitive, and -1 when no declared formula matches.
int Report::findFormula(const QString& formula) const {
    for (int f = 0; f < int(formulas.size()); ++f)
        if (formulas[f].first.compare(formula, Qt::CaseInsensitive) == 0) return f;
    return -1;
}

// ASCII letter or "_" first, then letters, digits or "_". "_1" and "A2" are names, while "1A" and
// "A-B" are not.
bool IsName(const QString& text) {
    if (text.isEmpty() || !IsLetter(text.at(0))) return false;
    for (const QChar c : text)
        if (!IsLetter(c) && !IsDigit(c)) return false;
    return true;
}

// Example: from pos at the first quote of "'it''s'x", value becomes it's and pos lands on x. On a
// missing opening or closing quote it returns false and pos is left unchanged.
bool ReadLiteral(const QString& text, qsizetype& pos, QString& value) {
    if (pos >= text.size() || text.at(pos) != QLatin1Char('\'')) return false;
    value.clear();
    for (qsizetype i = pos + 1; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('\'')) {
            value += text.at(i);
        } else if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\'')) {
            value += QLatin1Char('\'');
            ++i;
        } else {
            pos = i + 1;
            return true;
        }
    }
    return false;
}

// Three error codes are kept apart: PlantillaNoExiste when the path is absent; PlantillaIlegible
// for a directory, an open failure or a read error; PlantillaNoValida from Fail for size or
// content.
Model ReadTemplate(const QString& psFichero, const ProgramTexts& texts) {
    const QFileInfo info(psFichero);
    if (!info.exists())
        throw com::Error(err::PlantillaNoExiste,
                         QStringLiteral("The report template %1 does not exist").arg(psFichero).toStdString());
    QFile f(psFichero);
    if (!info.isFile() || !f.open(QIODevice::ReadOnly))
        throw com::Error(err::PlantillaIlegible,
                         QStringLiteral("The report template %1 cannot be read").arg(psFichero).toStdString());
    // The reported size is checked first, and reading one byte past the limit catches a file that
    // reports less than it holds.
    if (f.size() > kMaxSize) Fail(psFichero, QStringLiteral("too large"));
    const QByteArray bytes = f.read(kMaxSize + 1);
    if (f.error() != QFileDevice::NoError)
        throw com::Error(err::PlantillaIlegible,
                         QStringLiteral("The report template %1 cannot be read").arg(psFichero).toStdString());
    if (bytes.size() > kMaxSize) Fail(psFichero, QStringLiteral("too large"));
    return TemplateReader(psFichero, texts).read(bytes);
}

}  // namespace report::detail
