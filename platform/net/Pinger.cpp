/*
 * Chooses the pinger for callers that name none: the override held in an atomic pointer, otherwise
 * one shared ICMP pinger built on first use.
 */
#include "net/Pinger.h"

#include "net/IcmpPinger.h"

#include <atomic>

namespace net {

namespace {
std::atomic<Pinger*> overridePinger{nullptr};
}

Pinger& defaultPinger()
{
    if (Pinger* p = overridePinger.load())
        return *p;
    static IcmpPinger icmp;
    return icmp;
}

PingerOverride::PingerOverride(Pinger& pinger) : previous_(overridePinger.exchange(&pinger)) {}

PingerOverride::~PingerOverride()
{
    overridePinger.store(previous_);
}

}  // namespace net
