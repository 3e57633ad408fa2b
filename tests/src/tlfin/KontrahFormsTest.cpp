// "Kontrahenci" and "Dane kontrahenta" offscreen on the budget ledger's database: the
// picker's results, the layouts, the stored order column, the save rules with their
// questions and messages, the counter "KNTRAH", bank accounts and group memberships.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "BudgetDb.h"
#include "core/Files.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "manager/config/VKException.h"
#include "manager/db/StreamDB.h"
#include "tlfin/forms/TfmKontrahTL.h"
#include "tlfin/forms/TfmKontrahWeTL.h"
#include "tlfin/forms/TfmqrListaKontrahTL.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/DBGrid.h"
#include "ui/Edit.h"
#include "ui/MessageBox.h"
#include "ui/ModalHook.h"
#include "ui/Panel.h"

namespace {

// Runs the contractor list and its editor against the budget connection of BudgetDb. Dialogs are
// modal, so a test first queues answers on the hook and then makes the call that opens them. The
// databases live as long as the suite: contractors, groups and counter values written by one test
// are there for the next, which is why tests set the counter "KNTRAH" themselves before they rely
// on a number.
class KontrahForms : public BudgetDb {
protected:
    void SetUp() override {
        BudgetDb::SetUp();
        // each test its own settings file (the list keeps its layout there)
        folder_ = std::filesystem::path(main_->folder()) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(folder_);
        core::SetProgramSettings("VELMORA.INI", folder_.string());
        // Database errors reach this handler and not the hook, so a test can count them in
        // `errors` without queuing an answer.
        mng::Manager::getInstance().setErrorDialog(
            [this](const mng::VKException::Info& info, const std::string*, const std::string*) {
                errors.push_back(info.getExceptionMessage());
            });
        shots_ = std::getenv("VELMORA_KONTRAH_SHOTS") ? std::getenv("VELMORA_KONTRAH_SHOTS") : "";
    }
    // The error handler holds `this`, so it is taken off before the fixture goes. The base comes
    // last because it drops the connection and releases the manager.
    void TearDown() override {
        mng::Manager::getInstance().setErrorDialog({});
        core::SetProgramSettings({});
        BudgetDb::TearDown();
    }

    // The mode is a plain field set after construction, so it has to be in place before search()
    // lays the form out.
    std::unique_ptr<tlfin::TfmKontrahTL> list(int mode) {
        auto f = std::make_unique<tlfin::TfmKontrahTL>(nullptr, budget());
        f->mode = mode;
        return f;
    }
    // The argument is everything after "from": the table name and then its condition.
    int count(const std::string& where) {
        return budget_->scalar("select count(*) from " + where).toInt();
    }
    std::string text(const std::string& sql) { return budget_->scalar(sql).toString(); }
    // The editor shown next: `fill` sets the row's fields, then "Zapisz"; still open after a
    // refused save, "Anuluj" closes it (`open` tells which happened).
    void answerEditor(ui::ModalHook& hook, tlfin::TfmKontrahTL& owner,
                      std::function<void(data::DataSet&, tlfin::TfmKontrahWeTL&)> fill, bool* stayedOpen = nullptr) {
        // The handler runs only when the editor opens, so `owner` and `stayedOpen` must outlive
        // the call that shows it, while `fill` is copied.
        hook.Answer([&owner, fill, stayedOpen](ui::Form& form) {
            auto& editor = dynamic_cast<tlfin::TfmKontrahWeTL&>(form);
            data::ClientDataSet& row = owner.kontrah().dataSet();
            // An existing row comes up in browse state and takes no values until Edit(). A new row
            // is already being inserted and must be left as it is.
            if (row.State() == data::DataSetState::dsBrowse) row.Edit();
            fill(row, editor);
            editor.bbWrite->Click();
            // A successful save sets a modal result, so mrNone means the save was refused. The
            // editor then has to be cancelled, or the modal call would not end.
            const bool open = editor.ModalResult() == ui::mrNone;
            if (stayedOpen) *stayedOpen = open;
            if (open) editor.bbCancel->Click();
        });
    }
    // Pictures are drawn only when VELMORA_KONTRAH_SHOTS names a folder.
    void shot(ui::Form& f, const std::string& name) {
        if (!shots_.empty()) f.RenderToPng(shots_ + "/" + name + ".png");
    }

    std::vector<std::string> errors;
    std::filesystem::path folder_;
    std::string shots_;
    // A modal for which no answer is queued fails the test, so a test that queues none for a
    // question also proves that none was asked.
    ui::ModalHook hook{[](const std::string& m) { ADD_FAILURE() << "modal: " << m; }};
};

void setText(data::DataSet& row, const char* field, const std::string& value) {
    row.FieldByName(field).SetAsString(value);
}

}  // namespace

// The number in the result tells how the picker ended: 0 for a choice with no row, -1 for
// "Anuluj", otherwise the contractor's own number.
TEST_F(KontrahForms, PickerGivesNothingCancelOrTheChosenContractor) {
    // "Wybierz" before any search: number 0.
    hook.Answer([](ui::Form& f) { f.Find<ui::Button>("bbWrite")->Click(); });
    EXPECT_EQ(tlfin::pickContractorReadOnly(budget()).nrKontrah, 0);

    // "Anuluj" with a row current: -1.
    hook.Answer([](ui::Form& f) {
        auto& k = dynamic_cast<tlfin::TfmKontrahTL&>(f);
        k.search();
        EXPECT_TRUE(k.kontrah().isActive());
        k.bbCancel->Click();
    });
    EXPECT_EQ(tlfin::pickContractorReadOnly(budget()).nrKontrah, -1);

    // A preset name search, then Enter in the grid (mode 1 chooses).
    tlfin::TLKontrahent chosen;
    hook.Answer([this](ui::Form& f) {
        auto& k = dynamic_cast<tlfin::TfmKontrahTL&>(f);
        EXPECT_EQ(k.edNazwa->Caption(), "kab");
        // The search for the preset text has already run when the dialog shows. "kab" finds
        // "Kabel", so case does not matter.
        EXPECT_EQ(k.kontrah().dataSet().RecordCount(), 1);
        shot(k, "Kontrahenci_uklad1");
        int key = ui::VK_RETURN;
        // The grid's handler is called directly, as Enter would do; in mode 1 it takes the current
        // row and closes the list.
        k.dgrData->OnKeyDown(k.dgrData, key, 0);
    });
    chosen = tlfin::pickContractorReadOnly(budget(), "kab", "NAZWA");
    EXPECT_EQ(chosen.nrKontrah, 2);
    EXPECT_EQ(chosen.nazwa, "Kabel");
    EXPECT_EQ(chosen.ulica, "Długa");

    // Closed otherwise: the template as given.
    tlfin::TLKontrahent pattern;
    pattern.nazwa = "Wzór";
    // The dialog ends with mrCancel without a click on "Anuluj", so the result is the template and
    // not number -1.
    hook.AnswerResult(ui::mrCancel);
    EXPECT_EQ(tlfin::pickContractorEditable(budget(), "", "", &pattern).nazwa, "Wzór");
}

TEST_F(KontrahForms, LayoutsFollowTheModeAndTheGroup) {
    struct Expect {
        int mode;
        bool group;
        bool edit, cancel, append, groups;
        const char* write;
    };
    // A chosen group matters in modes 2 and 3 only: both then show edit and cancel, hide append
    // and offer "Wybierz". Mode 2 without a group is the plain list, with "Zamknij" and no cancel
    // button. Mode 1 looks the same either way.
    const Expect cases[] = {
        {1, false, false, true, false, false, "Wybierz"}, {2, false, true, false, true, true, "Zamknij"},
        {3, false, false, true, true, true, "Wybierz"},   {3, true, true, true, false, true, "Wybierz"},
        {2, true, true, true, false, true, "Wybierz"},    {1, true, false, true, false, false, "Wybierz"},
    };
    for (const Expect& e : cases) {
        SCOPED_TRACE(std::to_string(e.mode) + (e.group ? " with a group" : ""));
        auto f = list(e.mode);
        f->search();
        if (e.group) {
            // Picking the group in the box is not enough; the second search() applies it to the
            // rows and the layout.
            f->cbGrupy->SetItemIndex(f->cbGrupy->IndexOf("Dostawcy"));
            f->search();
            EXPECT_EQ(f->kontrah().dataSet().RecordCount(), 2);  // the later row's code, G3
        }
        EXPECT_EQ(f->bbEdit->Visible(), e.edit);
        EXPECT_EQ(f->bbCancel->Visible(), e.cancel);
        EXPECT_EQ(f->bbAppend->Visible(), e.append);
        EXPECT_EQ(f->paGrupyButtons->Visible(), e.groups);
        EXPECT_FALSE(f->bbDelete->Visible());
        EXPECT_TRUE(f->bbWrite->Visible() && f->bbWrite->Enabled());
        EXPECT_EQ(f->bbWrite->Caption(), e.write);
        // Modes 2 and 3 with a group share one picture, number 4, since they look alike. Mode 1 is
        // left out because the picker test draws it.
        if (e.mode != 1) shot(*f, "Kontrahenci_uklad" + std::to_string(e.group ? 4 : e.mode));
    }
}

TEST_F(KontrahForms, TitleClickOrdersNowAndIsKeptForTheNextOpening) {
    {
        // The block destroys this list before the next one is built, so the second can know the
        // order only from the stored settings.
        auto f = list(2);
        f->search();
        f->dgrData->ClickTitle(1);  // "Nazwa kontrahenta"
        EXPECT_EQ(f->orderColumn, "NAZWA");
        EXPECT_EQ(f->kontrah().fieldByName("NAZWA").AsString(), "ABC Sp. z o.o.");
        f->kontrah().last();
        EXPECT_EQ(f->kontrah().fieldByName("NAZWA").AsString(), "Zbyszko");
        // type-ahead: "k" finds Kabel after the current row
        f->kontrah().first();
        char32_t key = U'k';
        // The key goes straight to the grid's handler. The search runs in the column the list is
        // ordered by, now NAZWA.
        f->dgrData->OnKeyPress(f->dgrData, key);
        EXPECT_EQ(f->kontrah().fieldByName("NR_KONTRAH").AsInteger(), 2);
        // a refresh keeps the position
        f->refresh();
        // Kabel is fourth by name, and the refresh must not jump back to the first row.
        EXPECT_EQ(f->kontrah().dataSet().RecNo(), 4);
    }
    auto again = list(2);
    // The order is already there before any search. The last row is then number 5, Zbyszko, as in
    // the first list.
    EXPECT_EQ(again->orderColumn, "NAZWA");
    again->search();
    again->kontrah().last();
    EXPECT_EQ(again->kontrah().fieldByName("NR_KONTRAH").AsInteger(), 5);
    again->orderColumn = "NR_KONTRAH";
}

TEST_F(KontrahForms, BadNumberIsRefusedBeforeSearching) {
    auto f = list(2);
    f->edNr->SetCaption("1a");
    hook.AnswerResult(ui::IDOK);
    // openList() checks the number before it queries: "1a" gives one message, a false result and a
    // data set that stays closed.
    EXPECT_FALSE(f->openList());
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(hook.Shown()[0].text, "Niepoprawny numer kontrahenta!");
    EXPECT_FALSE(f->kontrah().isActive());
}

TEST_F(KontrahForms, NewContractorsAreNumberedStampedAndTheirAccountsWritten) {
    auto f = list(3);
    // The counter holds the last number given, so the next contractor gets 201.
    budget_->exec("update B_LK set WARTOSC = 200 where KODLICZNIKA = 'KNTRAH'");
    // Not searched yet: the editor opens on an empty list; the counter numbers the row.
    answerEditor(hook, *f, [this](data::DataSet& row, tlfin::TfmKontrahWeTL& e) {
        setText(row, "NAZWA", "Nowy Sp. j.");
        setText(row, "NIP", "555-000-11-22");
        // an account before the contractor has a number
        e.sbAddRach->Click();
        e.banki().fieldByName("BANK").SetAsString("Bank Nowy");
        e.banki().fieldByName("KONTO").SetAsString("33 4444");
        // The first account is still being typed when the second is added; adding must keep it, as
        // both are expected below.
        e.sbAddRach->Click();
        e.banki().fieldByName("BANK").SetAsString("Bank Drugi");
        e.sbWriteRach->Click();
    });
    // append() returns only after the editor has closed, so the queued handler has run by the next
    // line.
    f->append();
    EXPECT_EQ(count("B_KONTRA where NR_KONTRAH = 201 and NAZWA = 'Nowy Sp. j.' and OPERATOR = '41'"), 1);
    // The inner query sorts first, so that list() joins the accounts in the order of their
    // ID_RACH.
    EXPECT_EQ(text("select list(NR_KONTRAH || ':' || ID_RACH || ':' || BANK, ';') from "
                   "(select * from B_KTH_BANK where BANK starting 'Bank' order by ID_RACH)"),
              "201:1:Bank Nowy;201:2:Bank Drugi");
    // Accounts typed before the contractor had a number must all receive 201 on saving; none may
    // stay under an empty or provisional number.
    EXPECT_EQ(count("B_KTH_BANK where NR_KONTRAH is null or NR_KONTRAH <= 0"), 0);
    // B_LK_REZ keeps the numbers drawn from the counter: STAN 'A' for one that was used, 'C' for
    // one given back after a failed save.
    EXPECT_EQ(count("B_LK_REZ where WARTOSC = 201 and STAN = 'A'"), 1);
    // the new row is current and can be chosen
    EXPECT_TRUE(f->save());
    EXPECT_EQ(f->chosen.nrKontrah, 201);

    // A typed number is kept; an existing contractor's account is written at once as the third.
    answerEditor(hook, *f, [](data::DataSet& row, tlfin::TfmKontrahWeTL&) {
        row.FieldByName("NR_KONTRAH").SetAsInteger(123);
        setText(row, "NAZWA", "Sto dwadzieścia trzy");
    });
    f->append();
    EXPECT_EQ(count("B_KONTRA where NR_KONTRAH = 123"), 1);
    // With 123 typed by hand the counter is not touched, so 202 was never drawn.
    EXPECT_EQ(count("B_LK_REZ where WARTOSC = 202"), 0);

    f->edNr->SetCaption("1");
    f->search();
    answerEditor(hook, *f, [this](data::DataSet&, tlfin::TfmKontrahWeTL& e) {
        shot(e, "Dane_kontrahenta");
        e.sbAddRach->Click();
        e.banki().fieldByName("BANK").SetAsString("Trzeci");
        e.sbWriteRach->Click();
    });
    f->edit();
    // Contractor 1 already has two accounts, so the new one is numbered 3.
    EXPECT_EQ(count("B_KTH_BANK where NR_KONTRAH = 1 and ID_RACH = 3 and BANK = 'Trzeci'"), 1);
    f->edNr->SetCaption("");
}

TEST_F(KontrahForms, SaveRulesAskAndRefuse) {
    auto f = list(2);
    f->search();
    // A NIP stored in that very text: the question; No writes nothing and keeps the editor open.
    bool open = false;
    answerEditor(hook, *f, [](data::DataSet& row, tlfin::TfmKontrahWeTL&) {
        setText(row, "NAZWA", "Duplikat");
        setText(row, "NIP", " 123-456-78-90 ");
    }, &open);
    // The order of the queue matters: the editor comes first, and the question appears while its
    // "Zapisz" is being clicked.
    hook.AnswerResult(ui::IDNO);
    f->append();
    EXPECT_TRUE(open);
    EXPECT_EQ(count("B_KONTRA where NAZWA = 'Duplikat'"), 0);
    // Modals are recorded as they open, so [0] is the editor and [1] the question raised from
    // within it.
    const ui::ModalRecord& question = hook.Shown()[1];
    EXPECT_EQ(question.caption, "UWAGA!!!");
    EXPECT_EQ(question.text, "Kontrahent o podanym NIP już istnieje!\nCzy mimo to zapisać dane?");
    // The mask keeps the icon bits of the message style and leaves out the buttons.
    EXPECT_EQ(question.style & 0xF0, ui::MB_ICONQUESTION);

    // Yes writes it; the same digits in another form are no duplicate.
    answerEditor(hook, *f, [](data::DataSet& row, tlfin::TfmKontrahWeTL&) {
        setText(row, "NAZWA", "Duplikat");
        setText(row, "NIP", "123-456-78-90");
    });
    hook.AnswerResult(ui::IDYES);
    f->append();
    EXPECT_EQ(count("B_KONTRA where NAZWA = 'Duplikat'"), 1);
    answerEditor(hook, *f, [](data::DataSet& row, tlfin::TfmKontrahWeTL&) {
        setText(row, "NAZWA", "Inna forma");
        setText(row, "NIP", "9876-543-210");
    });
    // Only the text is compared: with the dashes placed elsewhere the NIP counts as a different
    // one. No answer is queued, so a question here would fail the test.
    f->append();
    EXPECT_EQ(count("B_KONTRA where NAZWA = 'Inna forma'"), 1);

    // Editing without changing the NIP never asks, though another contractor shares it.
    f->edNr->SetCaption("2");
    f->search();
    answerEditor(hook, *f, [](data::DataSet& row, tlfin::TfmKontrahWeTL&) { setText(row, "ULICA", "Krótka"); });
    f->edit();
    EXPECT_EQ(count("B_KONTRA where NR_KONTRAH = 2 and ULICA = 'Krótka' and OPERATOR = '41'"), 1);
    f->edNr->SetCaption("");

    // Numbers 0 and below are refused; nothing is written, the editor stays open.
    for (int number : {0, -5}) {
        SCOPED_TRACE(number);
        bool stayed = false;
        answerEditor(hook, *f, [number](data::DataSet& row, tlfin::TfmKontrahWeTL&) {
            row.FieldByName("NR_KONTRAH").SetAsInteger(number);
            setText(row, "NAZWA", "Zły numer");
        }, &stayed);
        hook.AnswerResult(ui::IDOK);
        f->append();
        EXPECT_TRUE(stayed);
        // The hook's record grows through the whole test, so the newest modal is the last one.
        EXPECT_EQ(hook.Shown().back().text, "Niedozwolony numer kontrahenta! Popraw!");
    }
    EXPECT_EQ(count("B_KONTRA where NAZWA = 'Zły numer'"), 0);

    // The counter past 99999: the message, the value given back.
    budget_->exec("update B_LK set WARTOSC = 99999 where KODLICZNIKA = 'KNTRAH'");
    answerEditor(hook, *f, [](data::DataSet& row, tlfin::TfmKontrahWeTL&) { setText(row, "NAZWA", "Za dużo"); }, &open);
    hook.AnswerResult(ui::IDOK);
    f->append();
    EXPECT_TRUE(open);
    EXPECT_EQ(hook.Shown().back().text, "Liczba kontrahentów nie może przekroczyć 99999! ");
    EXPECT_EQ(count("B_LK_REZ where WARTOSC = 100000 and STAN = 'C'"), 1);
    EXPECT_EQ(count("B_KONTRA where NAZWA = 'Za dużo'"), 0);
}

TEST_F(KontrahForms, RefusedRowRaisesGivesTheNumberBackAndKeepsTheEditorOpen) {
    auto f = list(2);
    budget_->exec("update B_LK set WARTOSC = 3 where KODLICZNIKA = 'KNTRAH'");  // next: 4, taken
    bool open = false;
    int numberAfter = -1;
    // Both tries happen in one showing of the editor, so answerEditor does not fit: it would
    // cancel after the first refusal.
    hook.Answer([&](ui::Form& form) {
        auto& editor = dynamic_cast<tlfin::TfmKontrahWeTL&>(form);
        data::ClientDataSet& row = f->kontrah().dataSet();
        setText(row, "NAZWA", "Odrzucony");
        editor.bbWrite->Click();
        open = editor.ModalResult() == ui::mrNone;
        // An empty number is noted as 0, and the starting -1 would show that the handler did not
        // run. Were the row to keep the refused 4, the next save would take it for a typed number
        // and fail again.
        numberAfter = row.FieldByName("NR_KONTRAH").IsNull() ? 0 : row.FieldByName("NR_KONTRAH").AsInteger();
        // a second try draws a new number and succeeds
        budget_->exec("update B_LK set WARTOSC = 300 where KODLICZNIKA = 'KNTRAH'");
        editor.bbWrite->Click();
        EXPECT_NE(editor.ModalResult(), ui::mrNone);
    });
    f->append();
    EXPECT_TRUE(open);
    EXPECT_EQ(numberAfter, 0);
    // Only the first try raised an error. Its number 4 went back as 'C', and the second try used
    // 301.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(count("B_LK_REZ where WARTOSC = 4 and STAN = 'C'"), 1);
    EXPECT_EQ(count("B_KONTRA where NR_KONTRAH = 4 and NAZWA = 'Odrzucony'"), 0);
    EXPECT_EQ(count("B_KONTRA where NR_KONTRAH = 301 and NAZWA = 'Odrzucony'"), 1);
    EXPECT_EQ(count("B_LK_REZ where WARTOSC = 301 and STAN = 'A'"), 1);
}

// A new contractor and its accounts are written in one transaction: an account the database
// refuses writes neither, the editor stays open with what was typed, and once put right
// the save writes both.
TEST_F(KontrahForms, ARefusedAccountWritesNothingAndTheEditorKeepsWhatWasTyped) {
    auto f = list(3);
    // In Firebird "containing" ignores case, so any KONTO with an x or X is refused. The
    // constraint stays on the table for the tests that follow in this suite.
    budget_->exec("alter table B_KTH_BANK add constraint B_KTH_BANK_KONTO check (not (KONTO containing 'x'))");
    bool stayedOpen = false;
    hook.Answer([&](ui::Form& form) {
        auto& e = dynamic_cast<tlfin::TfmKontrahWeTL&>(form);
        data::ClientDataSet& row = f->kontrah().dataSet();
        if (row.State() == data::DataSetState::dsBrowse) row.Edit();
        setText(row, "NAZWA", "Z kontami");
        e.sbAddRach->Click();
        e.banki().fieldByName("BANK").SetAsString("Dobry");
        e.banki().fieldByName("KONTO").SetAsString("11 2222");
        e.sbAddRach->Click();
        e.banki().fieldByName("BANK").SetAsString("Zły");
        e.banki().fieldByName("KONTO").SetAsString("x 3333");
        // The contractor and the first account are acceptable, the second account is not. The
        // checks below show that the whole save is undone in the database while both typed
        // accounts stay in the editor.
        e.bbWrite->Click();
        stayedOpen = e.ModalResult() == ui::mrNone;
        EXPECT_EQ(count("B_KONTRA where NAZWA = 'Z kontami'"), 0);
        EXPECT_EQ(count("B_KTH_BANK where BANK in ('Dobry', 'Zły')"), 0);
        EXPECT_EQ(row.FieldByName("NAZWA").AsString(), "Z kontami");
        EXPECT_EQ(e.banki().dataSet().RecordCount(), 2);
        // The refused account is the last row. Only its KONTO is corrected; the name and the first
        // account are saved as typed the first time.
        e.banki().last();
        e.banki().edit();
        e.banki().fieldByName("KONTO").SetAsString("33 4444");
        e.bbWrite->Click();
        EXPECT_NE(e.ModalResult(), ui::mrNone);
    });
    f->append();
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(count("B_KONTRA where NAZWA = 'Z kontami'"), 1);
    // The accounts are numbered 1 and 2, so the refused try left no gap.
    EXPECT_EQ(text("select list(ID_RACH || ':' || BANK || ':' || KONTO, ';') from (select * from B_KTH_BANK where "
                   "NR_KONTRAH = (select NR_KONTRAH from B_KONTRA where NAZWA = 'Z kontami') order by ID_RACH)"),
              "1:Dobry:11 2222;2:Zły:33 4444");
}

TEST_F(KontrahForms, MembershipsAreWrittenWithoutTheirDescriptionAndRefusalsShown) {
    auto f = list(2);
    f->edNr->SetCaption("3");
    f->search();
    ASSERT_TRUE(f->grupy().isActive());
    EXPECT_EQ(f->grupy().fieldByName("OPIS").AsString(), " Odbiorcy ");
    // Adding and posting take turns: while a new membership is open only "post" is enabled, and
    // afterwards "add" is back, also when the database refused the row.
    auto add = [&](const char* code) {
        f->sbDAdd->Click();
        EXPECT_TRUE(f->sbDPost->Enabled());
        EXPECT_FALSE(f->sbDAdd->Enabled());
        f->grupy().fieldByName("KOD").SetAsString(code);
        f->sbDPost->Click();
        EXPECT_TRUE(f->sbDAdd->Enabled());
    };
    add("G1");
    EXPECT_EQ(text("select list(KOD) from (select KOD from B_GRKH where NR_KONTRAH = 3 order by KOD)"), "G1,G2");
    EXPECT_TRUE(errors.empty());
    add("G2");  // there already: refused, shown, dropped
    EXPECT_EQ(errors.size(), 1u);
    // The refused second G2 must leave the grid too, or the list would show a membership the
    // database does not have.
    EXPECT_EQ(f->grupy().dataSet().RecordCount(), 2);
    EXPECT_EQ(count("B_GRKH where NR_KONTRAH = 3"), 2);
    f->grupy().first();
    // Rows stand by code, so the first is G1 and G2 remains after the delete.
    f->sbDDel->Click();
    EXPECT_EQ(text("select list(KOD) from B_GRKH where NR_KONTRAH = 3"), "G2");
    f->edNr->SetCaption("");
}

TEST_F(KontrahForms, PrintButtonsGiveTheRangeTheGroupAndTheOrder) {
    auto f = list(2);
    f->search();
    auto r = f->listReport(false);
    // With both range boxes empty the report covers 0 to 99999, the highest contractor number
    // allowed.
    EXPECT_EQ(r->numberFrom, 0);
    EXPECT_EQ(r->numberTo, 99999);
    EXPECT_EQ(r->groupCode, "");
    EXPECT_FALSE(r->full);
    // Blanks around a number are ignored, so " 2 " gives 2. Text that is no number falls back to
    // the limit of its side, so "x" gives 99999.
    f->edOd->SetCaption(" 2 ");
    f->edDo->SetCaption("x");
    f->cbGrupy->SetItemIndex(f->cbGrupy->IndexOf("Odbiorcy"));  // stored as " Odbiorcy "
    // The click on the title sets the list's order, and the report takes the same column.
    f->dgrData->ClickTitle(1);
    r = f->listReport(true);
    EXPECT_EQ(r->numberFrom, 2);
    EXPECT_EQ(r->numberTo, 99999);
    EXPECT_EQ(r->groupCode, "G2");
    EXPECT_EQ(r->orderColumn, "NAZWA");
    EXPECT_TRUE(r->full);
}

TEST_F(KontrahForms, TemplateFillsANewContractorAndViewingOnlyShows) {
    tlfin::TLKontrahent pattern;
    pattern.nrKontrah = 77;
    pattern.nazwa = "Z szablonu";
    pattern.nip = "111-222-33-44";
    pattern.miejscowosc = "Sieradz";
    budget_->exec("update B_LK set WARTOSC = 400 where KODLICZNIKA = 'KNTRAH'");
    // The inner dialogs are answered from inside this handler, each answer queued just before the
    // click that opens its dialog.
    hook.Answer([this](ui::Form& form) {
        auto& k = dynamic_cast<tlfin::TfmKontrahTL&>(form);
        // a cancelled editor leaves no row behind
        hook.Answer([](ui::Form& e) { dynamic_cast<tlfin::TfmKontrahWeTL&>(e).bbCancel->Click(); });
        k.bbAppend->Click();
        EXPECT_EQ(k.kontrah().dataSet().RecordCount(), 0);
        // The handler changes nothing, so the saved row is the template itself, with only the
        // number coming from the counter. The editor cancelled before drew none, which is why the
        // result is 401 and not 402.
        answerEditor(hook, k, [](data::DataSet& row, tlfin::TfmKontrahWeTL&) {
            EXPECT_EQ(row.FieldByName("NAZWA").AsString(), "Z szablonu");
            EXPECT_EQ(row.FieldByName("MIEJSCOWOSC").AsString(), "Sieradz");
            EXPECT_TRUE(row.FieldByName("NR_KONTRAH").IsNull());  // not the template's number
        });
        k.bbAppend->Click();
        // viewing: the row shown, not editable, "Zamknij" closes
        hook.Answer([](ui::Form& e) {
            auto& editor = dynamic_cast<tlfin::TfmKontrahWeTL&>(e);
            EXPECT_EQ(editor.bbWrite->Caption(), "Zamknij");
            // When only viewing, save() gives false and writes nothing; the same button then just
            // closes the editor.
            EXPECT_FALSE(editor.save());
            editor.bbWrite->Click();
        });
        // A double click opens the row for viewing and does not choose it; the choice is made by
        // bbWrite on the next line.
        k.dgrData->OnDblClick(k.dgrData);
        k.bbWrite->Click();
    });
    const tlfin::TLKontrahent chosen = tlfin::pickContractorEditable(budget(), "", "", &pattern);
    EXPECT_EQ(chosen.nrKontrah, 401);
    EXPECT_EQ(chosen.nip, "111-222-33-44");
    EXPECT_EQ(count("B_KONTRA where NR_KONTRAH = 401 and MIEJSCOWOSC = 'Sieradz'"), 1);
}
