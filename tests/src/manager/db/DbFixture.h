#pragma once
// A fresh embedded database with the installation schema, and the application connection
// of ManagerDB opened on it with the library kind under test.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "DbSchema.h"
#include "TestDatabase.h"
#include "core/Variant.h"
#include "manager/config/ConnectionInfo.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/ManagerDB.h"
#include "sql/Statement.h"
#include "sql/Transaction.h"

class DbFixture {
public:
    DbFixture() : db_(std::make_unique<TestDatabase>()) { buildSchema(*db_); }
    ~DbFixture() {
        auto& m = mng::ManagerDB::instance();
        while (m.useCount() > 0) m.done();
    }

    TestDatabase& testDb() { return *db_; }

    mng::ConnectionInfo link(int kind = 3) const { return testLink(*db_, kind); }

    // Opens the application connection with library kind 1 or 2.
    mng::ConnectionMan& start(int libType) {
        auto& m = mng::ManagerDB::instance();
        m.init(libType);
        m.setConnectionInfo(link());
        m.connect();
        return *m.getConnectionMan();
    }

    // A value read through a separate attachment: sees only committed work.
    core::Variant scalar(const std::string& sqlText) { return db_->scalar(sqlText); }
    int64_t count(const std::string& table, const std::string& where = {}) {
        return scalar("select count(*) from " + table + (where.empty() ? "" : " where " + where)).toInt64();
    }
    void exec(const std::string& statement) { db_->exec(statement); }

private:
    std::unique_ptr<TestDatabase> db_;
};

// Runs a test body once per library kind.
class LibTest : public ::testing::TestWithParam<int> {
protected:
    DbFixture fx;
    mng::ConnectionMan& start() { return fx.start(GetParam()); }
};
