/*
 * Loads system data from a sample configuration under different system ids and checks what gets
 * filled in. The result depends on three things: whether the id has an application entry, whether
 * it needs one, and whether the link can be found for it. A failed load may still leave the name
 * and parameters of the application behind, so the return value speaks for the link and not for
 * the whole object.
 */
#include <gtest/gtest.h>

#include "manager/config/Configuration.h"
#include "manager/config/SystemInfo.h"
#include "xml/AttributeBase.h"
#include "xml/XMLSequence.h"

using namespace mng;

namespace {

std::unique_ptr<Configuration::Link> link(const std::string& id, const std::string& alias,
                                          const std::string& owner = "")
{
    auto l = std::make_unique<Configuration::Link>();
    l->setId(id);
    ConnectionInfo ci;
    ci.setAlias(alias);
    ci.setOwner(owner);
    l->setConnectionInfo(ci);
    return l;
}

// The link "glob" sits only in the global list and "own" only in the application's, so a test can
// tell which list was searched.
Configuration sample()
{
    Configuration c;
    c.setOwner("Gmina Testowa");
    c.getLinks().append(link("glob", "glob.fdb"));
    Configuration::Application app(512);
    app.getLinks().append(link("own", "own.fdb", "Urząd"));
    app.editParameters().add(Parameter("nmSecurity", "1", "", false, ""));
    c.getApplications().add(app);
    return c;
}

}  // namespace

TEST(SystemInfoTest, LoadCases)
{
    Configuration c = sample();

    SystemInfo none(0);
    // Id 0 stands for no system, so the global link is accepted although name and parameters stay
    // empty.
    EXPECT_TRUE(none.load("glob", c));
    EXPECT_EQ(none.getConnectionInfo().getAlias(), "glob.fdb");
    EXPECT_EQ(none.getName(), "");
    EXPECT_TRUE(none.getParameters().isEmpty());

    SystemInfo velmora(512);
    EXPECT_FALSE(velmora.load("glob", c));  // only global, not offered to the application
    EXPECT_EQ(velmora.getName(), "Velmora");
    EXPECT_EQ(velmora.getParameter("nmSecurity"), "1");
    EXPECT_FALSE(velmora.load("", c));
    // The name survives the empty link id, since the application entry is found regardless of the
    // link.
    EXPECT_EQ(velmora.getName(), "Velmora");
    // Link ids inside the application match without regard to case. The owner then comes from the
    // link itself, while the global link used below has none and the configuration's owner takes
    // its place.
    EXPECT_TRUE(velmora.load("OWN", c));
    EXPECT_EQ(velmora.getOwner(), "Urząd");

    SystemInfo admin(1);  // no entry, needs none
    EXPECT_TRUE(admin.load("glob", c));
    EXPECT_EQ(admin.getName(), "ADMINISTRATOR");
    EXPECT_EQ(admin.getOwner(), "Gmina Testowa");

    SystemInfo obligon(8);  // no entry, needs one
    EXPECT_FALSE(obligon.load("glob", c));
    EXPECT_EQ(obligon.getName(), "");
}

TEST(SystemInfoTest, XmlElement)
{
    Configuration c = sample();
    SystemInfo plain(1);
    plain.load("glob", c);
    auto e = plain.toXML();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->getAttribute("id")->asString(), "1");
    EXPECT_EQ(e->getCount(), 1);
    EXPECT_EQ(e->getElement(0)->getName(), "connection");
    EXPECT_FALSE(e->getAttribute("systemVer")->asString().empty());

    SystemInfo velmora(512);
    velmora.load("own", c);
    // Here a second child joins the connection; this application has a parameter, while the plain
    // system above has none.
    EXPECT_EQ(velmora.toXML()->getCount(), 2);
}
