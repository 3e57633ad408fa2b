// Each step killed (SIGKILL) part way in another process, then run again here: step 1
// leaves no entity without its map row, steps 2 and 3 all rows or none, and the rerun
// completes with no duplicate and no generator at or below a copied key. Steps 2 and 3
// kill themselves once their bar has moved and before it is full. The databases are on
// the tests' Firebird server (transfer_kill_server_test), which a killed client cannot
// freeze.
#include <chrono>
#include <cstdlib>
#include <thread>

#include "ChildTest.h"
#include "TrandorFixture.h"
#include "ui/ModalHook.h"
#include "ui/StatusBar.h"
#include "ui/Timer.h"

namespace {

const char* const kChildDir = "TRANDOR_KILL_DIR";
const char* const kChildStep = "TRANDOR_KILL_STEP";

// The step run by the child process; every box it shows is closed.
TEST(TrandorChild, RunsOneStep) {
    const char* dir = std::getenv(kChildDir);
    const char* step = std::getenv(kChildStep);
    if (!dir || !step) GTEST_SKIP() << "run by the kill test only";
    std::filesystem::current_path(dir);
    ui::ModalHook hook([](const std::string&) {});
    for (int i = 0; i < 8; ++i) hook.AnswerResult(ui::mrOk);
    T_MainFRM w(nullptr);
    w.FormShow(&w);
    ASSERT_TRUE(w.isStarted());
    // Small batches, so that the kill comes between two commits of step 1.
    w.setCommitBatch(10);
    ui::Timer killer(nullptr);
    killer.SetInterval(1);
    killer.OnTimer = [&](ui::Component*) {
        if (w.m_PG->Position() > 0 && w.m_PG->Position() < w.m_PG->Max()) ::kill(::getpid(), SIGKILL);
    };
    killer.SetEnabled(std::atoi(step) != 1);
    switch (std::atoi(step)) {
        case 1: w.Button3Click(nullptr); break;
        case 2: w.Button1Click(nullptr); break;
        default: w.Button2Click(nullptr); break;
    }
    std::_Exit(0);
}

class Kill : public tt::Trandor {
public:
    Kill() {
        dst->exec("SET GENERATOR GEN_ID_OSOBY TO 1000");
        dst->exec("SET GENERATOR GEN_ID_ADRESU TO 1000");
        dst->exec("delete from VM_ROZL");
        src->runSql(R"(SET TERM ^;
EXECUTE BLOCK AS
DECLARE i INTEGER = 1;
BEGIN
  WHILE (i <= 200) DO BEGIN
    INSERT INTO NM_MAIN (ID_OSOBY, RODZAJ_OSB, NAZWA, NAZWA_UP, NIP) VALUES (:i, 'P', 'FIRMA ' || :i, 'FIRMA ' || :i, '99900' || :i);
    INSERT INTO NM_PRAWNE (ID_OSOBY, NAZWA, NAZWA_PLN_UP) VALUES (:i, 'FIRMA ' || :i, 'FIRMA ' || :i);
    INSERT INTO NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, MIASTO_UP) VALUES (:i * 10, :i, 'MIASTO ' || :i, 'MIASTO ' || :i);
    i = i + 1;
  END
  i = 1;
  WHILE (i <= 20000) DO BEGIN
    INSERT INTO LZ_LOG (ID_LOG, ID_SYSTEMU, KOD_OPERACJI, OPIS) VALUES (:i + 100000, 512, 3, 'Wpis ' || :i);
    INSERT INTO VM_REJESTR (LP, NAZWA, KWOTA, ID_OSOBY, ID_ADRESU) VALUES (:i + 5000, 'Opłata', 17, MOD(:i, 200) + 1, (MOD(:i, 200) + 1) * 10);
    i = i + 1;
  END
END^
SET TERM ;^
)");
    }

    // Starts the child on a step; kills it once `ready` holds, or, without `ready`, waits
    // for it to kill itself. Either way it must have ended by SIGKILL.
    void killDuring(int step, const std::function<bool()>& ready = {}) {
        const pid_t pid = childtest::start("TrandorChild.RunsOneStep",
                                           {std::string(kChildDir) + "=" + dir.string(),
                                            std::string(kChildStep) + "=" + std::to_string(step)});
        ASSERT_GT(pid, 0);
        int status = 0;
        bool ended = false;
        for (int i = 0; i < 6000 && !ended; ++i) {
            if (childtest::ended(pid, status)) ended = true;
            else if (ready && readyNow(ready)) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!ended) {
            ::kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        EXPECT_TRUE(childtest::killedBy(status, SIGKILL)) << "step " << step << " ended before it was killed";
    }

    // Tables the child's start-up makes may not be there yet.
    static bool readyNow(const std::function<bool()>& ready) {
        try {
            return ready();
        } catch (...) {
            return false;
        }
    }
};

}  // namespace

TEST_F(Kill, EveryStepSurvivesAKillAndARerun) {
    VELMORA_SKIP_UNLESS_ON_SERVER();
    // Step 1: killed after some entities.
    killDuring(1, [&] { return count(*dst, "NM_MAIN_PRZENIES") >= 40; });
    EXPECT_EQ(count(*dst, "NM_MAIN", "ID_OSOBY > 1000 and not exists (select 1 from NM_MAIN_PRZENIES p "
                                     "where p.NEW_ID_OSOBY = NM_MAIN.ID_OSOBY)"), 0)
        << "an entity without its map row";
    // Step 2 and step 3: killed while their inserts run.
    killDuring(2);
    const long long log = count(*dst, "LZ_LOG", "ID_SYSTEMU = 512 and KOD_OPERACJI = 3");
    EXPECT_TRUE(log == 0 || log == 20000) << log;
    killDuring(3);
    const long long fees = count(*dst, "VM_REJESTR");
    EXPECT_TRUE(fees == 0 || fees == 20000) << fees;

    // Run again here: each completes once.
    ui::ModalHook hook;
    for (int i = 0; i < 3; ++i) hook.AnswerResult(ui::mrOk);
    T_MainFRM& w = open();
    ASSERT_TRUE(w.isStarted());
    w.Button3Click(nullptr);
    w.Button1Click(nullptr);
    w.Button2Click(nullptr);
    EXPECT_EQ(count(*dst, "NM_MAIN_PRZENIES"), 200);
    EXPECT_EQ(count(*dst, "NM_MAIN", "ID_OSOBY > 1000"), 200) << "no duplicate";
    EXPECT_EQ(count(*dst, "LZ_LOG", "ID_SYSTEMU = 512 and KOD_OPERACJI = 3"), 20000);
    EXPECT_EQ(count(*dst, "VM_REJESTR"), 20000);
    EXPECT_EQ(count(*dst, "VM_REJESTR", "ID_OSOBY is null"), 0);
    EXPECT_GT(dst->scalar("select GEN_ID(GEN_ID_VM, 0) from RDB$DATABASE").toInt64(),
              dst->scalar("select max(LP) from VM_REJESTR").toInt64());
}
