// The entity edit dialog through the register's GUI object on a real database: adding,
// viewing and editing the three kinds with their addresses, duplicate numbers refused in
// the dialog, the frame switch, the owner lock.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "ScreensDb.h"
#include "NOMARIS/PodmiotDB.h"
#include "NOMARIS/screens/PodmiotGUI.h"
#include "NOMARIS/screens/TNMFrameAdres.h"
#include "NOMARIS/screens/TNMFrameFiz.h"
#include "NOMARIS/screens/TNMFrameMlz.h"
#include "NOMARIS/screens/TNMFramePrw.h"
#include "NOMARIS/screens/TNMGridSelect.h"
#include "NOMARIS/screens/TNMQueryEd.h"
#include "NOMARIS/screens/TfmOsobaEdit.h"
#include "manager/Manager.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/DBComboBox.h"
#include "ui/DBEdit.h"
#include "ui/Edit.h"
#include "ui/Menu.h"
#include "ui/ModalHook.h"
#include "ui/Panel.h"
#include "ui/UserInput.h"

using namespace nms;

namespace {

// The cast is to a reference, so an unexpected form throws std::bad_cast instead of giving a null
// pointer.
TfmOsobaEdit& dialog(ui::Form& f) { return dynamic_cast<TfmOsobaEdit&>(f); }

// Fills the address the way a user would, because the postcode and office logic hangs on focus
// changes. Each move is followed by settle so that its events are handled before the next step;
// without that the office lookup could see the old postcode.
void fillAddress(TfmOsobaEdit& d, const std::string& town, const std::string& postcode) {
    TNMFrameAdres& a = *d.frmAdres;
    a.dcbMiejsc->SetFocus();
    settle();
    ui::TypeText(*a.dcbMiejsc, town);
    a.dedKodP->SetFocus();
    settle();
    a.dedKodP->SetCaption(postcode);
    a.dedPoczta->SetFocus();  // leaving the postcode formats it, entering the office looks it up
    settle();
}

// Holds one natural person and one legal person whose numbers the tests repeat on purpose. Unlike
// a prepared message box, an error that reaches the manager's handler is not expected in any of
// these tests and fails them at teardown.
class EditDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        s.db.addFiz(1, "Kowalski", "Jan", "44051401359", "1234563218", 10, "Łódź");
        // Gives the postcode dictionary a pair for 90-001, which the tests later look up by typing
        // only the code.
        s.db.exec("update NM_ADRES set KOD = '90-001', POCZTA = 'Łódź' where ID_ADRESU = 10");
        s.db.addPrw(4, "Zakład Łączności", "5260250995", "610188201", 40, "Kraków");
        mng::Manager::getInstance().setErrorDialog(
            [this](const mng::VKException::Info& i, const std::string* title, const std::string* details) {
                // Title, description and exception message go into one text so that a failure at
                // teardown says what went wrong. Title and details fall back to those of the
                // exception when they are not passed.
                errors.push_back((title ? *title : i.getTitle()) + ": " + (details ? *details : i.getDescription()) + " [" + i.getExceptionMessage() + "]");
            });
    }
    void TearDown() override {
        mng::Manager::getInstance().setErrorDialog({});
        // The text after the check is evaluated only when the check fails, so front() is not
        // called on an empty list.
        EXPECT_TRUE(errors.empty()) << errors.front();
    }
    std::vector<std::string> errors;
    PodmiotGUI& gui() {
        // The object is created on first use, after the test has added its own rows. It is the
        // last member, so it is destroyed before the hook and the database it works on.
        if (!gui_) gui_ = std::make_unique<PodmiotGUI>(s.connection());
        return *gui_;
    }
    static Podmiot newOf(Osoba* o) { return Podmiot(o, Adres()); }
    ScreensDb s;
    ui::ModalHook hook{[](const std::string& m) { ADD_FAILURE() << m; }};
    std::unique_ptr<PodmiotGUI> gui_;
};

}  // namespace

TEST_F(EditDialogTest, NaturalPersonAddedWithBirthDateFromPeselAndPostOfficeFromTheDictionary) {
    hook.Answer([](ui::Form& f) {
        TfmOsobaEdit& d = dialog(f);
        EXPECT_EQ(d.Caption(), "Edycja danych osoby fizycznej");
        EXPECT_EQ(d.bbWrite->Caption(), "Zapisz");
        EXPECT_TRUE(d.bbCancel->Visible());
        auto& fr = dynamic_cast<TNMFrameFizSimple&>(*d.getFrame());
        fr.dedNazwisko->SetCaption("Żółkiewska");
        fr.dedImie->SetCaption("Anna");
        fr.dedPesel->SetFocus();
        // The number begins with the birth date as year, month and day. Months of 2000 to 2099 are
        // raised by 20, so 02 27 08 means 8 July 2002, which is checked in the stored row below.
        fr.dedPesel->SetCaption("02270803624");
        // The postcode is typed without a dash: leaving the field turns 90001 into 90-001, and
        // entering the office field then finds Łódź for it.
        fillAddress(d, "Łódź", "90001");
        EXPECT_EQ(d.frmAdres->dedKodP->Caption(), "90-001");
        EXPECT_EQ(d.frmAdres->dedPoczta->Caption(), "Łódź");
        shot(f, "TfmOsobaEdit_fiz");
        d.bbWrite->Click();
    });
    const mng::PodmiotID id = gui().add(newOf(new OsobaFiz), true);
    ASSERT_TRUE(id.isDefined());
    ASSERT_EQ(hook.Shown().size(), 1u);
    const std::string where = "ID_OSOBY = " + std::to_string(id.getIdOsoby());
    EXPECT_EQ(s.db.text("select NAZWISKO || '/' || IMIE || '/' || DATA_UR from NM_FIZ where " + where),
              "Żółkiewska/Anna/08-JUL-2002");
    // The address type was not touched in the dialog, so the stored letter is the one a new
    // address starts with.
    EXPECT_EQ(s.db.text("select MIASTO || '/' || KOD || '/' || POCZTA || '/' || TYP_ADRESU from NM_ADRES where " + where),
              "Łódź/90-001/Łódź/I");
    // The memo is a shared instance, so the saved address is still held there after the dialog has
    // closed.
    EXPECT_TRUE(AdresMemo::instance().holdsAddress());
}

TEST_F(EditDialogTest, RepeatedNumbersAreRefusedAndTheDialogStaysInEdit) {
    struct Case {
        char kind;
        const char* field;
        const char* value;
        const char* message;
    };
    const Case cases[] = {
        {'F', "PESEL", "44051401359", "Nomaris zawiera już osobę o takim samym numerze PESEL: '44051401359'"},
        {'F', "NIP", "1234563218", "Nomaris zawiera już osobę o takim samym numerze NIP: '1234563218'"},
        {'P', "REGON", "610188201", "Nomaris zawiera już osobę o takim samym numerze REGON: '610188201'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // Counted per case so that a refused entry can be shown to leave no row behind.
        const long long before = s.db.count("NM_MAIN");
        // Each case has its own hook, so that answers and the list of shown dialogs start empty in
        // each round.
        ui::ModalHook h;
        h.Answer([&](ui::Form& f) {
            TfmOsobaEdit& d = dialog(f);
            if (c.kind == 'F') {
                auto& fr = dynamic_cast<TNMFrameFizSimple&>(*d.getFrame());
                fr.dedNazwisko->SetCaption("Nowak");
                fr.dedImie->SetCaption("Ewa");
                (std::string(c.field) == "PESEL" ? fr.dedPesel : fr.dedNip)->SetCaption(c.value);
            } else {
                auto& fr = dynamic_cast<TNMFramePrwSimple&>(*d.getFrame());
                fr.dedNazwa->SetCaption("Spółka Wodna");
                fr.dedSkrot->SetCaption("SW");
                fr.dedRegon->SetCaption(c.value);
            }
            // The postcode is left empty, since the town alone is enough to get past the address
            // check and reach the check for repeated numbers.
            fillAddress(d, "Gdańsk", "");
            d.bbWrite->Click();
            // Still open and in edit after the box: the entries are there to correct.
            EXPECT_EQ(d.ModalResult(), ui::mrNone);
            EXPECT_TRUE(d.getPodmiotDB().isChanging());
            EXPECT_EQ(d.frmAdres->dcbMiejsc->Caption(), "Gdańsk");
            // The refused entry has to be cancelled here; the form is still open and add would not
            // return otherwise.
            d.bbCancel->Click();
        });
        // Queued after the form's answer because the box opens from inside that answer, during the
        // click on the write button.
        h.AnswerResult(ui::mrOk);  // the error box
        // Both branches need one pointer type, hence the cast to the base. A cancelled dialog
        // gives back an undefined id.
        EXPECT_FALSE(gui().add(newOf(c.kind == 'F' ? static_cast<Osoba*>(new OsobaFiz) : new OsobaPrw), true).isDefined());
        ASSERT_EQ(h.Shown().size(), 2u);
        EXPECT_EQ(h.Shown()[1].caption, "Kontrola poprawności danych");
        EXPECT_EQ(h.Shown()[1].text, c.message);
        EXPECT_EQ(s.db.count("NM_MAIN"), before);
    }
}

TEST_F(EditDialogTest, ViewShowsCloseOnlyAndWritesNothing) {
    // Code and date of the last change are compared as one text, so even a save that altered
    // nothing but the stamp would be noticed.
    const std::string stamp = "select CHG_KOD || CHG_DATA from NM_MAIN where ID_OSOBY = 4";
    const std::string before = s.db.text(stamp);
    hook.Answer([](ui::Form& f) {
        TfmOsobaEdit& d = dialog(f);
        EXPECT_EQ(d.Caption(), "Podgląd danych osoby prawnej (id osoby: 4, id adresu: 40)");
        // In a view the write button becomes the close button and the default one, while cancel is
        // hidden. Clicking it below must end the dialog without a save.
        EXPECT_EQ(d.bbWrite->Caption(), "Zamknij");
        EXPECT_TRUE(d.bbWrite->Default);
        EXPECT_FALSE(d.bbCancel->Visible());
        EXPECT_FALSE(d.miCopyAdres->Visible());
        EXPECT_EQ(d.paTitleOsb->Caption(), "Dane osobowe");
        auto& fr = dynamic_cast<TNMFramePrwSimple&>(*d.getFrame());
        EXPECT_EQ(fr.dedNazwa->Caption(), "Zakład Łączności");
        EXPECT_TRUE(fr.dedNazwa->ReadOnly());
        EXPECT_TRUE(d.frmAdres->dcbMiejsc->ReadOnly());
        EXPECT_FALSE(d.frmAdres->cbTypAdresu->Enabled());
        shot(f, "TfmOsobaEdit_prw_view");
        d.bbWrite->Click();
    });
    gui().preview(mng::PodmiotID(4, 40), true);
    EXPECT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(s.db.text(stamp), before);
}

TEST_F(EditDialogTest, DetailsSwitchKeepsEntriesAndAnEditIsSaved) {
    hook.Answer([](ui::Form& f) {
        TfmOsobaEdit& d = dialog(f);
        EXPECT_EQ(d.btDetails->Caption(), "Szczegóły >>");
        auto& simple = dynamic_cast<TNMFramePrwSimple&>(*d.getFrame());
        simple.dedSkrot->SetCaption("ZŁ");
        const int shortHeight = d.ClientHeight();
        // The switch puts another frame in the dialog and carries the entries over. The frame has
        // to be fetched again afterwards, and its type shows which of the two is in place.
        d.btDetails->Click();
        EXPECT_EQ(d.btDetails->Caption(), "Szczegóły <<");
        EXPECT_GT(d.ClientHeight(), shortHeight);
        auto& full = dynamic_cast<TNMFramePrwExtend&>(*d.getFrame());
        EXPECT_EQ(full.dedSkrot->Caption(), "ZŁ");
        full.dedNumerKRS->SetCaption("123456789");  // nine digits
        full.edRachunekBank->SetCaption("12 1020 1026 0000 0102 0012 3456");
        shot(f, "TfmOsobaEdit_prw_full");
        d.bbWrite->Click();
        // Nine digits are refused by the frame's check, so the first click on write leaves the
        // dialog open and the number can be corrected.
        EXPECT_EQ(d.ModalResult(), ui::mrNone);
        full.dedNumerKRS->SetCaption("0000123456");
        d.btDetails->Click();  // the account survives the trip through the short frame
        d.btDetails->Click();
        EXPECT_EQ(dynamic_cast<TNMFramePrwExtend&>(*d.getFrame()).edRachunekBank->Caption(),
                  "12 1020 1026 0000 0102 0012 3456");
        d.bbWrite->Click();
    });
    // Only one answer is queued: the second write must pass without a box, and an extra one would
    // fail the test.
    hook.AnswerResult(ui::mrOk);  // the KRS warning
    EXPECT_TRUE(gui().edit(mng::PodmiotID(4, 40), true));
    ASSERT_EQ(hook.Shown().size(), 2u);
    EXPECT_EQ(hook.Shown()[1].text, "Długość numeru KRS jest nieprawidłowy (powinno być dokładnie 10 cyfr)");
    EXPECT_EQ(s.db.text("select NAZWA_SKR || '/' || NUMER_KRS from NM_PRAWNE where ID_OSOBY = 4"), "ZŁ/0000123456");
    // The spaces are dropped and the 26 digits are split: the first two, 12, go to RB_LK and the
    // other 24 to RB_NUMER.
    EXPECT_EQ(s.db.text("select RB_LK || '/' || RB_NUMER from NM_MAIN where ID_OSOBY = 4"),
              "12/102010260000010200123456");
}

TEST_F(EditDialogTest, MarriedCoupleWithSpousesPickedFromTheRegisterAndTheirAddressCopied) {
    s.db.addFiz(2, "Kowalska", "Maria", "", "", 20, "Łódź");
    // Builds an answer for the selection grid. The name is captured by value because the answer
    // runs later, after this call has returned.
    auto pick = [](const char* name) {
        return [name](ui::Form& f) {
            auto& g = dynamic_cast<TNMGridSelect&>(f);
            g.queryEd()->edNazw->SetCaption(name);
            g.search();
            // The name must match exactly one row, or it would be unclear whom the select button
            // takes. On failure the answer ends here without selecting anyone.
            ASSERT_EQ(g.getRecordCount(), 1);
            g.bbSelect->Click();
        };
    };
    hook.Answer([&](ui::Form& f) {
        TfmOsobaEdit& d = dialog(f);
        EXPECT_EQ(d.Caption(), "Edycja danych małżeństwa");
        auto& fr = dynamic_cast<TNMFrameMlzSimple&>(*d.getFrame());
        fr.dedNazwa->SetCaption("Kowalscy Jan i Maria");
        // The couple's name is filled in, so the check passes it and stops at the missing husband.
        d.bbWrite->Click();  // no husband yet
        // These answers are added while the dialog is open. The warning's answer, queued before
        // the dialog was started, has been used up by now, so the grid is next and the question
        // about the address follows it.
        hook.Answer(pick("Kowalski"));
        hook.AnswerResult(ui::mrYes);  // copy the husband's address
        fr.sbSelectX->Click();
        EXPECT_EQ(fr.edNazwaX->Caption(), "Kowalski Jan");
        EXPECT_EQ(fr.edAdresX->Caption(), "90-001 Łódź, Długa 1");
        // The husband's town has reached the dialog's own address frame, which shows that the
        // answer Yes copied the address and did not only fill the summary.
        EXPECT_EQ(d.frmAdres->dcbMiejsc->Caption(), "Łódź");
        hook.Answer(pick("Kowalska"));  // no second offer
        fr.sbSelectY->Click();
        EXPECT_EQ(fr.edNazwaY->Caption(), "Kowalska Maria");
        shot(f, "TfmOsobaEdit_mlz");
        d.bbWrite->Click();
    });
    hook.AnswerResult(ui::mrOk);  // "Identyfikator męża nie został określony"
    const mng::PodmiotID id = gui().add(newOf(new OsobaMlz), true);
    ASSERT_TRUE(id.isDefined());
    // The five are the edit form, the husband warning, the first grid, the copy question and the
    // second grid. The indexes below depend on this order.
    ASSERT_EQ(hook.Shown().size(), 5u);
    EXPECT_EQ(hook.Shown()[1].text, "Identyfikator męża nie został określony");
    EXPECT_EQ(hook.Shown()[3].text, "Czy przekopiować dane adresowe wybranej osoby ?");
    const std::string where = " where ID_OSOBY = " + std::to_string(id.getIdOsoby());
    EXPECT_EQ(s.db.text("select NAZWA || '/' || ID_OSOBY_X || '/' || ID_OSOBY_Y from NM_MALZ" + where),
              "Kowalscy Jan i Maria/1/2");
    EXPECT_EQ(s.db.text("select MIASTO || '/' || KOD from NM_ADRES" + where), "Łódź/90-001");
}

TEST(EditDialogOwner, AnotherOperatorsPersonIsLockedAndTheAddressEditable) {
    ScreensDb s("$NMIF;$NMOS;$NMMW");
    // The owner 6 is given to the person only. The address has none, so it stays editable while
    // the personal data is locked.
    s.db.addFiz(1, "Kowalski", "Jan", "", "", 10, "Łódź", "6");
    ui::ModalHook hook{[](const std::string& m) { ADD_FAILURE() << m; }};
    hook.Answer([](ui::Form& f) {
        TfmOsobaEdit& d = dialog(f);
        EXPECT_FALSE(d.isPersonEditable());
        EXPECT_TRUE(d.isAddressEditable());
        EXPECT_EQ(d.paTitleOsb->Caption(), "Dane osobowe (edycja zablokowana, właściciel danych: 'EWA')");
        EXPECT_EQ(d.paTitleAdr->Caption(), "Dane adresowe");
        EXPECT_TRUE(dynamic_cast<TNMFrameFizSimple&>(*d.getFrame()).dedNazwisko->ReadOnly());
        // The address is changed to show that a locked person does not stop the save of the other
        // half.
        d.frmAdres->dedDom->SetCaption("7a");
        d.bbWrite->Click();
    });
    PodmiotGUI gui(s.connection());
    EXPECT_TRUE(gui.edit(mng::PodmiotID(1, 10), true));
    EXPECT_EQ(s.db.text("select DOM from NM_ADRES where ID_ADRESU = 10"), "7a");
}
