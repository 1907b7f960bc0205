#pragma once
// The export document: the content loaded from the databases and its writer.
#include <string>
#include <vector>

#include "Ordoxa3/Ordoxa3.h"

namespace Ordoxa3 {

// One column of one row: its name and its value as text ("" for Null).
struct Campo {
    std::string Nombre;
    std::string Valor;
};
using ListaCampos = std::vector<Campo>;  // one per column, in column order

struct Tabla {
    std::string Nombre;
    std::vector<ListaCampos> Registros;  // in reading order
};

struct Base {
    std::string Nombre;
    std::vector<Tabla> Tablas;
};
using ListaBases = std::vector<Base>;

// The loop counters of the writer are 16-bit: at most this many items at a
// level, and rows in a table.
constexpr std::size_t kMaxElementos = 32766;
constexpr std::size_t kMaxRegistros = 32765;

// Raises the overflow error when a loop of n passes cannot be counted.
void Comprueba_Cuenta(std::size_t n, std::size_t limite);

// Escapes a value: "<", ">", "&" and the double quote, in that order, each
// over the whole text (so "<" ends as "&amp;lt;").
std::string Codifica_XML(const std::string& texto);

// Appends the databases section (from "<BASES NUMERO='" to "</BASES>"),
// every line followed by CR LF, as UTF-8.
void Escribe_Bases(std::string& out, const ListaBases& bases);

// The whole document as UTF-8 lines.
std::string Texto_Documento(const T_Identificacion& identifica, const std::string& titulo,
                            const ListaBases& bases);

// The document's bytes: UTF-16 little-endian after the mark FF FE.
std::string Bytes_Documento(const std::string& textoUtf8);

// Raises the overflow error of the writer's counters before anything is
// written: too many identification pairs, databases, tables, rows or columns.
void Comprueba_Contenido(const T_Identificacion& identifica, const ListaBases& bases);

// Writes and saves the document (the bytes of Bytes_Documento of
// Texto_Documento) to the path. The bytes go to a new file beside it that
// takes its name once they are all written: a file of that name is replaced
// only then, and on any failure it stays as it was and the error is raised.
void Escribe_XML(const T_Identificacion& identifica, const std::string& titulo, const ListaBases& bases,
                 const std::string& ruta);

}  // namespace Ordoxa3
