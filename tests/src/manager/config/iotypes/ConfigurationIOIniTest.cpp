/*
 * Writes small INI files and loads them through the configuration reader, and also saves a
 * configuration and reads it back. The top sections list the names of further sections, which hold
 * the links and applications, and an application lists its own links the same way. User and
 * password are stored encoded with the cipher that the configuration's version selects. The
 * remaining tests feed in huge counts, gaps and broken lines to show which entries are taken and
 * which are skipped.
 */
#include <gtest/gtest.h>

#include "../../TestFiles.h"
#include "core/CodePage.h"
#include "manager/config/CipherBase.h"
#include "manager/config/Configuration.h"
#include "manager/config/iotypes/ConfigurationIO.h"

using namespace mng;
using mngtest::readFile;
using mngtest::writeFile;

namespace {

// A scratch folder is prepared before each test, and the helpers write and read below it.
class IniFormTest : public ::testing::Test {
protected:
    void SetUp() override { dir = mngtest::scratchDir("ini"); }
    // The file is written in code page 1250, so Polish letters reach the reader in the encoding it
    // expects. The name is fixed: a second call in the same test overwrites the earlier file.
    std::string ini(const std::string& text)
    {
        std::string name = dir + "/konf.ini";
        writeFile(name, core::toCp1250(text));
        return name;
    }
    // Starts from a new configuration, so nothing carries over between two loads in one test.
    Configuration load(const std::string& name)
    {
        Configuration c;
        ConfigurationIO(name, c).load();
        return c;
    }
    std::string dir;
};

}  // namespace

TEST_F(IniFormTest, ReadsTheSectionsAndKeys)
{
    // Cipher 2 must agree with Version=3.0 in the text below, since the reader picks the cipher by
    // version; with another version the user and password would not decode to these values.
    std::string pw = CipherBase::getCipher(2).encode("hasło");
    Configuration c = load(ini("[Configuration]\r\nTitle=T\r\nOwner= Urząd \r\nVersion=3.0\r\n"
                               "[GlobalLinks]\r\nLink0=GlbLink_a\r\nLinkX=GlbLink_b\r\n"
                               "[GlbLink_a]\r\nID=a\r\nName=A\r\nKind=Firebird\r\nProtocol=file\r\nUser=" +
                               CipherBase::getCipher(2).encode("SYSDBA") + "\r\nPassword=" + pw +
                               "\r\nOwner=Właściciel\r\nParCount=3\r\nParKey0=k\r\nParValue0=v\r\nParForce0=1\r\n"
                               "ParKey1=\r\nParKey2=f\r\nParForce2=-5\r\nParLibType2=IBExpress\r\n"
                               "[GlbLink_b]\r\nID=b\r\n"
                               "[Applications]\r\nApplication0=App_512\r\nApplication1=App_x\r\n"
                               "[App_512]\r\nSysID=512\r\nName=Velmora\r\nLinkCount=2\r\nLink0=Link_l\r\n"
                               "ParCount=1\r\nParKey0=nmSecurity\r\nParValue0=1\r\nParForce0=true\r\n"
                               "[Link_l]\r\nID=l\r\nAlias=l.fdb\r\n"
                               "[App_x]\r\nSysID=abc\r\n"));
    EXPECT_EQ(c.getOwner(), "Urząd");
    // Both entries count, so the key "LinkX" shows that a global link needs no number in its key.
    ASSERT_EQ(c.getLinks().count(), 2);
    const ConnectionInfo& a = c.getLinks().at(0).getConnectionInfo();
    EXPECT_EQ(a.getUser(), "SYSDBA");
    EXPECT_EQ(a.getPassword(), "hasło");
    EXPECT_EQ(a.getOwner(), "Właściciel");
    EXPECT_EQ(a.getProtocol(), 3);
    // Three parameters are declared, but the one with an empty key is dropped, leaving k and f.
    ASSERT_EQ(a.getParameters().count(), 2);
    EXPECT_TRUE(a.getParameters().at(0).isForced());
    // Given as -5: a number other than 0 counts as forced, and the application's parameter below
    // shows that the word "true" does not.
    EXPECT_TRUE(a.getParameters().at(1).isForced());
    EXPECT_EQ(a.getParameters().at(1).getLibType(), 2);
    ASSERT_EQ(c.getApplications().count(), 2);
    EXPECT_EQ(c.getApplications().at(0).getLinks().count(), 1);  // Link1 missing
    EXPECT_FALSE(c.getApplications().at(0).getParameters().at(0).isForced());
    // The text "abc" is no number, so the application is kept with the undefined id instead of
    // being skipped.
    EXPECT_EQ(c.getApplications().at(1).getSysID(), SysID(0));
}

TEST_F(IniFormTest, MissingFileAndRepeatedIds)
{
    // A missing file is not an error and leaves the defaults of a new configuration.
    Configuration none = load(dir + "/brak.ini");
    EXPECT_EQ(none.getVersion(), "1.0");
    EXPECT_EQ(none.getApplications().count(), 0);
    // The ids "a" and "A" clash without regard to case, and the list's exception passes out
    // through the reader.
    EXPECT_THROW(load(ini("[GlobalLinks]\r\nLink0=S1\r\nLink1=S2\r\n[S1]\r\nID=a\r\n[S2]\r\nID=A\r\n")),
                 VKELinkRepeated);
}

TEST_F(IniFormTest, WriteAndReadBack)
{
    Configuration c;
    c.setVersion("3.0");
    c.setTitle("Tytuł");
    auto g = std::make_unique<Configuration::Link>();
    // Brackets in the id test that a section name built from it still leads back to the same
    // section on reading.
    g->setId("g]1[x]");  // section names are made of ids
    ConnectionInfo ci;
    ci.setName("Globalna");
    ci.setAlias("g.fdb");
    ci.setUser("SYSDBA");
    ci.setPassword("p=ś;x");
    ci.setOwner("Gmina");
    ci.getParameters().add(Parameter("k", "v", "n", true, "dbExpress"));
    g->setConnectionInfo(ci);
    // The plain pointer is taken before ownership moves to the list. The link object itself does
    // not move, so the pointer stays valid for the reference built below.
    auto* target = g.get();
    c.getLinks().append(std::move(g));
    Configuration::Application app(512);
    app.getLinks().append(std::make_unique<Configuration::LinkRef>("g]1[x]", "Ref", *target));
    app.editParameters().add(Parameter("a", "b", "", false, ""));
    c.getApplications().add(app);

    // The file already lists an application that the configuration does not have. Saving must
    // remove it, or the count of 1 after reading back would not hold.
    std::string name = ini("[Applications]\r\nApplication7=App_9\r\n[Inne]\r\nx=1\r\n");  // stale entries
    ConfigurationIO(name, c).save();
    std::string text = readFile(name);
    EXPECT_EQ(text.find("p=ś"), std::string::npos);
    EXPECT_NE(text.find("[Inne]"), std::string::npos);  // not the form's: kept

    Configuration back = load(name);
    EXPECT_EQ(back.getTitle(), "Tytuł");
    ASSERT_EQ(back.getApplications().count(), 1);
    const auto& l = back.getApplications().at(0).getLinks().at(0);
    EXPECT_FALSE(l.isReference());  // the form has no references
    // The reference was written out as a full link: it keeps its own name "Ref" but carries the
    // password and owner of its target.
    EXPECT_EQ(l.getName(), "Ref");
    EXPECT_EQ(l.getConnectionInfo().getPassword(), "p=ś;x");
    EXPECT_EQ(l.getOwner(), "Gmina");
    EXPECT_EQ(back.getLinks().at(0).getId(), "g]1[x]");
    EXPECT_EQ(back.getLinks().at(0).getConnectionInfo().getParameters().at(0).getLibType(), 1);
    EXPECT_EQ(back.getApplications().at(0).getParameters().valueOf("a"), "b");
}

TEST_F(IniFormTest, HugeCountsReadOnlyTheKeysThatExist)
{
    // The counts are the largest 32-bit signed value, so looping up to them would take far too
    // long. Link5 is found, while Link05 does not pass as a spelling of index 5.
    Configuration c = load(ini("[Applications]\r\nApplication0=App_1\r\n[App_1]\r\nSysID=1\r\n"
                               "LinkCount=2147483647\r\nLink5=L\r\nLink05=X\r\nParCount=2147483647\r\n"
                               "ParKey3=b\r\nparkey1=a\r\n[L]\r\nID=l\r\n"));
    const auto& app = c.getApplications().at(0);
    ASSERT_EQ(app.getLinks().count(), 1);
    EXPECT_EQ(app.getLinks().at(0).getId(), "l");
    ASSERT_EQ(app.getParameters().count(), 2);
    // The key "parkey1" is accepted despite its lower case and comes before ParKey3, although it
    // stands later in the file.
    EXPECT_EQ(app.getParameters().at(0).getKey(), "a");  // in index order
    // A count of 1 allows index 0 alone. The application entry under the key "A" is still read, as
    // no number is needed there.
    Configuration limited = load(ini("[Applications]\r\nA=S\r\n[S]\r\nLinkCount=1\r\nLink1=L\r\n[L]\r\nID=l\r\n"));
    EXPECT_EQ(limited.getApplications().at(0).getLinks().count(), 0);  // Link1 is past the count
}

TEST_F(IniFormTest, MalformedLinesNeverCrash)
{
    // Mixes a line outside a section, an unclosed section header, an empty key and keys without an
    // equals sign. Of the two lines under [GlobalLinks] one has no equals sign, and a single link
    // results.
    Configuration c = load(ini("garbage\r\n[Configuration\r\n=x\r\nVersion\r\n[GlobalLinks]\r\nLink0\r\n\x01\x02=\r\n"));
    // The one entry with an empty value stands for a link whose every field is empty.
    ASSERT_EQ(c.getLinks().count(), 1);
    EXPECT_EQ(c.getLinks().at(0).getId(), "");
}
