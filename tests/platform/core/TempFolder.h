#pragma once
// A fresh folder under VELMORA_TEST_TMP (else the system temp folder) per test, removed after.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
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
