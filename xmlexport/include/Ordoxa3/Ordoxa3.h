#pragma once
// Type library of Ordoxa3: identities, records, enumeration and the two
// interfaces. Callers include this header and create the classes by class
// identity; they never link the library. Texts are UTF-8.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "com/Guid.h"
#include "com/Unknown.h"

namespace Ordoxa3 {

inline constexpr com::Guid LIBID_Ordoxa3 = com::makeGuid("{BD146275-3007-43D8-AB09-7DD53E12BF79}");
inline constexpr com::Guid CLSID_clsXml3 = com::makeGuid("{A0E67F36-0E34-4DA9-9517-142F5259D9B4}");
inline constexpr com::Guid CLSID_clsMD5 = com::makeGuid("{3A3BE1AD-2B8A-4416-BE21-EB00DA649E49}");
inline constexpr int LibVersionMajor = 1;
inline constexpr int LibVersionMinor = 1;

// One database to write out.
struct T_Bases {
    static constexpr com::Guid ID = com::makeGuid("{DB3AF6EE-57DE-4B20-831F-8C8C18538D94}");
    std::string Ubicacion;  // folder of the file, ending in "/"
    std::string Nombre;     // file name without extension; also its name in the document
    std::string Extension;  // without the dot
    std::string PassWord;   // empty when the database has none
};

// The document file.
struct T_XML {
    static constexpr com::Guid ID = com::makeGuid("{9DE0526D-8E3D-4F26-8AAF-13F6645805D0}");
    std::string Ubica;      // folder, ending in "/"
    std::string Nombre;     // file name with its extension
    std::string Extension;  // extension of the packed copy, without the dot
};

// Overwrite rule of a file copy.
enum Tipo_Copia : std::int32_t {
    Sobreescribir = 0,     // the copy may replace an existing file
    No_sobreescribir = 1,  // the copy fails when the target exists
};
inline constexpr com::Guid Tipo_Copia_ID = com::makeGuid("{3C5EEA87-486E-4D95-87A7-BEF7D1E4A5D8}");

// The identification block: ordered pairs, first the element name (item 1),
// second its value (item 2).
using Par_Identificacion = std::pair<std::string, std::string>;
using T_Identificacion = std::vector<Par_Identificacion>;

// The array of databases: element k of the vector is the array's index k + 1,
// so the array's upper bound is the vector's size (0 for an empty array).
using T_Bases_Array = std::vector<T_Bases>;

// Every failure is raised as com::Error (number, description).
struct _clsXml3 : com::IUnknown {
    static constexpr com::Guid IID = com::makeGuid("{DE04A477-F408-4793-BF4E-A518588920FF}");

    // Reads every database of psBases and writes the export document to
    // psXML.Ubica + psXML.Nombre. True when a document was saved; false when
    // psBases is empty (nothing is read or written).
    virtual bool Generar_XML(T_Identificacion& psIdentifica, T_Bases_Array& psBases, T_XML& psXML,
                             std::string& psTitulo) = 0;
    // Packs the written document into the packed copy; the answer of the zip
    // component. The current folder ends at the library's folder.
    virtual bool Comprime_XML(T_XML& psFichXML) = 0;
    // Hash of psApendice followed by the databases section of the document;
    // empty when psBases is empty. psXML is not read.
    virtual std::string Obten_Hash_En_XML(std::string& psApendice, T_Bases_Array& psBases, T_XML& psXML) = 0;
};

// The system's digest. Only DigestFileToHexStr records errors; the others
// raise them as com::Error.
struct _clsMD5 : com::IUnknown {
    static constexpr com::Guid IID = com::makeGuid("{5DBB4139-65E4-46A0-8693-6300BFF89F6E}");

    virtual std::string strMarcaFichero() = 0;
    virtual std::int16_t intError() = 0;
    virtual std::string strError() = 0;
    virtual bool booProcesoOK() = 0;
    virtual std::string RegisterA() = 0;
    virtual std::string RegisterB() = 0;
    virtual std::string RegisterC() = 0;
    virtual std::string RegisterD() = 0;
    virtual std::string DigestFileToHexStr(const std::string& FileName, std::int32_t p_lngLongitudMarca,
                                           const std::optional<std::string>& p_strClave = std::nullopt) = 0;
    virtual std::string DigestStrToHexStr(const std::string& SourceString, bool* p_booHacerMal = nullptr) = 0;
    virtual std::string GetValues() = 0;
    virtual void MD5Init() = 0;
    virtual void MD5Final() = 0;
    virtual void MD5Update(std::int32_t InputLen, const std::vector<std::uint8_t>& InputBuffer,
                           bool* p_booHacerMal = nullptr) = 0;
    virtual std::int32_t LongLeftRotate(std::int32_t& value, std::int32_t& bits) = 0;
};

}  // namespace Ordoxa3
