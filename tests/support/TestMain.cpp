#include <gtest/gtest.h>

#include <cstdlib>

#include "ServerRunSkip.h"

int main(int argc, char** argv)
{
    ::setenv("FIREBIRD", VELMORA_FIREBIRD_ROOT, 0);
    ::testing::InitGoogleTest(&argc, argv);
    ServerRunSkip::addIfNeeded();
    return RUN_ALL_TESTS();
}
