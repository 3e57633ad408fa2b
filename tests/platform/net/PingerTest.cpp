/*
 * Checks the ICMP pinger with names that cannot resolve and with loopback, then checks how the
 * default pinger is replaced. FixedPinger gives a set answer and records the hosts asked, so the
 * test can tell which override was in force for each call.
 */
#include "net/IcmpPinger.h"
#include "net/Pinger.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace net;
using namespace std::chrono_literals;

TEST(IcmpPinger, AnswersForLoopbackNotForUnknownNames)
{
    IcmpPinger pinger;
    // An unresolvable name gives false without any echo request (and needs no socket).
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(pinger.isReachable("velmora-news.invalid"));
    EXPECT_FALSE(pinger.isReachable(""));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);

    // Permission for the socket depends on the machine. The name checks above run everywhere; the
    // skip returns from the test before the loopback ones.
    if (!IcmpPinger::socketAvailable())
        GTEST_SKIP() << "no ICMP socket permitted here (ping_group_range / CAP_NET_RAW)";
    EXPECT_TRUE(pinger.isReachable("127.0.0.1"));
    EXPECT_TRUE(pinger.isReachable("localhost"));
    EXPECT_TRUE(pinger.isReachable("127.0.0.1"));  // a second request is told apart from the first
}

namespace {
class FixedPinger : public Pinger {
public:
    explicit FixedPinger(bool answer) : answer_(answer) {}
    bool isReachable(const std::string& host) override
    {
        asked.push_back(host);
        return answer_;
    }
    std::vector<std::string> asked;

private:
    bool answer_;
};
}  // namespace

TEST(PingerSeam, OverrideReplacesTheDefault)
{
    // The inner override hides the outer one only inside its block, so "x" is again answered by
    // yes.
    FixedPinger yes(true), no(false);
    {
        PingerOverride a(yes);
        EXPECT_TRUE(defaultPinger().isReachable("news.example.org"));
        {
            PingerOverride b(no);
            EXPECT_FALSE(defaultPinger().isReachable("news.example.org"));
        }
        EXPECT_TRUE(defaultPinger().isReachable("x"));
    }
    EXPECT_EQ(yes.asked, (std::vector<std::string>{"news.example.org", "x"}));
    EXPECT_EQ(no.asked.size(), 1u);
    EXPECT_NE(dynamic_cast<IcmpPinger*>(&defaultPinger()), nullptr);
}
