// The news controller's decision table and the news frame over feeds served on 127.0.0.1:
// items newest first with cut titles and bodies sized by their lines, the frame opening on
// a new newest item, failures logged, and only web links opened.
#include "NewsFixture.h"

#include "core/Process.h"
#include "rss/RSSCtrl.h"
#include "rss/T_NewsFRA.h"
#include "ui/Label.h"
#include "ui/Memo.h"
#include "ui/PaintBox.h"
#include "ui/Panel.h"
#include "ui/Screen.h"

using rss::RSSCtrl;
using rss::T_NewsFRA;

namespace {

struct NewsPanel : NewsFixture {
    // Gives null when the controller decides against a frame or the panel already has one. A null
    // list means no local feeds.
    T_NewsFRA* build(const std::vector<std::string>* local = nullptr)
    {
        return RSSCtrl::getInstance().buildNewsFrame(panel, local);
    }
    int framesInPanel() const
    {
        int n = 0;
        // The comparison adds 1 for a news frame and 0 for another component.
        for (ui::Component* c : panel->Components())
            n += dynamic_cast<T_NewsFRA*>(c) != nullptr;
        return n;
    }
    // Both addresses are made by the controller's own functions from the host with its port; 512
    // is the system number the fixture starts the Manager with.
    std::string general() const { return RSSCtrl::generalFeed(host()); }
    std::string program() const { return RSSCtrl::programFeed(host(), 512); }

    // Topic panels as shown: title, its label, body memo.
    struct Shown {
        ui::Panel* panel;
        ui::Label* title;
        ui::Memo* body;
    };
    // Keeps the order of the controls in paMain, which the tests compare with the order of dates.
    // A part that is not found stays null.
    static std::vector<Shown> shown(const T_NewsFRA& f)
    {
        std::vector<Shown> out;
        for (ui::Control* c : f.paMain->Controls()) {
            Shown s{dynamic_cast<ui::Panel*>(c), nullptr, nullptr};
            for (ui::Control* in : c->Controls()) {
                if (auto* l = dynamic_cast<ui::Label*>(in))
                    s.title = l;
                if (auto* m = dynamic_cast<ui::Memo*>(in))
                    s.body = m;
            }
            out.push_back(s);
        }
        return out;
    }
};

}  // namespace

TEST_F(NewsPanel, TheControllerBuildsAFrameAsTheSettingsAndTheServerSay)
{
    struct Case {
        const char* name;
        const char* active;    // nullptr: key absent
        bool answers;
        const char* dystryb;   // nullptr: key absent
        bool frame;
        std::vector<std::string> net;  // "G" general feed, "P" program feed, else as written
        int pings;
    };
    // ACTIVE of 0 stops everything before the ping, even with DYSTRYB set; a text that is no
    // number counts as yes. A silent server drops the G and P feeds, so a frame then needs
    // DYSTRYB. An empty DYSTRYB adds no source.
    const Case cases[] = {
        {"wyłączone", "0", true, "http://inny/x.xml", false, {}, 0},
        {"serwer odpowiada", nullptr, true, nullptr, true, {"G", "P"}, 1},
        {"inna liczba to tak", "7", true, "", true, {"G", "P"}, 1},
        {"nie liczba to domyślne tak", "abc", true, nullptr, true, {"G", "P"}, 1},
        {"serwer milczy", "1", false, nullptr, false, {}, 1},
        {"serwer milczy, DYSTRYB", "1", false, "http://inny/x.xml", true, {"http://inny/x.xml"}, 1},
        {"oba", nullptr, true, "/srv/news.xml", true, {"G", "P", "/srv/news.xml"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kyutils::TMyIni i;
        // The whole section goes, so that neither the keys of the previous case nor anything its
        // frame stored there decides this one.
        i.file().eraseSection("RSS");
        i.writeString("RSS", "SERWER", host());
        if (c.active)
            i.writeString("RSS", "ACTIVE", c.active);
        if (c.dystryb)
            i.writeString("RSS", "DYSTRYB", c.dystryb);
        pinger.answers = c.answers;
        pinger.asked.clear();
        server.clearRequests();

        T_NewsFRA* f = build();
        ASSERT_EQ(f != nullptr, c.frame);
        EXPECT_EQ(framesInPanel(), c.frame ? 1 : 0);
        if (f) {
            std::vector<std::string> expected;
            // The letters are replaced here because the addresses hold the server's port, known
            // once the test runs.
            for (const std::string& s : c.net)
                expected.push_back(s == "G" ? general() : s == "P" ? program() : s);
            EXPECT_EQ(f->netSources(), expected);
            EXPECT_EQ(f->Name(), "_NewsFRA");
            EXPECT_EQ(f->GetAlign(), ui::Align::Right);
        }
        // The refresh of a built frame tests the server again before loading.
        const int refreshPings = f ? 1 : 0;
        // An answering server is asked twice, 1 for the decision and 1 for the refresh; a silent
        // one without DYSTRYB once; a switched-off panel not at all.
        EXPECT_EQ(int(pinger.asked.size()), c.pings + refreshPings);
        // SERWER holds the port as well, but the pinger must get the bare host.
        for (const std::string& h : pinger.asked)
            EXPECT_EQ(h, "127.0.0.1");
        if (!c.answers || !c.frame) {
            EXPECT_EQ(server.requestCount(), 0u);
        }
        // Frees the panel for the next case, since a frame left in it would make build() return
        // null. Deleting a null frame does nothing.
        delete f;
    }
}

TEST_F(NewsPanel, ASecondActivationKeepsTheOneFrame)
{
    T_NewsFRA* first = build();
    ASSERT_NE(first, nullptr);
    // Drops the pings of the first build, so the count below belongs to the second one alone. It
    // is 1 and not 2 because the frame already there is not refreshed.
    pinger.asked.clear();
    EXPECT_EQ(build(), nullptr);
    EXPECT_EQ(pinger.asked.size(), 1u);  // settings and server are checked again
    EXPECT_EQ(framesInPanel(), 1);
    EXPECT_EQ(panel->FindComponent("_NewsFRA"), first);
}

TEST_F(NewsPanel, ItemsOfAllFeedsAreShownNewestFirstAsSmallPanels)
{
    // Has 53 characters. The label shows the first 35 of them, while the topic itself keeps the
    // whole title, as the end of the test checks.
    const std::string title50 = "Nowa wersja programu Velmora już dostępna do pobrania";
    serve("/pob/news/0.xml", feed({{"2011-03-10 08:00:00", "Ogólna starsza", "", "jedna linia", false},
                                   {"2011-03-14 09:30:00", title50, "http://velmora.pl/v2", "a\nb\nc"}}));
    // The three sources are mixed by date: the 14th from the general feed, the 12th from this one,
    // the 11th from the local file and the 10th from the general feed again.
    serve("/pob/news/512.xml", feed({{"2011-03-12 12:00:00", "Programowa", "", "x", false}}));
    const std::string local =
        localFeed("lokalne.xml", feed({{"2011-03-11 07:00:00", "Lokalna", "", "z dysku", false}}));
    const std::vector<std::string> locals{local};

    T_NewsFRA* f = build(&locals);
    ASSERT_NE(f, nullptr);
    const auto s = shown(*f);
    ASSERT_EQ(s.size(), 4u);
    std::vector<std::string> titles;
    for (const auto& item : s)
        titles.push_back(item.title->Caption());
    EXPECT_EQ(titles, (std::vector<std::string>{"Nowa wersja programu Velmora już do", "Programowa", "Lokalna",
                                                "Ogólna starsza"}));
    // Three body lines: a memo of 39 pixels in a panel of 81; panels stacked.
    EXPECT_EQ(s[0].body->Height(), 39);
    // Three lines of 13 pixels make 39, and the rest of the panel takes 42, so 81 in all.
    EXPECT_EQ(s[0].panel->Height(), 81);
    // The second panel starts where the first one ends. With one line it is 13 + 42 = 55 pixels
    // high.
    EXPECT_EQ(s[1].panel->Top(), 81);
    EXPECT_EQ(s[1].panel->Height(), 55);
    EXPECT_EQ(s[0].panel->Width(), 279);
    // A title with a link is underlined, one without is not; both bold.
    EXPECT_TRUE(s[0].title->GetFont().Underline);
    EXPECT_FALSE(s[1].title->GetFont().Underline);
    EXPECT_TRUE(s[1].title->GetFont().Bold);
    EXPECT_EQ(f->shownTopics()[0].getTitle(), title50);
    EXPECT_EQ(loggedErrors(), 0) << logText();
}

TEST_F(NewsPanel, TheFrameOpensWhenTheNewestItemDiffersFromTheOneSeenLast)
{
    serve("/pob/news/0.xml", feed({{"2011-03-14 09:30:00", "A", "", "a", false}}));
    serve("/pob/news/512.xml", feed({}));
    kyutils::TMyIni i;
    // The stored state says closed, so the open frame below comes from the new date and not from
    // the setting.
    i.writeInteger("RSS", "WyswietlPanel", 0);

    // First run: no date seen yet, so the frame opens and the date is kept.
    T_NewsFRA* f = build();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->panelShown());
    EXPECT_EQ(f->Width(), f->expandedWidth());
    // The default 0 stands for no date; the frame must have stored the newest item's date while
    // loading.
    const double seen = i.readDateTime("RSS", "DataOstatniegoNewsa", 0);
    EXPECT_DOUBLE_EQ(seen, core::EncodeDateTime(2011, 3, 14, 9, 30, 0, 0));

    // The same newest item: the state the user chose stays.
    f->ImageCloseClick(f->ImageClose);
    EXPECT_FALSE(f->panelShown());
    // The closed frame keeps a strip of 18 pixels.
    EXPECT_EQ(f->Width(), 18);
    // Loads the same feed again: its newest date equals the stored one, so the frame must not
    // reopen against the user's choice.
    f->refresh();
    EXPECT_FALSE(f->panelShown());

    // An older newest item (the newest one was withdrawn) differs too.
    serve("/pob/news/0.xml", feed({{"2011-03-01 10:00:00", "B", "", "b", false}}));
    f->m_RefreshTIClick(f->m_RefreshTI);
    EXPECT_TRUE(f->panelShown());
    // If the click changes the cursor for the time of the load, it must have put it back by now.
    EXPECT_EQ(ui::Screen::Cursor(), ui::crDefault);
    // The stored date goes back from 14 to 1 March: it follows the newest item shown, and the test
    // is for a different date, not a later one.
    EXPECT_DOUBLE_EQ(i.readDateTime("RSS", "DataOstatniegoNewsa", 0), core::EncodeDateTime(2011, 3, 1, 10, 0, 0, 0));

    // The server silent: the items of the last load stay.
    pinger.answers = false;
    f->refresh();
    // Stops the test before the first topic is read from an empty list.
    ASSERT_EQ(f->shownTopics().size(), 1u);
    EXPECT_EQ(f->shownTopics()[0].getTitle(), "B");

    // Nothing at all: the frame closes to its strip and the date seen stays.
    pinger.answers = true;
    // An answering server with an empty feed clears the list, unlike a silent one, which leaves it
    // alone.
    serve("/pob/news/0.xml", feed({}));
    f->refresh();
    EXPECT_FALSE(f->panelShown());
    EXPECT_TRUE(f->shownTopics().empty());
    // Were the date cleared here, the same item coming back would count as new and open the frame
    // again.
    EXPECT_DOUBLE_EQ(i.readDateTime("RSS", "DataOstatniegoNewsa", 0), core::EncodeDateTime(2011, 3, 1, 10, 0, 0, 0));

    // The state is kept for the next start.
    delete f;
    // The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(i.readInteger("RSS", "WyswietlPanel", -1), 0);
}

TEST_F(NewsPanel, AFailingFeedIsLoggedAndTheOthersAreRead)
{
    // This item is well formed and the newest of all, so it would head the list if the root name
    // were not checked.
    serve("/pob/news/0.xml", feed({{"2012-01-01 00:00:00", "Inna", "", "x", false}}, "Rss"));
    server.reply("/pob/news/512.xml", testsupport::ScriptedReply::text("brak", 404));
    const std::string good =
        localFeed("dobre.xml", feed({{"2011-03-11 07:00:00", "Dobra", "", "jest", false}}));
    // The good file comes last, so reading it shows that the failures before it did not end the
    // load.
    const std::vector<std::string> locals{(dir / "nie_ma.xml").string(), localFeed("zle.xml", "<News><Topic>"),
                                          good};
    T_NewsFRA* f = build(&locals);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->shownTopics().size(), 1u);
    EXPECT_EQ(f->shownTopics()[0].getTitle(), "Dobra");
    EXPECT_EQ(loggedErrors(), 4) << logText();  // missing file, broken file, wrong root, 404
    // The log is XML, so the quotes around the root's name are stored as entities.
    EXPECT_NE(logText().find("a jest &apos;Rss&apos;"), std::string::npos);
}

TEST_F(NewsPanel, OnlyWebLinksAreOpened)
{
    struct Case {
        const char* link;
        bool opened;
    };
    // The scheme is matched without regard to case, and a web scheme alone is not enough: a space
    // in the address or a missing host gets the link refused.
    const Case cases[] = {
        {"http://velmora.pl/nowosci", true},
        {"HTTPS://velmora.pl/a?b=1", true},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"C:\\WINDOWS\\system32\\cmd.exe", false},
        {"javascript:alert(1)", false},
        {"smb://serwer/udzial", false},
        {"http://a.pl/x y", false},
        {"http:///bez-hosta", false},
    };
    std::vector<NewsItem> items;
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        NewsItem item;
        // Gives each item its own day, from 10 for the first case to 18 for the ninth, so the
        // order is certain and the days stay two digits long.
        item.date = "2011-03-" + std::to_string(10 + k);
        item.date += " 00:00:00";
        item.title = "T" + std::to_string(k);
        item.link = cases[k].link;
        item.text = "opis";
        items.push_back(item);
    }
    const std::vector<std::string> locals{localFeed("linki.xml", feed(items))};
    core::RecordingProcessRunner runner;
    // While this lives, opening a link is recorded in runner and starts no program.
    core::ProcessRunnerOverride use(runner);
    // Keeps the load to the local file. Fetches from a server with no feeds set could log errors
    // and upset the count, which must start at 0.
    pinger.answers = false;
    T_NewsFRA* f = build(&locals);
    ASSERT_NE(f, nullptr);
    const auto s = shown(*f);
    ASSERT_EQ(s.size(), std::size(cases));
    int expectedLogs = 0;
    for (const auto& item : s) {
        // The label's Tag is the index of its topic in shownTopics(). The items are shown in
        // reverse of the table, so the case is found by its link and not by position.
        const std::string link = f->shownTopics()[std::size_t(item.title->Tag)].getLink();
        const Case* c = nullptr;
        for (const Case& k : cases)
            if (link == k.link)
                c = &k;
        ASSERT_NE(c, nullptr) << link;
        SCOPED_TRACE(link);
        // Cleared for each item, so one call at most is expected after the three clicks.
        runner.calls.clear();
        item.title->Click();
        item.body->Click();   // a click on the body or the panel opens nothing
        item.panel->Click();
        ASSERT_EQ(runner.calls.size(), c->opened ? 1u : 0u);
        if (c->opened) {
            EXPECT_EQ(runner.calls[0].kind, "open");
            EXPECT_EQ(runner.calls[0].program, link);
        }
        // A refused link logs one error, and the clicks on body and panel log none, so the seven
        // refused cases end at 7.
        expectedLogs += c->opened ? 0 : 1;
        EXPECT_EQ(loggedErrors(), expectedLogs);
    }
}

TEST_F(NewsPanel, LooksRightOffscreen)
{
    serve("/pob/news/0.xml", feed({{"2011-03-14 09:30:00", "Aktualizacja programu Velmora", "http://velmora.pl/",
                                    "Nowa wersja usuwa błędy wydruku dziennika i przyspiesza listę opłat."},
                                   {"2011-03-01 12:00:00", "Zmiana stawek opłaty skarbowej", "",
                                    "Od 1 kwietnia obowiązują nowe stawki.\nSłownik rodzajów opłat zaktualizuj."}}));
    serve("/pob/news/512.xml", feed({}));
    T_NewsFRA* f = build();
    ASSERT_NE(f, nullptr);
    window.Show();
    // Placed beside the scratch folder, because the destructor deletes that folder and the picture
    // would go with it.
    const std::filesystem::path png = dir.parent_path() / "rss_news_frame.png";
    // Checks that the picture could be written; its content is not compared.
    EXPECT_TRUE(window.RenderToPng(png.string()));
    window.Hide();
}

TEST_F(NewsPanel, TheFrameWidensForTheScrollBarOnlyWhenItsPanelsDoNotFit)
{
    auto items = [](int n) {
        std::vector<NewsItem> v;
        // The day is the digit 1 followed by k, so n must not exceed 10.
        for (int k = 0; k < n; ++k)
            v.push_back({"2011-03-1" + std::to_string(k) + " 00:00:00", "T", "", "a\nb\nc", false});
        return v;
    };
    serve("/pob/news/0.xml", feed(items(8)));  // 8 x 81 px, more than the window's height
    serve("/pob/news/512.xml", feed({}));
    window.Show();
    T_NewsFRA* f = build();
    ASSERT_NE(f, nullptr);
    // The height changes from 540 to 520, so this is a real resize; the 8 panels need 648 pixels
    // and do not fit.
    window.SetBounds(0, 0, 800, 520);  // a resize arranges the frame
    EXPECT_EQ(f->scrollReserve(), 18);
    // Strip, panels and scroll bar reserve: 315 pixels.
    EXPECT_EQ(f->Width(), 18 + 279 + 18);

    // Two panels need 162 pixels and fit, so the reserve must go back to 0 and the width to 297.
    serve("/pob/news/0.xml", feed(items(2)));
    f->refresh();
    window.SetBounds(0, 0, 800, 540);
    EXPECT_EQ(f->scrollReserve(), 0);
    EXPECT_EQ(f->Width(), 18 + 279);
    window.Hide();
}
