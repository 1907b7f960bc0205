#pragma once
// The export document: the content loaded from the databases and its writer.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Ordoxa3/CodificaXML.h"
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

// Takes the content of the databases in document order while it is read, so
// that it never has to be held whole. The writer checks every count against
// its 16-bit counters as it comes and raises the overflow error.
class Receptor {
public:
    virtual ~Receptor() = default;
    virtual void Bases(std::size_t numero) = 0;
    virtual void Base(const std::string& nombre, std::size_t tablas) = 0;
    // A table and the number of its rows, which follow.
    virtual void Tabla(const std::string& nombre, std::size_t filas) = 0;
    // One row: the column names and the value texts ("" for Null), in column order.
    virtual void Fila(const std::vector<std::string>& columnas, const std::vector<std::string>& valores) = 0;
    virtual void FinTabla() = 0;
    virtual void FinBase() = 0;
    virtual void FinBases() = 0;
};

// The databases of one export, handed to a receptor from Bases to FinBases.
using Recorrido = std::function<void(Receptor&)>;

// Hands loaded content to a receptor: one database (Base to FinBase), or a
// list (Bases to FinBases).
void Recorre(const Base& base, Receptor& receptor);
void Recorre(const ListaBases& bases, Receptor& receptor);

// Appends the databases section (from "<BASES NUMERO='" to "</BASES>"),
// every line followed by CR LF, as UTF-8.
void Escribe_Bases(std::string& out, const ListaBases& bases);

// The whole document as UTF-8 lines.
std::string Texto_Documento(const T_Identificacion& identifica, const std::string& titulo, const ListaBases& bases);

// The document's bytes: UTF-16 little-endian after the mark FF FE.
std::string Bytes_Documento(const std::string& textoUtf8);

// The databases section as the document holds it, UTF-16 little-endian
// bytes, kept in a file in memory (no disk, and no pages of the process to
// fault in one by one). Not kept when that file cannot be made or written.
class Seccion {
public:
    Seccion();
    ~Seccion();
    Seccion(Seccion&& otra) noexcept;
    Seccion& operator=(Seccion&& otra) noexcept;
    Seccion(const Seccion&) = delete;
    Seccion& operator=(const Seccion&) = delete;

    bool Guardada() const { return fd_ >= 0; }
    std::uint64_t Bytes() const { return bytes_; }
    void Anade(std::string_view bytes);
    // Reads n bytes from position desde; false when they are not all there.
    bool Lee(char* destino, std::size_t n, std::uint64_t desde) const;

private:
    void Suelta();
    int fd_ = -1;
    std::uint64_t bytes_ = 0;
};

// Writes and saves the document of the databases to the path, as
// Bytes_Documento of Texto_Documento would give it, while they are read. The
// bytes go to a new file beside it that takes its name once they are all
// written: a file of that name is replaced only then, and on any failure it
// stays as it was and the error is raised.
void Escribe_XML(const T_Identificacion& identifica, const std::string& titulo, const Recorrido& bases,
                 const std::string& ruta);
// The same with the databases section already made.
void Escribe_XML(const T_Identificacion& identifica, const std::string& titulo, const Seccion& seccion,
                 const std::string& ruta);

// The hash of the appendix followed by the databases section, the section's
// characters as one Windows-1252 byte each, computed while the databases are
// read; the section's bytes go to `seccion` when given.
std::string Hash_Bases(const std::string& apendice, const Recorrido& bases, Seccion* seccion = nullptr);

}  // namespace Ordoxa3
