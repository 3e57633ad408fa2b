/*
 * Tests whether a host answers an ICMP echo. The name is resolved, one request is built and sent,
 * and a poll loop then reads packets until a matching reply comes or the deadline passes. The
 * socket wrapper records which kind of socket was opened, because packets from a raw socket need
 * extra parsing and filtering. A process-wide counter supplies the sequence number by which a
 * reply is matched to its request.
 */
#include "net/IcmpPinger.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace net {

namespace {

constexpr std::size_t kPayloadSize = 64;
constexpr unsigned char kPayloadByte = 0xAA;

class IcmpSocket {
public:
    IcmpSocket()
    {
        // The unprivileged kind is tried first; raw_ becomes true only when the fallback opens.
        fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (fd_ < 0) {
            fd_ = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
            raw_ = fd_ >= 0;
        }
    }
    ~IcmpSocket()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    IcmpSocket(const IcmpSocket&) = delete;
    IcmpSocket& operator=(const IcmpSocket&) = delete;

    bool valid() const { return fd_ >= 0; }
    bool raw() const { return raw_; }
    int fd() const { return fd_; }

private:
    int fd_ = -1;
    bool raw_ = false;
};

// Internet checksum: adds big-endian 16-bit words, folds the carries back into the low 16 bits and
// inverts the result. A sum of 0x1FFFE folds to 0xFFFE + 1 = 0xFFFF, which inverts to 0. An odd
// last byte counts as the high half of a word.
std::uint16_t checksum(const unsigned char* data, std::size_t n)
{
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < n; i += 2)
        sum += static_cast<std::uint32_t>(data[i] << 8 | data[i + 1]);
    if (n % 2)
        sum += static_cast<std::uint32_t>(data[n - 1] << 8);
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return htons(static_cast<std::uint16_t>(~sum));
}

bool resolve(const std::string& host, sockaddr_in& out)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;  // the echo is IPv4, as the lookup it replaces
    addrinfo* list = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &list) != 0 || !list)
        return false;
    // The AF_INET hint guarantees an IPv4 address here, so the size fits. Only the first address
    // of the list is used.
    std::memcpy(&out, list->ai_addr, sizeof out);
    ::freeaddrinfo(list);
    return true;
}

std::atomic<std::uint16_t> nextSequence{1};

}  // namespace

IcmpPinger::IcmpPinger(std::chrono::milliseconds timeout) : timeout_(timeout) {}

bool IcmpPinger::socketAvailable()
{
    return IcmpSocket().valid();
}

bool IcmpPinger::isReachable(const std::string& host)
{
    if (host.empty())
        return false;
    sockaddr_in target{};
    if (!resolve(host, target))
        return false;
    IcmpSocket sock;
    if (!sock.valid())
        return false;

    const std::uint16_t id = static_cast<std::uint16_t>(::getpid() & 0xFFFF);  // datagram sockets replace it
    const std::uint16_t seq = nextSequence.fetch_add(1);

    unsigned char packet[sizeof(icmphdr) + kPayloadSize];
    std::memset(packet, kPayloadByte, sizeof packet);
    icmphdr header{};
    header.type = ICMP_ECHO;
    header.code = 0;
    header.un.echo.id = htons(id);
    header.un.echo.sequence = htons(seq);
    // The header is copied in twice: the checksum must be computed over the whole packet while its
    // own field is still zero, and is then written with the second copy.
    std::memcpy(packet, &header, sizeof header);
    header.checksum = checksum(packet, sizeof packet);
    std::memcpy(packet, &header, sizeof header);

    if (::sendto(sock.fd(), packet, sizeof packet, 0, reinterpret_cast<const sockaddr*>(&target), sizeof target)
        != static_cast<ssize_t>(sizeof packet))
        return false;

    using Clock = std::chrono::steady_clock;
    // One deadline covers the whole wait, so unrelated packets that restart the loop cannot
    // prolong it.
    const auto deadline = Clock::now() + timeout_;
    unsigned char buffer[2048];
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd pfd{sock.fd(), POLLIN, 0};
        int ready = ::poll(&pfd, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        sockaddr_in from{};
        socklen_t fromLen = sizeof from;
        ssize_t n = ::recvfrom(sock.fd(), buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromLen);
        if (n <= 0)
            continue;
        const unsigned char* icmp = buffer;
        std::size_t len = static_cast<std::size_t>(n);
        if (sock.raw()) {
            // A raw socket sees every ICMP packet of the machine, with its IP header.
            std::size_t ipLen = static_cast<std::size_t>(buffer[0] & 0x0F) * 4;
            // The low four bits of the first byte give the IP header length in 4-byte words: 0x45
            // means 5 words, 20 bytes.
            if (len < ipLen + sizeof(icmphdr))
                continue;
            icmp += ipLen;
            len -= ipLen;
            if (from.sin_addr.s_addr != target.sin_addr.s_addr)
                continue;
        }
        if (len < sizeof(icmphdr))
            continue;
        icmphdr reply;
        std::memcpy(&reply, icmp, sizeof reply);
        if (reply.type != ICMP_ECHOREPLY || ntohs(reply.un.echo.sequence) != seq)
            continue;
        // Compared for raw sockets only, since on a datagram socket the reply carries the kernel's
        // id, not the one set above.
        if (sock.raw() && ntohs(reply.un.echo.id) != id)
            continue;
        return true;
    }
}

}  // namespace net
