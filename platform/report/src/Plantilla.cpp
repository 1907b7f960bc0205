#include "Plantilla.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <functional>

#include "com/Error.h"
#include "report/Errores.h"

namespace report::detail {

namespace {

constexpr qint64 kTamanoMaximo = 8 * 1024 * 1024;

[[noreturn]] void Falla(const QString& fichero, const QString& motivo) {
    throw com::Error(err::PlantillaNoValida,
                     QStringLiteral("The report template %1 is not valid: %2").arg(fichero, motivo).toStdString());
}

bool EsLetra(QChar c) {
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           c == QLatin1Char('_');
}

bool EsDigito(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Reads a template while checking it; every fault names what is wrong.
class Lector {
public:
    explicit Lector(QString fichero) : fichero_(std::move(fichero)) {}

    Modelo lee(const QByteArray& bytes) {
        QJsonParseError error;
        const QJsonDocument documento = QJsonDocument::fromJson(bytes, &error);
        if (error.error != QJsonParseError::NoError || !documento.isObject())
            Falla(fichero_, QStringLiteral("not a JSON object"));
        const QJsonObject raiz = documento.object();
        if (raiz.value(QLatin1String("formato")).toString() != QLatin1String("QZ8005-INFORME"))
            Falla(fichero_, QStringLiteral("not a report template"));
        if (raiz.value(QLatin1String("version")) != QJsonValue(1)) Falla(fichero_, QStringLiteral("unknown version"));

        Modelo m;
        const QJsonObject pagina = objetoDe(raiz, "pagina");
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
            m.letra = pagina.value(QLatin1String("letra")).toDouble(-1);
            if (m.letra < 4 || m.letra > 40)
                Falla(fichero_, QStringLiteral("font size between 4 and 40 points expected"));
        }
        m.estilo = textoDe(pagina, "estilo");

        m.principal = leeInforme(raiz, false);
        const QJsonValue subinformes = raiz.value(QLatin1String("subinformes"));
        if (!subinformes.isUndefined() && !subinformes.isArray())
            Falla(fichero_, QStringLiteral("\"subinformes\" must be a list"));
        for (const QJsonValue& s : subinformes.toArray()) {
            if (!s.isObject()) Falla(fichero_, QStringLiteral("a subreport must be an object"));
            Informe sub = leeInforme(s.toObject(), true);
            for (const Informe& otro : m.subinformes)
                if (otro.nombre.compare(sub.nombre, Qt::CaseInsensitive) == 0)
                    Falla(fichero_, QStringLiteral("subreport %1 twice").arg(sub.nombre));
            m.subinformes.push_back(std::move(sub));
        }

        // Names are resolved once every report is known.
        for (Informe& sub : m.subinformes) resuelve(m, sub, &m.principal);
        resuelve(m, m.principal, nullptr);
        m.pie = cuerpo(m, m.principal, nullptr, textoDe(pagina, "pie"), false);

        std::vector<bool> colocado(m.subinformes.size(), false);
        std::function<void(const std::vector<Nodo>&)> marca = [&](const std::vector<Nodo>& nodos) {
            for (const Nodo& n : nodos) {
                if (n.tipo == Nodo::Subinforme) {
                    if (colocado[n.subinforme])
                        Falla(fichero_,
                              QStringLiteral("subreport %1 placed twice").arg(m.subinformes[n.subinforme].nombre));
                    colocado[n.subinforme] = true;
                }
                marca(n.hijos);
            }
        };
        marca(m.principal.cuerpo);
        for (std::size_t i = 0; i < colocado.size(); ++i)
            if (!colocado[i]) m.sinColocar.push_back(int(i));
        return m;
    }

private:
    QJsonObject objetoDe(const QJsonObject& o, const char* clave) {
        const QJsonValue v = o.value(QLatin1String(clave));
        if (v.isUndefined()) return {};
        if (!v.isObject()) Falla(fichero_, QStringLiteral("\"%1\" must be an object").arg(QLatin1String(clave)));
        return v.toObject();
    }

    QString textoDe(const QJsonObject& o, const char* clave) {
        const QJsonValue v = o.value(QLatin1String(clave));
        if (v.isUndefined()) return {};
        if (!v.isString()) Falla(fichero_, QStringLiteral("\"%1\" must be a text").arg(QLatin1String(clave)));
        return v.toString();
    }

    QString compruebaNombre(const QString& texto, const QString& que) {
        if (!EsNombre(texto)) Falla(fichero_, QStringLiteral("%1 \"%2\" is not a name").arg(que, texto));
        return texto;
    }

    // Tables and formulas now; the body once every report is known.
    Informe leeInforme(const QJsonObject& o, bool subinforme) {
        Informe r;
        if (subinforme) r.nombre = compruebaNombre(textoDe(o, "nombre"), QStringLiteral("subreport"));
        const QJsonValue tablas = o.value(QLatin1String("tablas"));
        if (!tablas.isUndefined() && !tablas.isArray()) Falla(fichero_, QStringLiteral("\"tablas\" must be a list"));
        for (const QJsonValue& v : tablas.toArray()) {
            if (!v.isObject()) Falla(fichero_, QStringLiteral("a table must be an object"));
            const QJsonObject t = v.toObject();
            Tabla tabla;
            tabla.nombre = compruebaNombre(textoDe(t, "tabla"), QStringLiteral("table"));
            tabla.alias = t.contains(QLatin1String("alias"))
                              ? compruebaNombre(textoDe(t, "alias"), QStringLiteral("alias"))
                              : tabla.nombre;
            if (r.buscaTabla(tabla.alias) >= 0) Falla(fichero_, QStringLiteral("table %1 twice").arg(tabla.alias));
            const QJsonObject enlace = objetoDe(t, "enlace");
            for (auto it = enlace.begin(); it != enlace.end(); ++it) {
                if (!it.value().isString()) Falla(fichero_, QStringLiteral("a link must be a text"));
                Referencia ref;
                ref.columna = it.value().toString();  // ALIAS.COLUMNA, resolved later
                tabla.enlace.emplace_back(compruebaNombre(it.key(), QStringLiteral("column")), ref);
            }
            const QJsonValue orden = t.value(QLatin1String("orden"));
            if (!orden.isUndefined() && !orden.isArray()) Falla(fichero_, QStringLiteral("\"orden\" must be a list"));
            for (const QJsonValue& c : orden.toArray())
                tabla.orden << compruebaNombre(c.toString(), QStringLiteral("column"));
            r.tablas.push_back(std::move(tabla));
        }
        const QJsonObject formulas = objetoDe(o, "formulas");
        for (auto it = formulas.begin(); it != formulas.end(); ++it) {
            if (!it.value().isString()) Falla(fichero_, QStringLiteral("a formula's default must be a text"));
            if (r.buscaFormula(it.key()) >= 0) Falla(fichero_, QStringLiteral("formula %1 twice").arg(it.key()));
            r.formulas.emplace_back(compruebaNombre(it.key(), QStringLiteral("formula")), it.value().toString());
        }
        cuerpos_.push_back(textoDe(o, "cuerpo"));
        return r;
    }

    // ALIAS.COLUMNA in this report (another table than salvo), then in the main one.
    Referencia columnaDe(const Informe& r, const Informe* principal, const QString& texto, int salvo = -1) {
        const qsizetype punto = texto.indexOf(QLatin1Char('.'));
        const QString alias = texto.left(punto);
        const QString columna = texto.mid(punto + 1);
        if (punto < 0 || !EsNombre(alias) || !EsNombre(columna))
            Falla(fichero_, QStringLiteral("\"%1\" is not TABLE.COLUMN").arg(texto));
        Referencia ref = tablaDe(r, principal, alias, salvo);
        ref.columna = columna;
        return ref;
    }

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
        for (int t = 0; t < int(r.tablas.size()); ++t)
            for (auto& [columna, ref] : r.tablas[t].enlace) ref = columnaDe(r, principal, ref.columna, t);
        // Links within a report must not go round in a circle.
        std::vector<int> estado(r.tablas.size(), 0);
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
        const int indice = principal ? int(&r - m.subinformes.data()) + 1 : 0;
        r.cuerpo = cuerpo(m, r, principal, cuerpos_[indice], !principal);
    }

    std::vector<Nodo> cuerpo(const Modelo& m, const Informe& r, const Informe* principal, const QString& html,
                             bool colocaSubinformes) {
        struct Abierto {
            std::vector<Nodo>* nodos;
            QString cierre;  // alias of a repeat, "?" for a condition
        };
        std::vector<Nodo> raiz;
        std::vector<Abierto> pila{{&raiz, QString()}};
        QString texto;
        auto suelta = [&] {
            if (texto.isEmpty()) return;
            Nodo n;
            n.texto = texto;
            pila.back().nodos->push_back(std::move(n));
            texto.clear();
        };
        qsizetype i = 0;
        while (i < html.size()) {
            const QChar c = html.at(i);
            if (c != QLatin1Char('{')) {
                texto += c;
                ++i;
                continue;
            }
            if (i + 1 < html.size() && html.at(i + 1) == QLatin1Char('{')) {
                texto += c;
                i += 2;
                continue;
            }
            const qsizetype fin = finEtiqueta(html, i + 1);
            if (fin < 0) Falla(fichero_, QStringLiteral("a tag without its closing brace"));
            const QString etiqueta = html.mid(i + 1, fin - i - 1);
            i = fin + 1;
            suelta();
            Nodo n;
            const QChar k = etiqueta.isEmpty() ? QChar() : etiqueta.at(0);
            const QString resto = etiqueta.mid(1);
            if (k == QLatin1Char('@')) {
                n.tipo = Nodo::Formula;
                formulaDe(r, principal, resto, n);
            } else if (k == QLatin1Char('#')) {
                n.tipo = Nodo::Repite;
                n.campo = tablaDe(r, principal, compruebaNombre(resto, QStringLiteral("table")));
                pila.back().nodos->push_back(std::move(n));
                pila.push_back({&pila.back().nodos->back().hijos, resto});
                continue;
            } else if (k == QLatin1Char('?')) {
                n.tipo = Nodo::Si;
                condicionDe(r, principal, resto, n);
                pila.back().nodos->push_back(std::move(n));
                pila.push_back({&pila.back().nodos->back().hijos, QStringLiteral("?")});
                continue;
            } else if (k == QLatin1Char('/')) {
                if (pila.size() < 2 || pila.back().cierre.compare(resto, Qt::CaseInsensitive) != 0)
                    Falla(fichero_, QStringLiteral("{/%1} closes nothing open").arg(resto));
                pila.pop_back();
                continue;
            } else if (k == QLatin1Char('>')) {
                if (!colocaSubinformes) Falla(fichero_, QStringLiteral("subreports are placed in the main body only"));
                n.tipo = Nodo::Subinforme;
                for (std::size_t s = 0; s < m.subinformes.size(); ++s)
                    if (m.subinformes[s].nombre.compare(resto, Qt::CaseInsensitive) == 0) n.subinforme = int(s);
                if (n.subinforme < 0) Falla(fichero_, QStringLiteral("no subreport %1").arg(resto));
            } else {
                n.tipo = Nodo::Campo;
                n.campo = columnaDe(r, principal, etiqueta);
            }
            pila.back().nodos->push_back(std::move(n));
        }
        suelta();
        if (pila.size() != 1) Falla(fichero_, QStringLiteral("{%1 is never closed").arg(pila.back().cierre));
        return raiz;
    }

    // The closing brace of a tag, past any quoted literal.
    static qsizetype finEtiqueta(const QString& html, qsizetype i) {
        bool comillas = false;
        for (; i < html.size(); ++i) {
            const QChar c = html.at(i);
            if (c == QLatin1Char('\'')) comillas = !comillas;
            else if (c == QLatin1Char('}') && !comillas) return i;
        }
        return -1;
    }

    void formulaDe(const Informe& r, const Informe* principal, const QString& nombre, Nodo& n) {
        n.texto = compruebaNombre(nombre, QStringLiteral("formula"));
        if (r.buscaFormula(nombre) >= 0) return;
        if (principal && principal->buscaFormula(nombre) >= 0) {
            n.ambitoFormula = 1;
            return;
        }
        Falla(fichero_, QStringLiteral("no formula %1").arg(nombre));
    }

    void condicionDe(const Informe& r, const Informe* principal, const QString& texto, Nodo& n) {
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
            n.otro = columnaDe(r, principal, texto.mid(igual + 1));
        }
    }

    QString fichero_;
    std::vector<QString> cuerpos_;  // main body first, then each subreport's
};

}  // namespace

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

bool EsNombre(const QString& texto) {
    if (texto.isEmpty() || !EsLetra(texto.at(0))) return false;
    for (const QChar c : texto)
        if (!EsLetra(c) && !EsDigito(c)) return false;
    return true;
}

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

Modelo LeePlantilla(const QString& psFichero) {
    const QFileInfo info(psFichero);
    if (!info.exists())
        throw com::Error(err::PlantillaNoExiste,
                         QStringLiteral("The report template %1 does not exist").arg(psFichero).toStdString());
    QFile f(psFichero);
    if (!info.isFile() || !f.open(QIODevice::ReadOnly))
        throw com::Error(err::PlantillaIlegible,
                         QStringLiteral("The report template %1 cannot be read").arg(psFichero).toStdString());
    if (f.size() > kTamanoMaximo) Falla(psFichero, QStringLiteral("too large"));
    const QByteArray bytes = f.read(kTamanoMaximo + 1);
    if (f.error() != QFileDevice::NoError)
        throw com::Error(err::PlantillaIlegible,
                         QStringLiteral("The report template %1 cannot be read").arg(psFichero).toStdString());
    if (bytes.size() > kTamanoMaximo) Falla(psFichero, QStringLiteral("too large"));
    return Lector(psFichero).lee(bytes);
}

}  // namespace report::detail
