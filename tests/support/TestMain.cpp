#include <gtest/gtest.h>

#include <cstdlib>

#include "ServerRunSkip.h"

int main(int argc, char** argv)
{
    ::setenv("FIREBIRD", VELMORA_FIREBIRD_ROOT, 0);
    // ctest sets these; a test program run by hand from any folder finds them too
    ::setenv("VELMORA_SOURCE_DIR", VELMORA_SOURCE_ROOT, 0);
    ::setenv("VELMORA_TEST_TMP", VELMORA_TEST_TMP_ROOT, 0);
    ::testing::InitGoogleTest(&argc, argv);
    ServerRunSkip::addIfNeeded();
    return RUN_ALL_TESTS();
}
