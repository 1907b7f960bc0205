/*
 * Throws com::Error with source "qzado", a Spanish description and an optional engine code.
 * Descriptions come either from a table of standard error numbers or from a path wrapped in a
 * per-failure prefix and suffix. RaiseFile indexes kFileTexts by the FileFailure value, and the
 * static_assert keeps the table as long as the enum through BadPassword.
 */
#include "Raise.h"

#include <iterator>

#include "com/Error.h"

namespace ado::detail {

namespace {

struct Standard {
    long number;
    const char* description;
};

// Descriptions for Raise(number) and Description; the first entry also serves as the fallback
// text.
const Standard kStandard[] = {
    {err::Unspecified, "Error no especificado."},
    {err::NotValidPassword, "No es una contraseña válida."},
    {err::SyntaxError, "Error de sintaxis en la instrucción SQL."},
    {err::MissingParameter, "No se han especificado valores para algunos de los parámetros requeridos."},
    {err::DeletedRow, "El identificador de fila hace referencia a una fila eliminada o marcada para eliminación."},
    {err::NoTransaction, "No hay ninguna transacción activa."},
    {err::NoCurrentRecord,
     "BOF o EOF es True, o el registro actual se eliminó. La operación solicitada requiere un registro actual."},
    {err::NotUpdatable,
     "El conjunto de registros actual no admite actualizaciones. Puede que se trate de una limitación del "
     "proveedor o del tipo de bloqueo seleccionado."},
    {err::ItemNotFound,
     "No se encontró el elemento en la colección correspondiente al nombre o al ordinal solicitado."},
    {err::ObjectClosed, "No se permite realizar la operación si el objeto está cerrado."},
    {err::ObjectOpen, "No se permite realizar la operación si el objeto está abierto."},
    {err::ConnectionInvalid,
     "No se puede usar la conexión para realizar esta operación. Está cerrada o no es válida en este contexto."},
    {err::TypeMismatch, "No coinciden los tipos"},
    {err::Overflow, "Desbordamiento"},
    {err::InvalidUseOfNull, "Uso no válido de Null"},
};

// The texts of FileFailure, in its order: the number, and what comes before and after the path.
struct FileText {
    long number;
    const char* before;
    const char* after;
};

// Indexed by the FileFailure value, so the entries must stay in the enum's order.
const FileText kFileTexts[] = {
    {err::Unspecified, "No se encuentra el archivo '", "'."},
    {err::Unspecified, "'", "' no es una ruta de acceso válida."},
    {err::Unspecified, "No se puede abrir el archivo '", "'."},
    {err::Unspecified, "Formato de base de datos '", "' no reconocido."},
    {err::NotValidPassword, "No es una contraseña válida o el archivo '", "' está dañado."},
};
// A new failure after BadPassword, or a missing entry, stops the build here.
static_assert(std::size(kFileTexts) == static_cast<size_t>(FileFailure::BadPassword) + 1);

}  // namespace

void Raise(long number, const std::string& description, int engineCode) {
    throw com::Error(number, description, "qzado", engineCode);
}

std::string Description(long number) {
    for (const Standard& s : kStandard)
        if (s.number == number) return s.description;
    // A number not in the table gets the unspecified-error text.
    return kStandard[0].description;
}

void Raise(long number, int engineCode) {
    Raise(number, Description(number), engineCode);
}

void RaiseFile(FileFailure failure, const std::string& path, int engineCode) {
    // The failure's entry supplies the number and the text placed before and after the path.
    const FileText& text = kFileTexts[static_cast<size_t>(failure)];
    Raise(text.number, text.before + path + text.after, engineCode);
}

}  // namespace ado::detail
