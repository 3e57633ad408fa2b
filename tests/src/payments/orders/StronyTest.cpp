// Debtors and creditors: the list opened for choosing (search, order, remembered choices,
// rights), the editor (new and stored parties, the person register's name) and the printed
// list.
#include "PrzelewyDb.h"

#include "NOMARIS/PlatformNM.h"

#include <algorithm>
#include "core/IniFile.h"
#include "data/ClientDataSet.h"
#include "payments/Przelew.h"
#include "payments/PrzelewyMng.h"
#include "payments/TdmModul.h"
#include "payments/TfmEdOsoby.h"
#include "payments/TfmOsWybor.h"
#include "payments/TfmOsobyRap.h"
#include "print/PageList.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/Label.h"
#include "ui/MessageBox.h"
#include "ui/UserInput.h"

using przelewy::TfmEdOsoby;
using przelewy::TfmOsWybor;
using przelewy::TOsoba;

namespace {

// The register's selection answered with a fixed entity (undefined: cancelled).
struct FakeScreens : nms::ScreensNM {
    // Left undefined at first, which the editor takes as a cancelled selection; a test assigns it
    // to have a person chosen.
    mng::PodmiotID answer;
    // Counts selectKind alone, the call the editor's register button makes.
    int calls = 0;
    mng::PodmiotID select(nms::ConnectionNM&, const nms::Messenger&, char, bool, int, bool) override { return answer; }
    mng::PodmiotID selectKind(nms::ConnectionNM&, char kind, bool allowAdd) override {
        ++calls;
        // Checked inside the fake, so a test that opens the register also verifies what it was
        // asked for.
        EXPECT_EQ(kind, 'N');
        EXPECT_TRUE(allowAdd);
        return answer;
    }
    void setDetailHandler(nms::DetailHandler*, bool) override {}
    bool edit(nms::ConnectionNM&, const mng::PodmiotID&, bool) override { return false; }
};

// Adds five known parties and a live PrzelewyMng to the database fixture, so that the tests can go
// straight to the data module's windows.
class Strony : public PrzDb {
protected:
    void SetUp() override {
        PrzDb::SetUp();
        main_->exec("delete from PRZ_PRZELEWY");
        struct Row {
            int nr;
            const char* kod;
            const char* nazwa;
        };
        // The numbers run against the alphabet on purpose: debtors by name are 2, 3, 1 and by
        // number 1, 2, 3, so the two orders cannot be confused.
        for (const Row& r : {Row{3, "D", "Kowalski Jan"}, Row{1, "D", "Nowak Anna"}, Row{2, "D", "Kowalska Ewa"},
                             Row{4, "W", "Kowalczyk i Syn"}, Row{5, "W", "Łódzki Bank"}})
            main_->exec(std::string("insert into PRZ_PRZELEWY (NUMER_DW, KOD, NAZWA, RACHUNEK, LK, BANK, NOTES, "
                                    "ID_OSOBY) values (") +
                        std::to_string(r.nr) + ", '" + r.kod + "', '" + r.nazwa +
                        "', '10101270-0008241391300000', '09', 'NBP', 'uw', 5)");
        // Built last, because it needs the connection and the links prepared by PrzDb::SetUp.
        manager_ = std::make_unique<przelewy::PrzelewyMng>();
    }
    void TearDown() override {
        // The manager has to go before PrzDb::TearDown releases the Manager whose connection it
        // uses.
        manager_.reset();
        PrzDb::TearDown();
    }
    // Valid only while manager_ exists, since the data module is created and removed with it.
    przelewy::TdmModul& dm() { return *przelewy::dmModul(); }
    // Casting to a reference throws if another window is on the screen, so a wrong form fails the
    // test at once.
    static TfmOsWybor& lista(ui::Form& f) { return dynamic_cast<TfmOsWybor&>(f); }
    // Reads the names in the list's current order, or nothing when the list is closed. It walks
    // the real data set and leaves it on the last row, so calling it moves the current party.
    std::vector<std::string> nazwy() {
        std::vector<std::string> v;
        data::ClientDataSet& ds = dm().cdsOsoby();
        if (!ds.Active()) return v;
        for (ds.First(); !ds.Eof(); ds.Next()) v.push_back(ds.FieldByName("NAZWA").AsString());
        return v;
    }
    std::unique_ptr<przelewy::PrzelewyMng> manager_;
};

}  // namespace

TEST_F(Strony, AProposedNameFiltersTheListAndIsRemembered) {
    // The handler is only queued here; it runs inside wybierzOsobe, once the window is shown.
    hook.Answer([&](ui::Form& f) {
        TfmOsWybor& w = lista(f);
        EXPECT_EQ(w.Caption(), "Lista dłużników");
        EXPECT_EQ(w.laSelectOn->Caption(), "Nazwa dłużnika");
        EXPECT_TRUE(w.ckAdvanced->Checked());
        EXPECT_EQ(w.edSelectVal->Caption(), "Kowalska Ewa");  // the current row
        EXPECT_EQ(nazwy(), (std::vector<std::string>{"Kowalska Ewa", "Kowalski Jan"}));
        // nazwy() has just left the list on its last row, and the search field shows that row's
        // name.
        EXPECT_EQ(w.edSelectVal->Caption(), "Kowalski Jan");  // follows the list
        EXPECT_FALSE(w.bbDelete->Visible());
        EXPECT_FALSE(w.bbPrint->Visible());
        EXPECT_TRUE(w.bbAppend->Visible());
        // The last row by name is Kowalski Jan, number 3, which is what wybierzOsobe must return.
        dm().cdsOsoby().Last();
        w.bbSelect->Click();
    });
    // The blanks around the proposed name are dropped, both for the filter and for the text
    // remembered below.
    EXPECT_EQ(dm().wybierzOsobe(0, " kowal "), 3);
    EXPECT_FALSE(dm().cdsOsoby().Active());
    const core::IniFile ini(przelewy::ustawienia.plik);
    // What is kept is the text searched for, not the row's name that the field was showing when
    // the window closed.
    EXPECT_EQ(ini.readString("WYBOR_DLUZNIKA", "edSelectVal", "?"), "kowal");
    EXPECT_TRUE(ini.readBool("WYBOR_DLUZNIKA", "Active", false));

    // Creditors, with a proposed name that matches none: the remembered text takes over.
    core::IniFile(przelewy::ustawienia.plik).writeString("WYBOR_WIERZYCIELA", "edSelectVal", "bank");
    hook.Answer([&](ui::Form& f) {
        TfmOsWybor& w = lista(f);
        EXPECT_EQ(w.Caption(), "Lista wierzycieli");
        EXPECT_EQ(w.laSelectOn->Caption(), "Nazwa wierzyciela");
        EXPECT_EQ(nazwy(), (std::vector<std::string>{"Łódzki Bank"}));
        ui::SendKey(w, ui::VK_ESCAPE);
    });
    // Escape gives -1 even though a creditor was current in the list.
    EXPECT_EQ(dm().wybierzOsobe(1, "brak takiego"), -1);
}

// Starts from settings written by hand, then goes through search by name, search by number and
// closing without the select button, all in one window.
TEST_F(Strony, RememberedOrderAndSearchesByNameAndNumber) {
    core::IniFile ini(przelewy::ustawienia.plik);
    // These switches must be on for the remembered text to filter the list when no name is
    // proposed.
    for (const char* k : {"ckRemember", "ckAdvanced", "Active"}) ini.writeBool("WYBOR_DLUZNIKA", k, true);
    ini.writeString("WYBOR_DLUZNIKA", "edSelectVal", "nowak");
    ini.writeInteger("WYBOR_DLUZNIKA", "cbOrderBy", 1);
    hook.Answer([&](ui::Form& f) {
        TfmOsWybor& w = lista(f);
        EXPECT_EQ(nazwy(), (std::vector<std::string>{"Nowak Anna"}));
        // The combo shows the number order, the list is still by name.
        EXPECT_EQ(w.cbOrderBy->ItemIndex(), 1);
        EXPECT_FALSE(w.wgNumeru());

        // Advanced search off: every debtor; Enter finds the first name holding the text
        // and keeps it as the choice, the window stays open.
        w.ckAdvanced->SetChecked(false);
        EXPECT_EQ(nazwy().size(), 3u);
        // The text is found inside Kowalska Ewa in spite of the small letter, which gives number
        // 2.
        w.edSelectVal->SetCaption("ewa");
        ui::SendKey(*w.edSelectVal, ui::VK_RETURN);
        EXPECT_EQ(w.wybranyNumer(), 2);
        EXPECT_EQ(w.ModalResult(), ui::mrNone);

        // By number: advanced search off and disabled, all debtors by number.
        w.ckAdvanced->SetChecked(true);
        w.cbOrderBy->SetItemIndex(1);
        // Called by hand so that the window reacts to the index set in code on the line before.
        w.cbOrderBy->OnChange(w.cbOrderBy);
        EXPECT_TRUE(w.wgNumeru());
        EXPECT_FALSE(w.ckAdvanced->Checked());
        EXPECT_FALSE(w.ckAdvanced->Enabled());
        // The same three debtors as before, now 1, 2, 3 by number; the names are no longer in
        // alphabetical order.
        EXPECT_EQ(nazwy(), (std::vector<std::string>{"Nowak Anna", "Kowalska Ewa", "Kowalski Jan"}));
        EXPECT_EQ(w.laSelectOn->Caption(), "Nazwa dłużnika");  // captions change only on show
        w.edSelectVal->SetCaption("3");
        ui::SendKey(*w.edSelectVal, ui::VK_RETURN);
        EXPECT_EQ(w.wybranyNumer(), 3);
        w.edSelectVal->SetCaption("4");  // a creditor's number
        ui::SendKey(*w.edSelectVal, ui::VK_RETURN);
        // A search that finds nothing keeps the earlier choice and does not clear it.
        EXPECT_EQ(w.wybranyNumer(), 3);
        w.Close();  // the title bar's button: the number found so far
    });
    // Closing by the title bar still returns the number found by Enter, unlike the cancel button
    // and Escape, which give -1.
    EXPECT_EQ(dm().wybierzOsobe(0, ""), 3);
    EXPECT_EQ(core::IniFile(przelewy::ustawienia.plik).readInteger("WYBOR_DLUZNIKA", "cbOrderBy", -1), 1);
}

// The manager was built while KASJER was logged in, so the buttons must follow the operator at the
// moment the list is shown.
TEST_F(Strony, WithoutTheRightToKeepPartiesNoAddEditOrDelete) {
    loginAs("GOSC");
    hook.Answer([&](ui::Form& f) {
        TfmOsWybor& w = lista(f);
        EXPECT_FALSE(w.bbAppend->Visible());
        EXPECT_FALSE(w.bbEdit->Visible());
        EXPECT_FALSE(w.bbDelete->Visible());
        w.bbAnuluj->Click();
    });
    EXPECT_EQ(dm().wybierzOsobe(0, "kowal"), -1);
}

TEST_F(Strony, EditorAddsAndChangesAPartyAndRefusesToCloseUnsaved) {
    main_->exec("set generator PRZ_GEN_PRZELEWY_KH to 20");
    // The windows nest: the list's handler clicks add and then edit, and each click opens an
    // editor that takes the next queued answer. The queue must therefore keep this order: list,
    // editor, message, editor, message.
    hook.Answer([&](ui::Form& f) {
        TfmOsWybor& w = lista(f);
        w.bbAppend->Click();
        // The new party appears at its place by name, and it passes the filter because its name
        // also holds the proposed "a".
        EXPECT_EQ(nazwy(), (std::vector<std::string>{"Kowalczyk i Syn", "Łódzki Bank", "Zakład Wodny   "}));
        // Editing the current row (the new one).
        w.bbEdit->Click();
        w.bbAnuluj->Click();
    });
    hook.Answer([&](ui::Form& f) {
        auto& e = dynamic_cast<TfmEdOsoby&>(f);
        EXPECT_EQ(e.Caption(), "Edycja danych wierzyciela");
        EXPECT_EQ(e.laRodzajOs->Caption(), "Numer wierzyciela");
        EXPECT_EQ(e.edIdOsoby->Caption(), "NOWY");
        EXPECT_FALSE(e.bbWrite->Enabled());
        // Typing is what marks the party as changed and enables the write button.
        ui::TypeText(*e.edNazwa1, "Zakład Wodny");
        EXPECT_TRUE(e.bbWrite->Enabled());
        e.Close();
        EXPECT_TRUE(e.Visible());  // not closed while unsaved
        // Entered with blanks as on paper; the second editor shows it without them. The digits 61
        // set next agree with this account, so the write is accepted.
        e.edRachunek->SetCaption("1090 1014 0000 0712 1981 2874");
        e.edLK->SetCaption("61");
        e.bbWrite->Click();
    });
    hook.AnswerResult(ui::IDOK);
    hook.Answer([&](ui::Form& f) {
        auto& e = dynamic_cast<TfmEdOsoby&>(f);
        // The generator was set to 20, so the new party got 21, and the edit button opened that
        // same party.
        EXPECT_EQ(e.edIdOsoby->Caption(), "21");
        EXPECT_EQ(e.edNazwa1->Caption(), "Zakład Wodny   ");
        EXPECT_EQ(e.edRachunek->Caption(), "109010140000071219812874");
        e.edUwagi->SetCaption("stały");
        e.bbWrite->Click();
    });
    hook.AnswerResult(ui::IDOK);
    // Both saves stand although the list itself is cancelled; -1 says only that no party was
    // chosen.
    EXPECT_EQ(dm().wybierzOsobe(1, "a"), -1);
    std::vector<std::string> texts;
    for (const auto& r : hook.Shown()) texts.push_back(r.text);
    // One message for each of the two saves.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Dane zostały poprawnie zapisane"), 2);
    EXPECT_EQ(text(*main_, "select KOD || '|' || NAZWA || '|' || RACHUNEK || '|' || LK || '|' || NOTES from "
                           "PRZ_PRZELEWY where NUMER_DW = 21"),
              "W|Zakład Wodny   |109010140000071219812874|61|stały");
    // Five parties from the fixture and the new one: the second save changed its row.
    EXPECT_EQ(main_->scalar("select count(*) from PRZ_PRZELEWY").toInt(), 6);
}

// Check digits that do not agree with the account (NRB, mod 97-10) and a line break pasted
// into a field are refused; the editor stays open until they are put right.
TEST_F(Strony, EditorRefusesWrongCheckDigitsAndALineBreak) {
    main_->exec("set generator PRZ_GEN_PRZELEWY_KH to 30");
    // The editor is opened here without the list window, so the creditors' list it saves into has
    // to be opened by hand.
    ASSERT_TRUE(dm().filtrujOsoby(1, false, ""));
    TOsoba o;
    o.rodzaj = 1;
    hook.Answer([&](ui::Form& f) {
        auto& e = dynamic_cast<TfmEdOsoby&>(f);
        e.edNazwa1->SetCaption("Zakład\nWodny");
        e.edRachunek->SetCaption("1090 1014 0000 0712 1981 2874");
        // The right digits 61 swapped round, a typical slip of the hand.
        e.edLK->SetCaption("16");
        e.bbWrite->Click();
        // The name is refused first, although the check digits are wrong as well: one message per
        // attempt, with the cursor put in the field to be corrected.
        EXPECT_EQ(e.ActiveControl(), e.edNazwa1);
        e.edNazwa1->SetCaption("Zakład Wodny");
        e.bbWrite->Click();
        EXPECT_EQ(e.ActiveControl(), e.edRachunek);
        EXPECT_TRUE(e.Visible());
        e.edLK->SetCaption("61");
        e.bbWrite->Click();
    });
    // One answer for each message: the line break, the check digits and the successful save. They
    // follow the form's handler because the messages come up while it runs.
    hook.AnswerResult(ui::IDOK);
    hook.AnswerResult(ui::IDOK);
    hook.AnswerResult(ui::IDOK);
    TfmEdOsoby e(nullptr);
    EXPECT_TRUE(e.edytuj(o));
    std::vector<std::string> texts;
    for (const auto& r : hook.Shown())
        if (r.formName == "MessageDlg") texts.push_back(r.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Pole nie może zawierać znaków sterujących (np. końca wiersza)!",
                                               "Nieprawidłowa liczba kontrolna w numerze rachunku bankowego!",
                                               "Dane zostały poprawnie zapisane"}));
    EXPECT_EQ(text(*main_, "select NAZWA || '|' || LK from PRZ_PRZELEWY where NUMER_DW = 31"), "Zakład Wodny   |61");
}

// The register supplies a name and an address as text for the name field. The account, the bank
// and the stored person id have to stay as they were.
TEST_F(Strony, RegisterNameOnlyIntoTheEditorAndCancelKeepsTheFields) {
    // Person 77 with address 78 is put into the register's own tables, because the fake returns
    // just the two ids and the texts are read from there.
    main_->exec("insert into NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA, CHG_KOD) values (77, 'F', 'T', "
                "'Wiśniewski Piotr', 'W')");
    main_->exec("insert into NM_FIZ (ID_OSOBY, NAZWISKO, IMIE, PLEC) values (77, 'Wiśniewski', 'Piotr', 'M')");
    main_->exec("insert into NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, ULICA, DOM, KOD, POCZTA, TYP_ADRESU) values "
                "(78, 77, 'Radom', 'Długa', '1', '26-600', 'Radom', 'M')");
    // A local object whose address is handed over, so setScreens(nullptr) must run before the test
    // ends.
    FakeScreens screens;
    nms::ManagerNM::setScreens(&screens);
    TOsoba o;
    ASSERT_TRUE(dm().wczytajOsobe(3, 0, o));
    // The list has to hold the edited party, since its save is an update there.
    ASSERT_TRUE(dm().filtrujOsoby(0, false, "Kowalski"));
    hook.Answer([&](ui::Form& f) {
        auto& e = dynamic_cast<TfmEdOsoby&>(f);
        EXPECT_EQ(e.edIdOsoby->Caption(), "3");
        // Cancelled in the register: nothing changes.
        e.bbVuv->Click();
        EXPECT_EQ(e.edNazwa1->Caption(), "Kowalski Jan   ");
        EXPECT_FALSE(e.bbWrite->Enabled());
        screens.answer = mng::PodmiotID(77, 78);
        e.bbVuv->Click();
        // The name must come first, followed by a blank; the street is looked for further on,
        // without fixing the exact layout.
        EXPECT_EQ(e.edNazwa1->Caption().rfind("Wiśniewski Piotr ", 0), 0u) << e.edNazwa1->Caption();
        EXPECT_NE(e.edNazwa1->Caption().find("Długa"), std::string::npos) << e.edNazwa1->Caption();
        EXPECT_EQ(e.edRachunek->Caption(), "10101270-0008241391300000");
        EXPECT_TRUE(e.bbWrite->Enabled());
        e.bbWrite->Click();
    });
    hook.AnswerResult(ui::IDOK);
    TfmEdOsoby e(nullptr);
    EXPECT_TRUE(e.edytuj(o));
    // Two clicks, the cancelled one and the one with an answer.
    EXPECT_EQ(screens.calls, 2);
    nms::ManagerNM::setScreens(nullptr);
    // The person id is not taken over.
    EXPECT_EQ(text(*main_, "select ID_OSOBY || '|' || BANK from PRZ_PRZELEWY where NUMER_DW = 3"), "5|NBP");
    EXPECT_EQ(text(*main_, "select NAZWA from PRZ_PRZELEWY where NUMER_DW = 3").rfind("Wiśniewski Piotr ", 0), 0u);
}

TEST_F(Strony, PrintedListEndsWithItsClosingLine) {
    // Has to come first: the report prints the parties of the open list.
    ASSERT_TRUE(dm().filtrujOsoby(0, false, ""));
    przelewy::TfmOsobyRap rap;
    const prn::PageList& pages = rap.przygotuj("Lista dłużników");
    ASSERT_GE(pages.Count(), 1);
    // Pages count from 0, so the last one is Count() - 1.
    const std::string tekst = pages.PageText(pages.Count() - 1);
    EXPECT_NE(tekst.find("Lista dłużników"), std::string::npos) << tekst;
    // Nowak Anna is the last debtor by name, so a closing line found after her stands after the
    // whole list.
    const std::size_t ostatni = tekst.find("Nowak Anna");
    const std::size_t koniec = tekst.find("*** koniec wydruku ***");
    ASSERT_NE(ostatni, std::string::npos) << tekst;
    ASSERT_NE(koniec, std::string::npos) << tekst;
    EXPECT_LT(ostatni, koniec);
    // After the closing line only the page footer.
    EXPECT_NE(tekst.find("Strona 1", koniec), std::string::npos) << tekst;
}

// Two rounds on the same row: refused at the second question, then confirmed at both. The row must
// survive the first round for the second to delete it.
TEST_F(Strony, DeletionAsksTwiceAndRemovesTheCurrentRow) {
    hook.Answer([&](ui::Form& f) {
        TfmOsWybor& w = lista(f);
        w.bbDelete->SetVisible(true);  // hidden while choosing; the handler is the same
        dm().cdsOsoby().First();      // Kowalczyk i Syn
        // Answers are used in the order queued, so each pair is added just before the click that
        // raises its two questions.
        hook.AnswerResult(ui::IDYES);
        hook.AnswerResult(ui::IDNO);  // not confirmed
        w.bbDelete->Click();
        hook.AnswerResult(ui::IDYES);
        hook.AnswerResult(ui::IDYES);
        w.bbDelete->Click();
        // The list shows the deletion at once. Both creditors match the proposed "k", so the
        // missing name is due to the deletion and not to the filter.
        EXPECT_EQ(nazwy(), (std::vector<std::string>{"Łódzki Bank"}));
        w.bbAnuluj->Click();
    });
    EXPECT_EQ(dm().wybierzOsobe(1, "k"), -1);
    std::vector<std::string> texts;
    for (const auto& r : hook.Shown())
        if (r.formName == "MessageDlg") texts.push_back(r.text);
    // Four questions, two per click: the refusal in the first round did not cut the second round
    // short.
    EXPECT_EQ(texts, (std::vector<std::string>{"Czy usunąć dane wybranego wierzyciela",
                                               "Proszę o potwierdzenie operacji usunięcia danych",
                                               "Czy usunąć dane wybranego wierzyciela",
                                               "Proszę o potwierdzenie operacji usunięcia danych"}));
    // Checked in the table as well, because the list on the screen alone would not prove that the
    // row was deleted from the database.
    EXPECT_EQ(main_->scalar("select count(*) from PRZ_PRZELEWY where KOD = 'W'").toInt(), 1);
    EXPECT_EQ(main_->scalar("select count(*) from PRZ_PRZELEWY where NUMER_DW = 4").toInt(), 0);
}
