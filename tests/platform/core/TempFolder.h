#pragma once
// A fresh folder under VELMORA_TEST_TMP (else the system temp folder) per test, removed after.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <functional>
#include <filesystem>
#include <algorithm>
#include <string>
#include <vector>
#include <unistd.h>

class TempFolder {
public:
    TempFolder()
    {
        const char* root = std::getenv("VELMORA_TEST_TMP");
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("core_") + info->test_suite_name() + "_" + info->name() + "_" +
                           std::to_string(::getpid());
        path_ = std::filesystem::path(root && *root ? root : std::filesystem::temp_directory_path().string()) / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // With a trailing '/'.
    std::string path() const { return path_.string() + "/"; }
    std::string file(const std::string& name) const { return path() + name; }

private:
    std::filesystem::path path_;
};

// Runs body in a child process (for limits and identities the test must not keep) and
// returns its result, or -1 when the child did not end normally.
inline int inChild(const std::function<int()>& body)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        int r = 99;
        try {
            r = body();
        } catch (...) {
        }
        ::_exit(r);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Names of the folder's entries, sorted.
inline std::vector<std::string> entriesOf(const std::string& folder)
{
    std::vector<std::string> r;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        r.push_back(e.path().filename().string());
    std::sort(r.begin(), r.end());
    return r;
}
