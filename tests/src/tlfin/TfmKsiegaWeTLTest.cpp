// "Dekretacja" over the budget database, shown offscreen through the manager's entry
// operations; the modal hook plays the operator.
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "EntryDb.h"
#include "components/NumEdit.h"
#include "core/Currency.h"
#include "core/DateTime.h"
#include "core/Exception.h"
#include "core/IniFile.h"
#include "tlfin/TLData.h"
#include "tlfin/TLMng.h"
#include "tlfin/forms/EntryPickers.h"
#include "tlfin/forms/TfmKsiegaWeTL.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/Label.h"
#include "ui/MaskEdit.h"
#include "ui/Screen.h"
#include "ui/UserInput.h"

using core::Currency;
using tlfin::TfmKsiegaWeTL;

// Runs the entry form against the budget database with no person at the screen. edit() leaves an
// answer with the modal hook and calls editEntry; when the form opens, the hook hands it to the
// test's lambda, so the checks inside run while editEntry is still waiting. bbWrite carries the
// fields back into the TLDekret, and a form left open is cancelled. The pickers come from the
// table behind tlfin::entryPickers(), which a test may fill with stubs and the fixture restores,
// and rights given with grant() decide whether the contractor picker opens.
class Dekretacja : public EntryDb {
protected:
    void SetUp() override {
        EntryDb::SetUp();
        pickers_ = tlfin::entryPickers();
    }
    void TearDown() override {
        // Stubs capture a test's local variables by reference, so they must not stay in the table
        // once the test has returned.
        tlfin::entryPickers() = pickers_;
        revokeAll();
        EntryDb::TearDown();
    }
    // Shows the form for the entry; `operate` plays the operator and leaves it closed.
    bool edit(tlfin::TLMng& m, tlfin::TLDekret& entry, int year, std::function<void(TfmKsiegaWeTL&)> operate) {
        // The answer has to be waiting before editEntry is called, since that call returns only
        // after the form closes. Windows opened from within `operate` need answers of their own,
        // given just before the click.
        hook.Answer([operate](ui::Form& f) {
            // A cast to a reference throws if some other window comes first, so the lambda never
            // works on the wrong form.
            auto& form = dynamic_cast<TfmKsiegaWeTL&>(f);
            operate(form);
            // Without a modal result the form would not close; Cancel is the default for lambdas
            // that only look at the fields.
            if (form.ModalResult() == ui::mrNone) form.bbCancel->Click();
        });
        return m.editEntry(entry, year);
    }
    tlfin::EntryPickers pickers_;
};

TEST_F(Dekretacja, YearBelow2008IsTheCurrentOrTheLatestYear) {
    const std::string current = std::to_string(core::YearOf(core::Date()));
    // `setup` is SQL run before the case. The changes add up, so the order of the cases matters:
    // the fourth adds the current year and the fifth empties the table.
    struct Case {
        const char* setup;
        int year;
        std::string shown;
        std::vector<std::string> items;
    };
    // 2010 is kept as given, while 2007 and 0 are replaced: by the current year if B_JEDN has it,
    // else by the latest one there, 2011. With an empty table the current year is the only item.
    const std::vector<Case> cases = {
        {"", 2007, "2011", {"2010", "2011"}},
        {"", 0, "2011", {"2010", "2011"}},
        {"", 2010, "2010", {"2010", "2011"}},
        {"", 2007, current, {"2010", "2011", current}},  // with the current year (added below)
        {"delete from B_JEDN", 2007, current, {current}},
    };
    // The cases change B_JEDN in the shared database, so its rows are set aside here and put back
    // after the loop.
    budget_->exec("create table B_JEDN_KOPIA (KOD_JEDN INTEGER, ROK INTEGER, NAZWA VARCHAR(60))");
    budget_->exec("insert into B_JEDN_KOPIA select * from B_JEDN");
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.year) + " " + k.setup);
        if (*k.setup) budget_->exec(k.setup);
        // This statement contains the current year and so cannot be a literal in the table. The
        // loop variable is a reference, so its address identifies the fourth case.
        if (&k == &cases[3]) budget_->exec("insert into B_JEDN values (1, " + current + ", 'Bieżący')");
        tlfin::TLMng m;
        tlfin::TLDekret entry;
        std::string shown;
        std::vector<std::string> items, units;
        // The captions are copied out because the form exists only while the lambda runs.
        EXPECT_FALSE(edit(m, entry, k.year, [&](TfmKsiegaWeTL& f) {
            shown = f.cbRok->Caption();
            items = f.cbRok->Items();
            units = f.cbRej->Items();
        }));
        EXPECT_EQ(shown, k.shown);
        EXPECT_EQ(items, k.items);
        // The list of units follows the chosen year; for the current year it is not checked.
        if (k.shown == "2010") {
            EXPECT_EQ(units, (std::vector<std::string>{"Urząd ", "Szkoła "}));
        } else if (k.shown == "2011") {
            EXPECT_EQ(units, (std::vector<std::string>{"Urząd Gminy "}));  // KOD_JEDN 0 left out
        }
    }
    budget_->exec("delete from B_JEDN");
    budget_->exec("insert into B_JEDN select * from B_JEDN_KOPIA");
    budget_->exec("drop table B_JEDN_KOPIA");
}

// The posting named by the marker is written into the entry before the form is shown, so Cancel
// does not take it back.
TEST_F(Dekretacja, EntryNamingALedgerPostingIsRefreshedEvenOnCancel) {
    // The amount decides how much is taken over. A zero amount is filled from the posting together
    // with VAT, foreign amount and currency; 50.00 stays, and VAT and currency stay empty.
    for (const Currency kwota : {Currency(), grosze(5000)}) {
        SCOPED_TRACE(kwota.toString());
        tlfin::TLMng m;
        tlfin::TLDekret entry;
        entry.tresc = "przelew ==2010_3_1457== czynsz";
        entry.kontoWn = "130";
        entry.kontoMa = "133-1";
        entry.kwota = kwota;
        std::string wn, kontrahWn;
        EXPECT_FALSE(edit(m, entry, 2010, [&](TfmKsiegaWeTL& f) {
            wn = f.edKontoWn->Caption();
            kontrahWn = f.edKontrahWn->Caption();
        }));
        // The account 201-1-5/123 is split at the slash: the account goes into one field and the
        // contractor into the other.
        EXPECT_EQ(wn, "201-1-5");
        EXPECT_EQ(kontrahWn, "123");
        EXPECT_EQ(entry.kontoWn, "201-1-5/123");  // the ledger row's credit side, in full
        EXPECT_EQ(entry.kontoMa, "133-1");
        EXPECT_EQ(entry.tresc, "przelew ==2010_3_1457== czynsz");
        EXPECT_EQ(entry.nrPoz, 1);
        EXPECT_EQ(entry.dataOper, core::EncodeDate(2010, 3, 15));
        if (kwota.isZero()) {
            EXPECT_EQ(entry.kwota, grosze(123456));
            EXPECT_EQ(entry.kwotaVat, grosze(23045));
            EXPECT_EQ(entry.kwotaWal, grosze(30010));
            EXPECT_EQ(entry.waluta, "EUR");
        } else {
            EXPECT_EQ(entry.kwota, kwota);
            EXPECT_EQ(entry.kwotaVat, Currency());
            EXPECT_EQ(entry.waluta, "");
        }
        EXPECT_EQ(entry.dokZrodlo, "W");
        EXPECT_EQ(entry.dokDw + entry.dokBp + entry.dokWzp, "FPZ");
        // Two fields are checked as one number: part 2 and section 750 give 2 * 1000000 + 750 =
        // 2000750. Below, 17 * 100 + 4 = 1704 does the same for task and subtask.
        EXPECT_EQ(entry.czesc * 1000000 + entry.dzial, 2000750);
        EXPECT_EQ(entry.rozdzial, 75023);
        EXPECT_EQ(entry.paragraf, 4210);
        EXPECT_EQ(entry.pozycja, 1);
        EXPECT_EQ(entry.zadanie * 100 + entry.podzadanie, 1704);
        EXPECT_EQ(entry.nrKontrah, 123);
        EXPECT_EQ(std::vector<int>({entry.idObszar, entry.idZrodlo, entry.idStanowisko, entry.idJorg}),
                  (std::vector<int>{5, 6, 7, 8}));
    }
    // Found without the form; a marker with no row leaves the entry as it was.
    tlfin::TLMng m;
    tlfin::TLDekret found;
    found.tresc = "==2010_3_1457==";
    // Applies the same posting with no window; the result says whether one was found.
    EXPECT_TRUE(m.editEntrySimple(found));
    EXPECT_EQ(found.kwota, grosze(123456));
    tlfin::TLDekret missing;
    missing.tresc = "==2010_3_1458==";
    missing.kontoWn = "130";
    EXPECT_FALSE(m.editEntrySimple(missing));
    EXPECT_EQ(missing.kontoWn, "130");
    EXPECT_EQ(missing.dokZrodlo, "");
}

TEST_F(Dekretacja, ContractorAndClassificationHintsInTheDescription) {
    tlfin::TLMng m;
    tlfin::TLData data(m);
    struct Case {
        const char* tresc;
        const char* kontoWn;
        const char* kontoMa;
        std::vector<std::string> shown;  // contractor Wn, Ma, section, chapter, paragraph, position
    };
    // The number after KTH goes to the side with account 201 or 299, not to 130, and replaces the
    // 5 in 299/5; KTH without digits does nothing. KL needs 16 digits, cut as 3, 5, 4 and 4:
    // 7501075601010000 becomes 750, 10756, 0101 and 0000. With 15 digits nothing is filled in, and
    // a 17th is ignored.
    const std::vector<Case> cases = {
        {"opłata KTH123 x", "201-01", "130", {"123", "", "0", "0", "0", "0"}},
        {"KTH123", "130", "299/5", {"", "123", "0", "0", "0", "0"}},
        {"KTH", "250", "300", {"", "", "0", "0", "0", "0"}},
        {"KL7501075601010000", "", "", {"", "", "750", "10756", "0101", "0000"}},
        {"KL750107560101000", "", "", {"", "", "0", "0", "0", "0"}},
        {"KL75010756010100009", "", "", {"", "", "750", "10756", "0101", "0000"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.tresc);
        // The form is never shown. findBudgetPosting comes first, as in the real path, and
        // showEntry then fills the fields that are read below.
        TfmKsiegaWeTL f;
        f.setMode(2);
        tlfin::TLDekret entry;
        entry.tresc = k.tresc;
        entry.kontoWn = k.kontoWn;
        entry.kontoMa = k.kontoMa;
        f.findBudgetPosting(data, entry);  // keeps the data: no posting of that marker
        f.showEntry(entry);
        EXPECT_EQ((std::vector<std::string>{f.edKontrahWn->Caption(), f.edKontrahMa->Caption(), f.edDzial->Caption(),
                                            f.edRozdz->Caption(), f.edPar->Caption(), f.edPoz->Caption()}),
                  k.shown);
    }
}

TEST_F(Dekretacja, SavedFieldsPickersAndScheme) {
    grant("TLTL");
    // The stub stands in for the account window and checks what the form passes: the year of the
    // entry and unit 2, chosen by the second item of cbRej.
    tlfin::entryPickers().konta = [](ui::Component*, mng::ConnectionMan*, int year, int unit) {
        EXPECT_EQ(year, 2010);
        EXPECT_EQ(unit, 2);
        return std::string("201-01-05/123");
    };
    // Records the flag of each call, so its length also tells how often the picker was opened.
    std::vector<bool> editable;
    tlfin::entryPickers().kontrahent = [&](mng::ConnectionMan* c, bool e) {
        // The picker must be given the budget ledger's connection.
        EXPECT_NE(c, mainMan());
        editable.push_back(e);
        return 77;
    };
    // The kind "W" belongs to the source document WB, which is selected before the second click.
    tlfin::entryPickers().klasyf = [](ui::Component*, mng::ConnectionMan*, int, int, const std::string& kind) {
        EXPECT_EQ(kind, "W");
        tlfin::TfmKlasyfTL::Klasyf k;
        k.cancelled = false;
        k.dzial = 10;
        k.rozdzial = 1020;
        k.paragraf = 690;
        k.pozycja = 1;
        k.bp = "B";
        return k;
    };
    std::string task;
    tlfin::entryPickers().umowy = [&](ui::Component*, mng::ConnectionMan*, const std::string& t, int, int) {
        task = t;
        return std::string("9");
    };
    tlfin::TLMng m;
    tlfin::TLDekret entry;
    entry.tresc = "czynsz";
    // A slash followed by a blank means no contractor, so the form shows only 130.
    entry.kontoMa = "130/ ";
    entry.dokBp = "P";
    // The test sets no expenditure in the form; the item must survive saving.
    entry.wydatki.push_back({"płace", grosze(100)});
    const bool saved = edit(m, entry, 2010, [&](TfmKsiegaWeTL& f) {
        EXPECT_EQ(f.edKontoMa->Caption(), "130");
        EXPECT_TRUE(f.ckBP->Checked());
        EXPECT_EQ(f.cbZrodlo->Items(), (std::vector<std::string>{"FV Faktura ", "WB Wyciąg bankowy "}));
        // Comes before the account button, because the account stub expects unit 2.
        f.cbRej->SetItemIndex(1);
        f.sbKontoWn->Click();
        EXPECT_EQ(f.edKontoWn->Caption(), "201-01-05");
        EXPECT_EQ(f.edKontrahWn->Caption(), "123");
        f.sbKontrahMa->Click();
        EXPECT_EQ(f.edKontrahMa->Caption(), "77");
        // F2 in a contractor field opens the same picker; the name follows the number.
        f.edKontrahWn->SetCaption("2");
        EXPECT_EQ(f.lbKontrahWn->Caption(), "Kabel");
        f.edKontrahWn->SetCaption("x");  // the look-up fails: the name stays
        EXPECT_EQ(f.lbKontrahWn->Caption(), "Kabel");
        f.edKontrahWn->SetCaption(" ");
        EXPECT_EQ(f.lbKontrahWn->Caption(), "");
        f.edKontrahWn->SetFocus();
        ui::SendKey(*f.edKontrahWn, ui::VK_F2);
        EXPECT_EQ(f.edKontrahWn->Caption(), "77");
        EXPECT_EQ(f.lbKontrahWn->Caption(), "");  // no contractor 77

        // Without a source kind the classification picker does not open.
        hook.AnswerResult(ui::mrOk);
        f.sbKlasyf->Click();
        EXPECT_EQ(f.edDzial->Caption(), "0");
        f.cbZrodlo->SetItemIndex(1);
        f.sbKlasyf->Click();
        // The stub returns plain numbers and the form pads them to widths 3, 5, 4 and 4: 10
        // becomes 010, 1020 becomes 01020, 690 becomes 0690 and 1 becomes 0001.
        EXPECT_EQ(f.edDzial->Caption() + "|" + f.edRozdz->Caption() + "|" + f.edPar->Caption() + "|" +
                      f.edPoz->Caption(),
                  "010|01020|0690|0001");
        // The entry came with P and a ticked box; the B from the picker clears it and is what gets
        // stored.
        EXPECT_FALSE(f.ckBP->Checked());

        f.edZad->SetCaption("17");
        f.sbPodzad->Click();
        EXPECT_EQ(f.edPodzad->Caption(), "9");
        f.edKontrahMa->SetCaption("  ");
        f.nedKwota->SetNEText("12,34");
        f.bbWrite->Click();
    });
    EXPECT_TRUE(saved);
    EXPECT_EQ(task, "17");
    // The button and F2 each opened the picker once, both times not editable, since only TLTL was
    // granted.
    EXPECT_EQ(editable, (std::vector<bool>{false, false}));
    // The form itself is record 0 and the message about the missing source kind is record 1; the
    // stubs open no windows.
    ASSERT_EQ(hook.Shown().size(), 2u);
    EXPECT_EQ(hook.Shown()[1].text, "Niewypełnione pole ŹRODŁO!");
    EXPECT_EQ(entry.kontoWn, "201-01-05/77");
    EXPECT_EQ(entry.kontoMa, "130");  // a blank contractor gives no "/"
    EXPECT_EQ(entry.kwota, grosze(1234));
    // Section 10 and chapter 1020 give 10 * 100000 + 1020 = 1001020; the next two lines combine
    // their fields likewise.
    EXPECT_EQ(entry.dzial * 100000 + entry.rozdzial, 1001020);
    EXPECT_EQ(entry.paragraf * 10 + entry.pozycja, 6901);
    EXPECT_EQ(entry.zadanie * 100 + entry.podzadanie, 1709);
    EXPECT_EQ(entry.dokZrodlo + "|" + entry.dokDw + "|" + entry.dokWzp + "|" + entry.dokBp, "WB|W||B");
    EXPECT_EQ(entry.wydatki.size(), 1u);
    EXPECT_EQ(entry.tresc, "czynsz");

    // With TLKHE the editable picker; without TLTL a message and no picker.
    revokeAll();
    grant("TLTL");
    grant("TLKHE");
    {
        tlfin::TLMng m2;
        tlfin::TLDekret e2;
        edit(m2, e2, 2010, [](TfmKsiegaWeTL& f) { f.sbKontrahWn->Click(); });
    }
    revokeAll();
    {
        tlfin::TLMng m3;
        tlfin::TLDekret e3;
        edit(m3, e3, 2010, [this](TfmKsiegaWeTL& f) {
            // This answer is for the refusal message, not for a picker.
            hook.AnswerResult(ui::mrOk);
            f.sbKontrahWn->Click();
            EXPECT_EQ(f.edKontrahWn->Caption(), "");
        });
    }
    // Only the run with TLKHE added an entry, with true; the run without rights never reached the
    // picker.
    EXPECT_EQ(editable, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(hook.Shown()[hook.Shown().size() - 2].formName, "fmKsiegaWeTL");
    EXPECT_EQ(hook.Shown().back().text, "Brak uprawnień do dostępu słownika!");
}

// The pickers are not replaced here, so the actual windows open and each one needs an answer
// before its button is clicked.
TEST_F(Dekretacja, ButtonsOpenThePickers) {
    grant("TLTL");
    tlfin::TLMng m;
    tlfin::TLDekret entry;
    edit(m, entry, 2010, [this](TfmKsiegaWeTL& f) {
        f.edKontrahWn->SetCaption("5");
        f.edKontoWn->SetCaption("130");
        hook.AnswerResult(ui::mrCancel);
        f.sbKontrahWn->Click();
        hook.AnswerResult(ui::mrCancel);
        f.sbKontoWn->Click();
        // Without a source kind the classification button would show a message instead of its
        // window.
        f.cbZrodlo->SetItemIndex(1);
        f.edDzial->SetCaption("750");
        hook.AnswerResult(ui::mrCancel);
        f.sbKlasyf->Click();
        f.edZad->SetCaption("17");
        hook.AnswerResult(ui::mrCancel);
        f.sbZad->Click();
        f.edPodzad->SetCaption("4");
        hook.Answer([](ui::Form& picker) {
            // The contracts of the task in the form.
            EXPECT_EQ(picker.Find<ui::Edit>("edZad")->Caption(), "17");
            EXPECT_TRUE(picker.Find<ui::CheckBox>("ckZadanie")->Checked());
            picker.SetModalResult(ui::mrCancel);
        });
        f.sbPodzad->Click();
        // Left without choosing: the fields stay.
        EXPECT_EQ(f.edKontrahWn->Caption() + "|" + f.edKontoWn->Caption() + "|" + f.edDzial->Caption() + "|" +
                      f.edZad->Caption() + "|" + f.edPodzad->Caption(),
                  "5|130|750|17|4");
    });
    std::vector<std::string> shown;
    for (const ui::ModalRecord& r : hook.Shown()) shown.push_back(r.formName);
    // Windows are recorded when they open, so the entry form comes first although it closes last.
    EXPECT_EQ(shown, (std::vector<std::string>{"fmKsiegaWeTL", "fmKontrahTL", "fmKontaTL", "fmKlasyfTL", "fmZadaniaTL",
                                                 "fmUmowyTL"}));
}

TEST_F(Dekretacja, SchemeFillsTheFormAndClearedSourceKindStoresNothing) {
    tlfin::TLMng m;
    tlfin::TLDekret entry;
    entry.tresc = "wpłata";
    entry.dokZrodlo = "FV";
    const bool saved = edit(m, entry, 2010, [&](TfmKsiegaWeTL& f) {
        EXPECT_EQ(f.cbSchem->Items(), (std::vector<std::string>{"[1] Opłata stała"}));
        EXPECT_EQ(f.cbZrodlo->ItemIndex(), 0);
        f.nedKwota->SetNEText("5");
        ui::Clipboard::SetAsText("80");
        f.nedKwota->SetFocus();
        f.nedKwota->SetSelStart(1);  // caret after the 5, nothing selected
        f.nedKwota->SetSelLength(0);
        // The whole amount is replaced, not extended at the caret: 5 becomes 80.00, neither 580
        // nor 5.80.
        ui::SendKey(*f.nedKwota, 'V', ui::ssCtrl);  // the clipboard replaces the amount
        EXPECT_EQ(f.nedKwota->GetCurValue(), grosze(8000));
        f.cbSchem->SetFocus();
        // Down from the empty choice selects the only scheme, which fills the form at once.
        ui::SendKey(*f.cbSchem, ui::VK_DOWN);
        EXPECT_EQ(f.edKontoWn->Caption(), "130-1");
        EXPECT_EQ(f.edKontoMa->Caption(), "201-1-5");
        EXPECT_EQ(f.edKontrahMa->Caption(), "123");
        // The scheme's text is added after the operator's own description.
        EXPECT_EQ(f.edTresc->Caption(), "wpłata   opłata");
        EXPECT_EQ(f.nedKwota->GetCurValue(), grosze(8000));  // the amount typed, not the scheme's
        EXPECT_EQ(f.cbZrodlo->ItemIndex(), 1);
        f.edKontrahWn->SetCaption("1");
        if (const char* shots = std::getenv("VELMORA_FORM_SHOTS"))
            f.RenderToPng(std::string(shots) + "/Dekretacja.png");
        // Up on the first item clears the choice in the edit mode.
        f.cbZrodlo->SetItemIndex(0);
        f.cbZrodlo->SetFocus();
        ui::SendKey(*f.cbZrodlo, ui::VK_UP);
        EXPECT_EQ(f.cbZrodlo->ItemIndex(), -1);
        f.bbWrite->Click();
    });
    EXPECT_TRUE(saved);
    EXPECT_EQ(entry.dokZrodlo, "");
    // Clearing the source kind also clears the letter derived from it.
    EXPECT_EQ(entry.dokDw, "");
    // On saving, account and contractor are joined with a slash again.
    EXPECT_EQ(entry.kontoMa, "201-1-5/123");
    EXPECT_EQ(entry.kwota, grosze(8000));
    // The entry came without a section; 750 was filled in by the scheme.
    EXPECT_EQ(entry.dzial, 750);
}

TEST_F(Dekretacja, PresetDescriptionsReadAndWrittenBack) {
    const std::string file = main_->folder() + "/napisy.ini";
    {
        std::ofstream out(file);
        // Count=3 covers Item0 to Item2. Item0 is blank and is dropped from the list, and Item5
        // lies beyond the count and is not read.
        out << "[NAPISY]\nCount=3\nItem0=  \nItem1=A\nItem2=B\nItem5=poza\n";
    }
    {
        TfmKsiegaWeTL f;
        EXPECT_EQ(f.edTresc->Items(), (std::vector<std::string>{"A", "B"}));
    }
    // Opened only after the block above has destroyed the form, so that what it wrote back is in
    // the file.
    core::IniFile ini(file);
    EXPECT_EQ(ini.readInteger("NAPISY", "Count", 0), 3);
    EXPECT_EQ(ini.readString("NAPISY", "Item0", "") + ini.readString("NAPISY", "Item1", "") +
                  ini.readString("NAPISY", "Item2", ""),
              "ABB");
    // Forms created later in this folder would otherwise start with these presets.
    std::remove(file.c_str());
}

TEST_F(Dekretacja, NoOperatorNoFormAndLinkErrorsReachTheCaller) {
    // Login refused: the dialog is cancelled, editEntry is false and no form is shown.
    budget_->exec("update OP_OPER set STATUS = 'Z' where KOD_OPER = 7");
    mng::ConnectionMan::UserServices services;
    int dialogs = 0;
    // The lambda captures nothing, so it reaches the local count through a static pointer, which
    // needs no capture.
    static int* counter = nullptr;
    counter = &dialogs;
    services.loginDialog = [](mng::ConnectionMan&, const std::string&, const std::string&, const std::string&,
                              const std::string&, mng::User&) {
        ++*counter;
        return false;
    };
    mng::ConnectionMan::setUserServices(services);
    {
        tlfin::TLMng m;
        tlfin::TLDekret entry;
        entry.tresc = "==2010_3_1457==";
        EXPECT_FALSE(m.editEntry(entry, 2010));
        EXPECT_FALSE(m.editEntrySimple(entry));
        // The marker names an existing posting, yet the entry is untouched, because the login
        // comes before the look-up.
        EXPECT_EQ(entry.nrPoz, 0);
        EXPECT_GE(dialogs, 2);
    }
    budget_->exec("update OP_OPER set STATUS = 'A' where KOD_OPER = 7");

    budgetLinks({});
    tlfin::TLMng m;
    tlfin::TLDekret entry;
    // The error has to reach the caller each time, not only at the first try.
    for (int i = 0; i < 2; ++i) {
        try {
            m.editEntry(entry, 2010);
            ADD_FAILURE() << "no error";
        } catch (const core::Exception& e) {
            EXPECT_EQ(e.message(), "Lista łącz do bazy danych jest pusta (id systemu: 128)");
        }
    }
    budgetLinks({budget_->path()});
    // The manager that failed twice opens the form once the link is right; the empty lambda leaves
    // it to be cancelled, hence false.
    EXPECT_FALSE(edit(m, entry, 2010, [](TfmKsiegaWeTL&) {}));
    EXPECT_TRUE(m.ownsConnection());
}
