// Trandor from the README: its folder holds the test.xml and 100520.spt the build puts
// beside the program (the links' aliases pointed at the two databases), the target is made
// by kmt_create, and the program started there (offscreen) shows its window: the start-up
// that runs at its first showing registers system 512 in the target and runs the script.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "DbSchema.h"
#include "TestDatabase.h"
#include "sql/Database.h"
#include "sql/Statement.h"
#include "sql/Transaction.h"

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void replace(std::string& text, const std::string& from, const std::string& to)
{
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// What the target says now, through an attachment of its own: "" when it cannot be read.
std::string targetState(const sql::ConnectParams& like, const std::string& path)
{
    try {
        sql::ConnectParams p = like;
        p.database = path;
        sql::Database db;
        db.attach(p);
        sql::Transaction tx(db);
        tx.start();
        sql::Statement q(db, tx);
        q.prepare("select (select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'NM_MAIN_PRZENIES') || '/' || "
                  "(select count(*) from VM_ROZL) || '/' || (select count(*) from VK_REJESTR where ID_SYSTEMU = 512) "
                  "from RDB$DATABASE");
        q.open();
        std::string r = q.fetch() ? q.value(0).toString() : std::string();
        q.close();
        tx.commit();
        db.detach();
        return r;
    } catch (const std::exception& e) {
        return std::string("! ") + e.what();  // not readable now
    }
}

}  // namespace

TEST(TrandorFolder, StartsFromAFolderPreparedAsTheReadmeSays)
{
    TestDatabase source;
    buildSchema(source);
    source.exec("insert into NM_MAIN (ID_OSOBY, RODZAJ_OSB, NAZWA) values (1, 'P', 'Firma')");
    source.exec("insert into NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO) values (10, 1, 'Kraków')");

    // The folder: the two files from beside the program, the aliases pointed at our databases.
    const fs::path program = TRANDOR_PROGRAM;
    const fs::path folder = fs::path(source.folder()) / "trandor";
    fs::create_directories(folder);
    fs::copy_file(program.parent_path() / "100520.spt", folder / "100520.spt");
    std::string config = readAll(program.parent_path() / "test.xml");
    const std::string target = (folder / "kmt.fdb").string();
    // The file beside the program names both relative to its folder, no path of the build.
    EXPECT_EQ(config.find(program.parent_path().parent_path().string()), std::string::npos) << config;
    replace(config, "alias=\"../velmora/velmora.fdb\"", "alias=\"" + source.path() + "\"");
    replace(config, "alias=\"kmt.fdb\"", "alias=\"" + target + "\"");
    std::ofstream(folder / "test.xml", std::ios::binary) << config;

    // The empty target, by the one command.
    ASSERT_EQ(std::system(("KMT_ADMIN_PASSWORD=tajne '" + std::string(KMT_CREATE_PROGRAM) + "' '" + target + "' >/dev/null")
                              .c_str()),
              0);
    const std::string before = targetState(source.params(), target);
    ASSERT_TRUE(before.starts_with("0/0/")) << "no id map yet and no fee tables' rows (the fee step refuses a "
                                                "target that holds settlements): " << before;

    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (::chdir(folder.c_str()) != 0) ::_exit(90);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        ::_exit(91);
    }
    std::string state;
    for (int waited = 0; waited < 60000 && state != "1/0/1"; waited += 200) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        state = targetState(source.params(), target);
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) FAIL() << "Trandor ended by itself: " << status;
    }
    EXPECT_EQ(state, "1/0/1") << "the start-up of the shown window reached the script";
    // Ended as a logout ends it, not killed: a process of the embedded engine killed while
    // it holds the databases' lock-table mutex would freeze this one.
    ::kill(pid, SIGTERM);
    int status = 0;
    bool ended = false;
    for (int waited = 0; waited < 15000 && !ended; waited += 50) {
        ended = ::waitpid(pid, &status, WNOHANG) == pid;
        if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    EXPECT_TRUE(ended && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}
