// The commit of a transfer-form payment on the real posting table and counters: the payment
// postings column by column, the interest split, the costs and the reminders after the
// commit, the payment form, a refused posting, a retried step, what happens after the
// commit, an empty list and the trace.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <tuple>

#include "KsiegPrzDb.h"
#include "KsiegManager/KsiegPrzOBLIGCommit.h"
#include "KsiegManager/ListaPrzCtrl.h"
#include "core/Convert.h"
#include "core/DateTime.h"
#include "data/ClientDataSet.h"
#include "konta/SLZOBDC/SlZob.h"
#include "manager/Manager.h"
#include "manager/config/VKException.h"
#include "sql/Statement.h"
#include "sql/Transaction.h"
#include "ui/Types.h"
#include "utils/kyutils/TMyIni.h"

namespace fs = std::filesystem;

namespace {

// Keeps one commit object for a whole test, so what is set on it, such as the split, stays in
// force for later bookings until it is set again. Each test starts with four charges and adds the
// payment forms and their rows itself.
class KsiegPrzCommit : public KsiegPrzDb {
protected:
    KsiegPrzCommit() {
        // Arguments run id, amount, date, instalment, liability. Charges 101 and 104 share
        // liability 14, so a form paying both has two instalments on one sub-account.
        przypis(101, "100.00", "2024-03-15", 1, 14);
        przypis(102, "100.00", "2024-06-15", 2, 20);
        przypis(103, "50.00", "2024-03-15", 1, 21);
        przypis(104, "200.00", "2024-09-15", 3, 14);
    }

    // The dues of the form as the dialog hands them over, booked at the date.
    bool ksieguj(int idPrzelewy, core::TDateTime data = core::EncodeDate(2024, 4, 2)) {
        // The order is fixed: the fields are defined before CreateDataSet builds the set, and fill
        // gets the set already built. The commit then works on the list's own data set. A false
        // result means the booking was refused without an exception.
        lista_ = std::make_unique<vxl::ListaPrzCtrl>();
        vxl::definiujListePrz(cd_);
        cd_.CreateDataSet();
        lista_->fill(idPrzelewy, cd_);
        return commit_.commit(ksg, lista_->dataSet(), data);
    }
    std::string tekst(int nr, int rok) {
        return "Wpłata otrzymała nr: " + std::to_string(nr) + "/" + std::to_string(rok);
    }
    std::string kwoty(const std::string& warunek) {
        std::string s;
        for (const std::string& w : wiersze("ID_ZOBOW, cast(KWOTA * 100 as integer)", warunek)) s += w + ";";
        return s;
    }

    vxl::KsiegPrzOBLIGCommit commit_;
    std::unique_ptr<vxl::ListaPrzCtrl> lista_;
    data::ClientDataSet cd_;
};

TEST_F(KsiegPrzCommit, ThreeDuesGiveThreePaymentPostingsWithOneNumber) {
    blankiet(1, "250.00");
    pozycja(11, 1, 101, "100.00", "18.03", "'A'");
    pozycja(12, 1, 102, "100.00");
    pozycja(13, 1, 103, "0");  // the posting's own 50.00
    // Read before the booking, these are the values it will draw itself. nastepny only looks and
    // reserves nothing, otherwise the ids expected below would be off by one.
    const int id = nastepny("OBIDKS", 1);
    const int nr = nastepny("OBNRWP", 2024);
    const int op = mng::Manager::getInstance().getUserID();
    hook.AnswerResult(ui::mrOk);
    ASSERT_TRUE(ksieguj(1));

    const std::string reszta = "|2024|W|B|";
    const std::string wspolne = "|NULL|NULL|T|N|N|N|" + std::to_string(op) + "|Kasa|" + std::to_string(nr) + "|";
    const std::string i = std::to_string(id);
    const std::string i1 = std::to_string(id + 1);
    const std::string i2 = std::to_string(id + 2);
    // Each payment is its own OLD_ID_KSG and names its charge in KONTRKSG. Row 1 carries the 18.03
    // tax contained in 100.00 at 22 percent (100 * 22 / 122); rows without a rate have 0 as the
    // percentage but NULL as rate and tax. Row 3 asked for 0 and gets the charge's 50.00, which
    // brings the sum to the form's 250.00.
    const std::vector<std::string> oczekiwane = {
        i + "|" + i + "|41|120|14" + reszta + "1|NULL|NULL|10000|A|22|1803" + wspolne + "101|8|R| |NULL|0|NULL",
        i1 + "|" + i1 + "|42|120|20" + reszta + "2|NULL|NULL|10000|NULL|0|NULL" + wspolne + "102|8|R| |NULL|0|NULL",
        i2 + "|" + i2 + "|43|120|21" + reszta + "1|NULL|NULL|5000|NULL|0|NULL" + wspolne + "103|8|R| |NULL|0|NULL",
    };
    EXPECT_EQ(wiersze("ID_KSG, OLD_ID_KSG, ID_KONTA_K, ID_KONTA_W, ID_ZOBOW, ROK, TYP, FORMA, RATA, ID_RATY, RODZAJ_PO, "
                      "cast(KWOTA * 100 as integer), STAWKA_VAT, PROC_VAT, cast(KWOTA_VAT * 100 as integer), DATA_RLZ, "
                      "ID_DOK, BIEZACE, STATUS, KASA, BUDZET, OPERATOR, NOTES, NUMER_WPL, KONTRKSG, ID_SYSTEMU, OB_WYM, "
                      "RAZEM, ROK_OBR, ID_ZOBOW_W, ID_SKL",
                      "TYP = 'W'"),
              oczekiwane);
    EXPECT_EQ(count("OB_KSIEG", "TYP = 'W' and DATA_KSG = '2024-04-02' and DATA_WYK = '2024-03-20' and "
                                "POTWODB = '2024-03-20'"),
              3);
    EXPECT_EQ(count("OB_KSIEG", "TYP in ('D', 'K')"), 0);
    // Confirmed after the commit; the message names the number with the booking date's year.
    EXPECT_EQ(scalar("select ZATWIERDZONA from LK_LICZNIKI where KOD_LICZNIKA = 'OBNRWP' and ROK = 2024").toInt(), nr);
    EXPECT_EQ(scalar("select ZATWIERDZONA from LK_LICZNIKI where KOD_LICZNIKA = 'OBIDKS'").toInt(), id + 2);
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(hook.Shown()[0].text, tekst(nr, 2024));
    EXPECT_EQ(hook.Shown()[0].caption, "Ksiegowanie Przelewu");
    EXPECT_EQ(commit_.numerWpl(), nr);
    EXPECT_EQ(ksg.GetDataKsg(), core::EncodeDate(2024, 4, 2));
    EXPECT_EQ(ksg.getForma(), "B");
    // Costs zero: the reminders are not looked at.
    EXPECT_TRUE(zapis->zdarzenia.empty());
}

TEST_F(KsiegPrzCommit, InterestIsSplitByPrincipalTheLastSubAccountTakingTheRemainder) {
    struct Przypadek {
        const char* nazwa;
        std::vector<std::pair<int, const char*>> dues;  // charge, amount asked
        const char* odsetki;
        // Decimal places for liability 14 alone. With 0 places, 10.00 * 100 / 300 = 3.33 becomes
        // 3.00 on 14, and 20 takes the remaining 7.00.
        int zaokr14;
        // In the last case the principal is 301.00, so 0.02 * 100 / 301 = 0.0066 rounds up to
        // 0.01. Liabilities 5 and 6 use up the two grosze; 14, whose share would also round to
        // 0.01, and 21 get no row.
        std::string oczekiwane;  // liability|grosze; in sub-account order
    };
    // Charges 101 (14/41), 102 (20/42), 103 (21/43), 104 (14/41). The rows come in id order,
    // the split in sub-account order.
    const std::vector<Przypadek> przypadki = {
        {"trzy po 100", {{103, "100.00"}, {101, "100.00"}, {102, "100.00"}}, "10.00", 2, "14|333;20|333;21|334;"},
        {"100 i 200", {{102, "200.00"}, {101, "100.00"}}, "10.00", 2, "14|333;20|667;"},
        {"jedno konto dwie raty", {{101, "100.00"}, {104, "200.00"}}, "10.00", 2, "14|1000;"},
        {"zaokrąglenie do złotych", {{101, "100.00"}, {102, "200.00"}}, "10.00", 0, "14|300;20|700;"},
        // 1000.00 / 3 = 333.333...: the exact fraction, not a ratio cut to four decimals.
        {"dokładny ułamek", {{103, "100.00"}, {101, "100.00"}, {102, "100.00"}}, "1000.00", 2,
         "14|33333;20|33333;21|33334;"},
        // Every share rounds to zero: the last sub-account still takes the whole interest.
        {"grosz", {{101, "100.00"}, {102, "100.00"}, {103, "100.00"}}, "0.01", 2, "21|1;"},
        // Sub-account (5, 9) before (6, 1): the first takes the rounded-up half, the last
        // nothing is left for.
        {"(5, 9) przed (6, 1)", {{106, "100.00"}, {105, "100.00"}}, "0.01", 2, "5|1;"},
        // Shares rounded up use the interest up before the last, small sub-account: what is
        // left is nothing, never a negative share posted as its absolute value.
        {"zaokrąglenia w górę", {{105, "100.00"}, {106, "100.00"}, {101, "100.00"}, {103, "1.00"}}, "0.02", 2,
         "5|1;6|1;"},
    };
    // Two more liabilities whose account numbers run against their own order: 5 with account 9, 6
    // with account 1. Sorting by account first would put 6 in front and give it the single grosz.
    for (const auto& [zobow, kk, idKsg] : {std::tuple{5, 9, 105}, std::tuple{6, 1, 106}}) {
        const std::string z = std::to_string(zobow), k = std::to_string(kk);
        exec("insert into VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA, ZAOKR, ODSETKI_OD, ODSETKI) values (" + z + ", 'Z" + z +
             "', 'Opłata " + z + "', 2, 0, 0)");
        exec("insert into OB_KONTA_K (ID_ZOBOW, ID_KONTA_K, OPIS) values (" + z + ", " + k + ", 'K')");
        exec("insert into OB_KONTA_W (ID_SYSTEMU, ID_KONTA_W, ID_ZOBOW, ID_KONTA_K) values (8, 120, " + z + ", " + k +
             ")");
        exec("insert into OB_KSIEG (ID_KSG, ID_KONTA_K, ID_KONTA_W, ID_ZOBOW, ROK, TYP, RATA, KWOTA, DATA_KSG, DATA_WYK, "
             "BIEZACE, STATUS, ID_SYSTEMU, ID_ZOBOW_W, ID_RATY) values (" +
             std::to_string(idKsg) + ", " + k + ", 120, " + z + ", 2024, 'P', 1, 100, '2024-01-10', '2024-03-15', 'T', "
             "'N', 8, 0, 0)");
    }
    int n = 0;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        exec("update VK_ZOBOW set ZAOKR = " + std::to_string(p.zaokr14) + " where ID_ZOBOW = 14");
        // ZAOKR has just been changed directly in the table; dropping the dictionary's shared
        // instance keeps the rounding of the previous case from being used.
        fkdict::SlZob::zwolnij();
        exec("delete from OB_KSIEG where TYP <> 'P'");
        const int idPrz = ++n;
        blankiet(idPrz, "300.00", "0", p.odsetki);
        int det = idPrz * 10;
        for (const auto& [ksgId, kwota] : p.dues) pozycja(++det, idPrz, ksgId, kwota);
        hook.AnswerResult(ui::mrOk);
        ASSERT_TRUE(ksieguj(idPrz));
        EXPECT_EQ(kwoty("TYP = 'D'"), p.oczekiwane);
    }
}

TEST_F(KsiegPrzCommit, InterestAndCostsCarryTheLastPaymentsValuesAndRemindersComeAfterTheCommit) {
    // 100.00 + 100.00 + 10.00 interest + 5.00 costs make the 215.00. Charge 102 is entered first,
    // so that the first row, which decides the costs' sub-account, and the last row, whose values
    // are carried on, differ.
    blankiet(1, "215.00", "5.00", "10.00");
    pozycja(11, 1, 102, "100.00", "18.70", "'B'");
    pozycja(12, 1, 101, "100.00", "22.99", "'D'");
    int kosztyPrzyKontroli = -1;
    struct Kontrola : ksiegowy::KontrolaUpomnien {
        std::function<void()> f;
        int execute(const konta::TIdKW&) override {
            f();
            return 2;
        }
    };
    ksiegowy::uslugi().kontrola = [&] {
        auto k = std::make_unique<Kontrola>();
        // Counts at the moment the check runs: finding the cost posting there shows that it was
        // written before the reminders were looked at.
        k->f = [&] { kosztyPrzyKontroli = static_cast<int>(count("OB_KSIEG", "TYP = 'K'")); };
        return k;
    };
    const int id = nastepny("OBIDKS", 1);
    hook.AnswerResult(ui::mrOk);
    ASSERT_TRUE(ksieguj(1));
    // The last payment posting is the second row's (charge 101): its instalment, VAT rate,
    // OLD_ID_KSG and ID_ZOBOW_W stay on the interest and cost postings.
    const std::string ostatnia = std::to_string(id + 1);
    // Interest of 10.00 over equal principals gives 5.00 each, in sub-account order 14, 20; the
    // costs are one posting. The percentage 23 is carried over from the last payment, while the
    // rate code and tax are NULL and KONTRKSG is 0, so these rows name no charge.
    EXPECT_EQ(wiersze("ID_ZOBOW, ID_KONTA_K, cast(KWOTA * 100 as integer), RATA, PROC_VAT, OLD_ID_KSG, ID_ZOBOW_W, "
                      "STAWKA_VAT, KWOTA_VAT, KONTRKSG, TYP",
                      "TYP in ('D', 'K')"),
              (std::vector<std::string>{
                  "14|41|500|1|23|" + ostatnia + "|0|NULL|NULL|0|D",
                  "20|42|500|1|23|" + ostatnia + "|0|NULL|NULL|0|D",
                  "20|42|500|1|23|" + ostatnia + "|0|NULL|NULL|0|K",  // the first row's sub-account
              }));
    EXPECT_EQ(kosztyPrzyKontroli, 1) << "the reminders are offered once the postings are committed";
    EXPECT_EQ(count("OB_KSIEG", "TYP <> 'P' and NUMER_WPL = (select max(NUMER_WPL) from OB_KSIEG)"), 5);
}

TEST_F(KsiegPrzCommit, ABlankPaymentFormIsNullOnThePaymentsOnly) {
    kyutils::TMyIni().writeString("OBLIG", "FORMA", " ");  // read back empty
    blankiet(1, "110.00", "5.00", "5.00");
    pozycja(11, 1, 101, "100.00");
    hook.AnswerResult(ui::mrOk);
    ASSERT_TRUE(ksieguj(1));
    // coalesce keeps NULL apart from an empty text: the payment gives the word NULL, interest and
    // costs give nothing after the bar.
    EXPECT_EQ(wiersze("TYP, coalesce(FORMA, 'NULL')", "TYP <> 'P'"),
              (std::vector<std::string>{"W|NULL", "D|", "K|"}));
}

TEST_F(KsiegPrzCommit, ARefusedPostingIsTriedElevenTimesThenNothingStaysAndTheValuesGoBack) {
    blankiet(1, "250.00");
    pozycja(11, 1, 101, "100.00");
    pozycja(12, 1, 102, "100.00");
    pozycja(13, 1, 103, "50.00");
    // The third payment is the refused one, so two postings are already inserted when the failure
    // comes and their rollback is tested as well.
    odrzucWplate(103);
    const int id = nastepny("OBIDKS", 1);
    const int nr = nastepny("OBNRWP", 2024);
    try {
        ksieguj(1);
        FAIL() << "no error";
    } catch (const mng::VKEDefault& e) {
        // Each function the exception passes adds its signature after a \r, innermost first. Only
        // the end of the message is compared, since the database's own text stands before it.
        const std::string lancuch = "\rvoid __fastcall KsiegPrzOBLIGCommit::send2DB(void)"
                                    "\rvoid __fastcall KsiegPrzOBLIGCommit::ksiegujRate(TDataSet* _DS)"
                                    "\rbool __fastcall KsiegPrzOBLIGCommit::commit(const TKsiegowanie& _Ksg, "
                                    "TDataSet* _DS, TDateTime _DataKsg)";
        const std::string& m = e.message();
        ASSERT_GT(m.size(), lancuch.size());
        EXPECT_EQ(m.substr(m.size() - lancuch.size()), lancuch) << m;
        EXPECT_NE(m.find("Zapis odrzucony"), std::string::npos) << m;
        EXPECT_EQ(e.getSourceFile(), "KsiegManager\\KsiegPrzOBLIGCommit");
        EXPECT_EQ(e.getFunction(), "KsiegPrzOBLIGCommit::commit");
    }
    // Eleven attempts have ten waits between them; no wait follows the last.
    EXPECT_EQ(czekania, 10);
    EXPECT_EQ(count("OB_KSIEG", "TYP <> 'P'"), 0);
    EXPECT_EQ(nastepny("OBIDKS", 1), id);
    EXPECT_EQ(nastepny("OBNRWP", 2024), nr);
    EXPECT_TRUE(hook.Shown().empty());
}

TEST_F(KsiegPrzCommit, ARetryRepeatsOnlyTheStepThatFailed) {
    // The payment form's clearing fails once: the posting it follows is not inserted again.
    kyutils::TMyIni().writeString("OBLIG", "FORMA", "");
    exec("CREATE GENERATOR G_FORMA");
    // The trigger lowers the generator and raises while the result is at least 0: from 1 the first
    // update gives 0 and fails, the repeat gives -1 and passes, as do later ones. Generator
    // changes are not undone by a rollback, so the count survives the undoing of the failed step;
    // a value kept in a table would not.
    exec("SET GENERATOR G_FORMA TO 1");
    db_->runSql("SET TERM ^ ;\n"
                "CREATE EXCEPTION E_FORMA 'Zmiana odrzucona'^\n"
                "CREATE TRIGGER OB_KSIEG_FORMA FOR OB_KSIEG BEFORE UPDATE AS\n"
                "BEGIN IF (GEN_ID(G_FORMA, -1) >= 0) THEN EXCEPTION E_FORMA; END^\n"
                "SET TERM ; ^\n");
    blankiet(1, "200.00");
    pozycja(11, 1, 101, "100.00");
    pozycja(12, 1, 102, "100.00");
    hook.AnswerResult(ui::mrOk);
    ASSERT_TRUE(ksieguj(1));
    EXPECT_EQ(czekania, 1);
    // Two rows, not three: the insert for 101 was kept while its update was repeated.
    EXPECT_EQ(wiersze("KONTRKSG, coalesce(FORMA, 'NULL')", "TYP = 'W'"),
              (std::vector<std::string>{"101|NULL", "102|NULL"}));
}

TEST_F(KsiegPrzCommit, AfterTheCommitAFailureIsShownWithTheNumberAndTheBookingStands) {
    // Confirming the payment number fails: the rows and the values they carry stay.
    db_->runSql("SET TERM ^ ;\n"
                "CREATE EXCEPTION E_LICZNIK 'Licznik zablokowany'^\n"
                "CREATE TRIGGER LK_LICZNIKI_BLOKADA FOR LK_LICZNIKI BEFORE UPDATE AS\n"
                "BEGIN IF (NEW.KOD_LICZNIKA = 'OBNRWP' AND NEW.ZATWIERDZONA IS DISTINCT FROM OLD.ZATWIERDZONA) "
                "THEN EXCEPTION E_LICZNIK; END^\n"
                "SET TERM ; ^\n");
    std::vector<std::string> dodatkowe;
    // The trigger raises only when the confirmed value of OBNRWP changes, so drawing the number
    // still works and the failure falls after the commit. The handler records the message and the
    // extra text, which may be null.
    mng::Manager::getInstance().setErrorDialog(
        [&](const mng::VKException::Info& info, const std::string* tytul, const std::string*) {
            bledy.push_back(info.getExceptionMessage());
            dodatkowe.push_back(tytul ? *tytul : "");
        });
    blankiet(1, "100.00");
    pozycja(11, 1, 101, "100.00");
    const int id = nastepny("OBIDKS", 1);
    const int nr = nastepny("OBNRWP", 2024);
    hook.AnswerResult(ui::mrOk);
    EXPECT_TRUE(ksieguj(1));
    EXPECT_EQ(count("OB_KSIEG", "TYP = 'W'"), 1);
    ASSERT_EQ(bledy.size(), 1u);
    EXPECT_NE(bledy[0].find("Licznik zablokowany"), std::string::npos) << bledy[0];
    EXPECT_EQ(dodatkowe[0], tekst(nr, 2024));
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(hook.Shown()[0].text, tekst(nr, 2024));
    // Nothing given back: the next booking draws fresh values.
    EXPECT_EQ(nastepny("OBIDKS", 1), id + 1);
    EXPECT_EQ(nastepny("OBNRWP", 2024), nr + 1);
}

TEST_F(KsiegPrzCommit, NoDueRowRaisesWithoutAMessageOrAReservedValue) {
    blankiet(1, "0");
    const int id = nastepny("OBIDKS", 1);
    const int nr = nastepny("OBNRWP", 2024);
    EXPECT_THROW(ksieguj(1), mng::VKEDefault);
    EXPECT_TRUE(hook.Shown().empty());
    EXPECT_EQ(nastepny("OBIDKS", 1), id);
    EXPECT_EQ(nastepny("OBNRWP", 2024), nr);
}

TEST_F(KsiegPrzCommit, TheNumberComesFromTheBookingDatesYearAndTheMessageShowsThatYear) {
    hvtools::DBCounter c;
    c.setRethrow(1);
    c.addCode(2025, mng::SysID(8), "OBNRWP", "Numery wpłat", 40);
    const int nr = nastepny("OBNRWP", 2025);
    blankiet(1, "100.00");
    pozycja(11, 1, 101, "100.00");
    hook.AnswerResult(ui::mrOk);
    ASSERT_TRUE(ksieguj(1, core::EncodeDate(2025, 1, 3)));
    EXPECT_EQ(wiersze("NUMER_WPL", "TYP = 'W'"), std::vector<std::string>{std::to_string(nr)});
    EXPECT_EQ(hook.Shown().at(0).text, tekst(nr, 2025));
}

TEST_F(KsiegPrzCommit, TheTraceIsOptInHoldsNoValuesAndNeverStopsABooking) {
    const fs::path cwd = fs::current_path();
    const fs::path stan = fs::path(db_->folder()) / "stan";
    struct Env {
        // Runs also when an ASSERT leaves the test early, so the variables do not leak into later
        // tests.
        ~Env() {
            unsetenv("VELMORA_KSIEG_TRACE");
            unsetenv("XDG_STATE_HOME");
        }
    } env;
    blankiet(1, "100.00");
    pozycja(11, 1, 101, "100.00");
    blankiet(2, "100.00");
    pozycja(21, 2, 102, "100.00");
    blankiet(3, "100.00");
    pozycja(31, 3, 103, "100.00");

    // The state folder is set while the trace is still off, so its absence afterwards shows that
    // nothing was written, not that it went elsewhere.
    setenv("XDG_STATE_HOME", stan.c_str(), 1);
    hook.AnswerResult(ui::mrOk);
    ASSERT_TRUE(ksieguj(1));
    EXPECT_FALSE(fs::exists(stan));
    EXPECT_FALSE(fs::exists(cwd / "test.txt"));

    setenv("VELMORA_KSIEG_TRACE", "1", 1);
    hook.AnswerResult(ui::mrOk);
    ASSERT_TRUE(ksieguj(2));
    std::ifstream in(stan / "velmora" / "ksieg_przelew.sql", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string slad = ss.str();
    // The trace has to start with the statement and hold column names, each on its own line. Kasa
    // is the NOTES value of a posting and a quote would open a text literal, so finding either
    // means a value got into the trace.
    EXPECT_EQ(slad.find("INSERT INTO OB_KSIEG"), 0u) << slad;
    EXPECT_NE(slad.find("\r\nNOTES\r\n"), std::string::npos) << slad;
    EXPECT_EQ(slad.find("Kasa"), std::string::npos) << slad;
    EXPECT_EQ(slad.find('\''), std::string::npos) << slad;
    EXPECT_FALSE(fs::exists(cwd / "test.txt"));

    // A folder that cannot be made: the booking goes on.
    setenv("XDG_STATE_HOME", (stan / "velmora" / "ksieg_przelew.sql").c_str(), 1);
    hook.AnswerResult(ui::mrOk);
    EXPECT_TRUE(ksieguj(3));
    EXPECT_EQ(count("OB_KSIEG", "TYP = 'W'"), 3);
}

// The statement line's split is marked booked with the postings: the same line booked again
// is refused with nothing written, also when another workstation is booking it right then.
TEST_F(KsiegPrzCommit, ALineIsBookedOnceEvenFromTwoWorkstations) {
    exec("insert into VXL_WYCIAG (ID_WYCIAG) values (1)");
    exec("insert into VXL_PRZELEW (ID_PRZELEW, ID_WYCIAG) values (1, 1)");
    exec("insert into VXL_PRZELEWDET (ID_PRZELEWDET, ID_PRZELEW, KWOTA, KWOTAZAKS, ID_SYSTEMU) values (55, 1, 250, 0, 8)");
    exec("insert into VXL_PRZELEWDET (ID_PRZELEWDET, ID_PRZELEW, KWOTA, KWOTAZAKS, ID_SYSTEMU) values (56, 1, 100, 0, 8)");
    blankiet(1, "100.00");
    pozycja(11, 1, 101, "100.00");
    commit_.setRozbicie(55);
    hook.AnswerResult(ui::mrOk);
    ASSERT_TRUE(ksieguj(1));
    // The whole 250.00 of the split is marked, not the 100.00 that the form booked.
    EXPECT_EQ(scalar("select KWOTAZAKS from VXL_PRZELEWDET where ID_PRZELEWDET = 55").toCurrency(), zl("250.00"));
    const int id = nastepny("OBIDKS", 1);
    const int nr = nastepny("OBNRWP", 2024);
    hook.AnswerResult(ui::mrOk);
    // commit_ still holds split 55, so the same line is offered again. Refusal is a false result
    // with a message, not an exception, and both counters stay where they were.
    EXPECT_FALSE(ksieguj(1));
    EXPECT_EQ(count("OB_KSIEG", "TYP = 'W'"), 1);
    ASSERT_EQ(hook.Shown().size(), 2u);
    EXPECT_EQ(hook.Shown()[1].caption, "Ksiegowanie Przelewu");
    EXPECT_EQ(hook.Shown()[1].text.rfind("Ta linia wyciągu została już zaksięgowana", 0), 0u) << hook.Shown()[1].text;
    EXPECT_EQ(nastepny("OBIDKS", 1), id);
    EXPECT_EQ(nastepny("OBNRWP", 2024), nr);

    // Split 56: another workstation's booking holds it and commits while this one waits.
    sql::Transaction inny(db_->db());
    // The uncommitted update in this transaction keeps the row locked, so the booking of split 56
    // has to wait for it and then find the line already booked.
    inny.start();
    sql::Statement st(db_->db(), inny);
    st.prepare("update VXL_PRZELEWDET set KWOTAZAKS = KWOTA where ID_PRZELEWDET = 56");
    st.execute();
    std::thread zatwierdz([&] {
        // The delay lets the booking reach the locked row first. If the commit still came earlier,
        // the booking would find the split marked, with the same result.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        inny.commit();
    });
    commit_.setRozbicie(56);
    hook.AnswerResult(ui::mrOk);
    // Starts as true so that an exception cannot pass for a refusal. The exception is caught
    // because leaving the scope with the thread not joined would end the whole process.
    bool wynik = true;
    try {
        wynik = ksieguj(1);
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
    }
    zatwierdz.join();
    EXPECT_FALSE(wynik);
    EXPECT_EQ(count("OB_KSIEG", "TYP = 'W'"), 1);
}

}  // namespace
