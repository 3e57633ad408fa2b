#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

#include "ServerRunSkip.h"

int main(int argc, char** argv)
{
    // The C library's locale as the programs have it: from the environment (the window
    // system's application object sets it), numbers in the C form.
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
    ::setenv("FIREBIRD", VELMORA_FIREBIRD_ROOT, 0);
    // ctest sets these; a test program run by hand from any folder finds them too
    ::setenv("VELMORA_SOURCE_DIR", VELMORA_SOURCE_ROOT, 0);
    ::setenv("VELMORA_TEST_TMP", VELMORA_TEST_TMP_ROOT, 0);
    ::testing::InitGoogleTest(&argc, argv);
    ServerRunSkip::addIfNeeded();
    return RUN_ALL_TESTS();
}
