#pragma once
#include <QString>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Plantilla.h"
#include "ado/Connection.h"
#include "ado/Variant.h"

namespace report::detail {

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

// The rows of one table read for one set of linked values.
struct Filas {
    std::vector<QString> columnas;  // upper case
    std::vector<std::vector<ado::Variant>> filas;
    int columna(const QString& nombre) const;
};

// Turns a template and its settings into the HTML of the whole form, reading
// the rows it needs (each set once) from the data files.
class Motor {
public:
    Motor(const Modelo& modelo, const std::vector<Ajustes>& ajustes, const std::vector<Condicion>& seleccion);
    ~Motor();

    QString cuerpo();  // every main record, each with its subreports
    QString pie();     // the page foot, for the first main record

private:
    struct Fila {
        const Filas* conjunto = nullptr;
        int indice = -1;
    };
    struct Contexto {
        int informe = 0;  // 0 main, k subreport k - 1
        std::vector<Fila> propias;
        std::vector<Fila> principales;
    };

    const Informe& de(int informe) const;
    Contexto principal(const Contexto& c) const;
    const Filas& lee(int informe, int tabla, const Contexto& c);
    ado::Variant valor(const Referencia& r, const Contexto& c);
    QString formula(const QString& nombre, int ambito, const Contexto& c) const;
    void escribe(const std::vector<Nodo>& nodos, Contexto& c, QString& html);
    void subinforme(int s, const Contexto& c, QString& html);
    ado::ConnectionPtr conexion(const QString& fichero, const QString& contrasena);

    const Modelo& modelo_;
    const std::vector<Ajustes>& ajustes_;
    const std::vector<Condicion>& seleccion_;
    std::map<std::string, ado::ConnectionPtr> conexiones_;
    std::map<std::string, std::unique_ptr<Filas>> leidas_;
    Filas vacia_;
};

}  // namespace report::detail
