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
struct Field {
    std::string Name;
    std::string Value;
};
using FieldList = std::vector<Field>;  // one per column, in column order

struct Table {
    std::string Name;
    std::vector<FieldList> Rows;  // in reading order
};

struct Database {
    std::string Name;
    std::vector<Table> Tables;
};
using DatabaseList = std::vector<Database>;

// The loop counters of the writer are 16-bit: at most this many items at a
// level, and rows in a table.
constexpr std::size_t kMaxItems = 32766;
constexpr std::size_t kMaxRows = 32765;

// Raises the overflow error when a loop of n passes cannot be counted.
void CheckCount(std::size_t n, std::size_t limite);

// Takes the content of the databases in document order while it is read, so
// that it never has to be held whole. The writer checks every count against
// its 16-bit counters as it comes and raises the overflow error.
class Receiver {
public:
    virtual ~Receiver() = default;
    virtual void Databases(std::size_t numero) = 0;
    virtual void Database(const std::string& nombre, std::size_t tablas) = 0;
    // A table and the number of its rows, which follow.
    virtual void Table(const std::string& nombre, std::size_t filas) = 0;
    // One row: the column names and the value texts ("" for Null), in column order.
    virtual void Row(const std::vector<std::string>& columnas, const std::vector<std::string>& valores) = 0;
    virtual void EndTable() = 0;
    virtual void EndDatabase() = 0;
    virtual void EndDatabases() = 0;
};

// The databases of one export, handed to a receptor from Databases to EndDatabases.
using DatabaseSource = std::function<void(Receiver&)>;

// Hands loaded content to a receptor: one database (Database to EndDatabase), or a
// list (Databases to EndDatabases).
void Walk(const Database& base, Receiver& receptor);
void Walk(const DatabaseList& bases, Receiver& receptor);

// Appends the databases section (from "<BASES NUMERO='" to "</BASES>"),
// every line followed by CR LF, as UTF-8.
void WriteDatabases(std::string& out, const DatabaseList& bases);

// The whole document as UTF-8 lines.
std::string DocumentText(const T_Identificacion& identifica, const std::string& titulo, const DatabaseList& bases);

// The document's bytes: UTF-16 little-endian after the mark FF FE.
std::string DocumentBytes(const std::string& textoUtf8);

// The databases section as the document holds it, UTF-16 little-endian
// bytes, kept in a file in memory (no disk, and no pages of the process to
// fault in one by one). Not kept when that file cannot be made or written.
class Section {
public:
    Section();
    ~Section();
    Section(Section&& otra) noexcept;
    Section& operator=(Section&& otra) noexcept;
    Section(const Section&) = delete;
    Section& operator=(const Section&) = delete;

    bool Stored() const { return fd_ >= 0; }
    std::uint64_t Bytes() const { return bytes_; }
    void Append(std::string_view bytes);
    // Reads n bytes from position desde; false when they are not all there.
    bool Read(char* destino, std::size_t n, std::uint64_t desde) const;

private:
    void Release();
    int fd_ = -1;
    std::uint64_t bytes_ = 0;
};

// Writes and saves the document of the databases to the path, as
// DocumentBytes of DocumentText would give it, while they are read. The
// bytes go to a new file beside it that takes its name once they are all
// written: a file of that name is replaced only then, and on any failure it
// stays as it was and the error is raised.
void Escribe_XML(const T_Identificacion& identifica, const std::string& titulo, const DatabaseSource& bases,
                 const std::string& ruta);
// The same with the databases section already made.
void Escribe_XML(const T_Identificacion& identifica, const std::string& titulo, const Section& seccion,
                 const std::string& ruta);

// The hash of the appendix followed by the databases section, the section's
// characters as one Windows-1252 byte each, computed while the databases are
// read; the section's bytes go to `seccion` when given.
std::string HashDatabases(const std::string& apendice, const DatabaseSource& bases, Section* seccion = nullptr);

}  // namespace Ordoxa3
