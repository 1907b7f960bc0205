#pragma once
// One call's work on one database: a fresh QZADO05, its connection and one
// recordset, all released (the connection closed) when the session ends.
#include <string>
#include <vector>

#include "Classes.h"
#include "com/Ptr.h"

namespace qz8005lib {

// Where a call's database lies.
struct Database {
    const std::string& base;
    const std::string& system;
    const std::string& password;
};

class Session {
public:
    // The class of this library, made directly: no registry is needed for it.
    Session() : object_(new QZADO05()), ado_(com::Ptr<_QZADO05>::attach(object_)) {}
    ~Session() {
        recordset_.reset();  // releasing a recordset closes it
        if (connected_) ado_->DesConectaADO(connection_);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool Connect(const Database& db) {
        connected_ = ado_->ConectaADO(connection_, db.base, db.system, db.password) == 0;
        return connected_;
    }

    // Opens the session's recordset; true when RsADO succeeded.
    bool Open(const std::string& sql, T_Bloqueo lock, const std::vector<ado::Variant>& params) {
        return ado_->RsADO(recordset_, connection_, sql, lock, params) == 0;
    }

    // The error of the Connect or Open that failed.
    const Failure& LastFailure() const { return object_->LastFailure(); }

    ado::Recordset& Recordset() const { return *recordset_; }
    ado::Connection& Connection() const { return *connection_; }

private:
    QZADO05* object_;  // owned by ado_
    com::Ptr<_QZADO05> ado_;
    ado::ConnectionPtr connection_;
    ado::RecordsetPtr recordset_;
    bool connected_ = false;
};

}  // namespace qz8005lib
