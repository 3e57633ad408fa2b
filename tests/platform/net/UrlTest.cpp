/*
 * Checks the URL helpers on plain strings, without a network. Encoding is tested byte by byte,
 * query building for order and separators, and the splitting of addresses for scheme, host and
 * permission to fetch.
 */
#include "net/Url.h"

#include <gtest/gtest.h>

using namespace net;

TEST(Url, PercentEncodeKeepsOnlyUnreserved)
{
    // Non-ASCII letters are encoded as their UTF-8 bytes, so "ż" becomes the two groups %C5%BC.
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"Jan Kowalski", "Jan%20Kowalski"},
        {"a&b=c?d#e+f/g%h", "a%26b%3Dc%3Fd%23e%2Bf%2Fg%25h"},
        {"zażółć", "za%C5%BC%C3%B3%C5%82%C4%87"},
        {"\r\n", "%0D%0A"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(percentEncode(c.in), c.out) << c.in;
}

TEST(Url, QueryStringKeepsOrderAndAppends)
{
    QueryString q;
    q.add("appid", "12").add("klient", "Gmina Wólka").add("info", "a&b=c");
    EXPECT_EQ(q.str(), "appid=12&klient=Gmina%20W%C3%B3lka&info=a%26b%3Dc");
    EXPECT_EQ(q.appendTo("http://h/bledy.php"), "http://h/bledy.php?" + q.str());
    // The joining character depends on the address: "?" when it has no query, "&" after an
    // existing one, nothing after a bare "?". A fragment stays at the end, and an empty query
    // changes nothing.
    EXPECT_EQ(q.appendTo("http://h/ntr.php?id=3"), "http://h/ntr.php?id=3&" + q.str());
    EXPECT_EQ(q.appendTo("http://h/x?"), "http://h/x?" + q.str());
    EXPECT_EQ(q.appendTo("http://h/x#top"), "http://h/x?" + q.str() + "#top");
    EXPECT_EQ(QueryString().appendTo("http://h/x"), "http://h/x");
}

TEST(Url, SchemeAndHost)
{
    EXPECT_EQ(urlScheme("HTTP://example.org/a"), "http");
    EXPECT_EQ(urlScheme("ftp://example.org/a"), "ftp");
    EXPECT_EQ(urlScheme("C:\\dane\\news.xml"), "");  // a drive letter
    EXPECT_EQ(urlScheme("news.xml"), "");
    EXPECT_EQ(urlScheme("1abc://x"), "");

    EXPECT_EQ(urlHost("http://user:pw@news.example.org:8080/pob/news/0.xml?x=1"), "news.example.org");
    // The brackets mark an IPv6 address and are not part of the host.
    EXPECT_EQ(urlHost("https://[::1]:443/"), "::1");
    EXPECT_EQ(urlHost("http://127.0.0.1"), "127.0.0.1");
    EXPECT_EQ(urlHost("plik.xml"), "");

    EXPECT_TRUE(isFetchableUrl("https://a/b"));
    EXPECT_TRUE(isFetchableUrl("FTP://a/b"));
    EXPECT_FALSE(isFetchableUrl("file:///etc/passwd"));
    EXPECT_FALSE(isFetchableUrl("D:/news.xml"));
}
