/*
 * Sends requests to a scripted server on the loopback interface and checks what went out, what
 * came back and which NetError was raised. Tests that use the server script its replies first,
 * request an address built by server.url, and then read the recorded request or the request count.
 * captureError turns an expected exception into a value, so its kind, status and message can be
 * checked separately. The last test needs no network: a recording transport takes the place of the
 * default one and keeps the requests handed to it.
 */
#include "net/CurlTransport.h"
#include "net/HttpClient.h"
#include "net/NetError.h"
#include "net/Url.h"
#include "net/UrlFetch.h"

#include "LocalHttpServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

using namespace net;
using testsupport::LocalHttpServer;
using testsupport::ScriptedReply;
using namespace std::chrono_literals;

namespace {

// Runs f and returns the NetError it raised; fails the test when it raised none.
template <class F>
NetError captureError(F f)
{
    try {
        f();
    } catch (const NetError& e) {
        // Returned by value, since the caught object ends with the handler. An exception of
        // another type is not caught here and leaves the function.
        return e;
    }
    // ADD_FAILURE marks the test as failed but does not return, so a placeholder error still has
    // to be handed back to the caller.
    ADD_FAILURE() << "no NetError raised";
    return NetError(NetError::Kind::Other, "");
}

// A loopback port on which nobody listens.
std::uint16_t closedPort()
{
    // The address is zeroed, so bind gets port 0 and the system picks a free port, which
    // getsockname then writes back into the structure. Closing the socket leaves the port without
    // a listener. Nothing reserves it from then on, so use the number at once.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    // The port is stored in network byte order. Without ntohs, port 8080 (0x1F90) would read as
    // 36895 (0x901F) on a little-endian machine.
    return ntohs(a.sin_port);
}

}  // namespace

TEST(HttpClient, GetSendsEncodedQueryAndReturnsBody)
{
    LocalHttpServer server;
    server.reply("/bledy.php", ScriptedReply::text("OK"));

    // The values hold the characters that separate or escape query parts, and a non-ASCII letter.
    // Unencoded, the "&" would end klient after "Gmina Wólka ", so getting the same text back
    // proves the encoding.
    QueryString q;
    q.add("klient", "Gmina Wólka & Syn").add("info", "50% rabatu=tak?");
    HttpResponse r = HttpClient().get(q.appendTo(server.url("/bledy.php")));

    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "OK");
    EXPECT_EQ(r.header("content-type"), "text/plain; charset=utf-8");
    auto rq = server.lastRequest();
    EXPECT_EQ(rq.method, "GET");
    EXPECT_EQ(rq.path, "/bledy.php");
    EXPECT_EQ(rq.queryValue("klient"), "Gmina Wólka & Syn");
    EXPECT_EQ(rq.queryValue("info"), "50% rabatu=tak?");
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST(HttpClient, PostSendsBodyAndContentType)
{
    // The handler sends the received body back, so a single comparison covers both the upload and
    // the download.
    LocalHttpServer server([](const testsupport::RecordedRequest& rq) {
        return ScriptedReply::text("echo:" + rq.body);
    });
    std::string big(5000, 'x');  // large enough for curl to consider "Expect: 100-continue"
    HttpResponse r = HttpClient().post(server.url("/p"), big, "application/x-www-form-urlencoded",
                                       {{"X-Test", "1"}});
    EXPECT_EQ(r.body, "echo:" + big);
    auto rq = server.lastRequest();
    EXPECT_EQ(rq.method, "POST");
    EXPECT_EQ(rq.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(rq.header("X-Test"), "1");
    // With an Expect header the client would hold the body back until the server agreed to take
    // it, so the recorded request must show no value for it.
    EXPECT_EQ(rq.header("Expect"), "");
}

TEST(HttpClient, ErrorStatusRaisesWithStatusAndPolishMessage)
{
    LocalHttpServer server;
    server.reply("/missing", ScriptedReply::text("nie ma", 404));
    server.reply("/broken", ScriptedReply::text("awaria", 500));
    // With no Location there is nowhere to go, so the 302 itself has to come out as an HttpStatus
    // error, just like 404 and 500.
    server.reply("/gone", [] { ScriptedReply r; r.status = 302; return r; }());  // redirect without Location

    struct Case { const char* path; int status; };
    for (const Case c : {Case{"/missing", 404}, Case{"/broken", 500}, Case{"/gone", 302}}) {
        NetError e = captureError([&] { HttpClient().get(server.url(c.path)); });
        EXPECT_EQ(e.kind(), NetError::Kind::HttpStatus) << c.path;
        EXPECT_EQ(e.httpStatus(), c.status);
        EXPECT_NE(e.message().find("zwrócił błąd HTTP " + std::to_string(c.status)), std::string::npos) << e.message();
        EXPECT_NE(e.message().find("127.0.0.1"), std::string::npos);
        EXPECT_EQ(e.className(), "ENetError");
    }
    // Raised as a member of the suite's exception family.
    EXPECT_THROW(HttpClient().get(server.url("/missing")), core::Exception);
}

TEST(HttpClient, FollowsRedirect)
{
    LocalHttpServer server;
    ScriptedReply moved;
    moved.status = 302;
    // The location has no scheme or host and must be resolved against the address first asked,
    // which leads back to the same server.
    moved.headers = {{"Location", "/target"}};
    server.reply("/old", moved);
    server.reply("/target", ScriptedReply::text("tu jestem"));
    EXPECT_EQ(HttpClient().get(server.url("/old")).body, "tu jestem");
}

TEST(HttpClient, TimeoutRaisesAfterTheLimit)
{
    LocalHttpServer server;
    ScriptedReply slow = ScriptedReply::text("late");
    // The reply comes 3000 ms late while the client waits only 300 ms. A time below 2500 ms shows
    // that the client gave up by itself, with ample room for a slow machine.
    slow.delay = 3000ms;
    server.reply("/slow", slow);

    HttpClient client;
    client.setTimeout(300ms);
    auto start = std::chrono::steady_clock::now();
    NetError e = captureError([&] { client.get(server.url("/slow")); });
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(e.kind(), NetError::Kind::Timeout);
    EXPECT_NE(e.message().find("Przekroczono czas oczekiwania"), std::string::npos);
    EXPECT_LT(took, 2500ms);
    // A count of one shows that a request that timed out is not sent again.
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST(HttpClient, ResponseSizeLimit)
{
    LocalHttpServer server;
    ScriptedReply big = ScriptedReply::text(std::string(2500, 'a'));
    server.reply("/big", big);
    big.chunked = true;  // no announced length: the limit must hold while reading
    server.reply("/chunked", big);
    HttpClient client;
    // The body has 2500 bytes, so both paths go over this limit, one with its length announced and
    // the other only as the data arrives.
    client.setMaxResponseBytes(1000);
    for (const char* path : {"/big", "/chunked"}) {
        NetError e = captureError([&] { client.get(server.url(path)); });
        EXPECT_EQ(e.kind(), NetError::Kind::TooLarge) << path;
        EXPECT_NE(e.message().find("przekracza dopuszczalny rozmiar 1000 bajtów"), std::string::npos) << e.message();
    }
    // The limit is inclusive: 2500 bytes pass a limit of 2500. Using the same client again also
    // shows that a refused reply does not spoil later requests.
    client.setMaxResponseBytes(2500);
    EXPECT_EQ(client.get(server.url("/big")).body.size(), 2500u);
    EXPECT_EQ(client.get(server.url("/chunked")).body, std::string(2500, 'a'));
}

TEST(HttpClient, ConnectionFailures)
{
    NetError refused = captureError([] {
        HttpClient().get("http://127.0.0.1:" + std::to_string(closedPort()) + "/x");
    });
    EXPECT_EQ(refused.kind(), NetError::Kind::NoConnection);
    EXPECT_NE(refused.message().find("Nie można połączyć się"), std::string::npos);

    LocalHttpServer server;
    // Here the connection is accepted and then lost without a reply. It is reported with the same
    // kind as a refused one.
    ScriptedReply drop;
    drop.dropConnection = true;
    server.reply("/drop", drop);
    EXPECT_EQ(captureError([&] { HttpClient().get(server.url("/drop")); }).kind(), NetError::Kind::NoConnection);

    // The .invalid domain is reserved and never resolves, so this fails at the name lookup, before
    // any connection.
    NetError unknown = captureError([] { HttpClient().get("http://velmora-test.invalid/bledy.php"); });
    EXPECT_EQ(unknown.kind(), NetError::Kind::UnknownHost);
    EXPECT_EQ(unknown.message(), "Nie można odnaleźć serwera 'velmora-test.invalid'");
}

TEST(HttpClient, RefusesBadAddressesAndHeaders)
{
    // Only http, https and ftp leave the program; a local file is no URL to fetch.
    EXPECT_EQ(captureError([] { HttpClient().get("file:///etc/hostname"); }).kind(), NetError::Kind::BadUrl);
    EXPECT_EQ(captureError([] { fetchUrl("file:///etc/hostname"); }).kind(), NetError::Kind::BadUrl);
    // A line break in the address would end the request line and start a header of its own, so the
    // whole address is refused.
    EXPECT_EQ(captureError([] { HttpClient().get("http://127.0.0.1/a\r\nX-Injected: 1"); }).kind(),
              NetError::Kind::BadUrl);

    LocalHttpServer server;
    // The path has a good reply on purpose: if the header with the line break were sent, the call
    // would succeed and the check below would fail. The count of zero shows that the refusal comes
    // before anything is sent.
    server.reply("/", ScriptedReply::text("OK"));
    EXPECT_THROW(HttpClient().get(server.url("/"), {{"X-A", "v\r\nX-Injected: 1"}}), NetError);
    EXPECT_EQ(server.requestCount(), 0u);

    // A redirect may not lead to a local file either.
    ScriptedReply toFile;
    // The first address is ordinary http and is accepted, so the error has to come from the scheme
    // of the redirect target.
    toFile.status = 302;
    toFile.headers = {{"Location", "file:///etc/hostname"}};
    server.reply("/evil", toFile);
    EXPECT_THROW(HttpClient().get(server.url("/evil")), NetError);
}

TEST(UrlFetch, ReturnsRawBytes)
{
    LocalHttpServer server;
    static const char raw[] = "<?xml version=\"1.0\"?>\0\xFF\xFE<News/>";
    // The explicit length keeps the zero byte inside the text and drops only the terminator;
    // building from the pointer alone would stop at that zero. The bytes after it are not valid
    // UTF-8, so any text conversion on the way would show.
    std::string bytes(raw, sizeof raw - 1);
    ScriptedReply r;
    r.body = bytes;
    server.reply("/pob/news/0.xml", r);
    EXPECT_EQ(fetchUrl(server.url("/pob/news/0.xml")), bytes);
    // No reply is scripted for this path and the server answers 404, which fetchUrl raises as an
    // error instead of returning the body.
    EXPECT_EQ(captureError([&] { fetchUrl(server.url("/pob/news/9.xml")); }).httpStatus(), 404);
}

namespace {

// Answers without a network and keeps a copy of each request in call order. It returns any status
// as a normal response; turning a bad one into a NetError is left to the client above it.
class RecordingTransport : public HttpTransport {
public:
    HttpResponse perform(const HttpRequest& rq) override
    {
        seen.push_back(rq);
        HttpResponse r;
        r.status = status;
        r.body = "fake";
        return r;
    }
    std::vector<HttpRequest> seen;
    int status = 200;
};

}  // namespace

TEST(HttpTransportSeam, OverrideReplacesTheDefaultAndNests)
{
    RecordingTransport outer, inner;
    {
        // An override holds for the lifetime of its object, so the blocks decide which transport
        // is the default. The first fetch and the final post go to outer, the get between them
        // goes to inner, hence one request in inner and two in outer.
        TransportOverride o1(outer);
        EXPECT_EQ(fetchUrl("http://news.example.invalid/pob/news/0.xml"), "fake");
        {
            TransportOverride o2(inner);
            inner.status = 503;
            HttpClient client;
            client.setTimeout(1234ms);
            NetError e = captureError([&] { client.get("http://h.invalid/x"); });
            EXPECT_EQ(e.httpStatus(), 503);
            // ASSERT stops the test here, since reading element 0 of an empty vector is undefined.
            ASSERT_EQ(inner.seen.size(), 1u);
            EXPECT_EQ(inner.seen[0].timeout, 1234ms);
        }
        HttpClient().post("http://h.invalid/y", "b", "text/plain");
    }
    ASSERT_EQ(outer.seen.size(), 2u);
    EXPECT_EQ(outer.seen[1].method, HttpMethod::Post);
    EXPECT_EQ(outer.seen[1].body, "b");
    // With both overrides gone the default must be the curl transport again; the cast gives null
    // for any other type.
    EXPECT_NE(dynamic_cast<CurlTransport*>(&defaultTransport()), nullptr);

    // An explicit transport wins over the default.
    RecordingTransport mine;
    HttpClient(mine).get("http://h.invalid/z");
    EXPECT_EQ(mine.seen.size(), 1u);
}
