#pragma once
#include <QHash>
#include <QString>

#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Maqueta.h"
#include "Plantilla.h"
#include "ado/Connection.h"
#include "ado/Variant.h"

namespace report::detail {

class Paginador;

// What the program set for one report or subreport.
struct Ajustes {
    std::vector<QString> ficheros;        // data file of each table; empty = none
    std::map<QString, QString> formulas;  // by upper-case name
    QString contrasena;
};

// One condition of the selection: a column of a main table equals a text.
struct Condicion {
    int tabla;
    QString columna;
    QString valor;
};

// The columns of a table as it reads, by upper-case name.
struct Columnas {
    QHash<QString, int> indice;
};

// Rows of one table read at once.
struct Filas {
    std::shared_ptr<const Columnas> columnas;  // null: a table without a data file
    std::vector<std::vector<ado::Variant>> filas;
};
using FilasPtr = std::shared_ptr<const Filas>;

// Lays a template out with its settings, reading the rows it needs as it goes:
// the rows a repeat goes through a few hundred at a time, the rows a value is
// looked up in (the first row of a table for its linked values) once for each set
// of values while they are among the last ones used.
class Motor {
public:
    Motor(const Modelo& modelo, const std::vector<Ajustes>& ajustes, const std::vector<Condicion>& seleccion,
          const Maquetista& maquetista);
    ~Motor();

    // Every main record, each with its subreports, from a new page, in the width.
    void cuerpo(Paginador& paginador, double ancho);
    // The page head or foot (nodos) for the first main record, on page numero of
    // total; what does not print a page number is laid out once.
    Caja pagina(const std::vector<Nodo>& nodos, double ancho, int numero, int total);

private:
    struct Fila {
        FilasPtr conjunto;
        int indice = -1;
    };
    struct Contexto {
        int informe = 0;  // 0 main, k subreport k - 1
        std::vector<Fila> propias;
        std::vector<Fila> principales;
    };
    struct Consulta {
        std::string sql;
        std::vector<ado::Variant> valores;
        std::string clave;
    };
    class Cursor;

    const Informe& de(int informe) const;
    Contexto principal(const Contexto& c) const;
    Consulta consulta(int informe, int tabla, const Contexto& c);
    FilasPtr ejecuta(int informe, int tabla, const Consulta& q, long limite, long desde);
    FilasPtr primera(int informe, int tabla, const Contexto& c);
    FilasPtr trozo(int informe, int tabla, const Consulta& q, long desde);
    FilasPtr buscada(const std::string& clave);
    void guarda(const std::string& clave, FilasPtr filas);
    ado::Variant valor(const Referencia& r, const Contexto& c);
    QString formula(const QString& nombre, int ambito, const Contexto& c) const;
    ado::ConnectionPtr conexion(const QString& fichero, const QString& contrasena);

    // Flows are laid out from the left edge of their width.
    template <class F>
    void repite(const Nodo& n, Contexto& c, F&& cuerpo);
    void flujo(const std::vector<Nodo>& nodos, Contexto& c, Destino& destino, double ancho);
    void parrafo(const Nodo& p, Contexto& c, Destino& destino, double ancho);
    void filas(const std::vector<Nodo>& nodos, const Rejilla& rejilla, Contexto& c, Destino& destino, double ancho);
    Banda fila(const Nodo& tr, const Rejilla& rejilla, Contexto& c, double ancho);
    Caja caja(const std::vector<Nodo>& nodos, Contexto& c, double ancho);
    void linea(const std::vector<Nodo>& nodos, Contexto& c, Parrafo& parrafo, int estilo);
    bool cumple(const Nodo& n, Contexto& c);
    void subinforme(int s, const Contexto& c, Destino& destino, double ancho);
    void registro(Contexto& c, Destino& destino, double ancho);
    // Laid out once for each width: what prints the same whatever the data, and in
    // the page head and foot (the first main record) what prints no page number.
    bool fijo(const Nodo& n) const { return n.constante || (enPagina_ && !n.numerado); }

    const Modelo& modelo_;
    const std::vector<Ajustes>& ajustes_;
    const std::vector<Condicion>& seleccion_;
    const Maquetista& maquetista_;
    std::map<std::string, ado::ConnectionPtr> conexiones_;
    std::map<std::pair<int, int>, std::shared_ptr<const Columnas>> columnas_;
    // the last looked-up rows, the most recent first
    std::list<std::pair<std::string, FilasPtr>> recientes_;
    std::unordered_map<std::string, std::list<std::pair<std::string, FilasPtr>>::iterator> buscadas_;
    // what prints the same whatever the data, laid out once for each width
    std::map<std::pair<const Nodo*, long long>, std::shared_ptr<const QTextLayout>> parrafos_;
    std::map<std::pair<const Nodo*, long long>, Caja> cajas_;
    FilasPtr vacia_;
    bool enPagina_ = false;  // laying out the page head or foot
    int numero_ = 0, total_ = 0;
};

}  // namespace report::detail
