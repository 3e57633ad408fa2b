/*
 * Feeds small files of links, one per line as path, bar and name, through ConfigurationIO and
 * checks what lands in the Configuration. Such a file carries no application id, so the fixture
 * installs a ManagerContext reporting system 512, and the lines read end up as the links of a
 * single application. The tests write vk.sqn in a scratch directory, load it, and compare links,
 * error messages or the bytes saved again. The context has to be installed before a load or a
 * save, and is taken away once the test is over.
 */
#include <gtest/gtest.h>

#include "../../TestFiles.h"
#include "core/CodePage.h"
#include "manager/config/ConfigSettings.h"
#include "manager/config/Configuration.h"
#include "manager/config/ManagerContext.h"
#include "manager/config/iotypes/ConfigurationIO.h"
#include "manager/config/iotypes/ConfigurationIOSqn.h"

using namespace mng;
using mngtest::readFile;
using mngtest::writeFile;

namespace {

class Running512 : public ManagerContext {
public:
    bool isInitialised() const override { return true; }
    SysID runningSystemID() const override { return 512; }
};

class SqnFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = mngtest::scratchDir("sqn");
        ManagerContext::install(&context);
    }
    // The context is a member of the fixture and is installed by address, so it is withdrawn
    // before the fixture is destroyed.
    void TearDown() override { ManagerContext::install(nullptr); }
    std::string sqn(const std::string& bytes)
    {
        writeFile(dir + "/vk.sqn", bytes);
        return dir + "/vk.sqn";
    }
    // Loads the bytes into a fresh Configuration and returns the links of its first application.
    // The version is "1.0" although the text states none. at(0) relies on the load having created
    // an application.
    Configuration::Links links(const std::string& bytes)
    {
        Configuration c;
        ConfigurationIO(sqn(bytes), c).load();
        EXPECT_EQ(c.getVersion(), "1.0");
        return c.getApplications().at(0).getLinks();
    }
    Running512 context;
    std::string dir;
};

}  // namespace

TEST_F(SqnFormTest, LinesBecomeFirebirdLinks)
{
    // Mixes CRLF and bare LF endings. The blank line counts as a link with empty alias and name,
    // while the final CRLF adds none, hence five links. The last name is transcoded because the
    // file is read as Windows-1250.
    auto l = links("C:\\data\\a.fdb|Main\r\nserver:D:\\b.fdb|Branch|x\r\n\\\\srv\\c.fdb\n\n" +
                   core::toCp1250("d.fdb|Łącze") + "\r\n");
    ASSERT_EQ(l.count(), 5);
    EXPECT_EQ(l.at(0).getId(), "sqn_link0");
    EXPECT_EQ(l.at(0).getName(), "Main");
    // The protocol is derived from the shape of the path: a drive letter gives 3, "server:" in
    // front gives 1, a leading double backslash gives 2 and an empty path gives 0.
    EXPECT_EQ(l.at(0).getConnectionInfo().getProtocol(), 3);
    EXPECT_EQ(l.at(0).getConnectionInfo().getKind(), 3);
    EXPECT_EQ(l.at(0).getConnectionInfo().getUser(), "SYSDBA");
    EXPECT_EQ(l.at(0).getConnectionInfo().getPassword(), ConfigSettings::sqnAdminPassword());
    // The first bar ends the path; further bars belong to the name.
    EXPECT_EQ(l.at(1).getName(), "Branch|x");
    EXPECT_EQ(l.at(1).getConnectionInfo().getProtocol(), 1);
    EXPECT_EQ(l.at(2).getConnectionInfo().getProtocol(), 2);
    EXPECT_EQ(l.at(2).getName(), "");
    EXPECT_EQ(l.at(3).getConnectionInfo().getAlias(), "");
    EXPECT_EQ(l.at(3).getConnectionInfo().getProtocol(), 0);
    EXPECT_EQ(l.at(4).getName(), "Łącze");
}

TEST_F(SqnFormTest, AdministratorPasswordIsASettingWithTheOldDefault)
{
    const char* before = std::getenv("VELMORA_SQN_PASSWORD");
    // Copied into a string because the pointer from getenv may no longer be valid after the
    // unsetenv and setenv calls below.
    const std::string saved = before ? before : "";
    unsetenv("VELMORA_SQN_PASSWORD");
    EXPECT_EQ(links("a.fdb|A\r\n").at(0).getConnectionInfo().getPassword(), "masterkey");
    setenv("VELMORA_SQN_PASSWORD", "Inne#Has\xC5\x82o", 1);
    // The second load sees the new value, so the variable must not be read once and cached.
    EXPECT_EQ(links("a.fdb|A\r\n").at(0).getConnectionInfo().getPassword(), "Inne#Has\xC5\x82o");
    if (before)
        setenv("VELMORA_SQN_PASSWORD", saved.c_str(), 1);
    else
        unsetenv("VELMORA_SQN_PASSWORD");
}

TEST_F(SqnFormTest, EmptyOrMissingFile)
{
    Configuration c;
    try {
        // The empty file opens but holds no data, so its message differs from that of the absent
        // file below.
        ConfigurationIO(sqn(""), c).load();
        FAIL();
    } catch (const VKEConfigSqn& e) {
        EXPECT_EQ(e.getMessage(), "Plik konfiguracyjny ('" + dir + "/vk.sqn') nie zawiera żadnych danych");
    }
    try {
        ConfigurationIO(dir + "/brak.sqn", c).load();
        FAIL();
    } catch (const VKEConfigSqn& e) {
        EXPECT_EQ(e.getMessage(), "Plik z danymi konfiguracyjnymi ('" + dir + "/brak.sqn') nie został otwarty");
    }
}

TEST_F(SqnFormTest, WriteAndReadBack)
{
    Configuration c;
    ConfigurationIO io(sqn("a.fdb|A\r\nb.fdb|B\r\nc.fdb|C"), c);
    io.load();
    io.save();
    // Lines are joined with CRLF and none follows the last one, so the bytes equal the input.
    EXPECT_EQ(readFile(dir + "/vk.sqn"), "a.fdb|A\r\nb.fdb|B\r\nc.fdb|C");
    io.load();
    // Loading again into the same Configuration replaces the links; appending would give 6.
    EXPECT_EQ(c.getApplications().at(0).getLinks().count(), 3);

    Configuration other;
    // Application 8 is not the running system 512, so there is nothing to save. The last check
    // shows that the refusal leaves the existing file as it was.
    other.getApplications().add(Configuration::Application(8));
    try {
        ConfigurationIO(dir + "/vk.sqn", other).save();
        FAIL();
    } catch (const VKEConfigSqn& e) {
        EXPECT_EQ(e.getMessage(), "Definicja aplikacji nie została znaleziona w danych konfiguracyjnych (sys id: 512)");
    }
    EXPECT_EQ(readFile(dir + "/vk.sqn"), "a.fdb|A\r\nb.fdb|B\r\nc.fdb|C");
}

TEST_F(SqnFormTest, NeedsAnInitialisedManager)
{
    ManagerContext::install(nullptr);
    Configuration c;
    EXPECT_THROW(ConfigurationIO(sqn("a|b"), c).load(), VKEDefault);
}
