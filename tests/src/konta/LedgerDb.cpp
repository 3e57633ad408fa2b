/*
 * Gives each ledger test a database of its own and connects the program's managers to it, then
 * closes everything in reverse order. Helpers count rows and read the register's year through
 * scalar(). The last helper holds an insert open inside its transaction and runs a query from a
 * second thread meanwhile, to show what others see before the commit.
 */
#include "LedgerDb.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "manager/Manager.h"
#include "manager/config/ConnectionInfo.h"
#include "manager/db/ManagerDB.h"
#include "sql/Statement.h"
#include "sql/Transaction.h"

LedgerDb::LedgerDb() : db_(std::make_unique<TestDatabase>()) {
    // The schema has to exist before the managers connect, since code under test reaches the
    // tables through that connection.
    buildSchema(*db_);
    mng::Manager& m = mng::Manager::getInstance();
    m.init(512, 1, (std::filesystem::path(db_->folder()) / "errors_log.xml").string());
    connectManagerDB(*db_);
}

LedgerDb::~LedgerDb() {
    // Both managers count their users, so done() is repeated until each is fully closed. The
    // member db_ is destroyed after this body, hence the database goes away only when no manager
    // uses it.
    mng::Manager& m = mng::Manager::getInstance();
    while (m.isInitialised()) m.done();
    auto& mdb = mng::ManagerDB::instance();
    while (mdb.useCount() > 0) mdb.done();
}

long long LedgerDb::count(const std::string& table, const std::string& where) {
    // An empty condition counts the whole table, since the WHERE keyword is added only together
    // with a text.
    return scalar("select count(*) from " + table + (where.empty() ? "" : " where " + where)).toInt64();
}

int LedgerDb::rok() { return scalar("select ROK from VK_REJESTR where ID_SYSTEMU = 512").toInt(); }

std::string LedgerDb::przyWstrzymanymZapisie(const std::string& tabela, const std::function<void()>& zmiana,
                                             const std::string& zapytanie) {
    const std::string b = "BRAMKA_" + tabela;
    exec("CREATE TABLE " + b + " (ID INTEGER)");
    exec("INSERT INTO " + b + " VALUES (1)");
    exec("CREATE GENERATOR G_" + b);
    // The first insert raises the generator to 1 and then updates the gate row, where it must wait
    // for its holder. Later inserts get 2 or more and pass freely.
    db_->runSql("SET TERM ^ ;\nCREATE TRIGGER T_" + b + " FOR " + tabela + " BEFORE INSERT AS BEGIN IF (GEN_ID(G_" + b +
                ", 1) = 1) THEN UPDATE " + b + " SET ID = ID; END^\nSET TERM ; ^\n");
    sql::Transaction bramka(db_->db());
    bramka.start();
    sql::Statement trzymaj(db_->db(), bramka);
    trzymaj.prepare("UPDATE " + b + " SET ID = 2");
    // The update is left uncommitted on purpose, because it is the lock that stops the insert. It
    // must be in place before zmiana() runs.
    trzymaj.execute();
    std::string widziane = "-";
    std::thread drugi([&] {
        // At most 500 rounds of 10 ms, about five seconds. If no insert reaches the trigger in
        // that time, the result stays "-" and the gate is still opened below.
        for (int i = 0; i < 500; ++i) {
            if (scalar("select gen_id(G_" + b + ", 0) from RDB$DATABASE").toInt() >= 1) {
                widziane = scalar(zapytanie).toString();
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        bramka.rollback();  // the waiting row goes on
    });
    try {
        // Runs in the calling thread and blocks at the insert until the second thread rolls the
        // gate back.
        zmiana();
    } catch (...) {
        // Destroying a thread that was not joined ends the program, so the join has to come before
        // the exception goes on.
        drugi.join();
        throw;
    }
    // widziane is written by the second thread, so it may be read only after this join.
    drugi.join();
    return widziane;
}
