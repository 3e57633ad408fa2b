/*
 * Builds small configurations in memory and checks how links are stored, found, shared and copied.
 * Global links live in the configuration, while an application has its own list, which may also
 * hold references bound to a global link. Lookup, copying and editing all depend on that split, so
 * the tests compare what a reference shows with what its target holds. The last test covers text
 * defaults and the choice of cipher from the version.
 */
#include <gtest/gtest.h>

#include "manager/config/CipherBase.h"
#include "manager/config/Configuration.h"
#include "xml/AttributeBase.h"
#include "xml/XMLSequence.h"

using namespace mng;

namespace {

// Sets the id before the connection data because giving a link a different id empties its
// connection data, apart from the name. In the reverse order the alias would be lost.
std::unique_ptr<Configuration::Link> makeLink(const std::string& id, const std::string& name,
                                              const std::string& alias = "db.fdb")
{
    auto l = std::make_unique<Configuration::Link>();
    l->setId(id);
    ConnectionInfo ci;
    ci.setName(name);
    ci.setAlias(alias);
    l->setConnectionInfo(ci);
    return l;
}

}  // namespace

TEST(ConfigurationTest, RepeatedLinkIdIgnoringCaseRaises)
{
    Configuration::Links links;
    links.append(makeLink("Baza", "a"));
    try {
        // The second id differs from the first in case alone, yet counts as a repeat. The counts
        // after the handler show that the refused link leaves the list as it was.
        links.append(makeLink("BAZA", "b"));
        FAIL() << "no exception";
    } catch (const VKELinkRepeated& e) {
        EXPECT_EQ(e.className(), "VKELinkRepeated");
        EXPECT_EQ(e.getTitle(), "Błąd podczas wczytywania danych konfiguracyjnych");
        EXPECT_EQ(e.getDescription(),
                  "Próba dodania łącza o powtórzonym identyfikatorze (linkId: 'BAZA')");
        // Copying must carry the link id along, not just the base part with the title and
        // description.
        VKELinkRepeated copy = e;
        EXPECT_EQ(copy.getLinkId(), "BAZA");
        auto xml = e.toXML();
        ASSERT_TRUE(xml);
        ASSERT_TRUE(xml->getAttribute("linkId"));
        EXPECT_EQ(xml->getAttribute("linkId")->asString(), "BAZA");
    }
    EXPECT_EQ(links.count(), 1);
    EXPECT_EQ(links.at(0).getName(), "a");
}

TEST(ConfigurationTest, FindLinkPrefersExactGlobalThenApplications)
{
    Configuration c;
    c.getLinks().append(makeLink("x", "global"));
    Configuration::Application app(512);
    app.getLinks().append(makeLink("x", "app"));
    app.getLinks().append(makeLink("y", "appY"));
    c.getApplications().add(app);
    EXPECT_EQ(c.findLink("x")->getName(), "global");
    EXPECT_EQ(c.findLink("X")->getName(), "app");  // global skipped: case counts there
    EXPECT_EQ(c.findLink("Y")->getName(), "appY");
    EXPECT_EQ(c.findLink("z"), nullptr);
}

TEST(ConfigurationTest, ReferencesShareTheGlobalDescription)
{
    Configuration c;
    c.getLinks().append(makeLink("g", "Globalne"));
    // The lookup result has to be cast to the concrete link type, since a reference is constructed
    // from a link object and not from the general list element.
    auto* target = dynamic_cast<Configuration::Link*>(c.getLinks().find("g"));
    Configuration::LinkRef ref("G", "", *target);
    EXPECT_EQ(ref.getName(), "Globalne");
    ref.setName("Własna");
    EXPECT_EQ(ref.getName(), "Własna");
    EXPECT_EQ(target->getName(), "Globalne");
    // Unlike the name, connection data is not overridden per reference: an edit made here lands in
    // the global link and shows up for its other users.
    ref.getConnectionInfo().setAlias("nowa.fdb");
    EXPECT_EQ(target->getConnectionInfo().getAlias(), "nowa.fdb");
}

TEST(ConfigurationTest, CopyRebindsReferencesToItsOwnGlobalLinks)
{
    auto copy = std::make_unique<Configuration>();
    {
        Configuration c;
        c.getLinks().append(makeLink("g", "Globalne", "g.fdb"));
        Configuration::Application app(512);
        // This reference points into the links of the inner configuration, which is destroyed at
        // the end of the block. Assignment therefore has to bind the copied reference to the
        // copy's own link "g", or the reads below would touch freed memory.
        app.getLinks().append(std::make_unique<Configuration::LinkRef>(
            "g", "Ref", *dynamic_cast<Configuration::Link*>(c.getLinks().find("g"))));
        c.getApplications().add(app);
        *copy = c;
    }  // the source is gone: the copy must not refer to it
    const auto& link = copy->getApplications().at(0).getLinks().at(0);
    EXPECT_EQ(link.getName(), "Ref");
    EXPECT_EQ(link.getConnectionInfo().getAlias(), "g.fdb");
    EXPECT_EQ(link.getCaption(), "Ref");
}

TEST(ConfigurationTest, LinkSetIdAndSetConnectionInfo)
{
    auto l = makeLink("a", "Nazwa", "a.fdb");
    // Setting the same id again is harmless; the data is emptied on a real change, as the next
    // step with "b" shows.
    l->setId("a");
    EXPECT_EQ(l->getConnectionInfo().getAlias(), "a.fdb");
    l->setId("b");
    EXPECT_EQ(l->getConnectionInfo().getAlias(), "");
    EXPECT_EQ(l->getName(), "Nazwa");
    EXPECT_EQ(l->getConnectionInfo().getId(), "b");
    ConnectionInfo other;
    other.setId("zzz");
    other.setAlias("x.fdb");
    l->setConnectionInfo(other);
    // The id "zzz" that came with the new data is dropped: the link's own id wins.
    EXPECT_EQ(l->getConnectionInfo().getId(), "b");
    l->setName("");
    EXPECT_EQ(l->getCaption(), "x.fdb");
}

TEST(ConfigurationTest, VersionOwnerAndCipherKinds)
{
    Configuration c;
    c.setVersion("");
    EXPECT_EQ(c.getVersion(), "1.0");
    c.setOwner("  Urząd Gminy \t");
    EXPECT_EQ(c.getOwner(), "Urząd Gminy");
    struct Case { const char* version; int kind; };
    // The kind does not follow from the numeric value alone: "10.0" gives 0 like "1.0", and "3"
    // gives 1 while "3.0" gives 2.
    for (Case k : {Case{"1.0", 0}, {"10.0", 0}, {"2.0", 1}, {"2.5", 1}, {"3", 1}, {"3.0", 2},
                   {"4.1", 2}, {"9", 2}})
        EXPECT_EQ(Configuration::cipherKindOf(k.version), k.kind) << k.version;
    c.setVersion("3.0");
    // Comparing addresses proves that the configuration hands out the shared cipher object of kind
    // 2, not an equal copy.
    EXPECT_EQ(&c.getCipher(), &CipherBase::getCipher(2));
    EXPECT_EQ(Configuration::Application(512).getName(), "Velmora");
}
