/*
 * Runs the command's text with its parameters on its connection and raises ConnectionInvalid when
 * no connection is set.
 */
#include "ado/Command.h"

#include "Raise.h"

namespace ado {

RecordsetPtr Command::Execute(long* recordsAffected) const {
    if (!connection_) detail::Raise(err::ConnectionInvalid);
    return connection_->Execute(text_, params_, recordsAffected);
}

}  // namespace ado
