#pragma once
// A test of this program run again in a child process (--gtest_filter=<test>), with
// variables added to its environment through which it finds its work; the child's test
// skips itself when they are missing.
//
// A test that kills a process must not leave a survivor on an embedded database that
// process used: a process of the embedded engine killed while it holds the database's
// lock-table mutex freezes every other process of that database, and new ones cannot
// attach. Such a test runs on the tests' Firebird server, which outlives a killed client:
// it is registered with velmora_add_server_test and starts with
// VELMORA_SKIP_UNLESS_ON_SERVER().
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "FirebirdServer.h"

extern char** environ;

#define VELMORA_SKIP_UNLESS_ON_SERVER()                                                                   \
    if (!FirebirdServer::requested())                                                                     \
    GTEST_SKIP() << "a test that kills a process runs on the tests' Firebird server (its *_server_test)"

namespace childtest {

// Starts the test in a child process with "NAME=value" variables added; -1 when it could
// not be started (a failure is added).
inline pid_t start(const std::string& test, const std::vector<std::string>& vars)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.insert(env.end(), vars.begin(), vars.end());
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=" + test;
    char* argv[] = {self.data(), filter.data(), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, envp.data()) != 0) {
        ADD_FAILURE() << "the child test " << test << " could not be started";
        return -1;
    }
    return pid;
}

// Whether the child has ended; its wait status in `status` then.
inline bool ended(pid_t pid, int& status) { return pid > 0 && ::waitpid(pid, &status, WNOHANG) == pid; }

// Waits for the child's end and returns its wait status; a child still running after
// `seconds` is killed and a failure added.
inline int wait(pid_t pid, int seconds = 60)
{
    int status = -1;
    if (pid <= 0) return status;
    for (int i = 0; i < seconds * 50; ++i) {
        if (ended(pid, status)) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    ADD_FAILURE() << "the child test did not end";
    return status;
}

inline int run(const std::string& test, const std::vector<std::string>& vars, int seconds = 60)
{
    return wait(start(test, vars), seconds);
}

inline bool exitedWith(int status, int code) { return WIFEXITED(status) && WEXITSTATUS(status) == code; }
inline bool killedBy(int status, int signal) { return WIFSIGNALED(status) && WTERMSIG(status) == signal; }

}  // namespace childtest
