// The ledger's named counters on our LK_ procedures: reserving, confirming and giving back,
// registration, a failing server and two connections reserving at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "LedgerDb.h"
#include "core/Exception.h"
#include "konta/DBCounter.h"
#include "manager/Manager.h"
#include "manager/config/VKException.h"
#include "sql/Statement.h"
#include "sql/Transaction.h"

namespace {

// Puts its own handler in place of the manager's error dialog, so a test can tell an error that
// was reported from one that was thrown to the caller.
class Liczniki : public LedgerDb {
protected:
    Liczniki() {
        mng::Manager::getInstance().setErrorDialog(
            [this](const mng::VKException::Info& info, const std::string*, const std::string*) {
                bledy.push_back(info.getTitle() + "|" + info.getDescription() + "|" + info.getExceptionMessage());
            });
    }
    // The handler captures this and the manager is a shared instance, so it has to be taken out
    // before the fixture is gone.
    ~Liczniki() override { mng::Manager::getInstance().setErrorDialog({}); }

    // LK_GET_VALUE that counts its executions in a generator (outside any transaction) and fails.
    void zawszeBlad() {
        // A generator keeps its value when a transaction is rolled back, so it counts the attempts
        // that fail as well.
        exec("CREATE GENERATOR G_PROBY");
        // SET TERM changes the statement end to ^, so the semicolons inside the procedure body do
        // not cut it short. The generator is stepped before the exception is raised.
        db_->runSql("SET TERM ^ ;\n"
                    "CREATE OR ALTER PROCEDURE LK_GET_VALUE (IDSYSTEMU INTEGER, ROK INTEGER, KODLICZNIKA VARCHAR(20), "
                    "ID_SYSTEMU INTEGER = NULL) RETURNS (WARTOSC INTEGER) AS\n"
                    "BEGIN WARTOSC = GEN_ID(G_PROBY, 1); EXCEPTION E_BRAK_LICZNIKA; END^\n"
                    "SET TERM ; ^\n");
    }

    // One text per reported error, as title|description|message. Empty means nothing reached the
    // dialog.
    std::vector<std::string> bledy;
};

TEST_F(Liczniki, ReserveConfirmGiveBackAndSetOnlyANewCounter) {
    hvtools::DBCounter c;
    c.setRethrow(1);
    // A start of 500 makes 500 itself the first value, while the start of 0 used further down
    // gives 1 first.
    c.addCode(2026, mng::SysID(8), "OBNRWP", "Numery wpłat", 500);
    EXPECT_EQ(c.getYear(), 2026);
    const int a = c.getValue(), b = c.getValue();
    EXPECT_EQ(a, 500);
    EXPECT_EQ(b, 501);
    c.cancel(a);
    c.apply(b);
    EXPECT_EQ(c.getValue(), a);  // the given-back value comes again
    // Registered again: no LK_SET_TO, the counter goes on.
    hvtools::DBCounter d;
    d.setRethrow(1);
    // The start of 500 is passed again but has no effect: 500 and 501 are already out, so 502
    // follows.
    d.addCode(2026, mng::SysID(8), "OBNRWP", "Numery wpłat", 500);
    EXPECT_EQ(d.getValue(), 502);
    // Another year is another counter.
    d.addCode(2027, mng::SysID(8), "OBNRWP", "Numery wpłat", 0);
    EXPECT_EQ(d.getValue(), 1);
    EXPECT_TRUE(bledy.empty());
}

TEST_F(Liczniki, UnknownCodeIsShownAndThePreviousCounterStays) {
    hvtools::DBCounter c;
    c.setRethrow(1);
    c.addCode(1, mng::SysID(8), "OBIDKS", "Identyfikatory księgowań", 0);
    // False comes back both here and for the unknown code below, so the result alone does not tell
    // the two apart; the dialog does.
    EXPECT_FALSE(c.setCode(1, mng::SysID(8), "OBIDKS"));  // same triple: nothing to do
    hook.AnswerResult(1);
    EXPECT_FALSE(c.setCode(1, mng::SysID(8), "NIEMA"));
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(hook.Shown()[0].caption, "BŁĄD");
    EXPECT_EQ(hook.Shown()[0].text,
              "Nie znaleziono licznika o następujących parametrach:\nKod: NIEMA\nIdentyfikator systemu: 8\nRok: 1\n");
    // The failed switch left OBIDKS current, and this is its first value.
    EXPECT_EQ(c.getValue(), 1);
    EXPECT_EQ(c.getCode(), "OBIDKS");
}

TEST_F(Liczniki, AnAlwaysFailingReservationRunsElevenTimesAndNeverAnswersAValue) {
    hvtools::DBCounter c;
    // Registered while the procedure still works, so the failure comes from getValue alone.
    c.addCode(1, mng::SysID(8), "OBIDKS", "Identyfikatory księgowań", 0);
    zawszeBlad();

    c.setRethrow(1);
    std::string tekst;
    try {
        c.getValue();
        ADD_FAILURE() << "no error";
    } catch (const core::EDatabaseError& e) {
        tekst = e.message();
    }
    // A step of 0 reads the generator without moving it. Eleven is the first attempt and ten
    // repeats.
    EXPECT_EQ(scalar("select gen_id(G_PROBY, 0) from RDB$DATABASE").toInt(), 11);
    const std::string naglowek = "Nie pobrano poprawnie wartości z licznika! - funkcja int  \"DBCounter::getValue(void)\"\r "
                                 "Kod licznika : OBIDKS\tKod systemu : 8\nRok : 1\n";
    ASSERT_EQ(tekst.substr(0, naglowek.size()), naglowek);
    std::vector<std::string> linie;
    // Each attempt's line ends with a carriage return. The search starts behind the heading
    // because the heading contains one itself.
    for (std::size_t p = naglowek.size(), q; (q = tekst.find('\r', p)) != std::string::npos; p = q + 1)
        linie.push_back(tekst.substr(p, q - p));
    ASSERT_EQ(linie.size(), 11u) << tekst;
    // The lines count down the attempts left: the first starts with 10, the eleventh with 0.
    for (int n = 10; n >= 0; --n) {
        const std::string& l = linie[std::size_t(10 - n)];
        EXPECT_EQ(l.substr(0, l.find("  -  ")), std::to_string(n)) << l;
        EXPECT_EQ(l.find('\n'), std::string::npos) << l;
    }
    EXPECT_TRUE(bledy.empty());

    // Error mode 0: logged and shown first, and still no value.
    c.setRethrow(0);
    EXPECT_THROW(c.getValue(), core::EDatabaseError);
    // One report for the whole series of attempts, not one for each.
    ASSERT_EQ(bledy.size(), 1u);
    EXPECT_NE(bledy[0].find("Kod licznika : OBIDKS"), std::string::npos) << bledy[0];
}

TEST_F(Liczniki, AFailedRegistrationIsReportedNotRaised) {
    // The registration procedure is replaced by one that does nothing but raise an exception.
    // addCode still returns normally, and the counter object is left without a code.
    db_->runSql("SET TERM ^ ;\nCREATE OR ALTER PROCEDURE LK_ADD_CODE (KODLICZNIKA VARCHAR(20), NAZWA VARCHAR(60), "
                "ID_SYSTEMU INTEGER, ROK INTEGER) RETURNS (KODBLEDU INTEGER) AS\n"
                "BEGIN EXCEPTION E_BRAK_LICZNIKA; END^\nSET TERM ; ^\n");
    hvtools::DBCounter c;
    c.addCode(1, mng::SysID(8), "OBIDKS", "Identyfikatory księgowań", 100);
    EXPECT_EQ(bledy.size(), 1u);
    EXPECT_EQ(c.getCode(), "");
}

TEST_F(Liczniki, TwoConnectionsReservingAtOnceNeverShareAValue) {
    hvtools::DBCounter c;
    c.setRethrow(1);
    c.addCode(1, mng::SysID(8), "OBIDKS", "Identyfikatory księgowań", 0);
    // The other workstation reserves in a transaction it has not committed yet.
    sql::Transaction t(db_->db());
    t.start();
    sql::Statement s(db_->db(), t);
    s.prepare("EXECUTE PROCEDURE LK_GET_VALUE(NULL, 1, 'OBIDKS', 8)");
    s.execute();
    const int inny = s.value("WARTOSC").toInt();
    // The commit comes from a second thread because getValue below may wait for this very
    // transaction. Committing after the call on the same thread could leave it waiting for itself.
    std::thread zatwierdz([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        t.commit();
    });
    int moj = 0;
    try {
        moj = c.getValue();
    } catch (...) {
        // Destroying a std::thread that is still joinable ends the program, so it is joined before
        // the exception goes on.
        zatwierdz.join();
        throw;
    }
    zatwierdz.join();
    EXPECT_NE(moj, inny);
    EXPECT_GT(moj, 0);
}

// Four workstations, each an attachment of its own, reserve at once from values given back
// and from the counter, each reservation committed at once: no value goes to two of them.
TEST_F(Liczniki, WorkstationsReservingGivenBackValuesAtOnceNeverShareOne) {
    hvtools::DBCounter c;
    c.setRethrow(1);
    c.addCode(2026, mng::SysID(8), "OBNRWP", "Numery wpłat", 0);
    // In each round 6 values are given back, and each of the 4 threads takes 6 / 2 + 1 = 4. That
    // makes up to 16 reservations, so they compete for the returned values and then go on to the
    // counter.
    constexpr int kStanowisk = 4, kRund = 40, kOddanych = 6;
    std::vector<std::vector<int>> wziete(kStanowisk);
    std::vector<std::string> bledyStanowisk(kStanowisk);
    for (int runda = 0; runda < kRund; ++runda) {
        std::vector<int> oddane;
        for (int i = 0; i < kOddanych; ++i) oddane.push_back(c.getValue());
        for (int v : oddane) c.cancel(v);
        std::vector<std::thread> watki;
        for (int n = 0; n < kStanowisk; ++n)
            watki.emplace_back([&, n] {
                try {
                    sql::Database db;
                    db.attach(db_->params());
                    for (int i = 0; i < kOddanych / 2 + 1; ++i) {
                        sql::Transaction t(db);
                        t.start();
                        sql::Statement s(db, t);
                        s.prepare("EXECUTE PROCEDURE LK_GET_VALUE(NULL, 2026, 'OBNRWP', 8)");
                        s.execute();
                        const int v = s.value("WARTOSC").toInt();
                        t.commit();
                        // Recorded after the commit, so a reservation that was refused does not
                        // count. Each thread writes to its own vector and the outer one is sized
                        // beforehand, so no lock is needed.
                        wziete[std::size_t(n)].push_back(v);
                    }
                } catch (const std::exception& e) {
                    bledyStanowisk[std::size_t(n)] = e.what();  // a refused reservation takes nothing
                }
            });
        for (std::thread& w : watki) w.join();
    }
    std::vector<int> wszystkie;
    for (const auto& w : wziete) wszystkie.insert(wszystkie.end(), w.begin(), w.end());
    // Sorting brings equal values next to each other, which is where adjacent_find looks.
    std::sort(wszystkie.begin(), wszystkie.end());
    EXPECT_EQ(std::adjacent_find(wszystkie.begin(), wszystkie.end()), wszystkie.end()) << "a value taken twice";
    // More than 40 * 6 = 240 values means that some came from the counter and not just from those
    // given back.
    EXPECT_GT(wszystkie.size(), std::size_t(kRund * kOddanych));
}

// A confirmation made while another workstation's reservation of the same counter is not
// committed waits for it, is refused by the server when it commits, and is made again.
TEST_F(Liczniki, AConfirmationMeetingAnotherReservationStillConfirms) {
    hvtools::DBCounter c;
    c.setRethrow(1);
    c.addCode(2026, mng::SysID(8), "OBNRWP", "Numery wpłat", 0);
    const int moj = c.getValue();
    sql::Transaction t(db_->db());
    t.start();
    sql::Statement s(db_->db(), t);
    s.prepare("EXECUTE PROCEDURE LK_GET_VALUE(NULL, 2026, 'OBNRWP', 8)");
    // This reservation stays open and holds the counter while apply runs; the thread below commits
    // it after 300 ms.
    s.execute();
    std::thread zatwierdz([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        t.commit();
    });
    try {
        c.apply(moj);
    } catch (const core::Exception& e) {
        ADD_FAILURE() << e.message();
    }
    zatwierdz.join();
    // The confirmed value is the one passed to apply, not the later one reserved by the other
    // transaction.
    EXPECT_EQ(scalar("select ZATWIERDZONA from LK_LICZNIKI where KOD_LICZNIKA = 'OBNRWP' and ROK = 2026").toInt(), moj);
    EXPECT_TRUE(bledy.empty());
}

TEST_F(Liczniki, ParametersAreSetOnlyWhenDeclared) {
    // A check procedure without the year: the counter of any year of the code counts.
    db_->runSql("SET TERM ^ ;\nCREATE OR ALTER PROCEDURE LK_CHECK_CODE (KODLICZNIKA VARCHAR(20), ID_SYSTEMU INTEGER) "
                "RETURNS (KODBLEDU INTEGER) AS\nBEGIN KODBLEDU = 0; IF (EXISTS (SELECT 1 FROM LK_LICZNIKI WHERE "
                "ID_SYSTEMU = :ID_SYSTEMU AND KOD_LICZNIKA = :KODLICZNIKA)) THEN KODBLEDU = 1; END^\nSET TERM ; ^\n");
    hvtools::DBCounter c;
    c.setRethrow(1);
    // The replaced procedure has no year parameter, so setting one regardless would fail here.
    c.addCode(2026, mng::SysID(8), "OBNRZW", "Numery zwrotów", 0);
    EXPECT_TRUE(hook.Shown().empty());
    EXPECT_TRUE(bledy.empty());
    EXPECT_EQ(c.getYear(), 2026);
    // Year 2030 was not registered. It is found because this check looks at the code and system
    // alone, and the row of 2026 satisfies it.
    EXPECT_TRUE(c.setCode(2030, mng::SysID(8), "OBNRZW"));
}
}  // namespace
