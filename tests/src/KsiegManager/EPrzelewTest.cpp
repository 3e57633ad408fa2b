// "Księgowanie E-Płatności" offscreen over the real database and the e-transfer tables of
// eprz_fixture.sql: the e-transfer's totals, the accounts booked in account order each with
// its own number, interest and costs, a failing account and the click after it, the line
// checks of "&Księguj", and a read that fails.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ImportManager/Wyciag.h"
#include "KsiegManager/KsiegEPrzOBLIGCtrl.h"
#include "KsiegManager/T_KsiegEPrzOBLIGFRM.h"
#include "KsiegPrzDb.h"
#include "components/NumEdit.h"
#include "core/DateTime.h"
#include "core/DateTimeFormat.h"
#include "manager/config/VKException.h"
#include "ui/Button.h"
#include "ui/DBGrid.h"
#include "ui/DateTimePicker.h"
#include "ui/Edit.h"
#include "ui/Types.h"

namespace {

// Fixture for one e-transfer that pays four charges on three accounts. Rows are stored out of
// order on purpose, so the order seen in the list and in the ledger has to come from the code
// under test. The controller works on the fixture's line and rec through pointers.
class KsiegEPrz : public KsiegPrzDb {
protected:
    KsiegEPrz() {
        // The script is found through VELMORA_SOURCE_DIR, which has to be set when the tests run.
        // It must come first, as the inserts below use its tables.
        db_->runScript(std::string(std::getenv("VELMORA_SOURCE_DIR")) + "/tests/src/KsiegManager/eprz_fixture.sql");
        // Charges of accounts 300, 100 and 200 (id, account, liability, sub-account, amount, instalment).
        naleznosc(311, 300, 14, 41, "30.00", 1);
        naleznosc(111, 100, 14, 41, "100.00", 1);
        naleznosc(112, 100, 20, 42, "50.00", 2);
        naleznosc(211, 200, 21, 43, "200.00", 1);
        // E-transfer 7 over the three accounts, the account of 300 stored first; account 100
        // pays interest 1.50, account 200 costs 11.60.
        exec("insert into OB_EPRZELEWY values (7, 380.00, 1.50, 11.60, 393.10)");
        // The accounts add up to the header: 30.00 + 150.00 + 200.00 = 380.00, and with 1.50
        // interest and 11.60 costs that is 393.10.
        exec("insert into OB_EPRZELEWYKONTA values (1, 7, 300, 30.00, 0, 0)");
        // The interest of 1.50 falls on charges of 100.00 and 50.00, which the booking test finds
        // split as 1.00 and 0.50.
        exec("insert into OB_EPRZELEWYKONTA values (2, 7, 100, 150.00, 1.50, 0)");
        exec("insert into OB_EPRZELEWYKONTA values (3, 7, 200, 200.00, 0, 11.60)");
        // Stored as a negative amount; the list must show 30.
        exec("insert into OB_EPRZELEWYDET values (7, 1, 8, 2024, 311, -30.00, NULL, NULL)");
        // Charge 112 is stored before 111, yet 111 has to be listed and booked first.
        exec("insert into OB_EPRZELEWYDET values (7, 2, 8, 2024, 112, 50.00, NULL, NULL)");
        // The one row with VAT; the booked payment must carry the same 18.70.
        exec("insert into OB_EPRZELEWYDET values (7, 2, 8, 2024, 111, 100.00, 18.70, 'A')");
        exec("insert into OB_EPRZELEWYDET values (7, 3, 8, 2024, 211, 200.00, NULL, NULL)");
        line.setZnacObc("C");
        line.setTytulem("N00000007S opłaty");
        // A quarter of a day is 06:00, so the time of day is part of what the dialog must show.
        line.setDataWal(core::EncodeDate(2024, 4, 4) + 0.25);
        line.setDataKsieg(core::EncodeDate(2024, 4, 5));
        vxl::PrzelewDet det(vxl::kSysOblig, 'T');
        det.setId(77);
        det.setKwota(zl("393.10"));
        line.addDet(det);
        rec = konta::TKsiegowanie();
        rec.SetUwagi(line.getTytulem());
        rec.SetDataWyk(line.getDataWal());
        ctrl.setId(7);
        ctrl.setKsg(&rec);
        ctrl.setPrzelew(&line);
    }

    // Inserts a charge of 2024 as a 'P' row. ID_ZOBOW_W is ten times the id, so 111 gives 1110, a
    // value a test can recognise when it's carried over to the payment.
    void naleznosc(int id, int konto, int zobow, int kk, const char* kwota, int rata) {
        exec("insert into OB_KSIEG (ID_KSG, ID_KONTA_K, ID_KONTA_W, ID_ZOBOW, ROK, TYP, RATA, KWOTA, DATA_KSG, DATA_WYK, "
             "BIEZACE, STATUS, ID_SYSTEMU, ID_ZOBOW_W, ID_RATY) values (" +
             std::to_string(id) + ", " + std::to_string(kk) + ", " + std::to_string(konto) + ", " +
             std::to_string(zobow) + ", 2024, 'P', " + std::to_string(rata) + ", " + kwota +
             ", '2024-01-10', '2024-03-15', 'T', 'N', 8, " + std::to_string(id * 10) + ", 0)");
    }
    std::string wplata(int nr) { return "Wpłata otrzymała nr: " + std::to_string(nr) + "/2024"; }
    // The payments in id order, which is the order they were written in, so the text shows which
    // account was booked first.
    std::vector<std::string> wplaty() { return wiersze("KONTRKSG, ID_KONTA_W, NUMER_WPL, cast(KWOTA * 100 as integer)", "TYP = 'W'"); }
    // Presses the real button, so whatever the booking throws comes out of this call.
    void ksieguj() { ctrl.form().bbWrite->Click(); }

    vxl::Przelew line;
    konta::TKsiegowanie rec;
    // Declared after line and rec, so it's destroyed before the two objects it points to.
    vxl::KsiegEPrzOBLIGCtrl ctrl;
};

// One click books three accounts. The test follows the order 100, 200, 300 through the list, the
// messages, the payment numbers and the extra rows for interest and costs.
TEST_F(KsiegEPrz, ShowsTheTotalsAndBooksEachAccountInAccountOrderWithItsOwnNumberInterestAndCosts) {
    const int nr = nastepny("OBNRWP", 2024);
    // The controller's own form, fetched before it's shown; the handler checks this same object.
    vxl::T_KsiegEPrzOBLIGFRM& f = ctrl.form();
    hook.Answer([&](ui::Form&) {
        EXPECT_EQ(f.Caption(), "Księgowanie E-Płatności");
        EXPECT_EQ(f.m_OdsetkiNE->GetCurValue(), zl("1.50"));
        EXPECT_EQ(f.m_KosztyNE->GetCurValue(), zl("11.60"));
        EXPECT_EQ(f.m_RazemNE->GetCurValue(), zl("393.10"));
        EXPECT_EQ(f.m_DataKsgDTP->Date(), core::EncodeDate(2024, 4, 5));
        EXPECT_EQ(f.m_DataWykED->Text(), core::DateTimeToStr(core::EncodeDate(2024, 4, 4) + 0.25));
        ASSERT_EQ(f.m_ListaGR->ColumnCount(), 1);
        EXPECT_EQ(f.m_ListaGR->Columns(0).TitleCaption, "Rata");
        // Rows by account; the expected amount as its absolute value.
        std::string wiersze;
        // Walks the list from its first row, so the text fixes the order as well as the values.
        for (f.m_EPrzCD.First(); !f.m_EPrzCD.Eof(); f.m_EPrzCD.Next())
            wiersze += f.m_EPrzCD.FieldByName("ID_KONTA_W").AsString() + ":" +
                       f.m_EPrzCD.FieldByName("KWOTAOCZ").AsCurrency().toString() + ";";
        EXPECT_EQ(wiersze, "100:100;100:50;200:200;300:30;");
        if (const char* dir = std::getenv("VELMORA_FORM_SHOTS"))
            f.RenderToPng((std::filesystem::path(dir) / "T_KsiegEPrzOBLIGFRM.png").string());
        f.m_DataKsgDTP->SetDate(core::EncodeDate(2024, 4, 8));
        ksieguj();
    });
    // One OK for each account's number message.
    for (int i = 0; i < 3; ++i) hook.AnswerResult(ui::mrOk);
    ctrl.show();

    ASSERT_EQ(hook.Shown().size(), 4u);
    // Index 0 is the dialog, hence the shift by one.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(hook.Shown()[i + 1].text, wplata(nr + i));
    // The two payments of account 100 share the number nr; accounts 200 and 300 take nr + 1 and nr
    // + 2.
    EXPECT_EQ(wplaty(), (std::vector<std::string>{"111|100|" + std::to_string(nr) + "|10000",
                                                   "112|100|" + std::to_string(nr) + "|5000",
                                                   "211|200|" + std::to_string(nr + 1) + "|20000",
                                                   "311|300|" + std::to_string(nr + 2) + "|3000"}));
    // Account 100's interest split over its two sub-accounts; account 200's costs.
    EXPECT_EQ(wiersze("ID_KONTA_W, ID_ZOBOW, NUMER_WPL, cast(KWOTA * 100 as integer)", "TYP in ('D', 'K')"),
              (std::vector<std::string>{"100|14|" + std::to_string(nr) + "|100", "100|20|" + std::to_string(nr) + "|50",
                                        "200|21|" + std::to_string(nr + 1) + "|1160"}));
    // Counts the rows that break the rule, so zero means that each posted row has the chosen day,
    // the year 2024 and system 8.
    EXPECT_EQ(count("OB_KSIEG", "TYP <> 'P' and (DATA_KSG <> '2024-04-08' or ROK <> 2024 or ID_SYSTEMU <> 8)"), 0);
    EXPECT_EQ(count("OB_KSIEG", "KONTRKSG = 111 and KWOTA_VAT = 18.70 and ID_ZOBOW_W = 1110"), 1);
    // The reminders are offered for the account whose costs were paid.
    EXPECT_EQ(zapis->zdarzenia, (std::vector<std::string>{"kontrola 8/200"}));
}

// Each account is booked on its own: account 100 goes through, 200 fails and 300 isn't reached.
// The second click must then take up 200 and 300 without repeating 100.
TEST_F(KsiegEPrz, AFailingAccountLeavesTheOnesBeforeBookedAndTheNextClickBooksTheRest) {
    const int nr = nastepny("OBNRWP", 2024);
    // Charge 211 belongs to account 200, the second in booking order, so there is one account
    // before the failure and one after it.
    odrzucWplate(211);
    vxl::T_KsiegEPrzOBLIGFRM& f = ctrl.form();
    std::string blad, widoczne;
    hook.Answer([&](ui::Form&) {
        try {
            ksieguj();
            ADD_FAILURE() << "no error";
        } catch (const mng::VKEDefault& e) {
            // Kept for the checks after the dialog closes, where the order of the function names
            // in it is compared.
            blad = e.getTitle();
            EXPECT_EQ(e.getSourceFile(), "KsiegManager\\KsiegEprzOBLIGCtrl");
            EXPECT_EQ(e.getFunction(), "KsiegEPrzOBLIGCtrl::insert");
        }
        // The list shows the failing account's dues; the dialog is still open.
        for (f.m_EPrzCD.First(); !f.m_EPrzCD.Eof(); f.m_EPrzCD.Next())
            widoczne += f.m_EPrzCD.FieldByName("ID_KONTA_W").AsString() + ";";
        EXPECT_EQ(f.ModalResult(), 0);
        // With the trigger gone the same click can succeed; nothing else is changed between the
        // two attempts.
        exec("DROP TRIGGER OB_KSIEG_ODRZUC");
        ksieguj();
    });
    // Account 100 reports its number on the first click, 200 and 300 on the second.
    for (int i = 0; i < 3; ++i) hook.AnswerResult(ui::mrOk);
    ctrl.show();

    // The failing posting asked to wait ten times before it gave up; the fixture counts these
    // waits, so the test doesn't sleep.
    EXPECT_EQ(czekania, 10);
    EXPECT_NE(blad.find("Zapis odrzucony"), std::string::npos) << blad;
    EXPECT_NE(blad.find("KsiegPrzOBLIGCommit::commit"), std::string::npos) << blad;
    // The inner function is named before the outer one that passed the error on.
    EXPECT_LT(blad.find("KsiegPrzOBLIGCommit::commit"), blad.find("KsiegEPrzOBLIGCtrl::insert")) << blad;
    EXPECT_EQ(widoczne, "200;");
    // Account 100 booked once; 200's failed number was given back and taken again.
    EXPECT_EQ(wplaty(), (std::vector<std::string>{"111|100|" + std::to_string(nr) + "|10000",
                                                   "112|100|" + std::to_string(nr) + "|5000",
                                                   "211|200|" + std::to_string(nr + 1) + "|20000",
                                                   "311|300|" + std::to_string(nr + 2) + "|3000"}));
    // Two rows are the interest of account 100 from the first click. Booking that account again
    // would make four.
    EXPECT_EQ(count("OB_KSIEG", "TYP = 'D'"), 2);
    EXPECT_EQ(count("OB_KSIEG", "TYP = 'K'"), 1);
}

TEST_F(KsiegEPrz, BooksACreditLineOnlyAndAnotherAmountOnlyOnceConfirmedAndCancelBooksNothing) {
    vxl::T_KsiegEPrzOBLIGFRM& f = ctrl.form();
    hook.Answer([&](ui::Form&) {
        line.setZnacObc("D");
        ksieguj();  // a debit: refused
        line.setZnacObc("C");
        // The new amount is 393.00 against the expected 393.10, so a difference of 0.10 is enough
        // to raise the question.
        line.clearDets();
        vxl::PrzelewDet det(vxl::kSysOblig, 'T');
        det.setKwota(zl("393.00"));
        line.addDet(det);
        ksieguj();  // another amount, not confirmed
        EXPECT_EQ(f.ModalResult(), 0);
        f.bbCancel->Click();
    });
    hook.AnswerResult(ui::mrOk);
    hook.AnswerResult(ui::mrNo);
    EXPECT_NE(ctrl.show(), ui::mrOk);
    // The dialog, the debit warning and the question; no number message, as nothing was booked.
    ASSERT_EQ(hook.Shown().size(), 3u);
    EXPECT_EQ(hook.Shown()[1].caption, "OSTRZEŻENIE");
    EXPECT_NE(hook.Shown()[2].text.find("393,00"), std::string::npos) << hook.Shown()[2].text;
    EXPECT_NE(hook.Shown()[2].text.find("393,10"), std::string::npos) << hook.Shown()[2].text;
    EXPECT_EQ(count("OB_KSIEG", "TYP <> 'P'"), 0);

    // Confirmed: booked.
    hook.Answer([&](ui::Form&) { ksieguj(); });
    // The line still carries 393.00 from the first half, so the question comes again and needs its
    // answer before the three number messages.
    hook.AnswerResult(ui::mrYes);
    for (int i = 0; i < 3; ++i) hook.AnswerResult(ui::mrOk);
    ctrl.show();
    // Two payments for account 100 and one each for 200 and 300.
    EXPECT_EQ(count("OB_KSIEG", "TYP = 'W'"), 4);
}

TEST_F(KsiegEPrz, AFailedReadIsRaisedAndNoDialogShown) {
    // Without this table the dues can't be read, which makes the query fail before there is
    // anything to show.
    exec("DROP TABLE OB_EPRZELEWYDET");
    try {
        ctrl.show();
        ADD_FAILURE() << "no error";
    } catch (const mng::VKEDefault& e) {
        EXPECT_EQ(e.getSourceFile(), "KsiegManager\\KsiegEPrzOBLIGCommit");
        EXPECT_EQ(e.getFunction(), "KsiegEPrzOBLIGCommit::fillDataSet");
        EXPECT_NE(e.getTitle().find("OB_EPRZELEWYDET"), std::string::npos) << e.getTitle();
    }
    // The error left show() before any window or message appeared.
    EXPECT_TRUE(hook.Shown().empty());
}

}  // namespace
