// A creation of the first start killed at several points leaves either no database or a
// complete one, never a half-made file at the database's name; the next start clears what
// was left and creates the database.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "DbSchema.h"
#include "manager/db/DatabaseCreator.h"
#include "sql/Database.h"
#include "sql/Statement.h"
#include "sql/Transaction.h"

extern char** environ;
namespace fs = std::filesystem;

namespace {

std::string scriptsFolder() { return std::string(std::getenv("VELMORA_SOURCE_DIR")) + "/db/SPT"; }

// Runs the creating child; kills it once it has printed `lines` lines (0: at once).
void createAndKill(const std::string& path, int lines) {
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    const std::string folder = scriptsFolder();
    char* argv[] = {const_cast<char*>(CREATE_DB_CHILD), const_cast<char*>(path.c_str()),
                    const_cast<char*>(folder.c_str()), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, CREATE_DB_CHILD, &fa, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&fa);
    ::close(out[1]);
    FILE* in = ::fdopen(out[0], "r");
    char buf[256];
    for (int seen = 0; seen < lines && std::fgets(buf, sizeof buf, in); ++seen) {
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::fclose(in);
}

// Whether the database at `path` is complete: the last script's version and the
// administrator's password are in.
bool complete(const std::string& path) {
    sql::ConnectParams p;
    p.database = path;
    p.user = "SYSDBA";
    p.charset = "WIN1250";
    sql::Database db;
    db.attach(p);
    sql::Transaction tx(db);
    tx.start();
    sql::Statement st(db, tx);
    st.prepare("select r.DBVERSION, o.HASLO from VK_REJESTR r, OP_OPER o where r.ID_SYSTEMU = 512 and o.KOD_OPER = 1");
    st.open();
    bool ok = st.fetch() && st.value(std::size_t(0)).toString() == fs::path(schemaScripts().back()).stem().string() &&
              !st.isNull(1);
    st.close();
    tx.commit();
    db.detach();
    return ok;
}

}  // namespace

TEST(DatabaseCreation, AKillLeavesNoHalfMadeDatabase) {
    const char* tmp = std::getenv("VELMORA_TEST_TMP");
    // A folder of its own: another run of this test in the same tree must not share it.
    const fs::path base = (tmp && *tmp) ? fs::path(tmp) : fs::temp_directory_path();
    fs::create_directories(base);
    std::string pattern = (base / "create_kill-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    const int scripts = static_cast<int>(schemaScripts().size());
    // At once, after the start, after the first script, after the last one (the rename is near).
    const std::string path = (folder / "baza.fdb").string();
    for (int lines : {0, 1, 2, scripts + 1}) {
        createAndKill(path, lines);
        if (fs::exists(path)) {
            EXPECT_TRUE(complete(path)) << "killed after " << lines << " lines";
            fs::remove(path);
        }
        // The next start removes what was left.
        mng::DatabaseCreator::removeLeftover(path);
        EXPECT_FALSE(fs::exists(mng::DatabaseCreator::temporaryPath(path)));
    }
    // ...and creates the database.
    mng::DatabaseCreator::create(path, scriptsFolder(), "Haslo#1");
    EXPECT_TRUE(complete(path));
    EXPECT_FALSE(fs::exists(mng::DatabaseCreator::temporaryPath(path)));
    fs::remove_all(folder);
}
