/*
 * Steps a linear congruential generator: randomize() takes the state from the clock, and next()
 * advances it and returns its bits 16 to 30.
 */
#include "core/Random.h"

#include <cmath>

#include "core/Clock.h"

namespace core {

void Random::randomize()
{
    const double now = Clock::current().now();
    state_ = static_cast<unsigned long>(std::fmod(now * 86400000.0, 4294967296.0));
}

int Random::next()
{
    state_ = state_ * 1103515245UL + 12345UL;
    return static_cast<int>((state_ / 65536UL) % 32768UL);
}

int Random::next(int range) { return range <= 0 ? 0 : next() % range; }

} // namespace core
