#pragma once
// Two embedded databases for the payment-order module: the program's own (with the transfers
// system's tables from prz_fixture.sql) and a second one of the transfers system (its own
// operators, the same tables without the check-digit columns of the register). The Manager
// runs system 512 on the first; application 27 gets the links a test asks for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

#include "DbSchema.h"
#include "ManagerTestLink.h"
#include "TestDatabase.h"
#include "core/Variant.h"
#include "manager/Manager.h"
#include "manager/config/Configuration.h"
#include "manager/config/ConnectionInfo.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/User.h"
#include "payments/Nomaris.h"
#include "payments/Params.h"
#include "ui/ModalHook.h"

namespace przdb {

inline std::string fixture(const char* name) {
    return std::string(std::getenv("VELMORA_SOURCE_DIR")) + "/tests/src/payments/orders/" + name;
}

inline int& loginDialogs() {
    static int n = 0;
    return n;
}
inline std::string& proposedUser() {
    static std::string s;
    return s;
}
inline bool fakeLoginDialog(mng::ConnectionMan&, const std::string&, const std::string&, const std::string&,
                            const std::string& proposed, mng::User&) {
    ++loginDialogs();
    proposedUser() = proposed;
    return false;  // cancelled
}

}  // namespace przdb

class PrzDb : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        main_ = std::make_unique<TestDatabase>();
        other_ = std::make_unique<TestDatabase>();
        buildSchema(*main_);
        buildSchema(*other_);
        main_->runScript(przdb::fixture("prz_fixture.sql"));
        other_->runScript(przdb::fixture("prz_fixture.sql"));
        other_->runScript(przdb::fixture("prz_fixture_no_lk.sql"));
        // KASJER: every right of the transfers system; GOSC: none of them.
        main_->exec("insert into OP_OPER (KOD_OPER, NAZWA, HASLO, STATUS) values (41, 'KASJER', 'haslo', 'A')");
        main_->exec("insert into OP_OPER (KOD_OPER, NAZWA, HASLO, STATUS) values (42, 'GOSC', 'haslo', 'A')");
        for (const char* r : {"PRZAD", "PRZDO", "PRZRA", "PRZUS", "PRZED", "PRZIN", "PRZOS"})
            main_->exec(std::string("insert into OP_OPFUN values (41, 27, '") + r + "')");
        main_->exec("insert into OP_OPFUN values (41, 9999, '$NMIF')");
    }
    static void TearDownTestSuite() {
        main_.reset();
        other_.reset();
    }
    void SetUp() override {
        przelewy::ustawienia = przelewy::params();
        przelewy::ustawienia.plik = (std::filesystem::path(main_->folder()) / "REMITTA.INI").string();
        std::filesystem::remove(przelewy::ustawienia.plik);
        mng::Manager& m = mng::Manager::getInstance();
        m.init(512, 1, (std::filesystem::path(main_->folder()) / "errors_log.xml").string());
        connectManagerToTestLink(m, *main_);
        loginAs("KASJER");
        mng::ConnectionMan::UserServices services;
        services.loginDialog = &przdb::fakeLoginDialog;
        mng::ConnectionMan::setUserServices(services);
        przdb::loginDialogs() = 0;
        przdb::proposedUser() = "-";
        links({main_->path()});
    }
    void TearDown() override {
        przelewy::Nomaris::zakoncz();
        mng::ConnectionMan::setUserServices({});
        releaseManager();
    }

    static void loginAs(const std::string& name) {
        mng::User u;
        u.setName(name);
        u.setPassword("haslo");
        ASSERT_TRUE(mng::ManagerDB::instance().login(u));
    }

    // Application 27 with one link per database path given; none: no application at all.
    static void links(std::initializer_list<std::string> paths) { applicationLinks(27, "P", "Przelewy", paths, false); }
    static mng::ConnectionMan* mainMan() { return mng::ManagerDB::instance().getConnectionMan(); }
    static std::string text(TestDatabase& db, const std::string& sql) {
        const core::Variant v = db.scalar(sql);
        return v.isNull() ? std::string("<null>") : v.toString();
    }

    static std::unique_ptr<TestDatabase> main_;
    static std::unique_ptr<TestDatabase> other_;
    // Any modal showing the test did not answer fails it.
    ui::ModalHook hook{[](const std::string& m) { ADD_FAILURE() << "modal: " << m; }};
};

inline std::unique_ptr<TestDatabase> PrzDb::main_;
inline std::unique_ptr<TestDatabase> PrzDb::other_;
