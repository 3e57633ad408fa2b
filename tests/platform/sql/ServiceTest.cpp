// The service manager: a verbose backup of a test database whose file gbak restores with
// the same rows; a validation reports its end; a failing backup raises the server's error.
#include "TestDatabase.h"

#include "sql/EIBInterBaseError.h"
#include "sql/Service.h"
#include "sql/Statement.h"
#include "sql/Transaction.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<std::string> runToEnd(sql::Service& s)
{
    std::vector<std::string> lines;
    std::string line;
    while (s.nextLine(line))
        lines.push_back(line);
    return lines;
}

TEST(Service, ServerPathAndManagerName)
{
    EXPECT_EQ(sql::Service::serverPath("127.0.0.1/3051:/tmp/a.fdb"), "/tmp/a.fdb");
    EXPECT_EQ(sql::Service::managerName("127.0.0.1/3051:/tmp/a.fdb"), "127.0.0.1/3051:service_mgr");
    EXPECT_EQ(sql::Service::serverPath("/tmp/a.fdb"), "/tmp/a.fdb");
    EXPECT_EQ(sql::Service::managerName("/tmp/a.fdb"), "service_mgr");
}

TEST(Service, VerboseBackupRestoresWithGbakToTheSameRows)
{
    TestDatabase t;
    t.exec("CREATE TABLE T (A INTEGER, B VARCHAR(20))");
    for (int i = 0; i < 25; ++i)
        t.exec("INSERT INTO T VALUES (" + std::to_string(i) + ", 'wiersz')");

    sql::Service s;
    s.attach(t.params());
    const std::string gbk = t.folder() + "/kopia.gbk";
    s.startBackup(sql::Service::serverPath(t.path()), gbk);
    const std::vector<std::string> lines = runToEnd(s);
    ASSERT_FALSE(lines.empty());
    bool namesTable = false;
    for (const auto& l : lines)
        namesTable = namesTable || l.find("T") != std::string::npos;
    EXPECT_TRUE(namesTable);
    ASSERT_TRUE(std::filesystem::exists(gbk));

    if (std::getenv("VELMORA_TEST_SERVER"))
        return;  // the file belongs to the server's user; restored in the embedded run
    const std::string restored = t.folder() + "/odtw.fdb";
    const std::string cmd = "gbak -c -user SYSDBA '" + gbk + "' '" + restored + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    sql::ConnectParams p = t.params();
    p.database = restored;
    sql::Database other;
    other.attach(p);
    sql::Transaction tr(other);
    tr.start();
    sql::Statement st(other, tr);
    st.prepare("SELECT COUNT(*) FROM T");
    st.open();
    ASSERT_TRUE(st.fetch());
    EXPECT_EQ(st.value(0).toInt(), 25);
}

TEST(Service, ValidationEndsAndAFailedBackupRaises)
{
    TestDatabase t;
    t.db().detach();  // validation needs the database to itself
    sql::Service s;
    s.attach(t.params());
    s.startValidation(sql::Service::serverPath(t.path()));
    runToEnd(s);
    std::string rest;
    EXPECT_FALSE(s.nextLine(rest));
    t.db().attach(t.params());

    // The server reports the backup file it cannot open at the start or while the backup
    // runs, as its timing falls: either way the error is the driver's.
    EXPECT_THROW(
        {
            s.startBackup(sql::Service::serverPath(t.path()), "/nie/ma/takiego/katalogu/k.gbk");
            runToEnd(s);
        },
        sql::EIBInterBaseError);
}

}  // namespace
