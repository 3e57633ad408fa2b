#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

// One request as the server received it.
struct RecordedRequest {
    std::string method;   // "GET", "POST", ...
    std::string target;   // as on the request line: path and query
    std::string path;     // target before '?'
    std::string query;    // target after '?', still encoded
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;     // Content-Length or chunked body, decoded from chunks

    // First header of that name (case-insensitive), empty when absent.
    std::string header(std::string_view name) const;
    // Decoded value of the first query key of that name ('+' and %XX decoded); empty when absent.
    std::string queryValue(std::string_view key) const;
    bool hasQueryKey(std::string_view key) const;
};

// What a handler answers.
struct ScriptedReply {
    int status = 200;
    std::string reason;  // empty: the standard phrase for the status
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::chrono::milliseconds delay{0};  // wait this long before answering (time-out tests)
    bool dropConnection = false;         // close the connection without any answer
    bool chunked = false;                // send the body chunked, without Content-Length

    static ScriptedReply text(std::string body, int status = 200);
};

// A small HTTP/1.1 server on 127.0.0.1 with an ephemeral port, for tests. It runs in its own
// threads from construction to destruction, answers each connection once (Connection: close)
// through a scriptable handler and records every request. Requests are recorded before the
// handler runs, so a request the client gave up on is still seen.
class LocalHttpServer {
public:
    using Handler = std::function<ScriptedReply(const RecordedRequest&)>;

    LocalHttpServer();  // every path answers 404 until told otherwise
    explicit LocalHttpServer(Handler fallback);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    std::uint16_t port() const { return port_; }
    std::string baseUrl() const;                       // "http://127.0.0.1:<port>"
    std::string url(std::string_view pathAndQuery) const;  // baseUrl() + pathAndQuery

    void setHandler(Handler fallback);               // for paths without a route
    void route(const std::string& path, Handler h);  // exact path, query not compared
    void reply(const std::string& path, ScriptedReply r);  // fixed answer for a path

    std::vector<RecordedRequest> requests() const;
    std::size_t requestCount() const;
    RecordedRequest lastRequest() const;  // empty request when none came
    void clearRequests();

    static std::string percentDecode(std::string_view text);

private:
    void acceptLoop();
    void serve(int fd);
    bool waitOrStop(std::chrono::milliseconds d);

    int listenFd_ = -1;
    std::uint16_t port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable stopCv_;
    std::atomic<bool> stopping_{false};
    Handler fallback_;
    std::map<std::string, Handler> routes_;
    std::vector<RecordedRequest> requests_;
    std::vector<std::thread> workers_;
    std::thread acceptor_;
};

}  // namespace testsupport
