// The reminder registers: the sub-account label, the check that marks the ticked received
// reminders paid (only those still received, all in one transaction, the others named), and
// the edit dialog over the data module (totals, receipt date set and emptied, stored only on
// "Zapisz", a refused row shown with the dialog left open, the person line hidden).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "../LedgerDb.h"
#include "components/NumEdit.h"
#include "core/DateTime.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "konta/EDYCJA/MODEL/TDM_INTF.h"
#include "konta/TIdK.h"
#include "obgui/UPOM/RejUp.h"
#include "obgui/UPOM/T_CheckUpForm.h"
#include "obgui/UPOM/T_FEdUpom.h"
#include "obgui/UPOM/UpomUslugi.h"
#include "manager/Manager.h"
#include "manager/config/VKException.h"
#include "manager/db/QueryDB.h"
#include "ui/Button.h"
#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/DBRadioGroup.h"
#include "ui/DateTimePicker.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/UserInput.h"

namespace {

// The liability is padded with a zero to at least two digits and is never cut, so 5 gives "05" and
// 123 stays "123". The sub-account after the dash is written as it is.
TEST(NumerKontaK, LiabilityWithTwoDigitsAndTheSubAccount)
{
    const struct {
        int zobow, konto;
        const char* tekst;
    } przypadki[] = {{5, 123, "05-123"}, {12, 7, "12-7"}, {123, 1, "123-1"}, {0, 4, "00-4"}};
    for (const auto& p : przypadki)
        EXPECT_EQ(konta::numerKontaK(konta::TIdKK(p.zobow, p.konto)), p.tekst);
}

// Base fixture of the reminder tests. Account 77 of system 8 gets three received reminders ('O')
// and one already paid ('P'), and account 55 gets one received. The tests compare the statuses
// with this starting state, "OOOPO" as read by stany().
class Upomnienia : public LedgerDb {
protected:
    Upomnienia()
    {
        // The only reminder with a receipt date, which the edit tests empty and set again. It is
        // also the only one that gets items below.
        upom(2010, 12, 77, 'O', "2010-05-10", "'2010-05-20'", "8.80");
        upom(2011, 3, 77, 'O', "2011-02-01", "NULL", "11.60");
        upom(2011, 4, 77, 'O', "2011-03-01", "NULL", "11.60");
        upom(2011, 5, 77, 'P', "2011-03-02", "NULL", "11.60");
        upom(2011, 6, 55, 'O', "2011-03-03", "NULL", "11.60");
        // The two items of 00012/2010 add up to 150.50 (100.00 + 50.50) and 4.25 interest (3.20 +
        // 1.05), the totals the edit dialog must show.
        exec("INSERT INTO OB_ZALUP (ID_ZALUP, RODZAJ, ROK, NUMER, ID_KSG, DATA_ODS, RATA, KWOTA, ODSETKI, ID_SYSTEMU, "
             "ROK_KSG) VALUES (1, 'U', 2010, 12, 901, '2010-03-15', 1, 100.00, 3.20, 8, 2010)");
        exec("INSERT INTO OB_ZALUP (ID_ZALUP, RODZAJ, ROK, NUMER, ID_KSG, DATA_ODS, RATA, KWOTA, ODSETKI, ID_SYSTEMU, "
             "ROK_KSG) VALUES (2, 'U', 2010, 12, 902, '2010-05-15', 2, 50.50, 1.05, 8, 2010)");
        // The database refuses a reminder set to "Z" and marking number 4 paid.
        exec("CREATE EXCEPTION E_UPOM_ODMOWA 'Odmowa zmiany upomnienia'");
        // SET TERM moves the terminator to ^ so that the semicolons inside the trigger body do not
        // end the statement early. The trigger fires on UPDATE only, so the inserts of the fixture
        // pass, and so does a change to 'A'.
        db_->runSql("SET TERM ^ ;\nCREATE TRIGGER OB_REJUP_ODMOWA FOR OB_REJUP BEFORE UPDATE AS BEGIN "
                    "IF (NEW.STATUS = 'Z' OR (NEW.NUMER = 4 AND NEW.STATUS = 'P')) THEN EXCEPTION E_UPOM_ODMOWA; "
                    "END^\nSET TERM ; ^\n");
        // Errors reported through the manager are collected in bledy instead of opening a window,
        // so a test can count them.
        mng::Manager::getInstance().setErrorDialog(
            [this](const mng::VKException::Info& info, const std::string*, const std::string*) {
                bledy.push_back(info.getTitle() + "|" + info.getDescription());
            });
    }
    // The manager is a singleton that outlives the fixture, and the handler captures this. Without
    // the reset it would keep a pointer to a destroyed object.
    ~Upomnienia() override { mng::Manager::getInstance().setErrorDialog({}); }

    // wyst is quoted here, but potw goes into the SQL as given. The caller therefore passes either
    // NULL or a date with its own quotes.
    void upom(int rok, int numer, int konto, char stan, const char* wyst, const char* potw, const char* koszty)
    {
        exec("INSERT INTO OB_REJUP (RODZAJ, ROK, NUMER, ID, ID_KONTA, OPERATOR, STATUS, DATA_WYST, DATAPOTW, KCZYW, "
             "KOSZTY_NAL, KOSZTY_WPL) VALUES ('U', " +
             std::to_string(rok) + ", " + std::to_string(numer) + ", 8, " + std::to_string(konto) + ", 1, '" + stan +
             "', '" + wyst + "', " + potw + ", 'W', " + koszty + ", 0)");
    }
    // One status letter per reminder in the fixed order 00012/2010, then numbers 3, 4, 5 and 6 of
    // 2011. "PPOPO" thus means that 12 and 3 became paid while 5 had been paid from the start.
    std::string stany()
    {
        std::string s;
        for (const char* k : {"ROK = 2010 and NUMER = 12", "NUMER = 3", "NUMER = 4", "NUMER = 5", "NUMER = 6"})
            s += scalar(std::string("select STATUS from OB_REJUP where ") + k).toString();
        return s;
    }
    // Ticks the rows given by their index from 0, in column 3. Each row is counted again from the
    // first record, so the indexes may come in any order, but a repeated index would toggle the
    // same box twice.
    static void zaznacz(ui::Form& f, std::initializer_list<int> wiersze)
    {
        auto& g = *f.Find<ui::DBGrid>("m_UpomDG");
        for (int w : wiersze) {
            g.DataSet()->First();
            for (int i = 0; i < w; ++i)
                g.DataSet()->Next();
            g.ToggleCheck(3);
        }
    }
    // Writes a picture only when the environment variable names a folder; an ordinary run does
    // nothing here.
    static void zrzut(ui::Form& f, const char* nazwa)
    {
        if (const char* d = std::getenv("VELMORA_FORM_SHOTS"))
            f.RenderToPng(std::string(d) + "/" + nazwa + ".png");
    }

    std::vector<std::string> bledy;
};

// Account 99 has no reminder at all, and the single one of account 55 stops being received after
// the update. Both cases return 2, the same result as a cancelled dialog, without opening a
// window.
TEST_F(Upomnienia, CheckWithoutReceivedRemindersShowsNothing)
{
    T_CheckUpForm f;
    EXPECT_EQ(f.checkUp(konta::TIdKW(8, 99)), 2);
    exec("update OB_REJUP set STATUS = 'A' where ID_KONTA = 55");
    EXPECT_EQ(f.checkUp(konta::TIdKW(8, 55)), 2);
    EXPECT_TRUE(hook.Shown().empty());
}

TEST_F(Upomnienia, TwoOfThreeTickedBecomePaidAndCancelChangesNothing)
{
    T_CheckUpForm f;
    hook.Answer([](ui::Form& form) {
        auto& g = *form.Find<ui::DBGrid>("m_UpomDG");
        EXPECT_EQ(g.RowCount(), 3);
        EXPECT_EQ(g.CellText(0, 0), "00012/2010");
        EXPECT_EQ(g.CellText(0, 1), "2010-05-10");
        EXPECT_EQ(g.CellText(2, 2), "11,60 zł");
        // Rows 0 and 2 are 00012/2010 and 00004/2011. Cancelling must not send either to the
        // database.
        zaznacz(form, {0, 2});
        form.Find<ui::Button>("bbCancel")->Click();
    });
    EXPECT_EQ(f.checkUp(konta::TIdKW(8, 77)), 2);
    EXPECT_EQ(stany(), "OOOPO");

    // Ticks of an earlier showing are gone; 00012/2010 and 00003/2011 are paid.
    hook.Answer([](ui::Form& form) {
        // If the ticks of the cancelled showing had survived, this would untick row 0 and leave
        // row 2 ticked, and the trigger would then refuse number 4.
        zaznacz(form, {0, 1});
        zrzut(form, "T_CheckUpForm");
        form.Find<ui::Button>("bbWrite")->Click();
    });
    EXPECT_EQ(f.checkUp(konta::TIdKW(8, 77)), 1);
    EXPECT_EQ(stany(), "PPOPO");
    EXPECT_TRUE(bledy.empty());
}

TEST_F(Upomnienia, OnlyRemindersStillReceivedAreMarkedAndTheOthersNamed)
{
    T_CheckUpForm f;
    hook.Answer([this](ui::Form& form) {
        zaznacz(form, {0, 1});
        // The change comes after the ticking, while the open list still holds the row as received.
        // The write therefore has to check the stored status again instead of relying on what was
        // loaded.
        exec("update OB_REJUP set STATUS = 'A' where ROK = 2010 and NUMER = 12");  // another workstation
        form.Find<ui::Button>("bbWrite")->Click();
    });
    // Answers the second window, the message that names the reminder left out. Number 3 is still
    // marked paid, hence "APOPO".
    hook.AnswerResult(1);
    EXPECT_EQ(f.checkUp(konta::TIdKW(8, 77)), 1);
    EXPECT_EQ(stany(), "APOPO");
    ASSERT_EQ(hook.Shown().size(), 2u);
    EXPECT_NE(hook.Shown()[1].text.find("00012/2010 (stan A)"), std::string::npos) << hook.Shown()[1].text;
}

TEST_F(Upomnienia, ARefusedMarkLeavesAllUnmarkedAndTheDialogOpen)
{
    T_CheckUpForm f;
    hook.Answer([this](ui::Form& form) {
        zaznacz(form, {0, 2});
        // Number 12 could be marked, but the trigger refuses number 4, so the transaction as a
        // whole is rolled back. One error is reported and the dialog stays up, which is why the
        // answer has to cancel it before checkUp can return.
        form.Find<ui::Button>("bbWrite")->Click();
        EXPECT_TRUE(form.IsVisibleWindow());
        EXPECT_EQ(bledy.size(), 1u);
        form.Find<ui::Button>("bbCancel")->Click();
    });
    EXPECT_EQ(f.checkUp(konta::TIdKW(8, 77)), 2);
    EXPECT_EQ(stany(), "OOOPO");  // 00012/2010 went back with the refused 00004/2011
}

TEST_F(Upomnienia, TheSettlementWritersRunTheCheck)
{
    konta::instalujKontroleUpomnien();
    std::unique_ptr<ksiegowy::KontrolaUpomnien> k = ksiegowy::nowaKontrola();
    // The slot is global, so it is cleared for the tests that follow. The check object was created
    // before that and must still run.
    ksiegowy::uslugi().kontrola = nullptr;
    hook.Answer([](ui::Form& form) {
        zaznacz(form, {1});
        form.Find<ui::Button>("bbWrite")->Click();
    });
    EXPECT_EQ(k->execute(konta::TIdKW(8, 77)), 1);
    EXPECT_EQ(stany(), "OPOPO");
}

// Adds the data module, opened for system 8 and account 77 and standing on 00012/2010, the row the
// dialog edits.
class EdycjaUpomnienia : public Upomnienia {
protected:
    EdycjaUpomnienia() : dm(createDataModule())
    {
        dm->getUpomQuery()->paramByName("ID").SetAsInteger(8);
        dm->getUpomQuery()->paramByName("ID_KONTA").SetAsInteger(77);
        dm->getCdUpom()->Open();
        // EXPECT is used because a fatal assertion cannot stand in a constructor. The year and the
        // number are located together, as the row is known by both.
        EXPECT_TRUE(dm->getCdUpom()->Locate("ROK;NUMER", core::Variant(std::vector<core::Variant>{core::Variant(2010), core::Variant(12)})));
    }
    // Reads the stored date with its own query, so an edit still pending in the data set does not
    // show here. NULL comes back as empty text.
    std::string potw() { return scalar("select DATAPOTW from OB_REJUP where ROK = 2010 and NUMER = 12").toString(); }

    // Being a member of the derived class, it is destroyed before the base fixture.
    std::unique_ptr<TDM_INTF> dm;
};

TEST_F(EdycjaUpomnienia, TotalsReceiptDateEmptiedAndStoredOnlyOnSave)
{
    T_FEdUpom f(*dm);
    hook.Answer([this](ui::Form& form) {
        EXPECT_EQ(form.Find<TNumEdit>("edSumKw")->GetCurValue(), core::Currency::parse("150.50"));
        EXPECT_EQ(form.Find<TNumEdit>("edSumOds")->GetCurValue(), core::Currency::parse("4.25"));
        EXPECT_EQ(form.Find<ui::DBEdit>("edNrUp")->Text(), "0012/2010");
        EXPECT_EQ(form.Find<ui::DBRadioGroup>("rgStatus")->Value(), "O");
        zrzut(form, "T_FEdUpom");
        // Delete empties the field in the data set at once, while the stored date stays until
        // "bbWrite" is clicked.
        ui::SendKey(*form.Find<ui::DBEdit>("edDataOdb"), ui::VK_DELETE);
        EXPECT_TRUE(dm->getCdUpom()->FieldByName("DATAPOTW").IsNull());
        EXPECT_EQ(form.Find<ui::DBEdit>("edDataOdb")->Text(), "");
        EXPECT_FALSE(potw().empty());  // not stored yet
        form.Find<ui::Button>("bbWrite")->Click();
    });
    EXPECT_EQ(f.ShowModal(), 1);
    EXPECT_TRUE(potw().empty());

    // The picker's date, and "Anuluj" drops it.
    hook.Answer([](ui::Form& form) {
        auto& dtp = *form.Find<ui::DateTimePicker>("dtpDataOdb");
        dtp.SetDate(core::EncodeDate(2011, 6, 1));
        // SetDate is followed by a direct call of the close-up handler, standing in for the user
        // closing the calendar; the handler takes the date over into the record.
        dtp.OnCloseUp(&dtp);
        form.Find<ui::Button>("bbCancel")->Click();
    });
    EXPECT_EQ(f.ShowModal(), 2);
    EXPECT_TRUE(potw().empty());
    hook.Answer([](ui::Form& form) {
        auto& dtp = *form.Find<ui::DateTimePicker>("dtpDataOdb");
        dtp.SetDate(core::EncodeDate(2011, 6, 1));
        dtp.OnCloseUp(&dtp);
        form.Find<ui::Button>("bbWrite")->Click();
    });
    EXPECT_EQ(f.ShowModal(), 1);
    EXPECT_EQ(potw(), "2011-06-01");
}

TEST_F(EdycjaUpomnienia, ARefusedRowIsShownAndTheDialogStaysOpen)
{
    T_FEdUpom f(*dm);
    hook.Answer([this](ui::Form& form) {
        form.Find<ui::DBRadioGroup>("rgStatus")->SetItemIndex(3);  // "Z - Zwrócone"
        // Queued inside the running answer, because the click on the next line opens the error
        // message while the dialog is still showing.
        hook.AnswerResult(1);
        form.Find<ui::Button>("bbWrite")->Click();
        EXPECT_TRUE(form.IsVisibleWindow());
        form.Find<ui::Button>("bbCancel")->Click();
    });
    EXPECT_EQ(f.ShowModal(), 2);
    ASSERT_EQ(hook.Shown().size(), 2u);
    EXPECT_NE(hook.Shown()[1].text.find("Odmowa zmiany upomnienia"), std::string::npos) << hook.Shown()[1].text;
    // The refused 'Z' never reached the table, and the other reminders are untouched too.
    EXPECT_EQ(stany(), "OOOPO");
}

TEST_F(EdycjaUpomnienia, HiddenPersonLineMovesTheRowsBelowUp)
{
    T_FEdUpom f(*dm);
    int zWidoczna = 0, bezOsoby = 0;
    hook.Answer([&](ui::Form& form) {
        EXPECT_TRUE(form.Find<ui::DBEdit>("m_OsobaED")->Visible());
        zWidoczna = form.Find<ui::Label>("lbDataWyst")->Top();
        form.Find<ui::Button>("bbCancel")->Click();
    });
    f.ShowModal();
    // The visibility of the field in the data set decides whether the person line is shown. The
    // same form object is shown twice, so the layout has to be worked out anew at each showing.
    dm->getCdUpom()->FieldByName("OSOBA").SetVisible(false);
    hook.Answer([&](ui::Form& form) {
        EXPECT_FALSE(form.Find<ui::DBEdit>("m_OsobaED")->Visible());
        EXPECT_FALSE(form.Find<ui::Label>("m_OsobaLB")->Visible());
        bezOsoby = form.Find<ui::Label>("lbDataWyst")->Top();
        form.Find<ui::Button>("bbCancel")->Click();
    });
    f.ShowModal();
    // A smaller Top lies higher on the form.
    EXPECT_LT(bezOsoby, zWidoczna);
}

}  // namespace
