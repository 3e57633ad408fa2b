// The real program on a virtual X display, logged in over a real database: SIGTERM ends it
// with exit status 0 within 10 seconds whatever it has open, alone with the new-fee form
// open, and beside a second program on the same database, both ended together; at its
// login dialog it ends the same way and writes no error record; in the middle of registering
// a long cash-desk queue it ends within 2 seconds, each row registered once or left queued.
#include "../ProgramOnDisplay.h"
#include "PROGMAIN/Rights.h"
#include "core/DateTime.h"
#include "dbf/DbfFile.h"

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
    ASSERT_GT(pid, 0) << "the program did not reach its main window: " << driver.failure();
    bool open = false;
    // F5 again only when the first has been handled without opening it.
    for (int attempt = 0; attempt < 5 && !open; ++attempt) {
        driver.keys(driver.window(pid, kMainTitle, false), "F5");
        driver.settle();
        open = !driver.window(pid, kNewFeeTitle, true, 10).empty();
    }
    ASSERT_TRUE(open) << "the new-fee form did not open";

    ::kill(pid, SIGTERM);
    EXPECT_EQ(ended(pid, 10s), 0);
}

TEST_F(SignalEnd, TwoProgramsOnOneDatabaseEndTogetherWithZero)
{
    ASSERT_FALSE(driver.display().name().empty()) << "Xvfb did not start";
    const pid_t first = start();
    ASSERT_GT(first, 0) << "the first program did not reach its main window: " << driver.failure();
    const pid_t second = start();
    ASSERT_GT(second, 0) << "the second program did not reach its main window: " << driver.failure();

    ::kill(first, SIGTERM);
    ::kill(second, SIGTERM);
    EXPECT_EQ(ended(first, 10s), 0);
    EXPECT_EQ(ended(second, 10s), 0);
}

// "Zarejestruj" of a 3 000-row queue in the queue's window, SIGTERM once fees are being
// written: the program ends with 0 within 2 seconds between two rows, and every row is a fee
// or still in the queue, never both, none twice.
TEST_F(SignalEnd, ARunOfALongQueueEndsWithinTwoSecondsEachRowOnce)
{
    // An installation of its own, with the rights the program's first start grants (the
    // menu as the operator sees it then).
    const char* tmp = std::getenv("VELMORA_TEST_TMP");
    const fs::path own = fs::path(tmp ? tmp : "/tmp") / "velmora_signal_kolejka";
    makeInstallation(own, {{512, std::string(rights::VMREJ)}, {512, std::string(rights::VMSLW)},
                              {512, std::string(rights::VMZST)}, {512, std::string(rights::VMKOP)},
                              {9999, "$NMIF"}, {9999, "$NMAD"}, {9999, "$NMOS"}});
    Driver d(own);
    ASSERT_FALSE(d.display().name().empty()) << "Xvfb did not start";
    constexpr int kRows = 3000;
    const fs::path queueDir = own / "kolejka";
    fs::remove_all(queueDir);
    fs::create_directories(queueDir);
    const std::string queue = (queueDir / "VM_KOL.DBF").string();
    dbf::DbfFile::create(queue, {{"DATA", 'D', 8},         {"NAZWA", 'C', 80},    {"ADRES", 'C', 80},
                                 {"KWOTA", 'N', 12, 2},    {"ODSETKI", 'N', 12, 2}, {"OPIS", 'C', 80},
                                 {"NUMERDOK", 'C', 20},    {"ID_OPLATY", 'N', 6, 0}, {"OPERATOR", 'C', 10},
                                 {"NIP", 'C', 13},         {"DOKUMENT", 'C', 80}});
    {
        dbf::DbfFile f(queue, dbf::DbfFile::ReadWrite);
        std::vector<std::vector<core::Variant>> rows;
        for (int i = 0; i < kRows; ++i)
            rows.push_back({core::Variant::fromDateTime(core::EncodeDate(2024, 3, 1 + i % 28)),
                            core::Variant("Płatnik " + std::to_string(i)), core::Variant("Ełk"),
                            core::Variant(2.0 + i % 9), core::Variant(0.0), core::Variant(""),
                            core::Variant("K/" + std::to_string(i)), core::Variant(5), core::Variant("KASA1")});
        f.appendAll(rows);
    }
    const std::string program = d.install(VELMORA_PROGRAM);
    std::ofstream(own / "program" / "VELMORA.INI") << "[PLIKI]\r\nSciezkaBazyDanych=" << queueDir.string() << "/\r\nZapisDoKolejki=TAK\r\n";
    const pid_t pid = d.start(program);
    ASSERT_GT(pid, 0) << "the program did not reach its main window: " << d.failure();
    // "Rejestr opłaty" > "Pobieranie danych z TORV", the second with the queue switched on
    d.keys(d.window(pid, kMainTitle, false), "alt+k Right Down Return");
    const std::string torv = d.window(pid, "^Rejestrowanie opłat z systemu TORV", true);
    ASSERT_FALSE(torv.empty()) << "the queue's window did not open; windows:\n" << d.titles(pid);
    d.click(torv, -166, -21);  // "Zarejestruj"
    int fees = 0;
    for (int i = 0; i < 300 && fees == 0; ++i) {
        std::this_thread::sleep_for(50ms);
        fees = std::atoi(queryRows(own, "select count(*) from VM_REJESTR").c_str());
    }
    ASSERT_GT(fees, 0) << "no fee was registered; windows:\n" << d.titles(pid);
    ::kill(pid, SIGTERM);
    EXPECT_EQ(d.ended(pid, 2s), 0);

    const int registered = std::atoi(queryRows(own, "select count(*) from VM_REJESTR").c_str());
    EXPECT_LT(registered, kRows) << "the run was not stopped";
    EXPECT_EQ(queryRows(own, "select count(*) from (select NUMERDOK from VM_REJESTR group by NUMERDOK having "
                                "count(*) > 1)"),
              "0");
    EXPECT_EQ(queryRows(own, "select count(*) from VM_KOL_ZAREJ"), "0");
    std::vector<std::string> left;
    dbf::DbfFile f(queue);
    f.scan([&](uint32_t, bool deleted, const uint8_t* record) {
        if (!deleted) left.push_back(f.decodeField(record, 6).toString());
        return true;
    });
    EXPECT_EQ(static_cast<int>(left.size()) + registered, kRows);
    const std::string feesText = ";" + queryRows(own, "select NUMERDOK from VM_REJESTR") + ";";
    std::string both;
    for (const std::string& numer : left)
        if (feesText.find(";" + numer + ";") != std::string::npos) both += numer + " ";
    EXPECT_EQ(both, "");
    fs::remove_all(own);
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
    ASSERT_GT(pid, 0) << "the program did not reach its login dialog: " << driver.failure();
    driver.settle();  // waiting at the dialog
    ::kill(pid, SIGTERM);
    EXPECT_EQ(ended(pid, 10s), 0);
    std::ifstream in(log, std::ios::binary);
    EXPECT_FALSE(fs::exists(log)) << std::string(std::istreambuf_iterator<char>(in), {});
}
