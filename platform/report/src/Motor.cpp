#include "Motor.h"

#include <QFile>

#include "ado/Names.h"
#include "ado/Recordset.h"
#include "com/Error.h"
#include "report/Errores.h"

namespace report::detail {

namespace {

// Names are checked when the template is read (letters, digits and "_"), and quoted.
std::string Sql(const QString& nombre) {
    return ado::QuoteIdent(nombre.toStdString());
}

const QString kSaltoPagina = QStringLiteral("<div style=\"page-break-before: always\"></div>");

}  // namespace

int Filas::columna(const QString& nombre) const {
    const QString n = nombre.toUpper();
    for (int i = 0; i < int(columnas.size()); ++i)
        if (columnas[i] == n) return i;
    return -1;
}

Motor::Motor(const Modelo& modelo, const std::vector<Ajustes>& ajustes, const std::vector<Condicion>& seleccion)
    : modelo_(modelo), ajustes_(ajustes), seleccion_(seleccion) {}

Motor::~Motor() {
    for (auto& [clave, cn] : conexiones_) {
        try {
            cn->Close();
        } catch (...) {
        }
    }
}

const Informe& Motor::de(int informe) const {
    return informe == 0 ? modelo_.principal : modelo_.subinformes[informe - 1];
}

Motor::Contexto Motor::principal(const Contexto& c) const {
    Contexto p;
    p.propias = c.principales;
    p.principales = c.principales;
    return p;
}

ado::ConnectionPtr Motor::conexion(const QString& fichero, const QString& contrasena) {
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

const Filas& Motor::lee(int informe, int tabla, const Contexto& c) {
    const Ajustes& a = ajustes_[informe];
    if (a.ficheros[tabla].isEmpty()) return vacia_;
    const Tabla& t = de(informe).tablas[tabla];

    std::string sql = "SELECT * FROM " + Sql(t.nombre);
    std::vector<ado::Variant> valores;
    std::string clave = std::to_string(informe) + '/' + std::to_string(tabla);
    const char* une = " WHERE ";
    auto condicion = [&](const QString& columna, ado::Variant valor) {
        sql += une + Sql(columna) + " = ?";
        une = " AND ";
        clave += '\x1f' + std::to_string(int(valor.Type())) + ':' + valor.AsText();
        valores.push_back(std::move(valor));
    };
    for (const auto& [columna, ref] : t.enlace) condicion(columna, valor(ref, c));
    if (informe == 0)
        for (const Condicion& s : seleccion_)
            if (s.tabla == tabla) condicion(s.columna, ado::Variant(s.valor.toStdString()));
    for (int i = 0; i < t.orden.size(); ++i) sql += (i == 0 ? " ORDER BY " : ", ") + Sql(t.orden[i]);

    auto it = leidas_.find(clave);
    if (it != leidas_.end()) return *it->second;

    auto filas = std::make_unique<Filas>();
    ado::RecordsetPtr rs = conexion(a.ficheros[tabla], a.contrasena)->Execute(sql, valores);
    const long columnas = rs->Fields().Count();
    for (long i = 0; i < columnas; ++i)
        filas->columnas.push_back(QString::fromStdString(rs->Fields()[int(i)].Name()).toUpper());
    for (; !rs->Eof(); rs->MoveNext()) {
        std::vector<ado::Variant> fila;
        fila.reserve(columnas);
        for (long i = 0; i < columnas; ++i) fila.push_back(rs->Fields()[int(i)].Value());
        filas->filas.push_back(std::move(fila));
    }
    rs->Close();
    return *leidas_.emplace(clave, std::move(filas)).first->second;
}

ado::Variant Motor::valor(const Referencia& r, const Contexto& c) {
    const int informe = r.ambito == 0 ? c.informe : 0;
    const Fila& atada = (r.ambito == 0 ? c.propias : c.principales)[r.tabla];
    const Filas* conjunto = atada.conjunto;
    int indice = atada.indice;
    if (!conjunto) {
        conjunto = &lee(informe, r.tabla, r.ambito == 0 ? c : principal(c));
        indice = conjunto->filas.empty() ? -1 : 0;
    }
    if (conjunto->columnas.empty()) return {};  // a table without a data file
    const int columna = conjunto->columna(r.columna);
    if (columna < 0)
        throw com::Error(err::ColumnaDesconocida, QStringLiteral("The table %1 has no column %2")
                                                      .arg(de(informe).tablas[r.tabla].nombre, r.columna)
                                                      .toStdString());
    if (indice < 0) return {};
    return conjunto->filas[indice][columna];
}

QString Motor::formula(const QString& nombre, int ambito, const Contexto& c) const {
    const int informe = ambito == 0 ? c.informe : 0;
    const Informe& r = de(informe);
    const auto& puestas = ajustes_[informe].formulas;
    const auto it = puestas.find(nombre.toUpper());
    if (it != puestas.end()) return it->second;
    return r.formulas[r.buscaFormula(nombre)].second;
}

void Motor::escribe(const std::vector<Nodo>& nodos, Contexto& c, QString& html) {
    for (const Nodo& n : nodos) {
        switch (n.tipo) {
        case Nodo::Texto: html += n.texto; break;
        case Nodo::Campo: html += QString::fromStdString(valor(n.campo, c).AsText()).toHtmlEscaped(); break;
        case Nodo::Formula: html += formula(n.texto, n.ambitoFormula, c).toHtmlEscaped(); break;
        case Nodo::Repite: {
            const int informe = n.campo.ambito == 0 ? c.informe : 0;
            const Filas& filas = lee(informe, n.campo.tabla, n.campo.ambito == 0 ? c : principal(c));
            std::vector<Fila>& atadas = n.campo.ambito == 0 ? c.propias : c.principales;
            const Fila antes = atadas[n.campo.tabla];
            for (int i = 0; i < int(filas.filas.size()); ++i) {
                atadas[n.campo.tabla] = Fila{&filas, i};
                escribe(n.hijos, c, html);
            }
            atadas[n.campo.tabla] = antes;
            break;
        }
        case Nodo::Si: {
            bool cumple = false;
            if (n.condicion == Nodo::TieneFilas) {
                const Fila& atada = (n.campo.ambito == 0 ? c.propias : c.principales)[n.campo.tabla];
                const int informe = n.campo.ambito == 0 ? c.informe : 0;
                cumple = atada.conjunto ||
                         !lee(informe, n.campo.tabla, n.campo.ambito == 0 ? c : principal(c)).filas.empty();
            } else if (n.condicion == Nodo::FormulaIgual) {
                cumple = formula(n.texto, n.ambitoFormula, c) == n.valor;
            } else if (n.condicion == Nodo::CampoIgual) {
                cumple = QString::fromStdString(valor(n.campo, c).AsText()) == n.valor;
            } else {
                cumple = valor(n.campo, c).AsText() == valor(n.otro, c).AsText();
            }
            if (cumple) escribe(n.hijos, c, html);
            break;
        }
        case Nodo::Subinforme: subinforme(n.subinforme, c, html); break;
        }
    }
}

void Motor::subinforme(int s, const Contexto& c, QString& html) {
    Contexto sub;
    sub.informe = s + 1;
    sub.propias.resize(modelo_.subinformes[s].tablas.size());
    sub.principales = c.propias;
    escribe(modelo_.subinformes[s].cuerpo, sub, html);
}

QString Motor::cuerpo() {
    Contexto c;
    c.propias.resize(modelo_.principal.tablas.size());
    c.principales = c.propias;
    QString html;
    auto registro = [&] {
        c.principales = c.propias;
        escribe(modelo_.principal.cuerpo, c, html);
        for (int s : modelo_.sinColocar) subinforme(s, c, html);
    };
    if (modelo_.principal.tablas.empty()) {
        registro();
        return html;
    }
    const Filas& principales = lee(0, 0, c);
    if (principales.filas.empty()) registro();
    for (int i = 0; i < int(principales.filas.size()); ++i) {
        if (i > 0) html += kSaltoPagina;
        c.propias.assign(modelo_.principal.tablas.size(), Fila{});
        c.propias[0] = Fila{&principales, i};
        registro();
    }
    return html;
}

QString Motor::pie() {
    Contexto c;
    c.propias.resize(modelo_.principal.tablas.size());
    c.principales = c.propias;
    if (!modelo_.principal.tablas.empty()) {
        const Filas& principales = lee(0, 0, c);
        if (!principales.filas.empty()) c.propias[0] = Fila{&principales, 0};
        c.principales = c.propias;
    }
    QString html;
    escribe(modelo_.pie, c, html);
    return html;
}

}  // namespace report::detail
