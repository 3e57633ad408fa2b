#pragma once

#include <string>

namespace net {

// Reachability test of a host: one echo request, true when any reply came in time.
// Never raises; every failure (no name, no socket, no reply) is false.
class Pinger {
public:
    virtual ~Pinger() = default;
    virtual bool isReachable(const std::string& host) = 0;
};

// The pinger used when a caller names none: an IcmpPinger, unless a PingerOverride is active.
Pinger& defaultPinger();

// Replaces the default pinger for its lifetime; restores the previous one when destroyed.
class PingerOverride {
public:
    explicit PingerOverride(Pinger& pinger);
    ~PingerOverride();
    PingerOverride(const PingerOverride&) = delete;
    PingerOverride& operator=(const PingerOverride&) = delete;

private:
    Pinger* previous_;
};

}  // namespace net
