// The news document: items by position, rejected items as empty topics, newest first, and a
// wrong root logged with the previous items kept; feeds fetched with limits and no DTD.
#include "NewsFixture.h"

#include "core/DateTime.h"
#include "rss/News.h"

using rss::News;
using rss::Topic;

namespace {

using NewsDocument = NewsFixture;

News read(const std::string& text)
{
    News n;
    n.loadFromText(text, true);
    return n;
}

}  // namespace

TEST_F(NewsDocument, ItemsAreReadByPositionTrimmedAndSortedNewestFirst)
{
    const std::string doc =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<News>"
        "<Topic><Date>2011-04-30 08:00:00</Date><Title>  Kwiecień  </Title><Text> trzy elementy </Text></Topic>"
        "<Topic><A>2011-05-02T10:15:00</A><B>Maj</B><C>   </C><D>link z odstępów</D></Topic>"
        "<Topic><Date>2011-05-01 12:00:00</Date><Title>Z linkiem</Title><Link> http://x.pl/a </Link>"
        "<Description>opis</Description></Topic>"
        "<Topic><Date>2011-06-01</Date><Title>x</Title><Link/><Description>y</Description><E/></Topic>"
        "<Topic><Date>2011-06-02</Date><Title>   </Title><Description>pusty tytuł</Description></Topic>"
        "<Topic><Date>nie data</Date><Title>t</Title><Description>d</Description></Topic>"
        "<Item><Date>2011-06-03</Date><Title>t</Title><Description>d</Description></Item>"
        "</News>";
    const News n = read(doc);
    ASSERT_EQ(n.size(), 7);
    EXPECT_EQ(n[0].getTitle(), "Maj");
    EXPECT_EQ(n[0].getLink(), "");
    EXPECT_EQ(n[0].getText(), "link z odstępów");
    EXPECT_DOUBLE_EQ(n[0].getDate(), core::EncodeDateTime(2011, 5, 2, 10, 15, 0, 0));
    EXPECT_EQ(n[1].getTitle(), "Z linkiem");
    EXPECT_EQ(n[1].getLink(), "http://x.pl/a");
    EXPECT_EQ(n[2].getTitle(), "Kwiecień");
    EXPECT_EQ(n[2].getLink(), "");
    EXPECT_EQ(n[2].getText(), "trzy elementy");
    // Five children, a blank title, no date, a wrong name: empty items after the dated ones.
    for (int i = 3; i < 7; ++i) {
        EXPECT_EQ(n[i].getDate(), 0) << i;
        EXPECT_EQ(n[i].getTitle() + n[i].getLink() + n[i].getText(), "") << i;
    }
    EXPECT_EQ(read("<?xml version=\"1.0\"?><News/>").size(), 0);
    EXPECT_EQ(loggedErrors(), 0);
}

TEST_F(NewsDocument, AWrongRootIsLoggedAndTheItemsReadBeforeStay)
{
    News n = read(feed({{"2011-03-14 09:30:00", "Pierwsza", "", "treść"}}));
    ASSERT_EQ(n.size(), 1);
    n.loadFromText(feed({{"2012-01-01 00:00:00", "Inna", "", "x"}}, "Rss"), true);
    ASSERT_EQ(n.size(), 1);
    EXPECT_EQ(n[0].getTitle(), "Pierwsza");
    EXPECT_EQ(loggedErrors(), 1);
    EXPECT_NE(logText().find("a jest &apos;Rss&apos;"), std::string::npos) << logText();
}

TEST_F(NewsDocument, AFeedIsFetchedWithASizeLimitAndNoEntityIsLoaded)
{
    serve("/ok.xml", feed({{"2011-03-14 09:30:00", "Tytuł", "", "treść"}}));
    News ok;
    ok.load(server.url("/ok.xml"));
    ASSERT_EQ(ok.size(), 1);
    EXPECT_EQ(ok[0].getTitle(), "Tytuł");

    // More than the limit: refused, nothing read.
    serve("/big.xml", "<News>" + std::string(News::kMaxFeedBytes, ' ') + "</News>");
    News big;
    EXPECT_ANY_THROW(big.load(server.url("/big.xml")));
    EXPECT_EQ(big.size(), 0);

    // A document type naming an outside entity is refused before anything is fetched for it.
    serve("/secret", "tajne");
    serve("/dtd.xml", "<?xml version=\"1.0\"?>\n<!DOCTYPE News [<!ENTITY x SYSTEM \"" + server.url("/secret") +
                          "\">]>\n<News><Topic><Date>2011-01-01</Date><Title>&x;</Title>"
                          "<Description>d</Description></Topic></News>");
    server.clearRequests();
    News dtd;
    try {
        dtd.load(server.url("/dtd.xml"));
    } catch (...) {
    }
    for (const auto& r : server.requests())
        EXPECT_NE(r.path, "/secret");
    for (const Topic& t : dtd)
        EXPECT_EQ(t.getTitle().find("tajne"), std::string::npos);
}

// A server that takes the request and stalls: the fetch gives up at the feed's time-out
// instead of holding the caller until the server answers.
TEST_F(NewsDocument, AStallingServerIsLeftAtTheTimeOut)
{
    testsupport::ScriptedReply late = testsupport::ScriptedReply::text(feed({{"2011-03-14 09:30:00", "Późna", "", "x"}}));
    late.delay = std::chrono::milliseconds(News::kFetchTimeoutMs + 4000);
    server.reply("/wolny.xml", late);
    News n;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_ANY_THROW(n.load(server.url("/wolny.xml")));
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_EQ(n.size(), 0);
    EXPECT_GE(took.count(), News::kFetchTimeoutMs - 500);
    EXPECT_LT(took.count(), News::kFetchTimeoutMs + 2500);
}
