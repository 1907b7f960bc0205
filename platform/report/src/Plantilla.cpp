/*
 * Reads a JSON report template into a Modelo, checking each part and failing with an error that
 * names the fault. LeePlantilla bounds and reads the file. Lector::lee then takes the page
 * settings, the style rules, and each report's tables and formulas, and parses the bodies and the
 * page head and foot only once every report is known. Each body, markup mixed with brace tags,
 * becomes one Nodo tree built on a stack of open nodes. flujo regroups that tree into paragraphs
 * and tables and checks what each place may hold. Styles and grids are appended to the Modelo and
 * referred to by index.
 */
#include "Plantilla.h"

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

// The largest template accepted, in bytes; LeePlantilla checks it both against the file's size and
// against what is actually read.
constexpr qint64 kTamanoMaximo = 8 * 1024 * 1024;
constexpr std::size_t kProfundidad = 64;  // elements and tags open inside one another, at most
// The family of the base style, which every element's style inherits from its parent; no style
// property changes the family.
const QString kFamilia = QStringLiteral("DejaVu Sans");

// Each fault in a template's content ends here, as the PlantillaNoValida error naming the file; it
// never returns.
[[noreturn]] void Falla(const QString& fichero, const QString& motivo) {
    throw com::Error(err::PlantillaNoValida,
                     QStringLiteral("The report template %1 is not valid: %2").arg(fichero, motivo).toStdString());
}

// ASCII letters only, with the underscore counted as a letter, so a name may begin with it.
bool EsLetra(QChar c) {
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           c == QLatin1Char('_');
}

bool EsDigito(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// True for an empty text too; only space, tab, line feed and carriage return count as blank.
bool EsBlanco(const QString& texto) {
    for (const QChar c : texto)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            return false;
    return true;
}

// One style rule: its selector (tag, class or both) and its properties, checked.
struct Regla {
    // etiqueta is lower-case; clase keeps its case and is compared exactly.
    QString etiqueta, clase;
    std::vector<std::pair<QString, QString>> propiedades;
};

// The elements of the bodies, with the attributes each takes.
struct Elemento {
    const char* nombre;
    Nodo::Etiqueta etiqueta;
    const char* atributos;  // space separated
};
// Each element a body may use; an element not listed fails as unknown, and so does any attribute
// not in its element's list.
const Elemento kElementos[] = {
    {"p", Nodo::P, "class align"},
    {"h1", Nodo::H1, "class align"},
    {"table", Nodo::Table, "class width border cellpadding cellspacing"},
    {"tr", Nodo::Tr, "class"},
    {"td", Nodo::Td, "class align valign width colspan"},
    {"b", Nodo::B, "class"},
    {"i", Nodo::I, "class"},
    {"span", Nodo::Span, "class"},
    {"br", Nodo::Br, ""},
};

// Element names match whatever their case.
const Elemento* BuscaElemento(const QString& nombre) {
    for (const Elemento& e : kElementos)
        if (nombre.compare(QLatin1String(e.nombre), Qt::CaseInsensitive) == 0) return &e;
    return nullptr;
}

// Where a list of nodes stands, which decides what it may hold.
enum class Lugar {
    Cuerpo,  // a report's body: the page's flow
    Celda,   // a cell or the page foot: a flow without blocks or subreports
};

// Reads a template while checking it; every fault names what is wrong.
class Lector {
public:
    Lector(QString fichero, const Textos& textos) : fichero_(std::move(fichero)), textos_(textos) {}

    // Reads in the order the parts depend on. The style rules come before any body, because
    // estiloDe applies them. Every report's tables and formulas come before any body, because a
    // subreport's body may name the main report's. The bodies come last.
    Modelo lee(const QByteArray& bytes) {
        QJsonParseError error;
        const QJsonDocument documento = QJsonDocument::fromJson(bytes, &error);
        if (error.error != QJsonParseError::NoError || !documento.isObject())
            Falla(fichero_, QStringLiteral("not a JSON object"));
        const QJsonObject raiz = documento.object();
        // The document must carry exactly this format text and version 2; anything else is refused
        // before any page setting is read.
        if (raiz.value(QLatin1String("formato")).toString() != QLatin1String("QZ8005-INFORME"))
            Falla(fichero_, QStringLiteral("not a report template"));
        if (raiz.value(QLatin1String("version")) != QJsonValue(2)) Falla(fichero_, QStringLiteral("unknown version"));

        Modelo m;
        // Styles and grids made while reading are appended to m through this pointer.
        modelo_ = &m;
        const QJsonObject pagina = objetoDe(raiz, "pagina");
        // Absent margins and font size keep the Modelo's defaults. Present ones must be in range:
        // four numbers from 0 to 60 mm, and a size from 4 to 40 points.
        if (pagina.contains(QLatin1String("margenes"))) {
            const QJsonArray margenes = pagina.value(QLatin1String("margenes")).toArray();
            if (margenes.size() != 4) Falla(fichero_, QStringLiteral("four page margins expected"));
            for (int i = 0; i < 4; ++i) {
                const double v = margenes.at(i).toDouble(-1);
                if (!margenes.at(i).isDouble() || v < 0 || v > 60)
                    Falla(fichero_, QStringLiteral("page margins between 0 and 60 mm expected"));
                m.margenes[i] = v;
            }
        }
        if (pagina.contains(QLatin1String("letra"))) {
            // A value that is not a number reads as -1 and so fails the range check.
            m.letra = pagina.value(QLatin1String("letra")).toDouble(-1);
            if (m.letra < 4 || m.letra > 40)
                Falla(fichero_, QStringLiteral("font size between 4 and 40 points expected"));
        }
        // The rules are read before any style is built, and each property is checked as it is
        // read, so a bad rule fails even if no element uses it.
        leeReglas(textoDe(pagina, "estilo"));
        Estilo base;
        base.fuente = QFont(kFamilia);
        base.fuente.setPointSizeF(m.letra);
        // letter spacing, invisibly small, keeps letters apart (no "fi" ligatures),
        // so the printed text reads and searches as typed
        base.fuente.setLetterSpacing(QFont::AbsoluteSpacing, 0.02);
        // The base style takes index 0: it is the style the root of each body, head and foot
        // passes to its children.
        m.estilos.push_back(base);

        // The main report's body text is stored first in cuerpos_ and each subreport's follows in
        // list order, which is how resuelve finds a report's body by index.
        m.principal = leeInforme(raiz, false);
        const QJsonValue subinformes = raiz.value(QLatin1String("subinformes"));
        if (!subinformes.isUndefined() && !subinformes.isArray())
            Falla(fichero_, QStringLiteral("\"subinformes\" must be a list"));
        for (const QJsonValue& s : subinformes.toArray()) {
            if (!s.isObject()) Falla(fichero_, QStringLiteral("a subreport must be an object"));
            Informe sub = leeInforme(s.toObject(), true);
            // Subreport names must differ whatever their case.
            for (const Informe& otro : m.subinformes)
                if (otro.nombre.compare(sub.nombre, Qt::CaseInsensitive) == 0)
                    Falla(fichero_, QStringLiteral("subreport %1 twice").arg(sub.nombre));
            m.subinformes.push_back(std::move(sub));
        }

        // Names are resolved once every report is known.
        for (Informe& sub : m.subinformes) resuelve(m, sub, &m.principal);
        resuelve(m, m.principal, nullptr);
        // While this is set, {=PAGINA} and {=PAGINAS} are accepted. The head and foot use the main
        // report's names, cannot place subreports, and are checked as cells, so a block in them
        // fails.
        enPagina_ = true;
        m.cabeza = cuerpo(m, m.principal, nullptr, textoDe(pagina, "cabeza"), false);
        flujo(m.cabeza, Lugar::Celda, 0, false);
        Marca(m.cabeza);
        m.pie = cuerpo(m, m.principal, nullptr, textoDe(pagina, "pie"), false);
        flujo(m.pie, Lugar::Celda, 0, false);
        Marca(m.pie);
        enPagina_ = false;
        // The model counts as numbered when any top-level node of the head or foot holds a page
        // number; Marca has already carried that flag up from nested nodes.
        for (const std::vector<Nodo>* nodos : {&m.cabeza, &m.pie})
            for (const Nodo& n : *nodos) m.numerado = m.numerado || n.numerado;

        // A subreport may be placed at most once, and only the main body can place one; the index
        // of each subreport never placed goes into sinColocar.
        std::vector<bool> colocado(m.subinformes.size(), false);
        std::function<void(const std::vector<Nodo>&)> marcaColocados = [&](const std::vector<Nodo>& nodos) {
            for (const Nodo& n : nodos) {
                if (n.tipo == Nodo::Subinforme) {
                    if (colocado[n.subinforme])
                        Falla(fichero_,
                              QStringLiteral("subreport %1 placed twice").arg(m.subinformes[n.subinforme].nombre));
                    colocado[n.subinforme] = true;
                }
                marcaColocados(n.hijos);
            }
        };
        marcaColocados(m.principal.cuerpo);
        for (std::size_t i = 0; i < colocado.size(); ++i)
            if (!colocado[i]) m.sinColocar.push_back(int(i));
        return m;
    }

private:
    // An absent key gives an empty object, so an optional section reads as empty; a present key of
    // another type fails.
    QJsonObject objetoDe(const QJsonObject& o, const char* clave) {
        const QJsonValue v = o.value(QLatin1String(clave));
        if (v.isUndefined()) return {};
        if (!v.isObject()) Falla(fichero_, QStringLiteral("\"%1\" must be an object").arg(QLatin1String(clave)));
        return v.toObject();
    }

    // An absent key gives an empty text: an empty body for a body, and a failure of the name check
    // where a name is read.
    QString textoDe(const QJsonObject& o, const char* clave) {
        const QJsonValue v = o.value(QLatin1String(clave));
        if (v.isUndefined()) return {};
        if (!v.isString()) Falla(fichero_, QStringLiteral("\"%1\" must be a text").arg(QLatin1String(clave)));
        return v.toString();
    }

    // Returns the text unchanged, so a caller can check and store it in one step.
    QString compruebaNombre(const QString& texto, const QString& que) {
        if (!EsNombre(texto)) Falla(fichero_, QStringLiteral("%1 \"%2\" is not a name").arg(que, texto));
        return texto;
    }

    // --- Style rules -----------------------------------------------------------

    void leeReglas(const QString& css) {
        // Parses the stylesheet as a run of "selectors { properties }". Each group of properties
        // is checked once and copied to each comma-separated selector, and text after the last
        // rule must be blank. For example, "p, td.x { color: #f00 }" gives two rules with the same
        // property.
        qsizetype i = 0;
        while (true) {
            const qsizetype abre = css.indexOf(QLatin1Char('{'), i);
            if (abre < 0) {
                if (!EsBlanco(css.mid(i))) Falla(fichero_, QStringLiteral("a style rule without its braces"));
                return;
            }
            // Braces do not nest: the first '}' after a '{' closes the rule.
            const qsizetype cierra = css.indexOf(QLatin1Char('}'), abre);
            if (cierra < 0) Falla(fichero_, QStringLiteral("a style rule without its closing brace"));
            std::vector<std::pair<QString, QString>> propiedades;
            for (const QString& p : css.mid(abre + 1, cierra - abre - 1).split(QLatin1Char(';'))) {
                if (EsBlanco(p)) continue;
                const qsizetype dos = p.indexOf(QLatin1Char(':'));
                if (dos < 0) Falla(fichero_, QStringLiteral("style \"%1\" is not property: value").arg(p.trimmed()));
                // Names and values are lower-cased, so colours and keywords match whatever their
                // case, and a bad one fails with its text.
                const QString nombre = p.left(dos).trimmed().toLower();
                const QString valor = p.mid(dos + 1).trimmed().toLower();
                Estilo prueba;
                aplica(prueba, nombre, valor);  // checks it
                propiedades.emplace_back(nombre, valor);
            }
            for (const QString& s : css.mid(i, abre - i).split(QLatin1Char(','))) {
                const QString selector = s.trimmed();
                const qsizetype punto = selector.indexOf(QLatin1Char('.'));
                Regla r;
                // left(-1) gives the whole selector, so one without a dot is a tag only;
                // "td.total" gives tag td and class total, and ".total" a class only.
                r.etiqueta = selector.left(punto).toLower();
                r.clase = punto < 0 ? QString() : selector.mid(punto + 1);
                // A tag must be a known element, a class must be a valid class name, and at least
                // one of the two must be present.
                if ((!r.etiqueta.isEmpty() && !BuscaElemento(r.etiqueta)) || (punto >= 0 && !EsNombreClase(r.clase)) ||
                    selector.isEmpty() || (r.etiqueta.isEmpty() && r.clase.isEmpty()))
                    Falla(fichero_,
                          QStringLiteral("style selector \"%1\" is not tag, .class or tag.class").arg(selector));
                r.propiedades = propiedades;
                reglas_.push_back(std::move(r));
            }
            i = cierra + 1;
        }
    }

    // Unlike names, class names may hold '-' and may begin with a digit.
    static bool EsNombreClase(const QString& clase) {
        if (clase.isEmpty()) return false;
        for (const QChar c : clase)
            if (!EsLetra(c) && !EsDigito(c) && c != QLatin1Char('-')) return false;
        return true;
    }

    // A length in points.
    double longitud(const QString& valor) {
        // A non-negative number and a unit, with no spaces. 12pt stays 12, 16px becomes 12 at 0.75
        // point per pixel, and 10mm comes to about 28.35 points. More than 200 points fails.
        static const QRegularExpression forma(QStringLiteral("^(\\d+(?:\\.\\d+)?)(pt|px|mm)$"));
        const auto m = forma.match(valor);
        if (!m.hasMatch()) Falla(fichero_, QStringLiteral("length \"%1\" is not N pt, px or mm").arg(valor));
        const double n = m.captured(1).toDouble();
        const QString unidad = m.captured(2);
        const double puntos = unidad == QLatin1String("pt")   ? n
                              : unidad == QLatin1String("px") ? n * 0.75
                                                              : n / 25.4 * 72;
        if (puntos > 200) Falla(fichero_, QStringLiteral("length \"%1\" is too large").arg(valor));
        return puntos;
    }

    unsigned color(const QString& valor) {
        static const QRegularExpression forma(QStringLiteral("^#([0-9a-f]{3}|[0-9a-f]{6})$"));
        if (!forma.match(valor).hasMatch())
            Falla(fichero_, QStringLiteral("colour \"%1\" is not #rgb or #rrggbb").arg(valor));
        QString hex = valor.mid(1);
        // A three-digit colour is expanded by doubling each digit: "#f80" becomes "ff8800".
        if (hex.size() == 3) hex = QString(hex[0]) + hex[0] + hex[1] + hex[1] + hex[2] + hex[2];
        // The top byte 0xff makes the colour fully opaque in an AARRGGBB value.
        return 0xff000000u | hex.toUInt(nullptr, 16);
    }

    Qt::Alignment alineacion(const QString& valor) {
        if (valor == QLatin1String("left")) return Qt::AlignLeft;
        if (valor == QLatin1String("center")) return Qt::AlignHCenter;
        if (valor == QLatin1String("right")) return Qt::AlignRight;
        // Falla never returns, so no value follows it.
        Falla(fichero_, QStringLiteral("alignment \"%1\" is not left, center or right").arg(valor));
    }

    // Sets one property on a style, and any other property name fails. Font sizes keep the page
    // font's range of 4 to 40 points, and margins follow the length rules.
    void aplica(Estilo& e, const QString& nombre, const QString& valor) {
        if (nombre == QLatin1String("font-size")) {
            const double puntos = longitud(valor);
            if (puntos < 4 || puntos > 40)
                Falla(fichero_, QStringLiteral("font size between 4 and 40 points expected"));
            e.fuente.setPointSizeF(puntos);
        } else if (nombre == QLatin1String("font-weight")) {
            if (valor != QLatin1String("bold") && valor != QLatin1String("normal"))
                Falla(fichero_, QStringLiteral("font-weight \"%1\" is not bold or normal").arg(valor));
            e.fuente.setBold(valor == QLatin1String("bold"));
        } else if (nombre == QLatin1String("font-style")) {
            if (valor != QLatin1String("italic") && valor != QLatin1String("normal"))
                Falla(fichero_, QStringLiteral("font-style \"%1\" is not italic or normal").arg(valor));
            e.fuente.setItalic(valor == QLatin1String("italic"));
        } else if (nombre == QLatin1String("color")) {
            e.color = color(valor);
        } else if (nombre == QLatin1String("background-color")) {
            e.fondo = color(valor);
        } else if (nombre == QLatin1String("margin-top")) {
            e.margenArriba = longitud(valor);
        } else if (nombre == QLatin1String("margin-bottom")) {
            e.margenAbajo = longitud(valor);
        } else if (nombre == QLatin1String("text-align")) {
            e.alineacion = alineacion(valor);
        } else {
            Falla(fichero_, QStringLiteral("unknown style property \"%1\"").arg(nombre));
        }
    }

    // The style of an element: what it inherits from its parent's, its tag's own,
    // the rules (tag, then class, then tag.class), then its attributes.
    int estiloDe(Nodo::Etiqueta etiqueta, const QString& nombre, const QString& clase, int padre,
                 const std::map<QString, QString>& atributos) {
        // Only the font, colour and alignment are inherited; background, margins and vertical
        // alignment start at their defaults for each element. p is used only before the new style
        // is appended, since push_back may move the vector.
        const Estilo& p = modelo_->estilos[padre];
        Estilo e;
        e.fuente = p.fuente;
        e.color = p.color;
        e.alineacion = p.alineacion;
        if (etiqueta == Nodo::B) e.fuente.setBold(true);
        if (etiqueta == Nodo::I) e.fuente.setItalic(true);
        // A heading is bold and half as large again as its parent, so 10 pt gives 15 pt, before
        // any rule sets a size.
        if (etiqueta == Nodo::H1) {
            e.fuente.setBold(true);
            e.fuente.setPointSizeF(p.fuente.pointSizeF() * 1.5);
        }
        // Three passes let more specific rules win. Pass 0 applies tag-only rules (sum 1), pass 1
        // class-only rules (sum 2), and pass 2 tag.class rules (sum 3). Within a pass, later rules
        // override earlier ones.
        for (int pasada = 0; pasada < 3; ++pasada) {
            for (const Regla& r : reglas_) {
                const bool conEtiqueta = !r.etiqueta.isEmpty(), conClase = !r.clase.isEmpty();
                if (conEtiqueta + 2 * conClase != pasada + 1) continue;
                if (conEtiqueta && r.etiqueta != nombre) continue;
                if (conClase && r.clase != clase) continue;
                for (const auto& [propiedad, valor] : r.propiedades) aplica(e, propiedad, valor);
            }
        }
        // Attributes come last and so override every rule. align takes the same words as
        // text-align, and valign sets only the vertical alignment.
        auto it = atributos.find(QStringLiteral("align"));
        if (it != atributos.end()) e.alineacion = alineacion(it->second.toLower());
        it = atributos.find(QStringLiteral("valign"));
        if (it != atributos.end()) {
            const QString v = it->second.toLower();
            if (v == QLatin1String("top")) e.vertical = Qt::AlignTop;
            else if (v == QLatin1String("middle")) e.vertical = Qt::AlignVCenter;
            else if (v == QLatin1String("bottom")) e.vertical = Qt::AlignBottom;
            else Falla(fichero_, QStringLiteral("valign \"%1\" is not top, middle or bottom").arg(v));
        }
        // Each element gets a new style, even one equal to its parent's; nodes refer to it by
        // index.
        modelo_->estilos.push_back(std::move(e));
        return int(modelo_->estilos.size()) - 1;
    }

    // What a paragraph made of a container's inline content prints with: the
    // container's font, colour and alignment, without its background or margins.
    int heredado(int estilo) {
        // Used for the paragraphs flujo builds around loose inline content.
        Estilo e;
        const Estilo& p = modelo_->estilos[estilo];
        e.fuente = p.fuente;
        e.color = p.color;
        e.alineacion = p.alineacion;
        modelo_->estilos.push_back(std::move(e));
        return int(modelo_->estilos.size()) - 1;
    }

    // --- Tables and formulas of a report ------------------------------------------

    // Tables and formulas now; the body once every report is known.
    Informe leeInforme(const QJsonObject& o, bool subinforme) {
        // Reads a report's tables and formulas and keeps its body text for later; the main report
        // has no name, and a subreport must have one.
        Informe r;
        if (subinforme) r.nombre = compruebaNombre(textoDe(o, "nombre"), QStringLiteral("subreport"));
        const QJsonValue tablas = o.value(QLatin1String("tablas"));
        if (!tablas.isUndefined() && !tablas.isArray()) Falla(fichero_, QStringLiteral("\"tablas\" must be a list"));
        for (const QJsonValue& v : tablas.toArray()) {
            if (!v.isObject()) Falla(fichero_, QStringLiteral("a table must be an object"));
            const QJsonObject t = v.toObject();
            Tabla tabla;
            tabla.nombre = compruebaNombre(textoDe(t, "tabla"), QStringLiteral("table"));
            // A table's alias defaults to its name and must be unique in the report whatever its
            // case; references and links go by alias.
            tabla.alias = t.contains(QLatin1String("alias"))
                              ? compruebaNombre(textoDe(t, "alias"), QStringLiteral("alias"))
                              : tabla.nombre;
            if (r.buscaTabla(tabla.alias) >= 0) Falla(fichero_, QStringLiteral("table %1 twice").arg(tabla.alias));
            const QJsonObject enlace = objetoDe(t, "enlace");
            for (auto it = enlace.begin(); it != enlace.end(); ++it) {
                if (!it.value().isString()) Falla(fichero_, QStringLiteral("a link must be a text"));
                Referencia ref;
                ref.columna = it.value().toString();  // ALIAS.COLUMNA, resolved later
                // Each key is a column of this table, and each value is the column elsewhere that
                // it must equal; the keys come in the JSON object's order.
                tabla.enlace.emplace_back(compruebaNombre(it.key(), QStringLiteral("column")), ref);
            }
            const QJsonValue orden = t.value(QLatin1String("orden"));
            if (!orden.isUndefined() && !orden.isArray()) Falla(fichero_, QStringLiteral("\"orden\" must be a list"));
            // An entry that is not a text reads as empty and fails the name check.
            for (const QJsonValue& c : orden.toArray())
                tabla.orden << compruebaNombre(c.toString(), QStringLiteral("column"));
            r.tablas.push_back(std::move(tabla));
        }
        const QJsonObject formulas = objetoDe(o, "formulas");
        for (auto it = formulas.begin(); it != formulas.end(); ++it) {
            if (!it.value().isString()) Falla(fichero_, QStringLiteral("a formula's default must be a text"));
            // Formula names are unique whatever their case, and the value is the formula's default
            // text.
            if (r.buscaFormula(it.key()) >= 0) Falla(fichero_, QStringLiteral("formula %1 twice").arg(it.key()));
            r.formulas.emplace_back(compruebaNombre(it.key(), QStringLiteral("formula")), it.value().toString());
        }
        // Stored in the order the reports are read, main report first, which matches the index
        // resuelve computes.
        cuerpos_.push_back(textoDe(o, "cuerpo"));
        return r;
    }

    // ALIAS.COLUMNA in this report (another table than salvo), then in the main one.
    Referencia columnaDe(const Informe& r, const Informe* principal, const QString& texto, int salvo = -1) {
        // Splits at the first dot: "CLI.NOMBRE" gives table CLI and column NOMBRE, while "CLI" or
        // "CLI.A.B" fails the name checks.
        const qsizetype punto = texto.indexOf(QLatin1Char('.'));
        const QString alias = texto.left(punto);
        const QString columna = texto.mid(punto + 1);
        if (punto < 0 || !EsNombre(alias) || !EsNombre(columna))
            Falla(fichero_, QStringLiteral("\"%1\" is not TABLE.COLUMN").arg(texto));
        // The column is not checked against the table here; it is stored upper-case.
        Referencia ref = tablaDe(r, principal, alias, salvo);
        ref.columna = columna.toUpper();
        return ref;
    }

    // A report's own tables come first, so an alias found both in a subreport and in the main
    // report means the subreport's table. ambito 1 marks a table of the main report. salvo skips
    // the linking table itself, so a link cannot point at its own table.
    Referencia tablaDe(const Informe& r, const Informe* principal, const QString& alias, int salvo = -1) {
        Referencia ref;
        ref.tabla = r.buscaTabla(alias, salvo);
        if (ref.tabla < 0 && principal) {
            ref.ambito = 1;
            ref.tabla = principal->buscaTabla(alias);
        }
        if (ref.tabla < 0) Falla(fichero_, QStringLiteral("no table %1").arg(alias));
        return ref;
    }

    void resuelve(Modelo& m, Informe& r, const Informe* principal) {
        // The link texts stored by leeInforme become references now that every table is known.
        for (int t = 0; t < int(r.tablas.size()); ++t)
            for (auto& [columna, ref] : r.tablas[t].enlace) ref = columnaDe(r, principal, ref.columna, t);
        // Links within a report must not go round in a circle.
        std::vector<int> estado(r.tablas.size(), 0);
        // A depth-first walk: 1 marks a table on the current path and 2 one already cleared.
        // Meeting a 1 again means a circle, for example A linked to B and B linked to A. Links to
        // the main report's tables are not followed.
        std::function<void(int)> visita = [&](int t) {
            if (estado[t] == 2) return;
            if (estado[t] == 1)
                Falla(fichero_, QStringLiteral("the links of table %1 go round").arg(r.tablas[t].alias));
            estado[t] = 1;
            for (const auto& enlace : r.tablas[t].enlace)
                if (enlace.second.ambito == 0) visita(enlace.second.tabla);
            estado[t] = 2;
        };
        for (int t = 0; t < int(r.tablas.size()); ++t) visita(t);
        // A subreport's body sits at its position in subinformes plus one, and the main body at 0.
        const int indice = principal ? int(&r - m.subinformes.data()) + 1 : 0;
        // Only the main body may place subreports.
        r.cuerpo = cuerpo(m, r, principal, cuerpos_[indice], !principal);
        flujo(r.cuerpo, Lugar::Cuerpo, 0, !principal);
        Marca(r.cuerpo);
    }

    // --- Bodies: tags in braces and elements, in one tree ---------------------------

    std::vector<Nodo> cuerpo(const Modelo& m, const Informe& r, const Informe* principal, const QString& html,
                             bool colocaSubinformes) {
        struct Abierto {
            Nodo* nodo;
            QString cierre;  // alias of a repeat, "?" a condition, "[" a block, "+" a join, "|" its part,
                             // "<" + tag an element
            int estilo;      // the style its content inherits
        };
        Nodo raiz;
        // The stack starts with a root that is never closed, with style 0, the base. A node is
        // pushed as the last child of the innermost open node, and only that node's children grow
        // while it is open, so the pointers kept in the stack stay valid.
        std::vector<Abierto> pila{{&raiz, QString(), 0}};
        QString texto;
        // Flushes pending text as one Texto node, joined to a Texto that comes just before it. It
        // runs before any other node is added, so the text keeps its place.
        auto suelta = [&] {
            if (texto.isEmpty()) return;
            std::vector<Nodo>& hijos = pila.back().nodo->hijos;
            if (!hijos.empty() && hijos.back().tipo == Nodo::Texto) {
                hijos.back().texto += texto;
            } else {
                Nodo n;
                n.texto = texto;
                hijos.push_back(std::move(n));
            }
            texto.clear();
        };
        auto abre = [&](Nodo n, const QString& cierre, int estilo) {
            // The depth is checked before adding, so the stack holds at most kProfundidad + 1
            // entries, root included.
            if (pila.size() > kProfundidad) Falla(fichero_, QStringLiteral("elements and tags nested too deeply"));
            pila.back().nodo->hijos.push_back(std::move(n));
            pila.push_back({&pila.back().nodo->hijos.back(), cierre, estilo});
        };
        // Renders a closer for messages: "<p" as "<p>", "?" as "{?", and an alias as "{#ALIAS".
        auto describe = [](const QString& cierre) {
            if (cierre.startsWith(QLatin1Char('<'))) return cierre + QLatin1Char('>');
            if (cierre == QLatin1String("?") || cierre == QLatin1String("[") || cierre == QLatin1String("+") ||
                cierre == QLatin1String("|"))
                return QLatin1Char('{') + cierre;
            return QStringLiteral("{#") + cierre;
        };
        qsizetype i = 0;
        while (i < html.size()) {
            const QChar c = html.at(i);
            // An entity becomes plain text whose value is never read as markup, so "&lt;" prints a
            // '<'.
            if (c == QLatin1Char('&')) {
                texto += entidad(html, i);
                continue;
            }
            if (c == QLatin1Char('<')) {
                suelta();
                QString nombre;
                std::map<QString, QString> atributos;
                const bool cierre = etiquetaHtml(html, i, nombre, atributos);
                const Elemento* e = BuscaElemento(nombre);
                if (!e) Falla(fichero_, QStringLiteral("unknown element <%1>").arg(nombre));
                // A closing tag must match the innermost open element. It can close neither a
                // brace tag nor a br.
                if (cierre) {
                    if (e->etiqueta == Nodo::Br || pila.back().cierre != QLatin1Char('<') + QLatin1String(e->nombre))
                        Falla(fichero_, QStringLiteral("</%1> closes nothing open (%2 is)")
                                            .arg(nombre, describe(pila.back().cierre)));
                    pila.pop_back();
                    continue;
                }
                Nodo n;
                n.tipo = Nodo::Elemento;
                n.etiqueta = e->etiqueta;
                // Attributes outside the element's list fail. class picks the style and is dropped
                // before leeAtributos reads the rest.
                const QStringList permitidos = QString::fromLatin1(e->atributos).split(QLatin1Char(' '));
                for (const auto& [a, v] : atributos)
                    if (!permitidos.contains(a))
                        Falla(fichero_, QStringLiteral("<%1> takes no attribute %2").arg(nombre, a));
                n.estilo = estiloDe(e->etiqueta, QLatin1String(e->nombre), atributos[QStringLiteral("class")],
                                    pila.back().estilo, atributos);
                atributos.erase(QStringLiteral("class"));
                leeAtributos(m, n, atributos);
                // A br holds nothing, so it is added without being opened.
                if (e->etiqueta == Nodo::Br) {
                    pila.back().nodo->hijos.push_back(std::move(n));
                    continue;
                }
                const int estilo = n.estilo;
                abre(std::move(n), QLatin1Char('<') + QLatin1String(e->nombre), estilo);
                continue;
            }
            if (c != QLatin1Char('{')) {
                texto += c;
                ++i;
                continue;
            }
            // A doubled brace prints one '{'; a lone '}' outside a tag is plain text.
            if (i + 1 < html.size() && html.at(i + 1) == QLatin1Char('{')) {
                texto += c;
                i += 2;
                continue;
            }
            // The tag runs to the first '}' outside single quotes, so a literal may hold braces.
            const qsizetype fin = finEtiqueta(html, i + 1);
            if (fin < 0) Falla(fichero_, QStringLiteral("a tag without its closing brace"));
            const QString etiqueta = html.mid(i + 1, fin - i - 1);
            i = fin + 1;
            Nodo n;
            // A brace tag inherits the style of the innermost open node.
            const int estilo = pila.back().estilo;
            const QChar k = etiqueta.isEmpty() ? QChar() : etiqueta.at(0);
            const QString resto = etiqueta.mid(1);
            // A program text joins the pending text without a flush, so it merges with the text
            // around it and is never read as markup or tags.
            if (k == QLatin1Char('$')) {
                texto += textoDelPrograma(resto);
                continue;
            }
            suelta();
            if (k == QLatin1Char('=')) {
                if (resto != QLatin1String("PAGINA") && resto != QLatin1String("PAGINAS"))
                    Falla(fichero_, QStringLiteral("{%1} is neither {=PAGINA} nor {=PAGINAS}").arg(etiqueta));
                if (!enPagina_) Falla(fichero_, QStringLiteral("page numbers outside the page head and foot"));
                n.tipo = Nodo::Pagina;
                // {=PAGINA} is the current page and {=PAGINAS} the total.
                n.total = resto == QLatin1String("PAGINAS");
            } else if (k == QLatin1Char('@')) {
                n.tipo = Nodo::Formula;
                formulaDe(r, principal, resto, n);
            } else if (k == QLatin1Char('#')) {
                // {#ALIAS} repeats its content for a table and is closed by {/ALIAS}, matched
                // whatever the case.
                n.tipo = Nodo::Repite;
                n.campo = tablaDe(r, principal, compruebaNombre(resto, QStringLiteral("table")));
                abre(std::move(n), resto, estilo);
                continue;
            } else if (k == QLatin1Char('?')) {
                n.tipo = Nodo::Si;
                condicionDe(r, principal, resto, n);
                abre(std::move(n), QStringLiteral("?"), estilo);
                continue;
            } else if (k == QLatin1Char('[')) {
                if (resto != QLatin1String("") && resto != QLatin1String("+"))
                    Falla(fichero_, QStringLiteral("{%1} is neither {[} nor {[+}").arg(etiqueta));
                n.tipo = Nodo::Bloque;
                // {[+} opens a block kept with what follows it, and {[} a plain one.
                n.conSiguiente = !resto.isEmpty();
                abre(std::move(n), QStringLiteral("["), estilo);
                continue;
            } else if (k == QLatin1Char('+')) {
                // {+'sep'} opens a join and, at once, its first part; {+', '}a{|}b{/+} has two
                // parts joined by the separator.
                qsizetype pos = 1;
                if (!LeeLiteral(etiqueta, pos, n.texto) || pos != etiqueta.size())
                    Falla(fichero_, QStringLiteral("{%1} is not {+'separator'}").arg(etiqueta));
                n.tipo = Nodo::Une;
                abre(std::move(n), QStringLiteral("+"), estilo);
                Nodo parte;
                parte.tipo = Nodo::Parte;
                abre(std::move(parte), QStringLiteral("|"), estilo);
                continue;
            } else if (k == QLatin1Char('|')) {
                // {|} ends the current part and opens the next, and is accepted only while a part
                // is innermost.
                if (!resto.isEmpty() || pila.back().cierre != QLatin1String("|"))
                    Falla(fichero_, QStringLiteral("{%1} outside a join").arg(etiqueta));
                pila.pop_back();
                Nodo parte;
                parte.tipo = Nodo::Parte;
                abre(std::move(parte), QStringLiteral("|"), estilo);
                continue;
            } else if (k == QLatin1Char('/')) {
                QString cierre = resto;
                // {/+} first closes the open part, then the join below it.
                if (cierre == QLatin1String("+")) {
                    if (pila.back().cierre != QLatin1String("|"))
                        Falla(fichero_,
                              QStringLiteral("{/+} closes nothing open (%1 is)").arg(describe(pila.back().cierre)));
                    pila.pop_back();
                }
                // pila.size() < 2 keeps the root from being closed, and neither a part nor an
                // element can be closed by {/...}.
                if (pila.size() < 2 || pila.back().cierre.compare(cierre, Qt::CaseInsensitive) != 0 ||
                    cierre.startsWith(QLatin1Char('<')) || cierre == QLatin1String("|"))
                    Falla(fichero_, QStringLiteral("{/%1} closes nothing open").arg(resto));
                pila.pop_back();
                continue;
            } else if (k == QLatin1Char('>')) {
                if (!colocaSubinformes) Falla(fichero_, QStringLiteral("subreports are placed in the main body only"));
                n.tipo = Nodo::Subinforme;
                // Subreport names match whatever their case; n.subinforme stays negative when none
                // matches.
                for (std::size_t s = 0; s < m.subinformes.size(); ++s)
                    if (m.subinformes[s].nombre.compare(resto, Qt::CaseInsensitive) == 0) n.subinforme = int(s);
                if (n.subinforme < 0) Falla(fichero_, QStringLiteral("no subreport %1").arg(resto));
            } else {
                // Anything else is a field TABLE.COLUMN, with an optional form after '|', as in
                // {FAC.TOTAL|importe}.
                n.tipo = Nodo::Campo;
                const qsizetype barra = etiqueta.indexOf(QLatin1Char('|'));
                n.campo = columnaDe(r, principal, etiqueta.left(barra));
                if (barra >= 0) {
                    const QString formato = etiqueta.mid(barra + 1);
                    if (formato == QLatin1String("importe")) n.formato = Nodo::Importe;
                    else if (formato == QLatin1String("fecha")) n.formato = Nodo::Fecha;
                    else if (formato == QLatin1String("nif")) n.formato = Nodo::Nif;
                    else Falla(fichero_, QStringLiteral("{%1}: the form is importe, fecha or nif").arg(etiqueta));
                }
            }
            pila.back().nodo->hijos.push_back(std::move(n));
        }
        // Trailing text is flushed, and any node still open besides the root fails, named by
        // describe.
        suelta();
        if (pila.size() != 1) Falla(fichero_, QStringLiteral("%1 is never closed").arg(describe(pila.back().cierre)));
        return std::move(raiz.hijos);
    }

    // Text n of the program, for {$n}: as it prints, it is plain text.
    QString textoDelPrograma(const QString& numero) {
        // One to four digits, so the number is at most 9999 and a sign or blank fails; 0 fails as
        // well.
        bool ok = !numero.isEmpty() && numero.size() <= 4;
        for (const QChar c : numero) ok = ok && EsDigito(c);
        const int n = ok ? numero.toInt() : 0;
        if (n < 1) Falla(fichero_, QStringLiteral("{$%1} is not the number of a text").arg(numero));
        // No text provider, or an empty text from it, fails with the number named.
        const QString texto = textos_ ? textos_(n) : QString();
        if (texto.isEmpty()) Falla(fichero_, QStringLiteral("the program has no text %1").arg(n));
        return texto;
    }

    // An entity at i; i moves past it.
    QString entidad(const QString& html, qsizetype& i) {
        // The named entities are nbsp, amp, lt, gt, quot and apos, in exact case; without a ';'
        // the name is empty and fails.
        const qsizetype fin = html.indexOf(QLatin1Char(';'), i);
        const QString nombre = fin < 0 ? QString() : html.mid(i + 1, fin - i - 1);
        static const std::map<QString, QString> kNombres = {
            {QStringLiteral("nbsp"), QString(QChar(0xA0))}, {QStringLiteral("amp"), QStringLiteral("&")},
            {QStringLiteral("lt"), QStringLiteral("<")},    {QStringLiteral("gt"), QStringLiteral(">")},
            {QStringLiteral("quot"), QStringLiteral("\"")}, {QStringLiteral("apos"), QStringLiteral("'")},
        };
        QString valor;
        if (const auto it = kNombres.find(nombre); it != kNombres.end()) {
            valor = it->second;
        } else if (nombre.startsWith(QLatin1Char('#')) && nombre.size() > 1 && nombre.size() < 9) {
            bool ok = false;
            const bool hex = nombre.at(1) == QLatin1Char('x') || nombre.at(1) == QLatin1Char('X');
            const uint codigo = nombre.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
            if (ok && codigo > 0 && codigo <= 0x10FFFF && (codigo < 0xD800 || codigo > 0xDFFF)) {
                const char32_t c = codigo;
                valor = QString::fromUcs4(&c, 1);
            }
        }
        // The message shows at most the ten characters after '&'.
        if (valor.isEmpty()) Falla(fichero_, QStringLiteral("\"&%1\" is not a known entity").arg(html.mid(i + 1, 10)));
        i = fin + 1;
        return valor;
    }

    // An element's tag at i: its name and attributes; true for a closing tag. i
    // moves past it.
    bool etiquetaHtml(const QString& html, qsizetype& i, QString& nombre, std::map<QString, QString>& atributos) {
        // Tag names and attribute names are made of letters, digits and '-' and are lower-cased; a
        // closing tag takes no attributes.
        const qsizetype inicio = i;
        auto falla = [&] {
            Falla(fichero_, QStringLiteral("\"%1\" is not an element's tag").arg(html.mid(inicio, 40)));
        };
        auto blancos = [&] {
            while (i < html.size() && html.at(i).isSpace()) ++i;
        };
        auto palabra = [&] {
            const qsizetype desde = i;
            while (i < html.size() && (EsLetra(html.at(i)) || EsDigito(html.at(i)) || html.at(i) == QLatin1Char('-')))
                ++i;
            return html.mid(desde, i - desde).toLower();
        };
        ++i;
        const bool cierre = i < html.size() && html.at(i) == QLatin1Char('/');
        if (cierre) ++i;
        nombre = palabra();
        if (nombre.isEmpty()) falla();
        while (true) {
            blancos();
            if (i >= html.size()) falla();
            const QChar c = html.at(i);
            if (c == QLatin1Char('>')) {
                ++i;
                return cierre;
            }
            // A self-closing "/>" counts as an opening tag.
            if (c == QLatin1Char('/') && i + 1 < html.size() && html.at(i + 1) == QLatin1Char('>') && !cierre) {
                i += 2;
                return false;
            }
            if (cierre) falla();
            const QString atributo = palabra();
            if (atributo.isEmpty()) falla();
            blancos();
            QString valor;
            // An attribute without '=' gets an empty value; an unquoted value runs to a blank or
            // '>'.
            if (i < html.size() && html.at(i) == QLatin1Char('=')) {
                ++i;
                blancos();
                if (i >= html.size()) falla();
                const QChar comilla = html.at(i);
                if (comilla == QLatin1Char('"') || comilla == QLatin1Char('\'')) {
                    const qsizetype fin = html.indexOf(comilla, i + 1);
                    if (fin < 0) falla();
                    valor = html.mid(i + 1, fin - i - 1);
                    i = fin + 1;
                } else {
                    const qsizetype desde = i;
                    while (i < html.size() && !html.at(i).isSpace() && html.at(i) != QLatin1Char('>')) ++i;
                    valor = html.mid(desde, i - desde);
                }
            }
            // Each attribute may appear only once in a tag.
            if (atributos.count(atributo)) Falla(fichero_, QStringLiteral("attribute %1 twice").arg(atributo));
            atributos[atributo] = valor;
        }
    }

    // The attributes that are not style: widths, spans and a table's frame.
    void leeAtributos(const Modelo& m, Nodo& n, const std::map<QString, QString>& atributos) {
        // Accepts only a whole number from 0 to maximo.
        auto numero = [&](const QString& a, const QString& v, int maximo) {
            bool ok = false;
            const int x = v.toInt(&ok);
            if (!ok || x < 0 || x > maximo)
                Falla(fichero_, QStringLiteral("%1=\"%2\" is not a number from 0 to %3").arg(a, v).arg(maximo));
            return x;
        };
        for (const auto& [a, v] : atributos) {
            // align and valign were already applied by estiloDe.
            if (a == QLatin1String("align") || a == QLatin1String("valign")) continue;  // style
            if (n.etiqueta == Nodo::Table) {
                // A table's grid is made when its first attribute other than a style one is read,
                // or after the loop when it has none, so each table gets exactly one.
                if (n.rejilla < 0) {
                    n.rejilla = int(m.rejillas.size());
                    modelo_->rejillas.emplace_back();
                }
                Rejilla& r = modelo_->rejillas[n.rejilla];
                // Only a full-width table with no cell spacing is accepted, written exactly as
                // "100%" and "0".
                if (a == QLatin1String("width") && v != QLatin1String("100%"))
                    Falla(fichero_, QStringLiteral("a table is 100% wide"));
                // border is 0 or 1. cellpadding is given in pixels, up to 20, and stored as
                // points: 8 becomes 6.
                if (a == QLatin1String("border")) r.borde = numero(a, v, 1) == 1;
                if (a == QLatin1String("cellpadding")) r.relleno = numero(a, v, 20) * 0.75;
                if (a == QLatin1String("cellspacing") && v != QLatin1String("0"))
                    Falla(fichero_, QStringLiteral("cells are spaced 0"));
            } else if (a == QLatin1String("colspan")) {
                // colspan runs from 1 to 50, and a cell's width is a whole percentage from 1 to
                // 100, such as "25%".
                n.colspan = numero(a, v, 50);
                if (n.colspan < 1) Falla(fichero_, QStringLiteral("colspan is 1 or more"));
            } else if (a == QLatin1String("width")) {
                if (!v.endsWith(QLatin1Char('%'))) Falla(fichero_, QStringLiteral("a cell's width is N%"));
                const int x = numero(a, v.chopped(1), 100);
                if (x < 1) Falla(fichero_, QStringLiteral("a cell's width is 1% or more"));
                n.ancho = x;
            }
        }
        if (n.etiqueta == Nodo::Table && n.rejilla < 0) {
            n.rejilla = int(m.rejillas.size());
            modelo_->rejillas.emplace_back();
        }
    }

    // The closing brace of a tag, past any quoted literal.
    static qsizetype finEtiqueta(const QString& html, qsizetype i) {
        // Each single quote toggles quoting, so a doubled quote inside a literal leaves the state
        // as it was.
        bool comillas = false;
        for (; i < html.size(); ++i) {
            const QChar c = html.at(i);
            if (c == QLatin1Char('\'')) comillas = !comillas;
            else if (c == QLatin1Char('}') && !comillas) return i;
        }
        return -1;
    }

    void formulaDe(const Informe& r, const Informe* principal, const QString& nombre, Nodo& n) {
        // Looked up in this report, then in the main one (ambitoFormula 1); the name is stored as
        // written.
        n.texto = compruebaNombre(nombre, QStringLiteral("formula"));
        if (r.buscaFormula(nombre) >= 0) return;
        if (principal && principal->buscaFormula(nombre) >= 0) {
            n.ambitoFormula = 1;
            return;
        }
        Falla(fichero_, QStringLiteral("no formula %1").arg(nombre));
    }

    void condicionDe(const Informe& r, const Informe* principal, const QString& texto, Nodo& n) {
        // Four forms: {?#TABLE} holds when the table has rows, {?@FORMULA='text'} and
        // {?T.C='text'} compare with a text, and {?T.C=T.D} compares two columns. The right side
        // is a literal when it starts with a quote, and it must then end the condition.
        if (texto.startsWith(QLatin1Char('#'))) {
            n.condicion = Nodo::TieneFilas;
            n.campo = tablaDe(r, principal, compruebaNombre(texto.mid(1), QStringLiteral("table")));
            return;
        }
        const qsizetype igual = texto.indexOf(QLatin1Char('='));
        if (igual < 0) Falla(fichero_, QStringLiteral("condition \"%1\" is not NAME='text'").arg(texto));
        const QString lado = texto.left(igual);
        qsizetype pos = igual + 1;
        const bool literal = LeeLiteral(texto, pos, n.valor);
        if (literal && pos != texto.size())
            Falla(fichero_, QStringLiteral("condition \"%1\" is not NAME='text'").arg(texto));
        if (lado.startsWith(QLatin1Char('@'))) {
            if (!literal) Falla(fichero_, QStringLiteral("condition \"%1\" is not NAME='text'").arg(texto));
            n.condicion = Nodo::FormulaIgual;
            formulaDe(r, principal, lado.mid(1), n);
            return;
        }
        n.campo = columnaDe(r, principal, lado);
        if (literal) {
            n.condicion = Nodo::CampoIgual;
        } else {
            n.condicion = Nodo::CamposIguales;
            // Without a literal, the right side must itself be TABLE.COLUMN.
            n.otro = columnaDe(r, principal, texto.mid(igual + 1));
        }
    }

    // --- What each place may hold ------------------------------------------------

    static bool SoloEnLinea(const Nodo& n) {
        // Repeats and conditions count as inline only when everything inside them does. A repeat
        // of plain fields stays inside a paragraph; one holding a table becomes part of the flow.
        switch (n.tipo) {
        case Nodo::Texto:
        case Nodo::Campo:
        case Nodo::Formula:
        case Nodo::Une:
        case Nodo::Parte:
        case Nodo::Pagina: return true;
        case Nodo::Subinforme:
        case Nodo::Bloque: return false;
        case Nodo::Repite:
        case Nodo::Si:
            for (const Nodo& h : n.hijos)
                if (!SoloEnLinea(h)) return false;
            return true;
        case Nodo::Elemento:
            return n.etiqueta == Nodo::B || n.etiqueta == Nodo::I || n.etiqueta == Nodo::Span || n.etiqueta == Nodo::Br;
        }
        return false;
    }

    // The element's tag as written in messages, such as "<tr>".
    static QString Nombre(const Nodo& n) {
        for (const Elemento& e : kElementos)
            if (e.etiqueta == n.etiqueta) return QLatin1Char('<') + QLatin1String(e.nombre) + QLatin1Char('>');
        return {};
    }

    // A flow: paragraphs, tables and what holds them; inline content between them
    // becomes a paragraph of the container's style.
    void flujo(std::vector<Nodo>& nodos, Lugar lugar, int estilo, bool principal) {
        // A run of inline nodes becomes one implicit paragraph when a flow node follows it or the
        // list ends, and a run of blank text alone is dropped. "Hi <p>x</p> there" becomes the
        // explicit paragraph with an implicit one on each side.
        std::vector<Nodo> salida;
        std::vector<Nodo> linea;
        auto cierraLinea = [&] {
            bool blanco = true;
            for (const Nodo& n : linea)
                if (n.tipo != Nodo::Texto || !EsBlanco(n.texto)) blanco = false;
            if (!blanco) {
                Nodo p;
                p.tipo = Nodo::Elemento;
                p.etiqueta = Nodo::P;
                // The implicit paragraph gets a new style with the container's font, colour and
                // alignment.
                p.estilo = heredado(estilo);
                p.hijos = std::move(linea);
                enLinea(p.hijos);
                salida.push_back(std::move(p));
            }
            linea.clear();
        };
        for (Nodo& n : nodos) {
            if (SoloEnLinea(n)) {
                linea.push_back(std::move(n));
                continue;
            }
            cierraLinea();
            switch (n.tipo) {
            case Nodo::Repite:
            // Repeats, conditions and blocks are flows themselves and keep the container's style.
            case Nodo::Si: flujo(n.hijos, lugar, estilo, principal); break;
            case Nodo::Bloque:
                if (lugar != Lugar::Cuerpo) Falla(fichero_, QStringLiteral("a block inside a cell or the page foot"));
                flujo(n.hijos, lugar, estilo, principal);
                break;
            case Nodo::Subinforme:
                if (lugar != Lugar::Cuerpo) Falla(fichero_, QStringLiteral("a subreport inside a cell"));
                break;
            case Nodo::Elemento:
                // Only p, h1 and table stand in a flow; a tr or td outside a table fails.
                if (n.etiqueta == Nodo::P || n.etiqueta == Nodo::H1) enLinea(n.hijos);
                else if (n.etiqueta == Nodo::Table) tabla(n, lugar);
                else Falla(fichero_, QStringLiteral("%1 outside a table").arg(Nombre(n)));
                break;
            default: Falla(fichero_, QStringLiteral("misplaced tag"));
            }
            salida.push_back(std::move(n));
        }
        cierraLinea();
        // The list is replaced by the regrouped one.
        nodos = std::move(salida);
    }

    void enLinea(std::vector<Nodo>& nodos) {
        // Checks inline content at every depth: the only elements allowed are b, i, span and br,
        // and a block or subreport fails.
        for (Nodo& n : nodos) {
            switch (n.tipo) {
            case Nodo::Texto:
            case Nodo::Campo:
            case Nodo::Formula:
            case Nodo::Pagina: break;
            case Nodo::Repite:
            case Nodo::Si:
            case Nodo::Une:
            case Nodo::Parte: enLinea(n.hijos); break;
            case Nodo::Elemento:
                if (n.etiqueta != Nodo::B && n.etiqueta != Nodo::I && n.etiqueta != Nodo::Span &&
                    n.etiqueta != Nodo::Br)
                    Falla(fichero_, QStringLiteral("%1 inside a line of text").arg(Nombre(n)));
                enLinea(n.hijos);
                break;
            case Nodo::Bloque: Falla(fichero_, QStringLiteral("a block inside a line of text"));
            case Nodo::Subinforme: Falla(fichero_, QStringLiteral("a subreport inside a line of text"));
            }
        }
    }

    // A table: its rows, through repeats, conditions and blocks, and its columns.
    void tabla(Nodo& t, Lugar lugar) {
        // Rows may sit inside repeats, conditions and blocks. Blank text between them is dropped,
        // and anything else fails.
        std::vector<Nodo*> filas;
        std::function<void(std::vector<Nodo>&)> recorre = [&](std::vector<Nodo>& nodos) {
            std::vector<Nodo> quedan;
            for (Nodo& n : nodos) {
                if (n.tipo == Nodo::Texto && EsBlanco(n.texto)) continue;
                if (n.tipo == Nodo::Bloque && lugar != Lugar::Cuerpo)
                    Falla(fichero_, QStringLiteral("a block inside a cell or the page foot"));
                if (n.tipo == Nodo::Repite || n.tipo == Nodo::Si || n.tipo == Nodo::Bloque) {
                    quedan.push_back(std::move(n));
                    recorre(quedan.back().hijos);
                } else if (n.tipo == Nodo::Elemento && n.etiqueta == Nodo::Tr) {
                    quedan.push_back(std::move(n));
                } else {
                    Falla(fichero_, QStringLiteral("a table holds rows only"));
                }
            }
            nodos = std::move(quedan);
            // Row pointers are taken only once nodos holds its final vector, since growing quedan
            // may move its elements; the nested children vectors keep their buffers when their
            // node moves.
            for (Nodo& n : nodos)
                if (n.tipo == Nodo::Elemento) filas.push_back(&n);
        };
        recorre(t.hijos);
        Rejilla& rejilla = modelo_->rejillas[t.rejilla];
        int columnas = -1;
        std::vector<double> anchos;
        for (Nodo* fila : filas) {
            std::vector<Nodo> celdas;
            int columna = 0;
            for (Nodo& c : fila->hijos) {
                if (c.tipo == Nodo::Texto && EsBlanco(c.texto)) continue;
                if (c.tipo != Nodo::Elemento || c.etiqueta != Nodo::Td)
                    Falla(fichero_, QStringLiteral("a row holds cells only"));
                // columna is the cell's first column, so cells with colspan 2 and 1 take columns 0
                // and 2 and the row spans 3.
                c.columna = columna;
                columna += c.colspan;
                if (int(anchos.size()) < columna) anchos.resize(columna, 0);
                // Only a single-column cell gives a column its width, and the first width given
                // for that column is kept.
                if (c.colspan == 1 && c.ancho > 0 && anchos[c.columna] == 0) anchos[c.columna] = c.ancho;
                // Each cell is a flow of its own in its own style, where a block or subreport
                // fails.
                flujo(c.hijos, Lugar::Celda, c.estilo, false);
                celdas.push_back(std::move(c));
            }
            fila->hijos = std::move(celdas);
            if (columna == 0) Falla(fichero_, QStringLiteral("a row without cells"));
            // Every row of a table must span the same number of columns.
            if (columnas >= 0 && columna != columnas)
                Falla(fichero_, QStringLiteral("rows of one table span %1 and %2 columns").arg(columnas).arg(columna));
            columnas = columna;
        }
        double dados = 0;
        int libres = 0;
        for (double a : anchos) {
            dados += a;
            libres += a == 0;
        }
        // Columns without a width share what is left: widths 30, none and none give 0.30, 0.35 and
        // 0.35 of the table. More than 100 in all fails, and so does exactly 100 with a column
        // left over.
        if (dados > 100 || (dados == 100 && libres > 0))
            Falla(fichero_, QStringLiteral("the widths of a table's columns add up to more than 100%"));
        for (double& a : anchos) a = (a == 0 ? (100 - dados) / libres : a) / 100;
        rejilla.anchos = std::move(anchos);
    }

    // Whether each node of the tree prints the same whatever the data.
    static void Marca(std::vector<Nodo>& nodos) {
        // Children are marked first, so a node can draw on their flags. Text, elements and blocks
        // are constant when all their children are; other node kinds never are. A node is numbered
        // when it or any node inside it is a page number.
        for (Nodo& n : nodos) {
            Marca(n.hijos);
            n.constante = n.tipo == Nodo::Texto || n.tipo == Nodo::Elemento || n.tipo == Nodo::Bloque;
            n.numerado = n.tipo == Nodo::Pagina;
            for (const Nodo& h : n.hijos) {
                n.constante = n.constante && h.constante;
                n.numerado = n.numerado || h.numerado;
            }
        }
    }

    QString fichero_;
    const Textos& textos_;
    bool enPagina_ = false;  // reading the page head or foot
    // The model being read, through which styles and grids are appended.
    Modelo* modelo_ = nullptr;
    std::vector<Regla> reglas_;
    std::vector<QString> cuerpos_;  // main body first, then each subreport's
};

}  // namespace

// Aliases match whatever their case; salvo is an index to skip, -1 for none.
int Informe::buscaTabla(const QString& alias, int salvo) const {
    for (int t = 0; t < int(tablas.size()); ++t)
        if (t != salvo && tablas[t].alias.compare(alias, Qt::CaseInsensitive) == 0) return t;
    return -1;
}

int Informe::buscaFormula(const QString& nombre) const {
    for (int f = 0; f < int(formulas.size()); ++f)
        if (formulas[f].first.compare(nombre, Qt::CaseInsensitive) == 0) return f;
    return -1;
}

// A name starts with a letter or underscore and holds only letters, digits and underscores.
bool EsNombre(const QString& texto) {
    if (texto.isEmpty() || !EsLetra(texto.at(0))) return false;
    for (const QChar c : texto)
        if (!EsLetra(c) && !EsDigito(c)) return false;
    return true;
}

// Reads a quoted literal at pos, where two quotes stand for one: 'it''s' gives it's. On success
// pos moves past the closing quote; the result is false when there is no opening quote or no
// closing one.
bool LeeLiteral(const QString& texto, qsizetype& pos, QString& valor) {
    if (pos >= texto.size() || texto.at(pos) != QLatin1Char('\'')) return false;
    valor.clear();
    for (qsizetype i = pos + 1; i < texto.size(); ++i) {
        if (texto.at(i) != QLatin1Char('\'')) {
            valor += texto.at(i);
        } else if (i + 1 < texto.size() && texto.at(i + 1) == QLatin1Char('\'')) {
            valor += QLatin1Char('\'');
            ++i;
        } else {
            pos = i + 1;
            return true;
        }
    }
    return false;
}

// A missing file, an unreadable one and faulty content raise three different errors.
Modelo LeePlantilla(const QString& psFichero, const Textos& textos) {
    const QFileInfo info(psFichero);
    if (!info.exists())
        throw com::Error(err::PlantillaNoExiste,
                         QStringLiteral("The report template %1 does not exist").arg(psFichero).toStdString());
    QFile f(psFichero);
    if (!info.isFile() || !f.open(QIODevice::ReadOnly))
        throw com::Error(err::PlantillaIlegible,
                         QStringLiteral("The report template %1 cannot be read").arg(psFichero).toStdString());
    // One byte past the limit is read, so a file that grew beyond it after the size check still
    // fails.
    if (f.size() > kTamanoMaximo) Falla(psFichero, QStringLiteral("too large"));
    const QByteArray bytes = f.read(kTamanoMaximo + 1);
    if (f.error() != QFileDevice::NoError)
        throw com::Error(err::PlantillaIlegible,
                         QStringLiteral("The report template %1 cannot be read").arg(psFichero).toStdString());
    if (bytes.size() > kTamanoMaximo) Falla(psFichero, QStringLiteral("too large"));
    return Lector(psFichero, textos).lee(bytes);
}

}  // namespace report::detail
