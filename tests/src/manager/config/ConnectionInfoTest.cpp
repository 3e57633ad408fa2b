/*
 * Checks the connection record on its own: which fields a clear removes, what makes two records
 * equal, how names and paths map to numeric kinds and protocols, and how parameters are matched. A
 * filled sample record feeds the tests on clearing, equality and XML. The XML test also pins what
 * must stay out of the text, namely user, password and owner.
 */
#include <gtest/gtest.h>

#include "manager/config/ConnectionInfo.h"
#include "xml/AttributeBase.h"
#include "xml/XMLSequence.h"

using namespace mng;

namespace {
ConnectionInfo filled()
{
    ConnectionInfo c;
    c.setId("a");
    c.setName("Nazwa");
    c.setKind(3);
    c.setProtocol(1);
    c.setAlias("srv:C:\\db.fdb");
    c.setUser("SYSDBA");
    c.setPassword("pw");
    // The spaces are deliberate: the owner is trimmed when set, while a name keeps its spaces, as
    // the clearing test shows with "  x ".
    c.setOwner("  Gmina  ");
    c.getParameters().add(Parameter("k", "v", "n", true, "IBExpress"));
    return c;
}
}  // namespace

TEST(ConnectionInfoTest, ClearKeepsOnlyTheName)
{
    ConnectionInfo c = filled();
    EXPECT_EQ(c.getOwner(), "Gmina");
    EXPECT_TRUE(c.hasOwner());
    c.clear();
    EXPECT_EQ(c.getName(), "Nazwa");
    EXPECT_EQ(c.getId(), "");
    EXPECT_EQ(c.getKind(), 0);
    EXPECT_TRUE(c.getParameters().isEmpty());
    EXPECT_FALSE(c.hasOwner());
    c.setName("  x ");
    EXPECT_EQ(c.getName(), "  x ");
}

TEST(ConnectionInfoTest, EqualityIsAliasIgnoringCaseUserAndPassword)
{
    ConnectionInfo a = filled(), b = filled();
    // Kind and name differ as well, but equality looks past them, so these records still match.
    // The user is compared with case, which is why "sysdba" breaks the match afterwards.
    b.setAlias("SRV:c:\\DB.FDB");
    b.setKind(2);
    b.setName("inna");
    EXPECT_TRUE(a == b);
    b.setUser("sysdba");
    EXPECT_TRUE(a != b);
}

TEST(ConnectionInfoTest, Dictionaries)
{
    EXPECT_EQ(ConnectionInfo::kindName(7), "");
    EXPECT_EQ(ConnectionInfo::kindName(3), "Firebird");
    EXPECT_EQ(ConnectionInfo::kindFromName("firebird"), 3);
    EXPECT_EQ(ConnectionInfo::kindFromName(""), 0);
    // The display name of kind 0 maps back to 0, the same as an empty text.
    EXPECT_EQ(ConnectionInfo::kindFromName("Nieokreślony"), 0);
    EXPECT_EQ(ConnectionInfo::protocolFromName("FILE"), 3);
    EXPECT_EQ(ConnectionInfo::protocolFromName("netbui"), 2);
    EXPECT_EQ(ConnectionInfo::libTypeName(0), "Nieokreślony");
}

TEST(ConnectionInfoTest, ProtocolFromPath)
{
    struct Case { const char* path; int protocol; };
    // A single letter before the colon is a drive, so "a:" and "C:\x.fdb" are files (3), while
    // "ab:x" names a server (1). Two leading backslashes give 2, a plain file name gives 3 and an
    // empty path gives 0.
    for (Case c : {Case{"\\\\serwer\\baza.fdb", 2}, {"serwer:D:\\b.fdb", 1}, {"C:\\x.fdb", 3},
                   {"baza.fdb", 3}, {"", 0}, {"a:", 3}, {"ab:x", 1}})
        EXPECT_EQ(ConnectionInfo::protocolFromPath(c.path), c.protocol) << c.path;
}

TEST(ConnectionInfoTest, ParametersApplyAndLookUp)
{
    Parameter ib("k", "v", "", false, "IBExpress");
    EXPECT_TRUE(ib.appliesTo(2));
    // Type 0 stands for an undetermined library, so a parameter tied to one library still applies.
    EXPECT_TRUE(ib.appliesTo(0));
    EXPECT_FALSE(ib.appliesTo(1));
    EXPECT_TRUE(Parameter("k", "v", "", false, "").appliesTo(1));
    // An unknown library name does not restrict the parameter; it behaves like the empty name
    // above.
    EXPECT_TRUE(Parameter("k", "v", "", false, "nieznana").appliesTo(1));
    Parameters p;
    p.add(Parameter("k", "1", "", false, ""));
    p.add(Parameter("k", "2", "", false, ""));
    // With a repeated key the first entry added wins. Keys are compared with case, and a key that
    // is not found gives an empty text.
    EXPECT_EQ(p.valueOf("k"), "1");
    EXPECT_EQ(p.valueOf("K"), "");
}

TEST(ConnectionInfoTest, XmlHasNoSecrets)
{
    ConnectionInfo c = filled();
    c.getParameters().add(Parameter("k2", "v2", "", false, ""));
    auto e = c.toXML();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->getName(), "connection");
    // The parameters sit in one child element. A record without parameters has no child at all, as
    // the check on a default record below shows.
    ASSERT_EQ(e->getCount(), 1);
    auto* pars = dynamic_cast<xmlLib::XMLSequence*>(e->getElement(0));
    ASSERT_TRUE(pars);
    EXPECT_EQ(pars->getCount(), 2);
    EXPECT_EQ(pars->getElement(1)->getAttribute("key")->asString(), "k2");
    std::string xml = e->ToXML();
    EXPECT_EQ(xml.find("SYSDBA"), std::string::npos);
    EXPECT_EQ(xml.find("pw"), std::string::npos);
    EXPECT_EQ(xml.find("Gmina"), std::string::npos);
    EXPECT_NE(xml.find("kind=\"Firebird\""), std::string::npos);
    EXPECT_EQ(ConnectionInfo().toXML()->getCount(), 0);

    // A link parameter whose key names a password is masked in the record made for people.
    for (const char* key : {"Password", "RolePassword", "server_pwd", "Hasło", "passwd"}) {
        // A fresh record per key keeps the masked value of one key from satisfying the check for
        // another.
        ConnectionInfo p;
        p.getParameters().add(Parameter(key, "tajne1", "", false, ""));
        const std::string text = p.toXML()->ToXML();
        EXPECT_EQ(text.find("tajne1"), std::string::npos) << text;
        EXPECT_NE(text.find("value=\"*****\""), std::string::npos) << text;
    }
    EXPECT_FALSE(Parameter::isPasswordKey("saveParameters"));
}
