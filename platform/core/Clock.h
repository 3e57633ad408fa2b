#pragma once
// The clock seam: Now()/Date() read the clock in force, which tests replace.
#include <memory>

namespace core {

class Clock {
public:
    virtual ~Clock() = default;
    // Local date and time as a TDateTime value.
    virtual double now() const = 0;

    // The system clock (local time).
    static const Clock& system();
    // The clock in force: the innermost ClockOverride of this process, else the system.
    static const Clock& current();
};

// A clock that stands at a given moment until moved; for tests.
class FixedClock : public Clock {
public:
    explicit FixedClock(double moment) : moment_(moment) {}
    double now() const override { return moment_; }
    void set(double moment) { moment_ = moment; }
    void advance(double days) { moment_ += days; }

private:
    double moment_;
};

// Puts a clock in force for its lifetime (process-wide, since timers and worker code read
// it too); nests. The clock must outlive the override.
class ClockOverride {
public:
    explicit ClockOverride(const Clock& clock);
    ~ClockOverride();
    ClockOverride(const ClockOverride&) = delete;
    ClockOverride& operator=(const ClockOverride&) = delete;

private:
    const Clock* previous_;
};

} // namespace core
