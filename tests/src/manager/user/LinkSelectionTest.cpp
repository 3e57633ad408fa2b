// The choice of the database link, offscreen.
#include "UserTestSupport.h"

#include "manager/config/Configuration.h"
#include "manager/config/SystemInfo.h"
#include "manager/formatki/TfmKonfigSel.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/Form.h"

using namespace mng;

namespace {

// The link is created with new and handed straight to a list's append(); the tests do not delete
// it themselves.
Configuration::Link* link(const std::string& id, const std::string& name, const std::string& alias) {
    auto* l = new Configuration::Link();
    l->setId(id);
    l->setName(name);
    // This is a copy, so the alias reaches the link only through setConnectionInfo().
    ConnectionInfo ci = l->getConnectionInfo();
    ci.setAlias(alias);
    l->setConnectionInfo(ci);
    return l;
}

// Builds a configuration with the single application 512. Link 2, for example, gets the id "L2",
// the name "Baza 2" and the alias "/db/b2.fdb". With 0 the application exists but has no links,
// which is a different error from a missing application.
Configuration velmoraWith(int links) {
    Configuration c;
    Configuration::Application app(512);
    for (int i = 1; i <= links; ++i) {
        const std::string n = std::to_string(i);
        std::string id("L"), name("Baza "), alias("/db/b");
        id += n;
        name += n;
        alias += n;
        alias += ".fdb";
        app.getLinks().append(link(id, name, alias));
    }
    c.getApplications().add(app);
    return c;
}

}  // namespace

TEST(LinkSelection, OneLinkIsTakenWithoutAsking) {
    TestHook hook;  // any dialog shown would fail the test
    Configuration c = velmoraWith(1);
    SystemInfo info(512);
    EXPECT_TRUE(ConfigurationGUI(c).selectLink(info));
    EXPECT_EQ(info.getConnectionInfo().getAlias(), "/db/b1.fdb");
    EXPECT_TRUE(hook.Shown().empty());
}

TEST(LinkSelection, SeveralLinksAreOfferedAndTheChosenOneLoaded) {
    TestHook hook;
    Configuration c = velmoraWith(3);
    // The answer is queued first, because selectLink() does not return until the form is closed.
    hook.Answer([](ui::Form& f) {
        EXPECT_EQ(f.Caption(), "Wybór bazy danych");
        auto* list = f.Find<ui::ListBox>("lbLinks");
        EXPECT_EQ(list->Items(), (std::vector<std::string>{"Baza 1", "Baza 2", "Baza 3"}));
        // The first link is preselected, so the test picks another one to prove that the choice
        // counts.
        EXPECT_EQ(list->ItemIndex(), 0);
        list->SetItemIndex(2);
        // A double click confirms like the button and closes the form.
        list->OnDblClick(list);
    });
    SystemInfo info(512);
    EXPECT_TRUE(ConfigurationGUI(c).selectLink(info));
    EXPECT_EQ(info.getConnectionInfo().getAlias(), "/db/b3.fdb");
}

TEST(LinkSelection, CancelAndNoSelection) {
    TestHook hook;
    Configuration c = velmoraWith(2);
    hook.Answer([](ui::Form& f) {
        f.Find<ui::ListBox>("lbLinks")->SetItemIndex(-1);
        f.Find<ui::Button>("bbSelect")->Click();  // warns, stays open
        f.Find<ui::Button>("bbCancel")->Click();
    });
    // Answers the warning, which opens while the form's own answer is still running. That makes
    // the form Shown()[0] and the warning Shown()[1].
    hook.AnswerResult(ui::mrOk);
    SystemInfo info(512);
    EXPECT_FALSE(ConfigurationGUI(c).selectLink(info));
    EXPECT_EQ(hook.Shown()[1].text, "Nie zostało wybrane żadne łącze do bazy danych");
    // A cancelled choice leaves the connection data untouched.
    EXPECT_TRUE(info.getConnectionInfo().getAlias().empty());
}

TEST(LinkSelection, MissingSystemAndEmptyListRaise) {
    TestHook hook;
    // No application at all here; further down the application is present with an empty list. The
    // two cases must give different messages.
    Configuration none;
    SystemInfo info(512);
    try {
        ConfigurationGUI(none).selectLink(info);
        FAIL();
    } catch (const VKEConfigurationGUI& e) {
        EXPECT_EQ(e.getMessage(), "Wskazany system nie występuje w danych konfiguracyjnych (id systemu: 512)");
    }
    Configuration empty = velmoraWith(0);
    try {
        ConfigurationGUI(empty).selectLink(info);
        FAIL();
    } catch (const VKEConfigurationGUI& e) {
        EXPECT_EQ(e.getMessage(), "Lista łącz do bazy danych jest pusta (id systemu: 512)");
    }
}

TEST(LinkSelection, AdministrationSeesGlobalLinksThenApplicationLinksWithoutRepeats) {
    TestHook hook;
    Configuration c;
    c.getLinks().append(link("A", "A", "/db/a.fdb"));
    // Without a name the link is listed by its alias.
    c.getLinks().append(link("B", "", "/db/b.fdb"));
    Configuration::Application app(8);
    // Repeats the global link "B": the ids are compared regardless of case, and the global one
    // wins, so "/db/b2.fdb" is not offered.
    app.getLinks().append(link("b", "b", "/db/b2.fdb"));
    app.getLinks().append(link("C", "C", "/db/c.fdb"));
    c.getApplications().add(app);
    hook.Answer([](ui::Form& f) {
        auto* list = f.Find<ui::ListBox>("lbLinks");
        EXPECT_EQ(list->Items(), (std::vector<std::string>{"A", "/db/b.fdb", "C"}));
        // Index 2 counts in the merged list, after the repeat was dropped, so it has to lead to
        // "C".
        list->SetItemIndex(2);
        f.Find<ui::Button>("bbSelect")->Click();
    });
    // System 1 is not among the applications, yet it raises no error: it sees the links of the
    // whole configuration.
    SystemInfo info(1);
    EXPECT_TRUE(ConfigurationGUI(c).selectLink(info));
    EXPECT_EQ(info.getConnectionInfo().getAlias(), "/db/c.fdb");
}
