// SIGTERM and SIGINT end a program that has the embedded database open (whose engine puts
// its own handlers on both signals): its windows close, the open transaction is rolled
// back, the database is detached and the program exits with 0.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "TestDatabase.h"

extern char** environ;

namespace {

// Reads the child's output until `what` appears or `ms` pass.
bool waitFor(int fd, std::string& seen, const std::string& what, int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (seen.find(what) == std::string::npos) {
        const int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count());
        if (left <= 0)
            return false;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, left) <= 0)
            continue;
        char buf[256];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0)
            return seen.find(what) != std::string::npos;
        seen.append(buf, std::size_t(n));
    }
    return true;
}

// The child's exit status, or -1 when it is still running after `ms`.
int waitExit(pid_t pid, int ms)
{
    for (int waited = 0; waited <= ms; waited += 20) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
}

}  // namespace

TEST(TerminationSignal, EndsTheProgramWithItsDatabaseDetachedAndWorkRolledBack)
{
    TestDatabase tdb;
    tdb.exec("create table T (I integer)");
    struct Case {
        int signal;
        const char* window;
    };
    for (const Case c : {Case{SIGTERM, "modal"}, Case{SIGINT, "main"}, Case{SIGTERM, "main"}}) {
        SCOPED_TRACE(std::string(strsignal(c.signal)) + " " + c.window);
        int out[2];
        ASSERT_EQ(::pipe(out), 0);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        posix_spawn_file_actions_addclose(&fa, out[0]);
        char* argv[] = {const_cast<char*>(TERM_SIGNAL_CHILD), const_cast<char*>(tdb.path().c_str()),
                        const_cast<char*>(c.window), nullptr};
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, TERM_SIGNAL_CHILD, &fa, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&fa);
        ::close(out[1]);

        std::string seen;
        const bool ready = waitFor(out[0], seen, "ready", 30000);
        EXPECT_TRUE(ready) << seen;
        if (ready)
            ::kill(pid, c.signal);
        const int status = waitExit(pid, 15000);
        if (status == -1) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        EXPECT_EQ(status, 0) << "the program did not end by itself";
        waitFor(out[0], seen, "active", 2000);
        EXPECT_NE(seen.find("attached 0 active 0"), std::string::npos) << seen;
        ::close(out[0]);
        EXPECT_EQ(tdb.scalar("select count(*) from T").toInt(), 0);
    }
}
