/*
 * Exercises Registry, a store of keys and typed values kept in one file per root inside a given
 * folder. A key has to be opened, and created if asked, before its values can be read or written.
 * Separate Registry objects on the same folder share data through the files. Steps that change
 * limits or remove environment variables run in a child process, so the other tests don't feel
 * them.
 */
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/resource.h>

#include <csignal>

#include <fstream>
#include <sstream>

#include "TempFolder.h"
#include "core/Registry.h"

using core::Registry;

TEST(Registry, OpenWithAndWithoutCreate)
{
    TempFolder tmp;
    Registry reg(Registry::Root::CurrentUser, tmp.path());
    EXPECT_FALSE(reg.openKey("SOFTWARE\\Dravik\\Velmora\\Manager", false));
    // A failed open without the create flag leaves no key open.
    EXPECT_FALSE(reg.isOpen());
    ASSERT_TRUE(reg.openKey("SOFTWARE\\Dravik\\Velmora\\Manager", true));
    reg.writeString("LastLoggedUser", "Łukasz");
    reg.closeKey();

    // A second object on the same folder finds the value through the file, not through the first
    // object's memory.
    Registry again(Registry::Root::CurrentUser, tmp.path());
    ASSERT_TRUE(again.openKey("\\software\\dravik\\VELMORA\\manager", false)); // case-insensitive
    EXPECT_EQ(again.readString("lastloggeduser"), "Łukasz");
    EXPECT_TRUE(again.keyExists("SOFTWARE\\Dravik"));
    // The path is taken from the root even though a deeper key is open, and the new key replaces
    // that one as the current key.
    ASSERT_TRUE(again.openKey("SOFTWARE\\Dravik\\Velmora", false));
    EXPECT_EQ(again.keyNames(), std::vector<std::string>{"Manager"});
}

TEST(Registry, ReadRules)
{
    TempFolder tmp;
    Registry reg(Registry::Root::CurrentUser, tmp.path());
    ASSERT_TRUE(reg.openKey("SOFTWARE\\Dravik\\Obligon\\SWMIdentInputer", true));
    // A missing string reads as empty, but a missing integer throws, so callers of readInteger
    // must check first or catch.
    EXPECT_EQ(reg.readString("Missing"), "");
    EXPECT_THROW(reg.readInteger("Missing"), core::ERegistryException);
    reg.writeInteger("System", 42);
    // The equals sign, line break and backslash could all be mistaken for the store's own syntax,
    // and have to come back unchanged.
    reg.writeString("Text", "a=b\nc\\d");
    EXPECT_EQ(reg.readInteger("SYSTEM"), 42);
    EXPECT_EQ(reg.readString("Text"), "a=b\nc\\d");
    // Types are strict both ways: an integer is not read as text, nor text as an integer.
    EXPECT_THROW(reg.readString("System"), core::ERegistryException);
    EXPECT_THROW(reg.readInteger("Text"), core::ERegistryException);
    reg.writeInteger("System", -7); // overwrite keeps one value
    EXPECT_EQ(reg.valueNames(), (std::vector<std::string>{"System", "Text"}));
    EXPECT_TRUE(reg.deleteValue("system"));
    EXPECT_FALSE(reg.valueExists("System"));
    reg.closeKey();
    // Once the key is closed, both reading and writing throw, although the value is still stored.
    EXPECT_THROW(reg.readInteger("Text"), core::ERegistryException);
    EXPECT_THROW(reg.writeString("Text", "x"), core::ERegistryException);
}

TEST(Registry, RootsAreSeparateFilesWrittenAtomically)
{
    TempFolder tmp;
    Registry user(Registry::Root::CurrentUser, tmp.path());
    Registry machine(Registry::Root::LocalMachine, tmp.path());
    ASSERT_TRUE(user.openKey("SOFTWARE\\Dravik\\X", true));
    user.writeInteger("V", 1);
    // Both objects use the same folder, but the key was created under the other root, whose file
    // is separate.
    EXPECT_FALSE(machine.openKey("SOFTWARE\\Dravik\\X", false));
    EXPECT_EQ(Registry::rootName(Registry::Root::LocalMachine), "HKEY_LOCAL_MACHINE");
    std::ifstream in(user.storeFile(Registry::Root::CurrentUser));
    std::stringstream ss;
    ss << in.rdbuf();
    // The four backslashes in this literal are two in the file: the store doubles each backslash
    // of a key path.
    EXPECT_NE(ss.str().find("[SOFTWARE\\\\Dravik\\\\X]"), std::string::npos);
    // No temporary file stays behind, whatever its name.
    EXPECT_EQ(entriesOf(tmp.path()), (std::vector<std::string>{"HKCU.reg", "HKCU.reg.lock"}));
    // A save that fails half-way (file size limit) keeps the old store and leaves nothing.
    EXPECT_EQ(inChild([&] {
                  // By default SIGXFSZ would end the child at the limit. Ignored, it makes the
                  // write fail with an error, which the store can turn into an exception.
                  std::signal(SIGXFSZ, SIG_IGN);
                  // 64 bytes is far below the 4096 characters written, so the save is sure to
                  // break off.
                  rlimit lim{64, RLIM_INFINITY};
                  ::setrlimit(RLIMIT_FSIZE, &lim);
                  try {
                      user.writeString("Long", std::string(4096, 'z'));
                  } catch (const core::ERegistryException&) {
                      // 0 means the expected exception came and 1 that the write went through;
                      // another kind of exception makes inChild return 99.
                      return 0;
                  }
                  return 1;
              }),
              0);
    EXPECT_EQ(entriesOf(tmp.path()), (std::vector<std::string>{"HKCU.reg", "HKCU.reg.lock"}));
    EXPECT_EQ(user.readInteger("V"), 1);
    EXPECT_FALSE(user.valueExists("Long"));
    // Deleting a key takes its subkeys along, X included.
    EXPECT_TRUE(user.deleteKey("SOFTWARE\\Dravik"));
    EXPECT_FALSE(user.keyExists("SOFTWARE\\Dravik\\X"));
}

TEST(Registry, DefaultStoreFollowsXdgElseTheAccountsHome)
{
    // Without HOME the account's home from the system, never a shared folder.
    EXPECT_EQ(inChild([] {
                  unsetenv("XDG_CONFIG_HOME");
                  unsetenv("HOME");
                  const passwd* pw = ::getpwuid(::geteuid());
                  return pw && Registry::defaultStoreFolder() == std::string(pw->pw_dir) + "/.config/velmora" ? 0 : 1;
              }),
              0);

    TempFolder tmp;
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // The text is copied before setenv, which may invalidate the pointer from getenv; old itself
    // still tells an unset variable from an empty one.
    const std::string saved = old ? old : "";
    setenv("XDG_CONFIG_HOME", tmp.path().c_str(), 1);
    // tmp.path() already ends in '/', so the expected path has two in a row: the variable's value
    // is used as it stands.
    EXPECT_EQ(Registry::defaultStoreFolder(), tmp.path() + "/velmora");
    if (old)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}
