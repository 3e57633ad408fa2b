#pragma once
// Two embedded databases at once: the program's own (operator KSIEGOWA, id 41, logged in)
// and the budget ledger's with its B_ tables from budget_fixture.sql on a connection of
// its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "BudgetDatabases.h"
#include "DbSchema.h"
#include "ManagerTestLink.h"
#include "TestDatabase.h"
#include "manager/Manager.h"
#include "manager/config/ConnectionInfo.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/User.h"

class BudgetDb : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        makeBudgetDatabases(main_, budget_);
    }
    static void TearDownTestSuite() {
        main_.reset();
        budget_.reset();
    }
    void SetUp() override {
        startManager(*main_);
        mng::User u;
        u.setName("KSIEGOWA");
        u.setPassword("haslo");
        ASSERT_TRUE(mng::ManagerDB::instance().login(u));
        mng::ConnectionInfo ci;
        ci.setKind(3);
        ci.setName("Budżet");
        ci.setAlias(budget_->path());
        ci.setUser("SYSDBA");
        connection_ = std::make_unique<mng::ConnectionMan>(mng::ManagerDB::instance().getLibType());
        connection_->connectTo(ci);
    }
    void TearDown() override {
        connection_.reset();
        releaseManager();
    }
    mng::ConnectionMan* budget() { return connection_.get(); }

    static std::unique_ptr<TestDatabase> main_;
    static std::unique_ptr<TestDatabase> budget_;
    // The budget ledger's own connection (as the manager opens it for a link of its own).
    std::unique_ptr<mng::ConnectionMan> connection_;
};

inline std::unique_ptr<TestDatabase> BudgetDb::main_;
inline std::unique_ptr<TestDatabase> BudgetDb::budget_;
