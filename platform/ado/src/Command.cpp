#include "ado/Command.h"

#include "Raise.h"

namespace ado {

RecordsetPtr Command::Execute(long* recordsAffected) const {
    if (!connection_)
        detail::Raise(err::ConnectionInvalid,
                      "No se puede usar la conexión para realizar esta operación. Está cerrada o no es "
                      "válida en este contexto.");
    return connection_->Execute(text_, params_, recordsAffected);
}

}  // namespace ado
