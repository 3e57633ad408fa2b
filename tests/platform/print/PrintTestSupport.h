#pragma once
// Temporary files, the independent PDF reader (poppler's pdftotext) and screenshots for print tests.
#include "ui/Form.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

class PrintTemp {
public:
    PrintTemp()
    {
        const char* root = std::getenv("VELMORA_TEST_TMP");
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::path(root && *root ? root : std::filesystem::temp_directory_path().string()) /
                (std::string("print_") + info->test_suite_name() + "_" + info->name() + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~PrintTemp()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// Output of a shell command (stdout), with its exit status.
inline std::string runCommand(const std::string& cmd, int* status = nullptr)
{
    std::string out;
    if (FILE* p = ::popen(cmd.c_str(), "r"))
    {
        char buf[65536];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        const int rc = ::pclose(p);
        if (status)
            *status = rc;
    }
    return out;
}

inline std::string pdfText(const std::string& pdf, bool layout = true)
{
    return runCommand(std::string("pdftotext ") + (layout ? "-layout " : "") + "'" + pdf + "' - 2>/dev/null");
}

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Screenshots go to VELMORA_SHOTS when it is set (for looking at them), else nowhere.
inline void shot(ui::Form& f, const std::string& name)
{
    if (const char* dir = std::getenv("VELMORA_SHOTS"))
    {
        EXPECT_TRUE(f.RenderToPng(std::string(dir) + "/" + name + ".png"));
    }
}
