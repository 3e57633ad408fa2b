/*
 * Carries out one request at a time on a fresh libcurl handle. perform checks the input, builds
 * the header list, sets the options and runs the transfer, during which onHeader and onBody fill a
 * Transfer on its stack. A libcurl failure goes to raise, which turns it into a NetError with a
 * message for the user. An HTTP error status is no such failure: it is returned in the response
 * for the caller to judge.
 */
#include "net/CurlTransport.h"

#include "net/NetError.h"
#include "net/Url.h"

#include <BuildInfo.h>
#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace net {

namespace {

// If the set-up throws, call_once leaves the flag unset, so the next call tries again.
void initCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw NetError(NetError::Kind::Other, "Nie udało się zainicjować biblioteki komunikacji sieciowej");
    });
}

// State of a single request, handed to both callbacks as their user pointer. overLimit lets raise
// tell a stop made by onBody from other write errors.
struct Transfer {
    HttpResponse response;
    std::size_t limit = 0;
    bool overLimit = false;
};

size_t onBody(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // Tested before appending, so the body never grows past the limit. With a limit of 1000 and
    // 900 bytes held, a chunk of 100 fits, while one of 200 stops the transfer and leaves 900.
    if (t->response.body.size() + n > t->limit) {
        t->overLimit = true;
        return 0;  // aborts the transfer with CURLE_WRITE_ERROR
    }
    t->response.body.append(data, n);
    return n;
}

std::string trimmed(std::string_view s)
{
    auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    auto last = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(first, last - first + 1));
}

// libcurl passes one complete header line per call, line ending included. Lines without a colon,
// such as the blank one closing the headers, are accepted and ignored.
size_t onHeader(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    std::string_view line(data, n);
    if (line.starts_with("HTTP/")) {
        // A new status line (after a redirect or "100 Continue"): forget the earlier headers.
        t->response.headers.clear();
        t->response.reason.clear();
        // The reason is what follows the second space: "HTTP/1.1 404 Not Found" gives "Not Found".
        // A status line without that text, as in HTTP/2, leaves it empty.
        auto sp1 = line.find(' ');
        if (sp1 != std::string_view::npos) {
            auto sp2 = line.find(' ', sp1 + 1);
            if (sp2 != std::string_view::npos)
                t->response.reason = trimmed(line.substr(sp2 + 1));
        }
    } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
        // Split at the first colon only, so a value such as "10:20:30" stays whole. Repeated names
        // stay separate entries, in order of arrival.
        t->response.headers.emplace_back(trimmed(line.substr(0, colon)), trimmed(line.substr(colon + 1)));
    }
    return n;
}

bool hasLineBreak(std::string_view s)
{
    return s.find_first_of("\r\n") != std::string_view::npos;
}

struct EasyDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct ListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

// Maps a libcurl code to an error kind and message, and always throws. Messages name the host or
// scheme rather than the whole address.
[[noreturn]] void raise(CURLcode code, const Transfer& t, const HttpRequest& rq, const char* errbuf)
{
    using K = NetError::Kind;
    std::string host = urlHost(rq.url);
    std::string server = "serwerem '" + host + "'";
    // The error buffer holds the more specific text when libcurl filled it; otherwise the general
    // description of the code is used.
    std::string detail = errbuf[0] ? errbuf : curl_easy_strerror(code);
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        throw NetError(K::UnknownHost, "Nie można odnaleźć serwera '" + host + "'");
    case CURLE_COULDNT_CONNECT:
        throw NetError(K::NoConnection, "Nie można połączyć się z " + server);
    case CURLE_OPERATION_TIMEDOUT:
        throw NetError(K::Timeout, "Przekroczono czas oczekiwania na odpowiedź serwera '" + host + "'");
    // libcurl's own size check, which can stop a transfer as soon as the server announces too
    // large a size. The limit enforced by onBody arrives as CURLE_WRITE_ERROR below and gives the
    // same message.
    case CURLE_FILESIZE_EXCEEDED:
        throw NetError(K::TooLarge, "Odpowiedź serwera '" + host + "' przekracza dopuszczalny rozmiar "
                                        + std::to_string(rq.maxResponseBytes) + " bajtów");
    case CURLE_WRITE_ERROR:
        if (t.overLimit)
            throw NetError(K::TooLarge, "Odpowiedź serwera '" + host + "' przekracza dopuszczalny rozmiar "
                                            + std::to_string(rq.maxResponseBytes) + " bajtów");
        break;
    case CURLE_UNSUPPORTED_PROTOCOL:
        throw NetError(K::BadUrl, "Nieobsługiwany protokół adresu internetowego: '" + urlScheme(rq.url) + "'");
    case CURLE_URL_MALFORMAT:
        throw NetError(K::BadUrl, "Nieprawidłowy adres internetowy");
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
        throw NetError(K::NoConnection, "Połączenie z " + server + " zostało przerwane");
    case CURLE_TOO_MANY_REDIRECTS:
        throw NetError(K::Protocol, "Zbyt wiele przekierowań odpowiedzi serwera '" + host + "'");
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
        throw NetError(K::NoConnection, "Błąd bezpiecznego połączenia z " + server + ": " + detail);
    case CURLE_REMOTE_FILE_NOT_FOUND:
        throw NetError(K::Other, "Nie znaleziono pliku na serwerze '" + host + "'");
    case CURLE_LOGIN_DENIED:
    case CURLE_REMOTE_ACCESS_DENIED:
        throw NetError(K::Other, "Serwer '" + host + "' odmówił dostępu");
    default:
        break;
    }
    throw NetError(K::Other, "Błąd komunikacji z " + server + ": " + detail);
}

}  // namespace

CurlTransport::CurlTransport()
{
    initCurlOnce();
}

HttpResponse CurlTransport::perform(const HttpRequest& rq)
{
    // After a successful set-up this returns at once.
    initCurlOnce();
    if (hasLineBreak(rq.url))
        throw NetError(NetError::Kind::BadUrl, "Nieprawidłowy adres internetowy");

    std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
    if (!curl)
        throw NetError(NetError::Kind::Other, "Nie udało się przygotować połączenia sieciowego");
    CURL* c = curl.get();

    std::unique_ptr<curl_slist, ListDeleter> headers;
    auto addHeader = [&](const std::string& line) {
        // On failure the append returns null and leaves the old list alone, still owned by
        // headers.
        curl_slist* next = curl_slist_append(headers.get(), line.c_str());
        if (!next)
            throw std::bad_alloc();
        // Ownership is released before the reset because next is the head of the same list; a
        // plain reset would free the nodes it is about to keep.
        headers.release();
        headers.reset(next);
    };
    for (const auto& [name, value] : rq.headers) {
        // A line break would start another header line, and a colon in the name would move the
        // point where name and value divide.
        if (name.empty() || hasLineBreak(name) || hasLineBreak(value) || name.find(':') != std::string::npos)
            throw NetError(NetError::Kind::Other, "Nieprawidłowy nagłówek żądania HTTP: '" + name + "'");
        // libcurl takes "Name:" with nothing after it as an order to drop that header; "Name;" is
        // its notation for sending one with an empty value.
        addHeader(value.empty() ? name + ";" : name + ": " + value);
    }

    // libcurl keeps only the addresses of t and errbuf, so both must stay in place throughout the
    // transfer.
    Transfer t;
    t.limit = rq.maxResponseBytes;
    char errbuf[CURL_ERROR_SIZE] = {0};

    curl_easy_setopt(c, CURLOPT_URL, rq.url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https,ftp");
    // Narrower than the list above: an FTP address may be requested directly but not reached
    // through a redirect.
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // time-outs must not raise signals in threads
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(rq.connectTimeout.count()));
    // Covers the whole transfer, connecting included. In libcurl zero means no limit here, while a
    // zero connect time-out selects its built-in default.
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(rq.timeout.count()));
    // Refuses early when the size is known; onBody covers answers of unannounced length. Zero
    // switches this check off, but onBody then still rejects any non-empty body.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(rq.maxResponseBytes));
    curl_easy_setopt(c, CURLOPT_USERAGENT, "Velmora/" VELMORA_VERSION_TEXT);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &t);
    if (rq.method == HttpMethod::Post) {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(rq.body.size()));
        // The body is not copied, so rq.body must stay unchanged until the transfer ends. The
        // explicit size lets it contain zero bytes.
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, rq.body.data());
        addHeader("Expect:");  // no "100 Continue" round trip
    }
    // Set after the last addHeader, since the first append to an empty list creates the head
    // passed here.
    if (headers)
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

    CURLcode rc = curl_easy_perform(c);
    if (rc != CURLE_OK)
        raise(rc, t, rq, errbuf);

    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    t.response.status = static_cast<int>(status);
    // A member of a local is not moved implicitly; without the move the whole body would be
    // copied.
    return std::move(t.response);
}

}  // namespace net
