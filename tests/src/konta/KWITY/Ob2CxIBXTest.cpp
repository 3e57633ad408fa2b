// The table link: rows of CX_OPERACJE (made here as the cash-desk program makes it) and
// the postings marked, in the row's transaction; ids from "CXIDOP" continuing the table,
// attempts refused by a trigger retried with new ids.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "../LedgerDb.h"
#include "ChildTest.h"
#include "core/DateTime.h"
#include "core/Files.h"
#include "konta/KWITY/Ob2CxIBX.h"
#include "konta/SLREJESTRDC/SlRejestr.h"
#include "manager/Manager.h"
#include "manager/db/ManagerDB.h"
#include "sql/Statement.h"
#include "sql/Transaction.h"
#include "utils/kyutils/TMyIni.h"

namespace fs = std::filesystem;
using namespace kwity;
using core::Currency;

namespace {

const char* const kProgramDb = "VELMORA_CX_PROGRAM_DB";

// Another program started on the parent's database: the link made as at its start.
TEST(TableLinkChild, StartsAProgram) {
    // This body runs only in a child process that is handed the database path in its environment.
    // In an ordinary run of the suite the variable is absent and the test skips itself.
    const char* db = std::getenv(kProgramDb);
    if (!db) GTEST_SKIP() << "run by the start test only";
    mng::Manager& m = mng::Manager::getInstance();
    // The process id in the log name keeps this child's error log apart from those of other runs
    // sharing the temporary folder.
    m.init(512, 1, (fs::temp_directory_path() / ("cx_start_" + std::to_string(::getpid()) + ".xml")).string());
    connectManagerDB(db);
    { Ob2CxIBX link; }
    while (m.isInitialised()) m.done();
    // The connection manager counts its users, so done() is repeated until the count is zero and
    // the child leaves nothing open on the parent's database.
    auto& mdb = mng::ManagerDB::instance();
    while (mdb.useCount() > 0) mdb.done();
}

class TableLink : public LedgerDb {
protected:
    // The base class has already built the database and connected to it. Here the settings go to a
    // folder of their own and the tables are filled before a test constructs its link, because the
    // link depends on both.
    TableLink() {
        folder = fs::path(db_->folder()) / "ini";
        fs::create_directories(folder);
        core::SetProgramSettings("VELMORA.INI", folder.string());
        // A reported error would otherwise wait for an operator. Here it fails the test, so the
        // retry tests also prove that refused attempts raise no dialog.
        mng::Manager::getInstance().setErrorDialog(
            [](const mng::VKException::Info& info, const std::string*, const std::string*) {
                ADD_FAILURE() << info.getExceptionMessage();
            });
        // Released before the register row is added, and again in the destructor, so that register
        // data of one test's database does not serve the next.
        fkdict::SlRejestr::zwolnij();
        exec("insert into VK_REJESTR (ID_SYSTEMU, NAZWA, ROK) values (8, 'OBLIGON', 2026)");
        exec("CREATE TABLE CX_OPERACJE (IDOPER INTEGER NOT NULL PRIMARY KEY, KOD_RODZ INTEGER, PRZ_ROZ CHAR(1), "
             "KWOTA NUMERIC(15,2), ODSETKI NUMERIC(15,2), KOSZTY NUMERIC(15,2), STATUS CHAR(1), DATA_CZAS TIMESTAMP, "
             "KOD_KWITU VARCHAR(10), NR_KWITU INTEGER, RATA VARCHAR(80), NR_EW VARCHAR(30), OPERATOR INTEGER, "
             "OPERATOR_ZEWN INTEGER, NAZWA VARCHAR(200), ADRES VARCHAR(200), NIP VARCHAR(20), DATA DATE, "
             "NUMER INTEGER, NOTES VARCHAR(200), FORMA_WPLAT CHAR(1), NR_KSG INTEGER, ID_SYSTEMU INTEGER, "
             "ID_KONTA_W VARCHAR(20), ID_KSG INTEGER, ROK_KSG INTEGER)");
        // Id 41 is the highest in the table, so the first row a link writes is expected to get 42.
        exec("insert into CX_OPERACJE (IDOPER) values (41)");
        // Liability 16 translates to kind 7. Receipt 12 uses 16 and gets 7, while receipt 13 uses
        // 17, which has no entry here, and gets 0.
        exec("insert into CX_SLOW_RODZ (KOD_RODZ, NAZWA, DOS_RODZ) values (7, 'Podatek', 16)");
        // Postings of payments 12 and 13 on account (8, 1234), and 12 of another account.
        int id = 1;
        // Payment 12 has two postings on account 1234 and payment 13 has one, so a full run marks
        // three. The fourth row repeats number 12 on account 99 and must stay unmarked, which
        // checks that the account is part of the condition.
        for (auto [konto, wpl] : {std::pair{1234, 12}, {1234, 12}, {1234, 13}, {99, 12}})
            exec("insert into OB_KSIEG (ID_KSG, ID_KONTA_K, ID_KONTA_W, ID_ZOBOW, ROK, TYP, KWOTA, ID_SYSTEMU, "
                 "NUMER_WPL, STATUS) values (" + std::to_string(id++) + ", 1, " + std::to_string(konto) +
                 ", 16, 2026, 'W', 10, 8, " + std::to_string(wpl) + ", 'N')");
    }
    // The derived destructor runs before the base one, so the register is released while the
    // database connection still exists.
    ~TableLink() override {
        fkdict::SlRejestr::zwolnij();
        mng::Manager::getInstance().setErrorDialog({});
        core::SetProgramSettings({});
    }

    // Receipts 12 ("R", the first with instalment 2) and 13 ("P", instalment 3) of account 1234.
    static TKwity run(const std::string& opisRaty) {
        TKwity k;
        k.NazwaPlatnika = "Żaneta Łęcka";
        k.AdresPlatnika = "Łódź";
        k.NipPlatnika = "526";
        // A non-empty text here is what the rows should carry in RATA. An empty one makes the link
        // fall back to the instalment number of a position.
        k.OpisRaty = opisRaty;
        for (int nr : {12, 13}) {
            TKwitKey key;
            key.Kod = "K103";
            key.Nr = nr;
            TKwit& kw = k.Kwit(key);
            kw.Nr = nr;
            kw.IdKontaW = 1234;
            kw.IdSystemu = 8;
            kw.DataKsg = core::EncodeDate(2026, 3, 2);
            TKwitPos p;
            p.IdZobow = nr == 12 ? 16 : 17;
            p.Rodzaj = nr == 12 ? "R" : "P";
            p.NrRaty = nr == 12 ? "2" : "3";
            p.NrEw = "1234";
            // The row's KWOTA is the sum of these two amounts, 12.50 + 0.50 = 13.00. The interest
            // of 0.01 is not part of it.
            p.KwotaP = Currency::fromRaw(1250 * 100);
            p.KwotaZ = Currency::fromRaw(50 * 100);
            p.Ods = Currency::fromRaw(1 * 100);
            p.Data = core::EncodeDate(2026, 3, 2);
            kw.push_back(p);
        }
        return k;
    }
    // The new rows, one line each, in id order.
    std::string rows() {
        std::string out;
        // Ids are probed one by one from 42, the first after the prepared row. In SQL a null in
        // any joined column makes the whole text null, so such a row reads like a missing one.
        for (int id = 42;; ++id) {
            const core::Variant r = scalar(
                "select IDOPER || '|' || KOD_RODZ || '|' || PRZ_ROZ || '|' || KWOTA || '|' || KOD_KWITU || '|' || "
                "NR_KWITU || '|' || RATA || '|' || NUMER || '|' || ID_SYSTEMU || '|' || NR_KSG || '|' || ID_KSG || "
                "'|' || ROK_KSG || '|' || ID_KONTA_W || '|' || STATUS || '|' || FORMA_WPLAT || '|' || NAZWA "
                "from CX_OPERACJE where IDOPER = " + std::to_string(id));
            if (r.isNull()) {
                // A missing id ends the listing only if no higher id exists. Otherwise it is a gap
                // and shows as "-", so a skipped id makes the comparison fail instead of passing
                // unseen.
                if (scalar("select count(*) from CX_OPERACJE where IDOPER > " + std::to_string(id)).toInt() == 0)
                    return out;
                out += "-\n";
                continue;
            }
            out += r.toString() + "\n";
        }
    }

    fs::path folder;
};

} // namespace

TEST_F(TableLink, RowsContinueTheTableAndMarkBothPayments) {
    Ob2CxIBX link;
    int pauses = 0;
    // The replaced pause counts the waits between attempts instead of sleeping. Zero at the end
    // means that both receipts went in at the first try.
    link.setPause([&](int) { ++pauses; });
    ASSERT_TRUE(link.init());
    // Polish letters lower too.
    link.insKwity2Kol(run("RATA NR: 3 ZA BIEŻĄCY ROK "));
    // Rodzaj decides the receipt code: the "R" position is written under KW, the "P" one under the
    // receipt's own K103. The instalment text arrives in lower case and without its leading
    // capital.
    EXPECT_EQ(rows(),
              "42|7|R|13.00|KW|12|rata nr: 3 za bieżący rok |8|8|12|12|2026|1234|A|G|Żaneta Łęcka\n"
              "43|0|P|13.00|K103|13|rata nr: 3 za bieżący rok |8|8|13|13|2026|1234|A|G|Żaneta Łęcka\n");
    EXPECT_EQ(count("OB_KSIEG", "KASA = 'P'"), 3);
    EXPECT_EQ(count("OB_KSIEG", "KASA = 'P' and ID_KONTA_W = 99"), 0);
    EXPECT_EQ(pauses, 0);
}

TEST_F(TableLink, WithoutPaymentNumberAndWithoutInstalmentText) {
    kyutils::TMyIni ini;
    // The settings are written before the link is constructed, so it sees them from the start. The
    // first one empties KOD_KWITU and sets NR_KWITU to 0, while NR_KSG and ID_KSG still carry the
    // payment number.
    ini.writeBool("KOLEJKA", "Bez numeru wpłaty", true);
    ini.writeString("KOLEJKA", "Status", "N");
    ini.writeString("TEMP", "Forma wpłat", "P");
    Ob2CxIBX link;
    link.setPause([](int) {});
    ASSERT_TRUE(link.init());
    link.insKwity2Kol(run(""));
    // With no instalment text both rows get RATA 2, the number on the first receipt's position,
    // even though the position of receipt 13 says 3. Status N and payment form P come from the
    // settings written above.
    EXPECT_EQ(rows(),
              "42|7|R|13.00||0|2|8|8|12|12|2026|1234|N|P|Żaneta Łęcka\n"
              "43|0|P|13.00||0|2|8|8|13|13|2026|1234|N|P|Żaneta Łęcka\n");
}

TEST_F(TableLink, TwoRefusedInsertsGiveOneRowWithTheThirdId) {
    // A generator is not undone by a rollback, so it goes on counting attempts whose rows were
    // refused. Values 1 and 2 raise the exception and the third insert passes.
    exec("CREATE GENERATOR G_ODMOWY");
    exec("CREATE EXCEPTION E_ODMOWA 'odmowa zapisu'");
    // The trigger body contains semicolons, so the script switches its terminator to ^ while the
    // trigger is created.
    db_->runSql("SET TERM ^ ;\nCREATE TRIGGER CX_ODMOWA FOR CX_OPERACJE BEFORE INSERT AS BEGIN "
                "IF (GEN_ID(G_ODMOWY, 1) <= 2) THEN EXCEPTION E_ODMOWA; END^\nSET TERM ; ^\n");
    Ob2CxIBX link;
    int pauses = 0;
    link.setPause([&](int ms) { EXPECT_EQ(ms, 1000); ++pauses; });
    link.init();
    TKwity k = run("");
    // Only receipt 12 remains, which keeps the count of attempts and pauses tied to a single row.
    k.erase(std::next(k.begin()));
    link.insKwity2Kol(k);
    // One pause of a second follows each refusal, so two refusals give two pauses and the
    // successful third attempt adds none.
    EXPECT_EQ(pauses, 2);
    // Ids 42 and 43 were given back and taken again by the third attempt.
    EXPECT_EQ(scalar("select count(*) from CX_OPERACJE where IDOPER > 41").toInt(), 1);
    // Payment 12 has two postings on the account. The refused attempts must not have left marks of
    // their own or kept these from being set.
    EXPECT_EQ(count("OB_KSIEG", "KASA = 'P'"), 2);
}

TEST_F(TableLink, RefusedEveryTimeGivesTheIdsBackAndMarksNothing) {
    exec("CREATE EXCEPTION E_ODMOWA 'odmowa zapisu'");
    db_->runSql("SET TERM ^ ;\nCREATE TRIGGER CX_ODMOWA FOR CX_OPERACJE BEFORE INSERT AS BEGIN "
                "EXCEPTION E_ODMOWA; END^\nSET TERM ; ^\n");
    Ob2CxIBX link;
    int pauses = 0;
    link.setPause([&](int) { ++pauses; });
    link.init();
    try {
        link.insKwity2Kol(run(""));
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        const std::string m = e.what();
        // rfind with position 0 matches only at the start of the message, so this checks the order
        // of the prefix: the user's text first, then the outer method, then the inner one. The
        // database's own words must follow somewhere after it.
        EXPECT_EQ(m.rfind("Błąd przy przesyłaniu wpłaty do kolejki WIN\nOb2CxIBX::insKwity2Kol(const TKwity & _Kwit)\n"
                          "Ob2CxIBX::insKwit2Kol(const TKwit & _Kwit)\n", 0), 0u) << m;
        EXPECT_NE(m.find("odmowa zapisu"), std::string::npos) << m;
    }
    // The link stops after ten pauses. Receipt 13 is not tried once receipt 12 has failed, or the
    // count would be higher.
    EXPECT_EQ(pauses, 10);
    EXPECT_EQ(count("CX_OPERACJE", "IDOPER > 41"), 0);
    EXPECT_EQ(count("OB_KSIEG", "KASA = 'P'"), 0);
    // Every id went back: 42 waits on the counter's stack for the next row.
    EXPECT_EQ(scalar("select list(WARTOSC) from LK_ODDANE where KOD_LICZNIKA = 'CXIDOP'").toString(), "42");
}

TEST_F(TableLink, AMissingTableFailsOnlyThisLink) {
    exec("DROP TABLE CX_OPERACJE");
    // The table is already needed by the constructor, so the failure comes before init() and no
    // half-made link is left to call.
    EXPECT_ANY_THROW(Ob2CxIBX());
}

TEST_F(TableLink, ARefusedMarkTakesItsRowBackAndFailsTheAttempt) {
    exec("CREATE EXCEPTION E_ZNACZNIK 'odmowa znacznika'");
    // The row insert succeeds here and only the following mark is refused. Row and marks share one
    // transaction, so the failed mark has to remove the row as well. The test on KASA lets other
    // updates of OB_KSIEG through.
    db_->runSql("SET TERM ^ ;\nCREATE TRIGGER KSIEG_ODMOWA FOR OB_KSIEG BEFORE UPDATE AS BEGIN "
                "IF (NEW.KASA = 'P') THEN EXCEPTION E_ZNACZNIK; END^\nSET TERM ; ^\n");
    Ob2CxIBX link;
    int pauses = 0;
    link.setPause([&](int) { ++pauses; });
    link.init();
    EXPECT_ANY_THROW(link.insKwity2Kol(run("")));
    EXPECT_EQ(pauses, 10);
    // If the row were committed before its marks, each of the repeated attempts would leave one
    // behind here.
    EXPECT_EQ(count("CX_OPERACJE", "IDOPER > 41"), 0);
    EXPECT_EQ(count("OB_KSIEG", "KASA = 'P'"), 0);
}

// A program started while a receipt's row waits to be committed finds the table's largest
// id below the counter: it leaves the counter where it is, and the next receipts go on.
TEST_F(TableLink, AProgramStartedDuringAReceiptLeavesTheCounterWhereItIs) {
    exec("CREATE TABLE CX_BRAMKA (ID INTEGER)");
    exec("INSERT INTO CX_BRAMKA VALUES (1)");
    exec("CREATE GENERATOR G_BRAMKA");
    // The first row written waits on the gate row another connection holds.
    db_->runSql("SET TERM ^ ;\nCREATE TRIGGER CX_BRAMKA_T FOR CX_OPERACJE BEFORE INSERT AS BEGIN "
                "IF (GEN_ID(G_BRAMKA, 1) = 1) THEN UPDATE CX_BRAMKA SET ID = ID; END^\nSET TERM ; ^\n");
    Ob2CxIBX link;
    int pauses = 0;
    link.setPause([&](int) { ++pauses; });
    link.init();
    // This uncommitted update holds the gate row. The trigger of the first insert updates the same
    // row and has to wait, which keeps the receipt open while the other program starts.
    sql::Transaction gate(db_->db());
    gate.start();
    sql::Statement hold(db_->db(), gate);
    hold.prepare("UPDATE CX_BRAMKA SET ID = 2");
    hold.execute();
    int status = -1;
    std::thread other([&] {
        // A generator's value is visible outside the transaction that raised it, and gen_id with
        // step 0 reads it without changing it. Reaching 1 therefore shows that the insert is
        // inside its trigger, although its row is still uncommitted.
        while (scalar("select gen_id(G_BRAMKA, 0) from RDB$DATABASE").toInt() < 1)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // A real second process is used because the managers are singletons, so a link made in
        // this process would share their state.
        status = childtest::run("TableLinkChild.StartsAProgram", {std::string(kProgramDb) + "=" + db_->path()});
        gate.rollback();  // the waiting row goes on (a commit would refuse it)
    });
    TKwity first = run("");
    // The first call keeps receipt 12 and the second, further down, keeps receipt 13, so each id
    // can be traced to its payment.
    first.erase(std::next(first.begin()));
    try {
        link.insKwity2Kol(first);
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
    }
    // The join comes after the catch, so the thread is finished even if the insert failed, and
    // status is read only once nobody writes it.
    other.join();
    EXPECT_TRUE(childtest::exitedWith(status, 0)) << status;
    TKwity second = run("");
    second.erase(second.begin());
    try {
        link.insKwity2Kol(second);
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
    }
    EXPECT_EQ(pauses, 0);
    EXPECT_EQ(count("CX_OPERACJE", "IDOPER > 41"), 2);
    // The uncommitted row holds 42 while the new program sees 41 as the largest. Had that start
    // set the counter back, the second receipt would be offered 42 again and need a retry, so ids
    // 42 and 43 with no pause prove that the counter stayed.
    EXPECT_EQ(scalar("select NR_KSG from CX_OPERACJE where IDOPER = 42").toInt(), 12);
    EXPECT_EQ(scalar("select NR_KSG from CX_OPERACJE where IDOPER = 43").toInt(), 13);
}

// A counter behind the table (rows the cash-desk program wrote itself): the id a row holds
// is not given back, the counter moves past the table, and the receipt gets the next id.
TEST_F(TableLink, AnIdARowHoldsIsNotGivenBackAndTheCounterMovesPast) {
    Ob2CxIBX link;
    int pauses = 0;
    link.setPause([&](int) { ++pauses; });
    link.init();
    // These rows appear after init(), so the counter still offers 42 while the table already
    // reaches 43.
    exec("insert into CX_OPERACJE (IDOPER) values (42)");
    exec("insert into CX_OPERACJE (IDOPER) values (43)");
    TKwity k = run("");
    k.erase(std::next(k.begin()));
    link.insKwity2Kol(k);
    // The first attempt collides with row 42 on the primary key and costs one pause. The counter
    // then moves past 43 and the second attempt gets 44, without trying 43.
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(scalar("select NR_KSG from CX_OPERACJE where IDOPER = 44").toInt(), 12);
    // Id 42 belongs to a stored row. On the stack of returned ids it would be handed out again and
    // collide again, so the stack must stay empty.
    EXPECT_EQ(count("LK_ODDANE", "KOD_LICZNIKA = 'CXIDOP'"), 0);
    EXPECT_EQ(count("OB_KSIEG", "KASA = 'P'"), 2);
}
