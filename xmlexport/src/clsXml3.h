#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Document.h"
#include "Ordoxa3/Ordoxa3.h"

namespace Ordoxa3 {

// Loads one database: its file path, the name the document gives it and its
// password. Raises com::Error when the database cannot be opened or read.
using DatabaseLoader =
    std::function<Database(const std::string& ruta, const std::string& nombre, const std::string& password)>;

// Reads one database into the receptor (Database to EndDatabase) as its rows come
// from the data layer. Raises com::Error when it cannot be opened or read.
void Lee_Base(const std::string& ruta, const std::string& nombre, const std::string& password, Receiver& receptor);

class clsXml3 final : public com::Object<_clsXml3> {
public:
    clsXml3() = default;
    // Reads through the loader instead (content held whole).
    explicit clsXml3(DatabaseLoader lector);

    bool Generar_XML(T_Identificacion& psIdentifica, T_Bases_Array& psBases, T_XML& psXML,
                     std::string& psTitulo) override;
    bool Comprime_XML(T_XML& psFichXML) override;
    std::string Obten_Hash_En_XML(std::string& psApendice, T_Bases_Array& psBases, T_XML& psXML) override;

private:
    using DatabaseReader = std::function<void(const std::string& ruta, const std::string& nombre,
                                              const std::string& password, Receiver& receptor)>;

    // Every database of the array in array order, each read while it is
    // handed on, none kept.
    DatabaseSource WalkDatabases(const T_Bases_Array& bases) const;
    static bool Copia_Fichero(const std::string& origen, const std::string& destino, Tipo_Copia tipo);

    DatabaseReader reader_ = Lee_Base;

    // The databases section that the last Obten_Hash_En_XML made, with the
    // databases it read and the state of their files then. Generar_XML
    // writes it instead of reading them again while they are the same
    // files, unchanged, and lets it go.
    struct FileStamp {
        bool exists = false;
        std::uint64_t device = 0, inode = 0, tamano = 0;
        std::int64_t seconds = 0, nanos = 0;
        std::string cabecera;
        bool operator==(const FileStamp&) const = default;
    };
    struct HashedSection {
        T_Bases_Array bases;
        std::vector<FileStamp> stamps;
        Section seccion;
    };
    static std::vector<FileStamp> Stamps(const T_Bases_Array& bases);
    std::optional<HashedSection> section_;
};

}  // namespace Ordoxa3
