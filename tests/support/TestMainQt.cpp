#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

#include "ServerRunSkip.h"

// Forms are created for real, offscreen, in one application object per test program.
int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("FIREBIRD", VELMORA_FIREBIRD_ROOT, 0);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ServerRunSkip::addIfNeeded();
    return RUN_ALL_TESTS();
}
