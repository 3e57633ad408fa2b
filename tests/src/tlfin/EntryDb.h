#pragma once
// Two embedded databases at once: the program's own (system 512, operator KSIEGOWA logged
// in) and the budget ledger's (its B_ tables from budget_fixture.sql and entry_fixture.sql,
// the same operator with the same digest and the budget rights given). Application 128 names
// the budget database; any modal showing that a test did not answer fails it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

#include "BudgetDatabases.h"
#include "DbSchema.h"
#include "ManagerTestLink.h"
#include "TestDatabase.h"
#include "core/Currency.h"
#include "core/Files.h"
#include "manager/Manager.h"
#include "manager/config/Configuration.h"
#include "manager/config/ConnectionInfo.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/User.h"
#include "ui/ModalHook.h"

// Amounts written in whole grosze, as the operator reads them.
inline core::Currency grosze(std::int64_t g) { return core::Currency::fromRaw(g * 100); }

class EntryDb : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        makeBudgetDatabases(main_, budget_);
        budget_->runScript(budgetFixture("entry_fixture.sql"));
        digestCopied_ = false;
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
        if (!digestCopied_) {
            // The main database keeps the digest since the first login.
            const std::string digest = main_->scalar("select HASLO from OP_OPER where KOD_OPER = 41").toString();
            budget_->exec("insert into OP_OPER (KOD_OPER, NAZWA, HASLO, STATUS) values (7, 'KSIEGOWA', '" + digest +
                          "', 'A')");
            digestCopied_ = true;
        }
        budgetLinks({budget_->path()});
        core::SetProgramSettings("VELMORA.INI", main_->folder());
    }
    void TearDown() override {
        core::SetProgramSettings("");
        mng::ConnectionMan::setUserServices({});
        releaseManager();
    }

    static void dropBudgetApplication() { dropApplication(128); }
    // Application 128 with one link per database path given (none: an empty list).
    static void budgetLinks(std::initializer_list<std::string> paths) { applicationLinks(128, "B", "Budżet", paths); }
    static void grant(const std::string& right) {
        budget_->exec("insert into OP_OPFUN values (7, 128, '" + right + "')");
    }
    static void revokeAll() { budget_->exec("delete from OP_OPFUN where KOD_OPER = 7"); }
    static mng::ConnectionMan* mainMan() { return mng::ManagerDB::instance().getConnectionMan(); }

    static inline std::unique_ptr<TestDatabase> main_;
    static inline std::unique_ptr<TestDatabase> budget_;
    static inline bool digestCopied_ = false;
    ui::ModalHook hook{[](const std::string& m) { ADD_FAILURE() << "modal: " << m; }};
};
