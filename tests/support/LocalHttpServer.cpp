/*
 * Answers HTTP requests on loopback from scripted handlers and records what was asked. An acceptor
 * thread hands each connection to a worker thread, which parses one request, stores it, picks the
 * handler by path and writes one reply. The mutex guards the routes, the fallback, the recorded
 * requests and the worker list. The stop flag ends the polling loops and, through the condition
 * variable, delayed replies; the destructor joins the acceptor before the workers, so no worker
 * can be added once the list is taken.
 */
#include "LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace testsupport {

namespace {

// Changes ASCII letters only, whatever the locale.
char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Equal lengths are checked first, so one index is valid for both texts in the loop.
bool sameText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

// Strips spaces and tabs only, and a blank text gives an empty string. For " a b " the first kept
// index is 1 and the last is 3, so 3 characters remain.
std::string trim(std::string_view s)
{
    auto f = s.find_first_not_of(" \t");
    if (f == std::string_view::npos)
        return {};
    auto l = s.find_last_not_of(" \t");
    return std::string(s.substr(f, l - f + 1));
}

// Used when a reply names no reason; a status outside this list gets the word "Status".
const char* standardReason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// send may take only part of the data, so the rest is sent in further rounds. MSG_NOSIGNAL turns a
// write to a closed connection into an error instead of a SIGPIPE that could end the test program.
void sendAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;  // the client went away (e.g. after its time-out)
        data.remove_prefix(static_cast<std::size_t>(n));
    }
}

}  // namespace

// An absent header and one with an empty value look the same to the caller.
std::string RecordedRequest::header(std::string_view name) const
{
    for (const auto& [k, v] : headers)
        if (sameText(k, name))
            return v;
    return {};
}

// Tells a key without a value from an absent one, which queryValue() cannot: in "a&b=1" the key
// "a" is present.
bool RecordedRequest::hasQueryKey(std::string_view key) const
{
    std::string_view q = query;
    while (!q.empty()) {
        auto amp = q.find('&');
        std::string_view item = q.substr(0, amp);
        // Decoding comes after the split at '&' and '=', so an encoded %26 or %3D stays part of
        // the key. Without a '=' the whole item is the key.
        if (LocalHttpServer::percentDecode(item.substr(0, item.find('='))) == key)
            return true;
        if (amp == std::string_view::npos)
            break;
        q.remove_prefix(amp + 1);
    }
    return false;
}

// For "a=1%2B2&b" the key "a" gives "1+2", and "b", having no '=', gives an empty string.
std::string RecordedRequest::queryValue(std::string_view key) const
{
    std::string_view q = query;
    while (!q.empty()) {
        auto amp = q.find('&');
        std::string_view item = q.substr(0, amp);
        auto eq = item.find('=');
        if (LocalHttpServer::percentDecode(item.substr(0, eq)) == key)
            return eq == std::string_view::npos ? std::string() : LocalHttpServer::percentDecode(item.substr(eq + 1));
        if (amp == std::string_view::npos)
            break;
        q.remove_prefix(amp + 1);
    }
    return {};
}

ScriptedReply ScriptedReply::text(std::string body, int status)
{
    ScriptedReply r;
    r.status = status;
    r.body = std::move(body);
    r.headers.emplace_back("Content-Type", "text/plain; charset=utf-8");
    return r;
}

// A '%' without two hex digits after it is kept as it stands, so malformed text does not fail.
// "a+%41%4" becomes "a A%4": 4 * 16 + 1 is 65, the letter A, and the last escape is too short.
std::string LocalHttpServer::percentDecode(std::string_view text)
{
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
            out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

LocalHttpServer::LocalHttpServer()
    : LocalHttpServer([](const RecordedRequest&) { return ScriptedReply::text("Not Found", 404); })
{
}

// The socket listens before the constructor returns, so a client may connect at once and the
// kernel queues it until the acceptor takes it.
LocalHttpServer::LocalHttpServer(Handler fallback) : fallback_(std::move(fallback))
{
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0)
        throw std::runtime_error("LocalHttpServer: socket failed");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 16) != 0
        || ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(listenFd_);
        throw std::runtime_error("LocalHttpServer: cannot listen on 127.0.0.1");
    }
    // The acceptor starts last, when the port and the listening socket it uses are set.
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

LocalHttpServer::~LocalHttpServer()
{
    {
        // The flag is set under the mutex so that a worker in waitOrStop() cannot test it, miss
        // the notification and then sleep through its whole delay.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopCv_.notify_all();
    if (acceptor_.joinable())
        acceptor_.join();
    // The threads are moved out under the lock but joined without it, since a running worker may
    // still need the mutex to record its request.
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(mutex_);
        workers.swap(workers_);
    }
    for (auto& w : workers)
        w.join();
    ::close(listenFd_);
}

std::string LocalHttpServer::baseUrl() const
{
    return "http://127.0.0.1:" + std::to_string(port_);
}

std::string LocalHttpServer::url(std::string_view pathAndQuery) const
{
    return baseUrl() + std::string(pathAndQuery);
}

// A request already given its handler goes on with its own copy; the new one serves later
// requests.
void LocalHttpServer::setHandler(Handler fallback)
{
    std::lock_guard lock(mutex_);
    fallback_ = std::move(fallback);
}

// A second call for the same path replaces the first handler.
void LocalHttpServer::route(const std::string& path, Handler h)
{
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(h);
}

void LocalHttpServer::reply(const std::string& path, ScriptedReply r)
{
    // The lambda holds its own copy of the reply, so it can answer any number of requests.
    route(path, [r](const RecordedRequest&) { return r; });
}

// Returns a copy, because workers may append to the list as soon as the lock is released.
std::vector<RecordedRequest> LocalHttpServer::requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

std::size_t LocalHttpServer::requestCount() const
{
    std::lock_guard lock(mutex_);
    return requests_.size();
}

RecordedRequest LocalHttpServer::lastRequest() const
{
    std::lock_guard lock(mutex_);
    return requests_.empty() ? RecordedRequest{} : requests_.back();
}

void LocalHttpServer::clearRequests()
{
    std::lock_guard lock(mutex_);
    requests_.clear();
}

// True when the full time passed, false when the server is stopping. The wait releases the mutex,
// so a delayed reply does not hold up other requests.
bool LocalHttpServer::waitOrStop(std::chrono::milliseconds d)
{
    std::unique_lock lock(mutex_);
    return !stopCv_.wait_for(lock, d, [this] { return stopping_.load(); });
}

void LocalHttpServer::acceptLoop()
{
    while (!stopping_) {
        pollfd pfd{listenFd_, POLLIN, 0};
        // The 50 ms limit lets the loop notice the stop flag even when no client connects; a
        // blocking accept would not return for it.
        if (::poll(&pfd, 1, 50) <= 0)
            continue;
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        // The worker owns the descriptor and closes it after serve() however that returns.
        // Finished threads stay in the list until the destructor joins them.
        std::lock_guard lock(mutex_);
        workers_.emplace_back([this, fd] {
            serve(fd);
            ::close(fd);
        });
    }
}

// Returning early is how a request goes unanswered: the caller then closes the connection. Bytes
// read but not yet used stay in data, as one recv may bring the headers together with part of the
// body.
void LocalHttpServer::serve(int fd)
{
    std::string data;
    // Reads more bytes; false on close, error, stop or 10 s of silence.
    auto readMore = [&]() -> bool {
        // 200 polls of 50 ms make the 10 s. The count starts anew with each call, so a slow client
        // that keeps sending is not cut off.
        for (int idle = 0; idle < 200 && !stopping_; ++idle) {
            pollfd pfd{fd, POLLIN, 0};
            int r = ::poll(&pfd, 1, 50);
            if (r < 0 && errno != EINTR)
                return false;
            if (r <= 0)
                continue;
            char buf[8192];
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0)
                return false;
            data.append(buf, static_cast<std::size_t>(n));
            return true;
        }
        return false;
    };

    std::size_t headerEnd;
    while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
        // The header limit is tested before each read, so data can exceed 65536 bytes by at most
        // one buffer.
        if (data.size() > 65536 || !readMore())
            return;
    }

    RecordedRequest rq;
    std::string_view head(data.data(), headerEnd);
    auto lineEnd = head.find("\r\n");
    std::string_view requestLine = head.substr(0, lineEnd);
    // The target lies between the first and the last space: in "GET /a?b=1 HTTP/1.1" these are at
    // 3 and 10, which leaves 6 characters. A line with fewer than two spaces gets no answer.
    auto sp1 = requestLine.find(' ');
    auto sp2 = requestLine.rfind(' ');
    if (sp1 == std::string_view::npos || sp2 == sp1)
        return;
    rq.method = std::string(requestLine.substr(0, sp1));
    rq.target = std::string(requestLine.substr(sp1 + 1, sp2 - sp1 - 1));
    auto q = rq.target.find('?');
    rq.path = rq.target.substr(0, q);
    rq.query = q == std::string::npos ? std::string() : rq.target.substr(q + 1);
    std::string_view rest = lineEnd == std::string_view::npos ? std::string_view() : head.substr(lineEnd + 2);
    while (!rest.empty()) {
        auto e = rest.find("\r\n");
        std::string_view line = rest.substr(0, e);
        // Splitting at the first colon keeps later ones in the value, as in a Host header with a
        // port. Lines without a colon are skipped.
        if (auto colon = line.find(':'); colon != std::string_view::npos)
            rq.headers.emplace_back(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
        if (e == std::string_view::npos)
            break;
        rest.remove_prefix(e + 2);
    }
    // Drops the headers and the blank line, leaving only body bytes. The views into data are no
    // longer valid after this, but rq holds copies.
    data.erase(0, headerEnd + 4);

    // Such a client may hold its body back until it gets this interim answer, so it must go out
    // before the body is read.
    if (sameText(rq.header("Expect"), "100-continue"))
        sendAll(fd, "HTTP/1.1 100 Continue\r\n\r\n");

    if (sameText(rq.header("Transfer-Encoding"), "chunked")) {
        for (;;) {
            std::size_t e;
            while ((e = data.find("\r\n")) == std::string::npos)
                if (!readMore())
                    return;
            // The size is hexadecimal, and stoul stops at the first other character, so an
            // extension after ';' is ignored: "3e8;x" gives 1000.
            std::size_t size = std::stoul(data.substr(0, e), nullptr, 16);
            data.erase(0, e + 2);
            // The 2 extra bytes are the line break that closes a chunk; it is awaited for the
            // final chunk of size 0 as well.
            while (data.size() < size + 2)
                if (!readMore())
                    return;
            rq.body.append(data, 0, size);
            data.erase(0, size + 2);
            if (size == 0)
                break;
        }
    } else if (std::string cl = rq.header("Content-Length"); !cl.empty()) {
        std::size_t size = std::stoul(cl);
        while (data.size() < size)
            if (!readMore())
                return;
        // Bytes beyond the stated length are ignored, since only one request is served per
        // connection. With neither header the body stays empty.
        rq.body = data.substr(0, size);
    }

    // The handler is copied under the lock and run without it: the mutex is not recursive, so a
    // handler that calls requests() or route() would otherwise deadlock.
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(rq);
        auto it = routes_.find(rq.path);
        handler = it != routes_.end() ? it->second : fallback_;
    }

    ScriptedReply reply;
    // An exception leaving a thread's function would end the whole test program, so it is turned
    // into a 500 answer carrying its text.
    try {
        reply = handler(rq);
    } catch (const std::exception& e) {
        reply = ScriptedReply::text(std::string("handler failed: ") + e.what(), 500);
    }
    // The delay comes before the drop, so a reply with both holds the connection open for a while
    // and then closes it unanswered.
    if (reply.delay.count() > 0 && !waitOrStop(reply.delay))
        return;
    if (reply.dropConnection)
        return;

    std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " "
                      + (reply.reason.empty() ? standardReason(reply.status) : reply.reason) + "\r\n";
    for (const auto& [k, v] : reply.headers)
        out += k + ": " + v + "\r\n";
    if (reply.chunked) {
        out += "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
        // A body of 2500 bytes goes out as chunks of 1000, 1000 and 500, with sizes written as
        // 3e8, 3e8 and 1f4. An empty body sends only the closing chunk.
        for (std::size_t at = 0; at < reply.body.size(); at += 1000) {
            std::string piece = reply.body.substr(at, 1000);
            char size[16];
            std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
            out += size + piece + "\r\n";
        }
        out += "0\r\n\r\n";
    } else {
        // A HEAD request gets the length of the body it would have received, but not the body.
        out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
        if (rq.method != "HEAD")
            out += reply.body;
    }
    sendAll(fd, out);
}

}  // namespace testsupport
