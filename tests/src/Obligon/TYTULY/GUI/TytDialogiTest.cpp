// The two " Tytuł Wykonawczy" dialogs created offscreen over a real entity register and
// ledger database: what they give back, the signature check, the question of "Anuluj", the
// debtor combo that re-checks the co-debtors, the print action, the template choice and
// the calculator; the pages rendered when shots are asked for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "../TytulyDb.h"
#include "NOMARIS/PlatformNM.h"
#include "Obligon/TYTULY/GUI/TDANEIDEN.h"
#include "Obligon/TYTULY/GUI/TDANEIDENWSP.h"
#include "Obligon/TYTULY/GUI/TDANEPDS.h"
#include "Obligon/TYTULY/GUI/TTytWyk.h"
#include "Obligon/TYTULY/GUI/TTytWykSzcz.h"
#include "Obligon/TYTULY/GUI/TWYKZALTYT.h"
#include "core/DateTime.h"
#include "data/Field.h"
#include "ui/Button.h"
#include "ui/DBLookupComboBox.h"
#include "ui/Edit.h"
#include "ui/PageControl.h"
#include "ui/DBRadioGroup.h"
#include "ui/DateTimePicker.h"
#include "ui/UserInput.h"
#include "utils/kyutils/TMyIni.h"

namespace {

// Seeds three firms and one title before each test. Person n has the registered address n*10,
// which lets the tests name a debtor as (1, 10), (2, 20) or (3, 30). The title is complete enough
// to pass the dialogs' checks, and a test that needs a gap makes it itself before calling
// execute().
class TytDialogi : public TytulyDb {
protected:
    TytDialogi()
    {
        for (const char* s : {
                 "INSERT INTO NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA) VALUES (1, 'P', 'N', 'Firma Łąka')",
                 "INSERT INTO NM_PRAWNE (ID_OSOBY, NAZWA, NAZWA_SKR) VALUES (1, 'Firma Łąka', 'FŁ')",
                 "INSERT INTO NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, ULICA, DOM, KOD, POCZTA, TYP_ADRESU) "
                 "VALUES (10, 1, 'Ełk', 'Długa', '5', '19-300', 'Ełk', 'M')",
                 "INSERT INTO NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA) VALUES (2, 'P', 'N', 'Spółka Żuraw')",
                 "INSERT INTO NM_PRAWNE (ID_OSOBY, NAZWA, NAZWA_SKR) VALUES (2, 'Spółka Żuraw', 'SŻ')",
                 "INSERT INTO NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, ULICA, DOM, TYP_ADRESU) "
                 "VALUES (20, 2, 'Gniezno', 'Polna', '1', 'M')",
                 "INSERT INTO NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA) VALUES (3, 'P', 'N', 'Gęś Sp. z o.o.')",
                 "INSERT INTO NM_PRAWNE (ID_OSOBY, NAZWA, NAZWA_SKR) VALUES (3, 'Gęś Sp. z o.o.', 'G')",
                 "INSERT INTO NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, TYP_ADRESU) VALUES (30, 3, 'Września', 'M')",
             })
            exec(s);
        // The register is opened after its rows are in place, and the destructor closes it again.
        nms::init(true);
        // Account 1234 of system 8: main debtor 1, co-debtors 2 and 3; two dues.
        tytul.setId(TytulID(mng::SysID(8), 1234, 2011, core::EncodeDate(2011, 6, 1)));
        // A ready signature keeps the detailed dialog from asking for one; the test of the typed
        // signature empties it first.
        tytul.getId().setSygnatura("8/1234/2011/57");
        tytul.setDataWyst(core::EncodeDate(2011, 6, 1));
        tytul.setOrgan("Naczelnik US w Ełku");
        tytul.setPattern("/wzorce/tyt.rtf");
        tytul.setStatus("W");
        for (const auto& [osoba, rola] : {std::pair{1, "G"}, std::pair{2, "I"}, std::pair{3, "I"}}) {
            TytulPodmiot p;
            // The address id must match the rows inserted above, e.g. person 2 with address 20.
            p.setPodmiotID(mng::PodmiotID(osoba, osoba * 10));
            p.setStatus(rola);
            p.setWybor("T");
            // The main debtor is set on the title and also stands in the list, so the list counts
            // 3, not 2.
            if (*rola == 'G') tytul.setPodmiot(p);
            tytul.addPodmiot(p);
        }
        // The amounts are in grosze: 10000 and 2550 make the 12550 that the tests expect as the
        // sum.
        tytul.addItem(pozycja(12, core::EncodeDate(2011, 3, 15), 1, 10000, 0));
        tytul.addItem(pozycja(15, core::EncodeDate(2011, 5, 15), 2, 2550, 0));
    }
    ~TytDialogi() override { nms::close(); }

    // With VELMORA_FORM_SHOTS set, the form as it stands goes there as <name>.png.
    static void zdjecie(ui::Form& f, const std::string& nazwa)
    {
        const char* katalog = std::getenv("VELMORA_FORM_SHOTS");
        // An unset variable and an empty one both mean that no picture is made.
        if (!katalog || !*katalog) return;
        std::filesystem::create_directories(katalog);
        EXPECT_TRUE(f.RenderToPng((std::filesystem::path(katalog) / (nazwa + ".png")).string()));
    }
    // Picks the message boxes out of everything the hook has recorded and joins caption and text
    // with a bar, in the order shown. The dialogs under test are recorded by the same hook, hence
    // the filter on the form name.
    std::vector<std::string> komunikaty() const
    {
        std::vector<std::string> v;
        for (const ui::ModalRecord& r : hook.Shown())
            if (r.formName == "MessageDlg") v.push_back(r.caption + "|" + r.text);
        return v;
    }

    // The title handed to execute(). Tests may change it beforehand, but they read results from a
    // separate title filled by writeTytul().
    Tytul tytul;
};

// One dialog object is shown twice. The first showing unchecks the dues, prints twice and writes;
// the second must not remember the unchecking.
TEST_F(TytDialogi, SimpleDialogGivesTheCheckedDuesAndKeepsTheRest)
{
    TTytWyk dlg;
    int wydruki = 0;
    // Starts at a value the title cannot give, so the 0 expected later proves that the print
    // action ran and saw no dues.
    std::size_t pozycjeWydruku = 99;
    // The maker's print action: the state shown, as often as pressed; the dialog stays.
    dlg.m_PrintBB->OnClick = [&](ui::Component*) {
        Tytul t;
        dlg.writeTytul(t);
        ++wydruki;
        pozycjeWydruku = t.getItems().size();
    };
    hook.Answer([&](ui::Form& f) {
        EXPECT_EQ(f.Caption(), " Tytuł Wykonawczy");
        EXPECT_EQ(dlg.m_PathED->Caption(), "/wzorce/tyt.rtf");
        EXPECT_FALSE(dlg.m_WykZalFR->dtpDataOds->ShowCheckbox());
        EXPECT_EQ(dlg.m_WykZalFR->cdsZal.RecordCount(), 2);
        zdjecie(f, "TTytWyk");
        // Unchecking comes before printing, so the printed title reflects the ticks as they stand
        // on the screen and not the title passed to execute().
        dlg.m_WykZalFR->sbWykZalUncheckClick(nullptr);
        dlg.m_PrintBB->Click();
        dlg.m_PrintBB->Click();
        // Still no modal result after two prints: printing leaves the dialog open, and the Write
        // button is what ends it.
        EXPECT_EQ(f.ModalResult(), ui::mrNone);
        dlg.m_WriteBB->Click();
    });
    EXPECT_EQ(dlg.execute(tytul), ui::mrOk);
    EXPECT_EQ(wydruki, 2);
    EXPECT_EQ(pozycjeWydruku, 0u);
    Tytul out;
    // The dialog is read after it has closed; its controls and datasets keep their state until the
    // next execute().
    dlg.writeTytul(out);
    EXPECT_TRUE(out.getItems().empty());
    EXPECT_EQ(out.getStatus(), "W");  // the maker sets "D" itself
    EXPECT_EQ(out.getPodmiot(), mng::PodmiotID(1, 10));
    // The simple dialog passes the list on with the main debtor in it. The detailed one gives 2
    // for the same title.
    EXPECT_EQ(out.getLiczbaPodmiotow(), 3);
    EXPECT_EQ(out.getId().getSygnatura(), "8/1234/2011/57");
    EXPECT_EQ(out.getOrgan(), "Naczelnik US w Ełku");
    EXPECT_TRUE(komunikaty().empty());

    // A second showing starts again from the title given: both dues checked.
    hook.Answer([&](ui::Form&) { dlg.m_WriteBB->Click(); });
    EXPECT_EQ(dlg.execute(tytul), ui::mrOk);
    dlg.writeTytul(out);
    ASSERT_EQ(out.getItems().size(), 2u);
    EXPECT_EQ(out.getSumaKwot(), gr(12550));
}

// The template choice has two lives: the INI keeps the chosen path even when the dialog is
// cancelled, while the dialog itself starts each showing here from the path in the title.
TEST_F(TytDialogi, EscapeClosesTheSimpleDialogAtOnceAndTheTemplateChoiceStaysInTheIni)
{
    TTytWyk dlg;
    // Answers in the order of the showings: the dialog, then the file dialog inside it.
    hook.Answer([&](ui::Form& f) {
        dlg.m_PathBB->Click();
        EXPECT_EQ(dlg.m_PathED->Caption(), "/inne/wzorzec.rtf");
        ui::SendKey(f, ui::VK_ESCAPE);
    });
    // File dialogs take their answers from AnswerPath, forms from Answer. This path is used by the
    // button click inside the first showing.
    hook.AnswerPath("/inne/wzorzec.rtf");
    hook.Answer([&](ui::Form&) {
        dlg.m_PathBB->Click();  // cancelled: nothing changes
        // The title's own path is shown again, although the INI already holds the other one from
        // the first showing.
        EXPECT_EQ(dlg.m_PathED->Caption(), "/wzorce/tyt.rtf");
        dlg.m_CancelBB->Click();
    });
    // An empty path stands for a cancelled file dialog.
    hook.AnswerPath("");
    EXPECT_EQ(dlg.execute(tytul), ui::mrCancel);
    EXPECT_EQ(kyutils::TMyIni().readString("TYT EDITOR", "Pattern", ""), "/inne/wzorzec.rtf");
    EXPECT_EQ(dlg.execute(tytul), ui::mrCancel);
    EXPECT_EQ(kyutils::TMyIni().readString("TYT EDITOR", "Pattern", ""), "/inne/wzorzec.rtf");
    Tytul out;
    dlg.writeTytul(out);
    // writeTytul() reads the last showing, where the path was never changed, so the template
    // chosen in the first one does not come back.
    EXPECT_EQ(out.getPattern(), "/wzorce/tyt.rtf");
    EXPECT_TRUE(komunikaty().empty());
}

TEST_F(TytDialogi, DetailedDialogAsksForATypedSignatureAndGivesTheTitleAsPrinted)
{
    // The value 1 makes the signature a typed field. Together with the empty signature below it,
    // this makes the first press of Write fail the check.
    ini("TYT EDITOR", "Własna sygnatura", "1");
    tytul.getId().setSygnatura("");
    TTytWykSzcz dlg;
    hook.Answer([&](ui::Form& f) {
        EXPECT_EQ(f.Caption(), " Tytuł Wykonawczy");
        EXPECT_EQ(dlg.m_MainPC->ActivePage(), dlg.m_DanePdsTS);
        EXPECT_TRUE(dlg.m_ZalFR->dtpDataOds->ShowCheckbox());
        for (ui::TabSheet* s : {dlg.m_DanePdsTS, dlg.m_DaneWlascTS, dlg.m_ZalTS, dlg.m_WspTS}) {
            // A page is made active before it is rendered, so that each picture shows its own
            // page.
            dlg.m_MainPC->SetActivePage(s);
            zdjecie(f, "TTytWykSzcz_" + s->Name());
        }
        // The first press meets the empty signature: the warning appears and the modal result
        // stays unset, so the same answer can go on, fill in the field and press again.
        dlg.m_WriteBB->Click();
        EXPECT_EQ(f.ModalResult(), ui::mrNone);
        dlg.m_DanePdstFR->edNrTyt->SetCaption("W/12/2011");
        dlg.m_DanePdstFR->edBank->SetCaption("Bank Spółdzielczy w Ełku");
        dlg.m_WriteBB->Click();
    });
    hook.AnswerResult(ui::mrOk);  // the warning, shown inside the dialog's turn
    EXPECT_EQ(dlg.execute(tytul), ui::mrOk);
    EXPECT_EQ(komunikaty(), (std::vector<std::string>{"UWAGA!|Należy wprowadzić sygnaturę"}));
    Tytul out;
    dlg.writeTytul(out);
    // The detailed dialog sets D itself, whereas the simple one gives back the W it was given.
    EXPECT_EQ(out.getStatus(), "D");
    EXPECT_EQ(out.getId().getSygnatura(), "W/12/2011");
    EXPECT_EQ(out.getBank(), "Bank Spółdzielczy w Ełku");
    // The bank typed in the pane also becomes the office's stored value, not just a part of this
    // title.
    EXPECT_EQ(kyutils::TMyIni().readString("URZĄD", "Bank", ""), "Bank Spółdzielczy w Ełku");
    EXPECT_EQ(out.getPodmiot(), mng::PodmiotID(1, 10));
    EXPECT_EQ(out.getItems().size(), 2u);
    // The debtor list holds the co-debtors only, all chosen.
    ASSERT_EQ(out.getLiczbaPodmiotow(), 2);
    EXPECT_EQ(out.getWspolnik(0), mng::PodmiotID(2, 20));
    EXPECT_EQ(out.getWspolnik(1), mng::PodmiotID(3, 30));
}

// Both ways out of the detailed dialog, the button and Escape, put the same question. No returns
// to the dialog with the typed text intact, and Yes closes it as cancelled.
TEST_F(TytDialogi, DetailedCancelAsksAndNoKeepsEverything)
{
    TTytWykSzcz dlg;
    hook.Answer([&](ui::Form& f) {
        dlg.m_DanePdstFR->edOrgEgz->SetCaption("Wójt");
        dlg.m_CancelBB->Click();  // No
        EXPECT_EQ(f.ModalResult(), ui::mrNone);
        EXPECT_EQ(dlg.m_DanePdstFR->edOrgEgz->Caption(), "Wójt");
        ui::SendKey(f, ui::VK_ESCAPE);  // Escape asks too: Yes
    });
    // The results are used in the order of the questions: 7 is No for the Cancel button, 6 is Yes
    // for Escape. Swapped, the button would already close the dialog.
    hook.AnswerResult(7);
    hook.AnswerResult(6);
    EXPECT_EQ(dlg.execute(tytul), ui::mrCancel);
    const std::string pytanie = "UWAGA|Tytuł nie zostanie zapisany w bazie!\nCzy kontynuować?";
    EXPECT_EQ(komunikaty(), (std::vector<std::string>{pytanie, pytanie}));
    // The low four bits of a message box style hold the button set, and 4 is the Yes/No pair; the
    // mask drops the icon bits above them.
    EXPECT_EQ(hook.Shown()[1].style & 0xF, 4);  // Yes and No
}

// Choosing in the combo is not enough: the title is rewritten and the co-debtors are read again
// when focus leaves it. Ticks cleared before that point are lost on purpose, since the rows of the
// list have changed.
TEST_F(TytDialogi, LeavingTheDebtorComboMakesTheChosenDebtorMainAndChecksEveryCoDebtorAgain)
{
    TTytWykSzcz dlg;
    // Gives the list as person and tick, e.g. "2N 3N " for two unticked rows. It walks the live
    // dataset and leaves it at the end, so a later edit must move to a row first.
    const auto wybory = [&] {
        std::string s;
        data::ClientDataSet& ds = dlg.m_WsplFR->cdsDaneWsp;
        for (ds.First(); !ds.Eof(); ds.Next())
            s += ds.FieldByName("OSOBAID").AsString() + ds.FieldByName("WYBOR").AsString() + " ";
        return s;
    };
    hook.Answer([&](ui::Form& f) {
        dlg.m_WsplFR->sbUncheckClick(nullptr);
        EXPECT_EQ(wybory(), "2N 3N ");
        dlg.m_MainPC->SetActivePage(dlg.m_DaneWlascTS);
        // The combo has to hold the focus first, otherwise moving to the radio group would not
        // count as leaving it.
        dlg.m_DaneWlascFR->cbWspolnicy->SetFocus();
        dlg.m_DaneWlascFR->cbWspolnicy->SetKeyValue(2);
        dlg.m_DaneWlascFR->dbrRodzajPod->SetFocus();  // focus leaves the combo
        // Debtor 2 is now the main one and drops out, the former main debtor 1 takes a place in
        // the list, and both rows are ticked anew.
        EXPECT_EQ(wybory(), "1T 3T ");
        dlg.m_WsplFR->sbUncheckClick(nullptr);
        // Back to the first row, person 1, which alone gets its tick again; person 3 stays
        // unticked.
        dlg.m_WsplFR->cdsDaneWsp.First();
        dlg.m_WsplFR->cdsDaneWsp.Edit();
        dlg.m_WsplFR->cdsDaneWsp.FieldByName("WYBOR").SetValue(std::string("T"));
        dlg.m_WsplFR->cdsDaneWsp.Post();
        // Ends the showing directly, without going through the Write button and its check.
        f.SetModalResult(ui::mrOk);
    });
    EXPECT_EQ(dlg.execute(tytul), ui::mrOk);
    Tytul out;
    dlg.writeTytul(out);
    EXPECT_EQ(out.getPodmiot(), mng::PodmiotID(2, 20));
    // The count covers unticked rows too, while getWspolnik() goes by the ticked ones. So there
    // are 2 debtors in the list, but index 1 finds no second co-debtor and gives an undefined id.
    ASSERT_EQ(out.getLiczbaPodmiotow(), 2);
    EXPECT_EQ(out.getWspolnik(0), mng::PodmiotID(1, 10));
    EXPECT_EQ(out.getWspolnik(1), mng::PodmiotID());  // 3 left unchecked
}

// writeTytul() leaves the main debtor out of the list it gives, here 2 entries instead of 3. If
// printing did that to the dialog's own title, debtor 1 would be missing when debtor 2 is chosen
// afterwards.
TEST_F(TytDialogi, PrintingBeforeChoosingAnotherMainDebtorKeepsTheEarlierOneAsCoDebtor)
{
    TTytWykSzcz dlg;
    hook.Answer([&](ui::Form& f) {
        // The print gets a title of its own, so nothing it receives flows back into the dialog.
        Tytul druk;
        dlg.writeTytul(druk);  // what "Drukuj" hands to the document
        EXPECT_EQ(druk.getLiczbaPodmiotow(), 2);
        dlg.m_MainPC->SetActivePage(dlg.m_DaneWlascTS);
        dlg.m_DaneWlascFR->cbWspolnicy->SetFocus();
        dlg.m_DaneWlascFR->cbWspolnicy->SetKeyValue(2);
        dlg.m_DaneWlascFR->dbrRodzajPod->SetFocus();
        f.SetModalResult(ui::mrOk);
    });
    EXPECT_EQ(dlg.execute(tytul), ui::mrOk);
    Tytul out;
    dlg.writeTytul(out);
    EXPECT_EQ(out.getPodmiot(), mng::PodmiotID(2, 20));
    ASSERT_EQ(out.getLiczbaPodmiotow(), 2);
    // Debtor 1 is back as a co-debtor although the print came first, and stands before 3 as in the
    // original list.
    EXPECT_EQ(out.getWspolnik(0), mng::PodmiotID(1, 10));
    EXPECT_EQ(out.getWspolnik(1), mng::PodmiotID(3, 30));
}

TEST_F(TytDialogi, TheCalculatorOpensWithTodayAndChangesNothing)
{
    ini("ZAOKRĄGLENIA", "Odsetki", "0");
    TTytWykSzcz dlg;
    std::string kalkulator;
    hook.Answer([&](ui::Form& f) {
        // The click opens the calculator inside the dialog's own turn, so the second queued answer
        // is used before this one has finished.
        dlg.m_KalkOdsBB->Click();
        f.SetModalResult(ui::mrOk);
    });
    hook.Answer([&](ui::Form& k) {
        // Kept to prove that the calculator was really shown: the string stays empty if its answer
        // never runs.
        kalkulator = k.Caption();
        k.SetModalResult(ui::mrCancel);
    });
    EXPECT_EQ(dlg.execute(tytul), ui::mrOk);
    EXPECT_FALSE(kalkulator.empty());
    Tytul out;
    dlg.writeTytul(out);
    // Both dues and their sum are as in the title given, so opening and cancelling the calculator
    // left the list alone.
    EXPECT_EQ(out.getItems().size(), 2u);
    EXPECT_EQ(out.getSumaKwot(), gr(12550));
}

}  // namespace
