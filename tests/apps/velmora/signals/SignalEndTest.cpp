// The real program on a virtual X display, logged in over a real database: SIGTERM ends it
// with exit status 0 within 10 seconds whatever it has open, alone with the new-fee form
// open, and beside a second program on the same database, both ended together.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "PROGMAIN/Rights.h"
#include "manager/db/DatabaseCreator.h"
#include "sql/Database.h"
#include "sql/Statement.h"
#include "sql/Transaction.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const char* const kPassword = "Start2026";
const char* const kLoginTitle = "^Logowanie do systemu";
const char* const kMainTitle = "^Rejestr Velmora$";
const char* const kNewFeeTitle = "^Rejestrowanie nowej op";

pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, int outFd)
{
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const auto& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    if (outFd >= 0) {
        posix_spawn_file_actions_adddup2(&fa, outFd, 1);
        posix_spawn_file_actions_adddup2(&fa, outFd, 2);
    }
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    return rc == 0 ? pid : -1;
}

// The exit status, 1000 + signal when a signal ended it, -1 when still running after `wait`
// (it is then killed).
int waitExit(pid_t pid, std::chrono::milliseconds wait)
{
    const auto end = std::chrono::steady_clock::now() + wait;
    do {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
        std::this_thread::sleep_for(20ms);
    } while (std::chrono::steady_clock::now() < end);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return -1;
}

// An X server of its own on a free display number.
class VirtualDisplay {
public:
    VirtualDisplay()
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            env.emplace_back(*e);
        pid_ = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-nolisten", "tcp", "-screen", "0",
                      "1280x1024x24"},
                     env, -1);
        ::close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (pid_ > 0 && ::poll(&p, 1, 10000) > 0) {
            char c;
            if (::read(fds[0], &c, 1) != 1 || c == '\n')
                break;
            number += c;
        }
        ::close(fds[0]);
        if (!number.empty())
            name_ = ":" + number;
    }
    ~VirtualDisplay()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

struct SignalEnd : ::testing::Test {
    // One installation for the suite (its programs commit nothing): the database made from
    // the update scripts, the administrator allowed to register fees as the program's own
    // first start grants.
    static void SetUpTestSuite()
    {
        const char* tmp = std::getenv("VELMORA_TEST_TMP");
        folder = fs::path(tmp ? tmp : "/tmp") / "velmora_signal";
        fs::remove_all(folder);
        fs::create_directories(folder / "config");
        const std::string database = (folder / "velmora.fdb").string();
        mng::DatabaseCreator::create(database, (fs::path(std::getenv("VELMORA_SOURCE_DIR")) / "db" / "SPT").string(),
                                     kPassword);
        sql::ConnectParams p;
        p.database = database;
        p.user = "SYSDBA";
        p.charset = "WIN1250";
        sql::Database db;
        db.attach(p);
        sql::Transaction tx(db);
        tx.start();
        sql::Statement st(db, tx);
        st.prepare("insert into OP_OPFUN (KOD_OPER, KOD_SYSTEMU, KOD_FUNSYS) values (1, 512, '" +
                   std::string(rights::VMREJ) + "')");
        st.execute();
        tx.commit();
        db.detach();
    }
    static void TearDownTestSuite() { fs::remove_all(folder); }
    ~SignalEnd() override
    {
        for (pid_t pid : programs)
            waitExit(pid, 0ms);
    }
    // A started program's exit status (see waitExit).
    int ended(pid_t pid, std::chrono::milliseconds wait)
    {
        std::erase(programs, pid);
        return waitExit(pid, wait);
    }

    // xdotool's output on the display, waiting at most `seconds`.
    std::string xdotool(const std::string& args, int seconds = 10)
    {
        const std::string command = "DISPLAY=" + display.name() + " timeout " + std::to_string(seconds) +
                                    " xdotool " + args + " 2>/dev/null";
        std::string out;
        if (FILE* f = ::popen(command.c_str(), "r")) {
            char buf[256];
            while (std::fgets(buf, sizeof buf, f))
                out += buf;
            ::pclose(f);
        }
        return out;
    }
    // The first visible window of the program whose title matches.
    std::string window(pid_t pid, const std::string& title, bool wait)
    {
        const std::string found = xdotool(std::string("search ") + (wait ? "--sync " : "") + "--all --onlyvisible --pid " +
                                              std::to_string(pid) + " --name '" + title + "'",
                                          wait ? 60 : 10);
        return found.substr(0, found.find('\n'));
    }

    // Starts the program on the installation's configuration and logs the administrator in;
    // its main window is then the only one open.
    pid_t start()
    {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string v = *e;
            if (v.rfind("QT_QPA_PLATFORM=", 0) != 0 && v.rfind("DISPLAY=", 0) != 0 &&
                v.rfind("XDG_CONFIG_HOME=", 0) != 0)
                env.push_back(v);
        }
        env.push_back("DISPLAY=" + display.name());
        env.push_back("XDG_CONFIG_HOME=" + (folder / "config").string());
        const std::string log = (folder / ("velmora" + std::to_string(programs.size()) + ".log")).string();
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const pid_t pid = spawn({VELMORA_PROGRAM, (folder / "velmora.xml").string()}, env, out);
        ::close(out);
        if (pid < 0)
            return pid;
        programs.push_back(pid);
        const std::string login = window(pid, kLoginTitle, true);
        if (login.empty())
            return -1;
        // The dialog takes keys once it is active: typed again until it closes.
        for (int attempt = 0; attempt < 10; ++attempt) {
            std::this_thread::sleep_for(300ms);
            xdotool("windowfocus --sync " + login);
            std::this_thread::sleep_for(200ms);
            xdotool("key ctrl+a");
            xdotool(std::string("type --delay 5 ") + kPassword);
            xdotool("key Return");
            for (int i = 0; i < 30; ++i) {
                std::this_thread::sleep_for(100ms);
                if (window(pid, kLoginTitle, false).empty() && !window(pid, kMainTitle, false).empty())
                    return pid;
            }
        }
        return -1;
    }

    static inline fs::path folder;
    VirtualDisplay display;
    std::vector<pid_t> programs;
};

}  // namespace

TEST_F(SignalEnd, AProgramWithTheNewFeeFormOpenEndsWithZero)
{
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const pid_t pid = start();
    ASSERT_GT(pid, 0) << "the program did not reach its main window";
    bool open = false;
    for (int attempt = 0; attempt < 5 && !open; ++attempt) {
        xdotool("windowfocus --sync " + window(pid, kMainTitle, false));
        std::this_thread::sleep_for(200ms);
        xdotool("key F5");
        for (int i = 0; i < 20 && !open; ++i) {
            std::this_thread::sleep_for(100ms);
            open = !window(pid, kNewFeeTitle, false).empty();
        }
    }
    ASSERT_TRUE(open) << "the new-fee form did not open";

    ::kill(pid, SIGTERM);
    EXPECT_EQ(ended(pid, 10s), 0);
}

TEST_F(SignalEnd, TwoProgramsOnOneDatabaseEndTogetherWithZero)
{
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const pid_t first = start();
    ASSERT_GT(first, 0) << "the first program did not reach its main window";
    const pid_t second = start();
    ASSERT_GT(second, 0) << "the second program did not reach its main window";

    ::kill(first, SIGTERM);
    ::kill(second, SIGTERM);
    EXPECT_EQ(ended(first, 10s), 0);
    EXPECT_EQ(ended(second, 10s), 0);
}
