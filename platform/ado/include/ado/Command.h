#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ado/Connection.h"
#include "ado/Variant.h"

namespace ado {

// A statement with positional "?" parameters on a connection.
class Command {
public:
    ConnectionPtr ActiveConnection() const { return connection_; }
    void SetActiveConnection(ConnectionPtr connection) { connection_ = std::move(connection); }
    const std::string& CommandText() const { return text_; }
    void SetCommandText(std::string text) { text_ = std::move(text); }

    // Values of the markers, in marker order.
    std::vector<Variant>& Parameters() { return params_; }
    const std::vector<Variant>& Parameters() const { return params_; }
    void AppendParameter(Variant value) { params_.push_back(std::move(value)); }

    // Runs the statement as Connection::Execute does; ConnectionInvalid without one.
    RecordsetPtr Execute(long* recordsAffected = nullptr) const;

private:
    ConnectionPtr connection_;
    std::string text_;
    std::vector<Variant> params_;
};

using CommandPtr = std::shared_ptr<Command>;

}  // namespace ado
