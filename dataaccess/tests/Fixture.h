#pragma once
// Each test registers the library in a registry of its own and creates its
// classes by class identity, as the program does, on databases built from
// the delivered SQL in a temporary folder.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "QZ8005LIB/QZ8005LIB.h"
#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "com/Runtime.h"
#include "dbbuild/DbBuild.h"
#include "qzdata/DataSql.h"
#include "support/TempDir.h"
#include "system/EventLog.h"

namespace qztest {

using namespace QZ8005LIB;
namespace fs = std::filesystem;

// Event-log entries, kept instead of going to the system log.
struct RecordingSink : sys::EventSink {
    struct Entry {
        std::string source;
        sys::EventType type;
        std::string text;
    };
    std::vector<Entry> entries;
    void write(const std::string& source, sys::EventType type, const std::string& text) override {
        entries.push_back({source, type, text});
    }
};

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = tmp_.path();
        setenv("QZ_COM_REGISTRY", (dir_ + "components.reg").c_str(), 1);
        ASSERT_EQ(com::S_OK, com::RegisterServer(QZ8005LIB_FILE));
        previousSink_ = sys::SetEventSink(&log_);
    }

    void TearDown() override {
        sys::SetEventSink(previousSink_);
        unsetenv("QZ_COM_REGISTRY");
    }

    template <class I>
    com::Ptr<I> Create(const com::Guid& clsid) {
        com::Ptr<I> object;
        EXPECT_EQ(com::S_OK, com::CreateInstance(clsid, object));
        return object;
    }

    std::string Path(const std::string& name) const { return dir_ + name; }

    // A new database file in the test's folder, enciphered when key is given.
    std::string BuildDb(const std::string& name, const std::string& key = {},
                        const std::vector<std::string>& sql = qzdata::applicationSql()) {
        std::string error;
        const std::string path = Path(name);
        EXPECT_TRUE(dbbuild::BuildDatabase(path, key, sql, error)) << error;
        return path;
    }

    // A connection of the test's own, past the library.
    static ado::ConnectionPtr Connect(const std::string& path, const std::string& password = {},
                                      long mode = ado::ConnectModeEnum::Unknown) {
        auto connection = ado::Connection::Create();
        ado::ConnectionParams params;
        params.dataSource = path;
        params.password = password;
        connection->SetMode(mode);
        connection->Open(params);
        return connection;
    }

    static void Exec(const std::string& path, const std::string& sql, const std::vector<ado::Variant>& params = {},
                     const std::string& password = {}) {
        Connect(path, password)->Execute(sql, params);
    }

    // The first column of the first row of a query.
    static ado::Variant Scalar(const std::string& path, const std::string& sql,
                               const std::vector<ado::Variant>& params = {}) {
        auto connection = Connect(path);
        auto rs = connection->Execute(sql, params);
        return rs->Fields()[0].Value();
    }

    qztest::TempDir tmp_;
    std::string dir_;
    RecordingSink log_;
    sys::EventSink* previousSink_ = nullptr;
};

}  // namespace qztest
