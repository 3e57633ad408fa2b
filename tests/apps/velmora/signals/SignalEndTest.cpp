// The real program on a virtual X display, logged in over a real database: SIGTERM ends it
// with exit status 0 within 10 seconds whatever it has open, alone with the new-fee form
// open, and beside a second program on the same database, both ended together; at its
// login dialog it ends the same way and writes no error record.
#include "../ProgramOnDisplay.h"
#include "PROGMAIN/Rights.h"

#include <fstream>
#include <iterator>

using namespace velmora_display;

namespace {

const char* const kNewFeeTitle = "^Rejestrowanie nowej op";

struct SignalEnd : ::testing::Test {
    // One installation for the suite (its programs commit nothing), the administrator
    // allowed to register fees as the program's own first start grants.
    static void SetUpTestSuite()
    {
        const char* tmp = std::getenv("VELMORA_TEST_TMP");
        folder = fs::path(tmp ? tmp : "/tmp") / "velmora_signal";
        makeInstallation(folder, {{512, std::string(rights::VMREJ)}});
    }
    static void TearDownTestSuite() { fs::remove_all(folder); }

    static inline fs::path folder;
    Driver driver{folder};
    pid_t start() { return driver.start(VELMORA_PROGRAM); }
    int ended(pid_t pid, std::chrono::milliseconds wait) { return driver.ended(pid, wait); }
};

}  // namespace

TEST_F(SignalEnd, AProgramWithTheNewFeeFormOpenEndsWithZero)
{
    ASSERT_FALSE(driver.display().name().empty()) << "Xvfb did not start";
    const pid_t pid = start();
    ASSERT_GT(pid, 0) << "the program did not reach its main window";
    bool open = false;
    for (int attempt = 0; attempt < 5 && !open; ++attempt) {
        driver.keys(driver.window(pid, kMainTitle, false), "F5");
        for (int i = 0; i < 20 && !open; ++i) {
            std::this_thread::sleep_for(100ms);
            open = !driver.window(pid, kNewFeeTitle, false).empty();
        }
    }
    ASSERT_TRUE(open) << "the new-fee form did not open";

    ::kill(pid, SIGTERM);
    EXPECT_EQ(ended(pid, 10s), 0);
}

TEST_F(SignalEnd, TwoProgramsOnOneDatabaseEndTogetherWithZero)
{
    ASSERT_FALSE(driver.display().name().empty()) << "Xvfb did not start";
    const pid_t first = start();
    ASSERT_GT(first, 0) << "the first program did not reach its main window";
    const pid_t second = start();
    ASSERT_GT(second, 0) << "the second program did not reach its main window";

    ::kill(first, SIGTERM);
    ::kill(second, SIGTERM);
    EXPECT_EQ(ended(first, 10s), 0);
    EXPECT_EQ(ended(second, 10s), 0);
}

TEST_F(SignalEnd, AProgramAtItsLoginDialogEndsWithZeroAndWritesNoErrorRecord)
{
    ASSERT_FALSE(driver.display().name().empty()) << "Xvfb did not start";
    // A copy of its own: the error log beside it is this test's.
    const std::string program = driver.install(VELMORA_PROGRAM);
    const fs::path log = fs::path(program).parent_path() / "errors_log.xml";
    fs::remove(log);
    driver.stopAtLogin();
    const pid_t pid = driver.start(program);
    ASSERT_GT(pid, 0) << "the program did not reach its login dialog";
    std::this_thread::sleep_for(500ms);
    ::kill(pid, SIGTERM);
    EXPECT_EQ(ended(pid, 10s), 0);
    std::ifstream in(log, std::ios::binary);
    EXPECT_FALSE(fs::exists(log)) << std::string(std::istreambuf_iterator<char>(in), {});
}
