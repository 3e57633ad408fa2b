#include <QApplication>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <gtest/gtest.h>

#include "ServerRunSkip.h"

// Forms are created for real, offscreen, in one application object per test program.
int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("FIREBIRD", VELMORA_FIREBIRD_ROOT, 0);
    // ctest sets these; a test program run by hand from any folder finds them too
    ::setenv("VELMORA_SOURCE_DIR", VELMORA_SOURCE_ROOT, 0);
    ::setenv("VELMORA_TEST_TMP", VELMORA_TEST_TMP_ROOT, 0);
    // Settings the forms keep (the registry store) go to a folder of this run, never to
    // the operator's own; a test may point them elsewhere.
    std::filesystem::path config;
    if (!std::getenv("XDG_CONFIG_HOME"))
    {
        config = std::filesystem::path(std::getenv("VELMORA_TEST_TMP")) / ("config_" + std::to_string(::getpid()));
        std::filesystem::create_directories(config);
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    }
    QApplication app(argc, argv);
    // It sets the C library's locale from the environment; numbers stay in the C form, as
    // ui::Application::Initialize keeps them in the programs.
    std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);
    ServerRunSkip::addIfNeeded();
    const int rc = RUN_ALL_TESTS();
    if (!config.empty())
    {
        std::error_code ec;
        std::filesystem::remove_all(config, ec);
    }
    return rc;
}
