#pragma once
// Pseudo-random numbers in the manner of srand()/rand(): seedable and repeatable, one
// generator per owner (no hidden global state).
namespace core {

class Random {
public:
    explicit Random(unsigned seed = 1) : state_(seed) {}
    void seed(unsigned s) { state_ = s; }
    // Seeds from the clock in force.
    void randomize();
    // 0 .. 32767
    int next();
    // 0 .. range-1 (0 for range <= 0)
    int next(int range);

private:
    unsigned long state_;
};

} // namespace core
