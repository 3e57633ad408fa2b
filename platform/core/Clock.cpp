/*
 * Supplies the date and time as a day count with a fraction, from the system or from a
 * replacement. Clock::current reads one atomic process-wide pointer, where null means the system
 * clock. ClockOverride swaps its clock into that pointer and later puts the former one back, so
 * nested overrides must end in reverse order.
 */
#include "core/Clock.h"

#include <atomic>
#include <chrono>
#include <ctime>

namespace core {

namespace {

class SystemClock : public Clock {
public:
    double now() const override
    {
        using namespace std::chrono;
        const auto tp = system_clock::now();
        const auto secs = system_clock::to_time_t(tp);
        const auto ms = duration_cast<milliseconds>(tp.time_since_epoch()).count() % 1000;
        std::tm local{};
        localtime_r(&secs, &local);
        // Local wall time as seconds since 1970 without a time-zone shift.
        const long long wall = static_cast<long long>(timegm(&local));
        // Noon local time on 1 January 1970 gives 0.5 + 25569 = 25569.5.
        return static_cast<double>(wall) / 86400.0 + 25569.0 +
               static_cast<double>(ms) / 86400000.0;
    }
};

std::atomic<const Clock*> gCurrentClock{nullptr};

} // namespace

const Clock& Clock::system()
{
    static const SystemClock instance;
    return instance;
}

const Clock& Clock::current()
{
    const Clock* c = gCurrentClock.load();
    return c ? *c : system();
}

ClockOverride::ClockOverride(const Clock& clock) : previous_(gCurrentClock.exchange(&clock)) {}

ClockOverride::~ClockOverride() { gCurrentClock.store(previous_); }

} // namespace core
