// The README's road from an empty Firebird server to two workstations on one database: the
// database made as a first start makes it, restored onto the server with gbak, the
// workstations' configuration written by hand in the plain older form, enciphered by the
// program at its first start, and two programs logged in on the server's database at once.
#include <fstream>
#include <sstream>

#include "../ProgramOnDisplay.h"
#include "FirebirdServer.h"
#include "PROGMAIN/Rights.h"

using namespace velmora_display;

namespace {

std::string fileText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The program's exit status; -1 when it could not be started or ran over a minute.
int run(const std::vector<std::string>& args, const fs::path& log)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.push_back(*e);
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const pid_t pid = spawn(args, env, out);
    ::close(out);
    return pid < 0 ? -1 : waitExit(pid, std::chrono::seconds(60));
}

// The workstations' configuration as an administrator writes it: no version, so the user
// and the password stand in plain text.
void writeWorkstationConfiguration(const fs::path& file, const std::string& alias)
{
    std::ofstream(file, std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<configuration title=\"Rejestr Velmora\" owner=\"Gmina\">\n"
           "  <glbLinks/>\n"
           "  <applications>\n"
           "    <application sysid=\"512\" name=\"Velmora\">\n"
           "      <links>\n"
           "        <link id=\"velmora\" alias=\""
        << alias
        << "\" kind=\"Firebird\" protocol=\"TCPIP\" user=\"SYSDBA\" password=\"" << FirebirdServer::kPassword
        << "\" charSet=\"WIN1250\" dialect=\"1\" name=\"Baza na serwerze\"/>\n"
           "      </links>\n"
           "    </application>\n"
           "  </applications>\n"
           "</configuration>\n";
}

int serverAttachments(const std::string& database)
{
    sql::ConnectParams p;
    p.database = database;
    p.user = "SYSDBA";
    p.password = FirebirdServer::kPassword;
    p.charset = "WIN1250";
    sql::Database db;
    db.attach(p);
    sql::Transaction tx(db);
    tx.start();
    int n = 0;
    {
        sql::Statement st(db, tx);
        st.prepare("select count(*) from MON$ATTACHMENTS where MON$ATTACHMENT_ID <> CURRENT_CONNECTION and "
                   "MON$REMOTE_PROCESS containing 'velmora'");
        st.open();
        if (st.fetch())
            n = std::atoi(st.value(0).toString().c_str());
        st.close();
    }
    tx.commit();
    db.detach();
    return n;
}

}  // namespace

TEST(ServerRoad, FromAnEmptyServerToTwoWorkstationsOnOneDatabase)
{
    if (const std::string why = FirebirdServer::missing(); !why.empty())
        GTEST_SKIP() << why;
    if (!*VELMORA_GBAK)
        GTEST_SKIP() << "brak programu gbak (pakiet firebird3.0-utils)";
    FirebirdServer server;
    const char* tmp = std::getenv("VELMORA_TEST_TMP");
    const fs::path folder = fs::path(tmp ? tmp : "/tmp") / "velmora_server_road";

    // The database as the program's first start makes it (the administrator's password, the
    // update scripts), then backed up and restored onto the server.
    makeInstallation(folder, {{512, std::string(rights::VMREJ)}});
    const fs::path local = folder / "velmora.fdb", backup = folder / "velmora.fbk";
    const std::string onServer = server.prefix() + (fs::path(server.folder()) / "velmora.fdb").string();
    ASSERT_EQ(run({VELMORA_GBAK, "-b", "-user", "SYSDBA", local.string(), backup.string()}, folder / "gbak-b.log"), 0)
        << fileText(folder / "gbak-b.log");
    ASSERT_EQ(run({VELMORA_GBAK, "-c", "-user", "SYSDBA", "-password", FirebirdServer::kPassword, backup.string(), onServer},
                  folder / "gbak-c.log"),
              0)
        << fileText(folder / "gbak-c.log");
    fs::remove(local);
    fs::remove(backup);

    const fs::path config = folder / "velmora.xml";
    writeWorkstationConfiguration(config, onServer);

    Driver driver{folder};
    ASSERT_FALSE(driver.display().name().empty()) << "Xvfb did not start";
    const std::string program = driver.install(VELMORA_PROGRAM);
    const pid_t first = driver.start(program);
    ASSERT_GT(first, 0) << "the first workstation did not reach its main window";

    // Its start wrote the configuration back as version 3.0 with the user and the password
    // enciphered, the file as written kept beside it.
    const std::string written = fileText(config);
    EXPECT_NE(written.find("version=\"3.0\""), std::string::npos) << written;
    EXPECT_EQ(written.find(FirebirdServer::kPassword), std::string::npos) << written;
    EXPECT_EQ(written.find("\"SYSDBA\""), std::string::npos) << written;
    EXPECT_NE(fileText(folder / "velmora_copy11.xml").find(FirebirdServer::kPassword), std::string::npos);
    EXPECT_FALSE(fs::exists(local)) << "a workstation made a database of its own";

    const pid_t second = driver.start(program);
    ASSERT_GT(second, 0) << "the second workstation did not reach its main window";
    EXPECT_EQ(serverAttachments(onServer), 2);

    ::kill(first, SIGTERM);
    ::kill(second, SIGTERM);
    EXPECT_EQ(driver.ended(first, std::chrono::seconds(10)), 0);
    EXPECT_EQ(driver.ended(second, std::chrono::seconds(10)), 0);
    EXPECT_EQ(serverAttachments(onServer), 0);
    fs::remove_all(folder);
}
