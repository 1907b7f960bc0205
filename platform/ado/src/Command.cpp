#include "ado/Command.h"

#include "Raise.h"

namespace ado {

RecordsetPtr Command::Execute(long* recordsAffected) const {
    if (!connection_)
        detail::Raise(err::ConnectionInvalid,
                      "The connection cannot be used to perform this operation. It is either closed or "
                      "invalid in this context.");
    return connection_->Execute(text_, params_, recordsAffected);
}

}  // namespace ado
