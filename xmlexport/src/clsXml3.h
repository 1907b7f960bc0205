#pragma once
#include <functional>
#include <string>

#include "Documento.h"
#include "Ordoxa3/Ordoxa3.h"

namespace Ordoxa3 {

// Loads one database: its file path, the name the document gives it and its
// password. Raises com::Error when the database cannot be opened or read.
using LectorBase = std::function<Base(const std::string& ruta, const std::string& nombre,
                                      const std::string& password)>;

// The reader over the data layer.
Base Lee_Base(const std::string& ruta, const std::string& nombre, const std::string& password);

class clsXml3 final : public com::Object<_clsXml3> {
public:
    explicit clsXml3(LectorBase lector = Lee_Base) : m_lector(std::move(lector)) {}

    bool Generar_XML(T_Identificacion& psIdentifica, T_Bases_Array& psBases, T_XML& psXML,
                     std::string& psTitulo) override;
    bool Comprime_XML(T_XML& psFichXML) override;
    std::string Obten_Hash_En_XML(std::string& psApendice, T_Bases_Array& psBases, T_XML& psXML) override;

private:
    // A new list with every database of the array, in array order.
    void Carga(const T_Bases_Array& bases);
    static bool Copia_Fichero(const std::string& origen, const std::string& destino, Tipo_Copia tipo);

    LectorBase m_lector;
    ListaBases m_bases;
};

}  // namespace Ordoxa3
