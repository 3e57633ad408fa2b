/*
 * Drives the registry wrapper against a store kept in a scratch folder and reads the results back,
 * partly through the lower-level registry class. The constructor takes a system id, a section name
 * and a flag that decides whether a missing section is created. Reads and writes then depend on
 * whether that section is open: without it, reads return the caller's default and writes go to the
 * system's base key.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "../TestFiles.h"
#include "core/Registry.h"
#include "manager/config/SysRegistry.h"
#include "manager/config/VKException.h"

using namespace mng;

namespace {
class SysRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = mngtest::scratchDir("registry");
        // The variable must be set before a test constructs a registry object, otherwise the test
        // would work on the real user's store.
        setenv("XDG_CONFIG_HOME", dir.c_str(), 1);  // the store lives under it
    }
    std::string dir;
};
}  // namespace

TEST_F(SysRegistryTest, LastLoggedUserOfVelmora)
{
    {
        // The inner block ends the first object's life before the second one opens the same
        // section, so the values read later come from the store.
        SysRegistry reg(512, "Manager", true);
        EXPECT_TRUE(reg.isOpen());
        EXPECT_EQ(reg.keyPath(), "HKEY_CURRENT_USER\\SOFTWARE\\Dravik\\Velmora\\");
        // An open section returns an empty text for a missing value, so the given default "brak"
        // is not used.
        EXPECT_EQ(reg.readString("LastLoggedUser", "brak"), "");  // open: the store answers
        reg.writeString("LastLoggedUser", "NOWAK");
        reg.writeInteger("Licznik", 5);
    }
    SysRegistry again(512, "Manager", false);
    EXPECT_EQ(again.readString("LastLoggedUser", ""), "NOWAK");
    EXPECT_EQ(again.readInteger("Licznik", 0), 5);
    core::Registry store;
    ASSERT_TRUE(store.openKey("SOFTWARE\\Dravik\\Velmora\\Manager", false));
    EXPECT_EQ(store.readString("LastLoggedUser"), "NOWAK");
}

TEST_F(SysRegistryTest, MissingSectionReadsDefaultsAndWritesToTheBaseKey)
{
    SysRegistry reg(512, "Nieistniejąca", false);
    EXPECT_FALSE(reg.isOpen());
    EXPECT_EQ(reg.readString("x", "domyślna"), "domyślna");
    EXPECT_EQ(reg.readInteger("x", 7), 7);
    reg.writeString("x", "w kluczu systemu");
    EXPECT_FALSE(reg.isOpen());  // the guard closed what it opened
    core::Registry store;
    ASSERT_TRUE(store.openKey("SOFTWARE\\Dravik\\Velmora", false));
    EXPECT_EQ(store.readString("x"), "w kluczu systemu");
    // Searching backwards from position 0 can match at the start alone, so a result of 0 means the
    // path begins with this prefix.
    EXPECT_EQ(SysRegistry(8, 0, "", false).keyPath().rfind("HKEY_LOCAL_MACHINE\\SOFTWARE\\Dravik\\Obligon\\", 0), 0u);
}

TEST_F(SysRegistryTest, BaseKeyThatCannotBeOpenedRaises)
{
    std::string blocker = dir + "/plik";
    mngtest::writeFile(blocker, "x");
    // A folder cannot be created beneath a regular file, so opening the base key fails when the
    // write needs it.
    setenv("XDG_CONFIG_HOME", blocker.c_str(), 1);  // a file where the store's folder should be
    SysRegistry reg(512, "Manager", false);
    try {
        reg.writeString("a", "b");
        FAIL();
    } catch (const VKEDefault& e) {
        EXPECT_EQ(e.getTitle(), "Błąd podczas otwarcia klucza w rejestrze systemowym Windows");
        EXPECT_EQ(e.getDescription(), "Otwierany klucz: 'HKEY_CURRENT_USER\\SOFTWARE\\Dravik\\Velmora\\'");
        EXPECT_EQ(e.getLine(), 299);
    }
}
