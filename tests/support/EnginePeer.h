#pragma once
#include <gtest/gtest.h>

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

// The peer program (tests/platform/sql/peer): a second program on a test's database, talked
// to line by line over pipes. It is started without FIREBIRD, so it finds the engine root
// beside itself as the programs do.
class EnginePeer {
public:
    explicit EnginePeer(const std::string& database)
    {
        int in[2], out[2];
        EXPECT_EQ(::pipe(in), 0);
        EXPECT_EQ(::pipe(out), 0);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, in[0], 0);
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        posix_spawn_file_actions_addclose(&fa, in[1]);
        posix_spawn_file_actions_addclose(&fa, out[0]);
        std::vector<char*> env;
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "FIREBIRD=", 9) != 0)
                env.push_back(*e);
        env.push_back(nullptr);
        std::string program = VELMORA_ENGINE_PEER;
        char* argv[] = {program.data(), const_cast<char*>(database.c_str()), nullptr};
        EXPECT_EQ(::posix_spawn(&pid_, program.c_str(), &fa, nullptr, argv, env.data()), 0);
        posix_spawn_file_actions_destroy(&fa);
        ::close(in[0]);
        ::close(out[1]);
        to_ = ::fdopen(in[1], "w");
        from_ = ::fdopen(out[0], "r");
    }
    ~EnginePeer()
    {
        std::fputs("q\n", to_);
        std::fclose(to_);
        std::fclose(from_);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::string ask(const std::string& command)
    {
        send(command);
        return answer();
    }
    void send(const std::string& command)
    {
        std::fputs((command + "\n").c_str(), to_);
        std::fflush(to_);
    }
    // Whether an answer is there to read within the time.
    bool answers(int withinMs)
    {
        pollfd p{::fileno(from_), POLLIN, 0};
        return ::poll(&p, 1, withinMs) > 0;
    }
    std::string answer()
    {
        char line[4096];
        if (!std::fgets(line, sizeof line, from_))
            return "(no answer)";
        std::string r(line);
        while (!r.empty() && r.back() == '\n')
            r.pop_back();
        return r;
    }

private:
    pid_t pid_ = -1;
    FILE* to_ = nullptr;
    FILE* from_ = nullptr;
};
