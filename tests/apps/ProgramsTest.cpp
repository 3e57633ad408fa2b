#include <gtest/gtest.h>
#include <dlfcn.h>
#include <string>

extern "C" const char* vkComponentsPackageName();
extern "C" const char* DBFilterPackageName();

// Both run-time packages load as shared libraries and answer by their names.
TEST(Packages, SharedLibrariesLoad)
{
    EXPECT_EQ(std::string(vkComponentsPackageName()), "vkComponents");
    EXPECT_EQ(std::string(DBFilterPackageName()), "DBFilter");
}
