#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "ui/Application.h"

// A Polish desktop: the application object sets the C library's locale from the
// environment, and only LC_NUMERIC goes back to "C".
TEST(ApplicationStart, KeepsLcNumericAtC)
{
    if (!std::setlocale(LC_ALL, "pl_PL.UTF-8"))
        GTEST_SKIP() << "the pl_PL.UTF-8 locale is not installed (scripts/install-deps.sh makes it)";
    std::setlocale(LC_ALL, "C");
    ::setenv("LC_ALL", "pl_PL.UTF-8", 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "platform_ui_start_test";
    static char* argv[] = {name, nullptr};
    ui::Application::Initialize(argc, argv);

    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "pl_PL.UTF-8");
    EXPECT_STREQ(std::setlocale(LC_COLLATE, nullptr), "pl_PL.UTF-8");
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.2f", 14.5);
    EXPECT_STREQ(buf, "14.50");
}
