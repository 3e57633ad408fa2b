#include "RdkDb.h"

#include <filesystem>

#include "DbSchema.h"
#include "ManagerTestLink.h"
#include "manager/Manager.h"
#include "manager/config/Configuration.h"
#include "manager/config/ConnectionInfo.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/User.h"
#include "rdk/GopherFac.h"
#include "rdk/Interface.h"

std::unique_ptr<TestDatabase> RdkDb::main_;
std::unique_ptr<TestDatabase> RdkDb::reg_;
std::unique_ptr<TestDatabase> RdkDb::ledger_;

void RdkDb::SetUpTestSuite() {
    for (auto* db : {&main_, &reg_, &ledger_}) {
        *db = std::make_unique<TestDatabase>();
        buildSchema(**db);
    }
    main_->exec("insert into OP_OPER (KOD_OPER, NAZWA, HASLO, STATUS) values (41, 'KSIEGOWA', 'haslo', 'A')");
    main_->exec("insert into OP_OPER (KOD_OPER, NAZWA, HASLO, STATUS) values (50, 'GLOWNA', 'x', 'A')");
    ledger_->exec("insert into OP_OPER (KOD_OPER, NAZWA, HASLO, STATUS) values (50, 'Z_KSIEGI', 'x', 'A')");
    // Budget classification and account templates of the ledger.
    for (const char* s : {
             "insert into VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA, ROK) values (17, 'ROLNY', 'Podatek rolny', 2010)",
             "insert into OB_GRUPY_TYPOW (ID, NAZWA) select ID, NAZWA from OB_TYPY where TYP in ('P', 'W')",
             "insert into OB_KLAS select 1, 17, ID, 'przypisy', 756, 75615, 250, 0 from OB_TYPY where TYP = 'P'",
             "insert into OB_KLAS select 2, 17, ID, 'wpłaty', 756, 75615, 311, 1 from OB_TYPY where TYP = 'W'",
             "insert into OB_KONTA_B values (1, 3, null, null, '221-@zobow-@KontoK', '720-@ZOBOW', 'N')",
             "insert into OB_KONTA_B values (2, null, 'P', null, '221-TYP', '720-TYP', 'T')",
             "insert into OB_KONTA_B values (3, null, null, 'G', '101-@kontow', '201-@zobow-@biez', 'K')",
             "insert into OB_KONTA_B values (4, null, null, 'P', '@zobow@ZOBOW', '', 'B')",
         })
        ledger_->exec(s);
}

void RdkDb::TearDownTestSuite() {
    main_.reset();
    reg_.reset();
    ledger_.reset();
}

void RdkDb::SetUp() {
    mng::Manager& m = mng::Manager::getInstance();
    m.init(512, 1, (std::filesystem::path(main_->folder()) / "errors_log.xml").string());
    connectManagerToTestLink(m, *main_);
    links(25, {reg_.get()});
    links(8, {ledger_.get()});
    mng::User u;
    u.setName("KSIEGOWA");
    u.setPassword("haslo");
    ASSERT_TRUE(mng::ManagerDB::instance().login(u));
    rdk::resetConnection();
}

void RdkDb::TearDown() {
    if (rdk::GopherFac::created()) rdk::GopherFac::instance().clear();
    rdk::resetConnection();
    mng::Manager& m = mng::Manager::getInstance();
    while (m.isInitialised()) m.done();
    m.getConfiguration().clear();
    auto& mdb = mng::ManagerDB::instance();
    while (mdb.useCount() > 0) mdb.done();
}

void RdkDb::dropApplication(int system) {
    mng::Configuration& c = mng::Manager::getInstance().getConfiguration();
    mng::Configuration::Applications kept;
    for (const auto& app : c.getApplications())
        if (app.getSysID().getID() != system) kept.add(app);
    c.getApplications() = kept;
}

void RdkDb::links(int system, std::initializer_list<TestDatabase*> dbs) {
    dropApplication(system);
    mng::Configuration::Application app(system);
    int n = 0;
    for (TestDatabase* db : dbs) {
        auto* link = new mng::Configuration::Link();
        std::string id = "S";
        id.append(std::to_string(system)).append("_").append(std::to_string(++n));
        link->setId(id);
        mng::ConnectionInfo ci = link->getConnectionInfo();
        ci.setKind(3);
        ci.setName(std::string("Baza ").append(std::to_string(n)));
        ci.setAlias(db->path());
        ci.setUser("SYSDBA");
        link->setConnectionInfo(ci);
        app.getLinks().append(link);
    }
    mng::Manager::getInstance().getConfiguration().getApplications().add(app);
}
