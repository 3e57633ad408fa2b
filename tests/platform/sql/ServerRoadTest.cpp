// The server road ("host/port:path") on the tests' own Firebird server: a server that
// refuses the password or is down ends the attach at once with a Polish message. Runs in
// the server run of this program (platform_sql_server_test); the embedded run skips it.
#include "FirebirdServer.h"
#include "TestDatabase.h"

#include "sql/Database.h"
#include "sql/EIBInterBaseError.h"
#include "sql/Statement.h"
#include "sql/Transaction.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>

namespace {

// One way to be turned away: change spoils a copy of working connect parameters, and the error
// text must begin with message.
struct Refusal {
    const char* what;
    std::function<void(sql::ConnectParams&)> change;
    const char* message;  // the Polish beginning
};

TEST(ServerRoad, ARefusingOrMissingServerGivesAPolishErrorAtOnce)
{
    if (!FirebirdServer::requested())
        GTEST_SKIP() << "runs on the tests' own Firebird server (platform_sql_server_test)";
    // The shared database is created and read first, so a refusal further down cannot come from a
    // server that was not working at all.
    TestDatabase t;
    ASSERT_TRUE(sql::isRemotePath(t.path())) << t.path();
    t.exec("CREATE TABLE T (A VARCHAR(20))");
    t.exec("INSERT INTO T VALUES ('Zażółć gęślą jaźń')");
    EXPECT_EQ(t.scalar("SELECT A FROM T").toString(), "Zażółć gęślą jaźń");

    FirebirdServer& server = FirebirdServer::shared();
    const std::string host = "127.0.0.1/" + std::to_string(server.port());
    const std::vector<Refusal> cases = {
        {"wrong password", [](sql::ConnectParams& p) { p.password = "zle-haslo"; },
         "Serwer bazy danych "},
        {"unknown user", [](sql::ConnectParams& p) { p.user = "NIKT"; }, "Serwer bazy danych "},
        {"nobody listens on the port",
         [&](sql::ConnectParams& p) { p.database = "127.0.0.1/1:" + p.database.substr(p.database.find(':') + 1); },
         "Nie można połączyć się z serwerem bazy danych 127.0.0.1/1"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, otherwise the wrong password would still be there when the
        // unknown user is tried.
        sql::ConnectParams p = t.params();
        c.change(p);
        sql::Database db;
        const auto start = std::chrono::steady_clock::now();
        try {
            db.attach(p);
            ADD_FAILURE() << "attached";
        } catch (const sql::EIBInterBaseError& e) {
            // rfind with position 0 matches at the very start or not at all, so this is a prefix
            // test.
            EXPECT_EQ(e.message().rfind(c.message, 0), 0u) << e.message();
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_FALSE(db.isAttached());
    }
}

TEST(ServerRoad, AServerThatWentDownGivesAPolishErrorAtOnce)
{
    if (!FirebirdServer::requested())
        GTEST_SKIP() << "runs on the tests' own Firebird server (platform_sql_server_test)";
    // The shared server has to stay up for other tests, so the one that gets stopped is started
    // here.
    FirebirdServer own;  // a second server, to be stopped
    sql::ConnectParams p;
    p.database = own.prefix() + own.folder() + "/baza.fdb";
    p.user = "SYSDBA";
    p.password = FirebirdServer::kPassword;
    {
        // The database is created while the server runs and db goes out of scope before the stop.
        // The later failure is then about the server, not about a missing file.
        sql::Database db;
        db.create(p);
    }
    own.stop();
    sql::Database db;
    const auto start = std::chrono::steady_clock::now();
    try {
        db.attach(p);
        ADD_FAILURE() << "attached";
    } catch (const sql::EIBInterBaseError& e) {
        // The port in the text is that of the stopped server, so the message must name the address
        // that was tried.
        EXPECT_EQ(e.message().rfind("Nie można połączyć się z serwerem bazy danych 127.0.0.1/" +
                                        std::to_string(own.port()) + ": serwer nie działa",
                                    0),
                  0u)
            << e.message();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

}  // namespace
