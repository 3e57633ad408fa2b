#include "LedgerDb.h"

#include <filesystem>

#include "manager/Manager.h"
#include "manager/config/ConnectionInfo.h"
#include "manager/db/ManagerDB.h"

LedgerDb::LedgerDb() : db_(std::make_unique<TestDatabase>()) {
    buildSchema(*db_);
    mng::Manager& m = mng::Manager::getInstance();
    m.init(512, 1, (std::filesystem::path(db_->folder()) / "errors_log.xml").string());
    connectManagerDB(*db_);
}

LedgerDb::~LedgerDb() {
    mng::Manager& m = mng::Manager::getInstance();
    while (m.isInitialised()) m.done();
    auto& mdb = mng::ManagerDB::instance();
    while (mdb.useCount() > 0) mdb.done();
}

long long LedgerDb::count(const std::string& table, const std::string& where) {
    return scalar("select count(*) from " + table + (where.empty() ? "" : " where " + where)).toInt64();
}

int LedgerDb::rok() { return scalar("select ROK from VK_REJESTR where ID_SYSTEMU = 512").toInt(); }
