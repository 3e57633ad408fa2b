#pragma once

#include "net/Pinger.h"

#include <chrono>
#include <string>

namespace net {

// ICMP echo over IPv4: the host name is resolved first (no address: false at once), then one
// request with 64 bytes of 0xAA is sent and a reply awaited for the time-out (400 ms).
// Uses an unprivileged ICMP datagram socket where the system allows it (ping_group_range),
// otherwise a raw socket, which needs root or CAP_NET_RAW.
class IcmpPinger : public Pinger {
public:
    explicit IcmpPinger(std::chrono::milliseconds timeout = std::chrono::milliseconds(400));
    bool isReachable(const std::string& host) override;

    // True when this process may open either kind of ICMP socket.
    static bool socketAvailable();

private:
    std::chrono::milliseconds timeout_;
};

}  // namespace net
