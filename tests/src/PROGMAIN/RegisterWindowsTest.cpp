// The payers list, the fee browser and the inflow summary over a real database, driven
// offscreen; their printouts read from the previewed pages or a PDF.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <filesystem>
#include <fstream>

#include "DBFILTER/DBLookupFilter.h"
#include "PROGMAIN/TOpcjeWydrukow.h"
#include "PROGMAIN/TPARAMS.h"
#include "PROGMAIN/TWykazDlaPlatnika.h"
#include "PROGMAIN/TWykazKontrah.h"
#include "PROGMAIN/T_fmBaseZest.h"
#include "PROGMAIN/TfmPrzegladanieOplat.h"
#include "PROGMAIN/TfmZestWplywow.h"
#include "VmDb.h"
#include "core/IniFile.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "manager/db/StreamDB.h"
#include "print/PageList.h"
#include "print/PreviewForm.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/DBGrid.h"
#include "ui/DBLookupComboBox.h"
#include "ui/DateTimePicker.h"
#include "ui/Edit.h"
#include "ui/Label.h"
#include "ui/Menu.h"
#include "ui/ModalHook.h"
#include "ui/RadioGroup.h"
#include "ui/TreeView.h"
#include "TestHelpers.h"

namespace fs = std::filesystem;

namespace {

// Gives the whole line holding the first occurrence of what, without its newline, or an empty
// string when the text is absent. Printed figures are checked on the line of their label this way,
// so that the same figure elsewhere on the page does not count. Later occurrences are not looked
// at.
std::string lineAround(const std::string& text, const std::string& what)
{
    std::size_t at = text.find(what);
    if (at == std::string::npos)
        return {};
    const std::size_t b = text.rfind('\n', at);
    const std::size_t e = text.find('\n', at);
    // For "ab\ncd\nef" and "cd" the newlines are at 2 and 5, so the result starts at 3 and takes 5
    // - 2 - 1 = 2 characters. On the first line b is npos, and the unsigned arithmetic wraps so
    // that the length comes out as e; on the last line the rest of the text is taken.
    return text.substr(b == std::string::npos ? 0 : b + 1, e == std::string::npos ? std::string::npos : e - b - 1);
}

// Common ground of the window tests: a database with three fee kinds, a hook that answers modal
// windows, and the text of what was previewed. A test inserts its rows first, then queues an
// answer with hook.Answer, then calls ShowModal; the answer runs while the window is open and has
// to close it, after which the test looks at the previews and the stored settings.
struct Windows : ::testing::Test {
    VmDb vm;
    // What the hook reports through this callback becomes a failure of the running test.
    ui::ModalHook hook{[](const std::string& m) { ADD_FAILURE() << m; }};
    // One entry for a preview, in the order they were made, with the text of its pages joined.
    std::vector<std::string> previewed;

    Windows()
    {
        // The handler is set for the whole program and holds this fixture's address, so the
        // destructor has to take it off again.
        prn::PreviewForm::SetPreviewHandler([this](const prn::PageList& pages, prn::Report*, bool) {
            std::string all;
            for (int i = 0; i < pages.Count(); ++i)
                all += pages.PageText(i);
            previewed.push_back(all);
        });
        // Parameters stored by an earlier test must not reach this one; a file that does not exist
        // is no error here.
        fs::remove(Parametry().fileName());
        // The first value is the kind number that fee() takes as kind. The amounts 17, 21 and 80
        // belong to the kinds, and a fee may carry another amount.
        vm.exec("insert into VM_SLOW values (1, 'Pełnomocnictwo', 17, 0, 0, 'PE')");
        vm.exec("insert into VM_SLOW values (2, 'Zaświadczenie', 21, 0, 0, 'ZA')");
        vm.exec("insert into VM_SLOW values (3, 'Zezwolenie', 80, 0, 0, 'ZE')");
    }
    ~Windows() override
    {
        // Left in place, the handler would write to a list that is gone when the next preview
        // comes.
        prn::PreviewForm::SetPreviewHandler(nullptr);
        // With an error code the removal does not throw, and an exception leaving a destructor
        // would end the whole test program.
        std::error_code ec;
        fs::remove(Parametry().fileName(), ec);
    }
    // Inserts one register row. The date serves as both DATA and DATA_DOK, and the payer's name
    // and the description are made from lp, so "Płatnik 2" on a printout points to fee 2. kwota
    // goes into the SQL as a bare number and needs a decimal point. A refund takes both a negative
    // kwota and zwrot 1. A zero osoba or adres is stored as null.
    void fee(int lp, const char* date, const char* kwota, char dokument, int kind, int zwrot = 0, int osoba = 0,
             int adres = 0)
    {
        vm.exec("insert into VM_REJESTR (LP, DATA, DATA_DOK, NAZWA, KWOTA, DOKUMENT, ID_OPLATY, ZWROT, ID_OSOBY, "
                "ID_ADRESU, OPIS, SESJA) values (" + std::to_string(lp) + ", '" + date + "', '" + date +
                "', 'Płatnik " + std::to_string(lp) + "', " + kwota + ", '" + std::string(1, dokument) + "', " +
                std::to_string(kind) + ", " + std::to_string(zwrot) + ", " +
                (osoba ? std::to_string(osoba) : std::string("null")) + ", " +
                (adres ? std::to_string(adres) : std::string("null")) + ", 'opis " + std::to_string(lp) + "', 0)");
    }
    // Kind 'P' is stored as not a natural person and gets a second row in NM_PRAWNE with its
    // category, null when kateg is 0; for another kind kateg is not used. The name is copied
    // unchanged to NAZWA_UP, so callers write it in capitals, and it is pasted between quotes, so
    // it must not hold an apostrophe.
    void person(int id, char kind, const std::string& name, int kateg = 0)
    {
        vm.exec("insert into NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA, NAZWA_UP) values (" +
                std::to_string(id) + ", '" + kind + "', '" + (kind == 'P' ? "N" : "T") + "', '" + name + "', '" +
                name + "')");
        if (kind == 'P')
            vm.exec("insert into NM_PRAWNE (ID_OSOBY, NAZWA, ID_KATEG) values (" + std::to_string(id) + ", '" + name +
                    "', " + (kateg ? std::to_string(kateg) : std::string("null")) + ")");
    }
    // The house number is fixed at 5 and the post office repeats the town, which is why the tests
    // expect "19-300 Ełk, Długa 5" for address 100.
    void address(int id, int osoba, const std::string& miasto, const std::string& ulica, const std::string& kod)
    {
        vm.exec("insert into NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, ULICA, DOM, KOD, POCZTA) values (" +
                std::to_string(id) + ", " + std::to_string(osoba) + ", '" + miasto + "', '" + ulica + "', '5', '" +
                kod + "', '" + miasto + "')");
    }
};

// --- payers list ---

struct Payers : Windows {
    // Four people without fees; the tests add those. Person 10 has two addresses, which tells a
    // choice by person from a choice by address, and the two 'P' payers are in different
    // categories.
    Payers()
    {
        vm.exec("insert into NM_SLKAT values (901, 'Spółki gminne')");
        vm.exec("insert into NM_SLKAT values (902, 'Banki')");
        person(10, 'F', "NOWAK ANNA");
        address(100, 10, "Ełk", "Długa", "19-300");
        address(101, 10, "Olecko", "Krótka", "19-400");
        person(20, 'P', "WODOCIĄGI GMINNE", 901);
        address(200, 20, "Ełk", "Wodna", "19-300");
        person(30, 'P', "BANK SPÓŁDZIELCZY", 902);
        address(300, 30, "Ełk", "Bankowa", "19-300");
        // No test gives this person a fee, so the name must stay off the list.
        person(40, 'F', "BEZ OPŁAT JAN");
        address(400, 40, "Ełk", "Pusta", "19-300");
    }
    // Gives the rows in the order of the list as name@address number, so one comparison checks the
    // order, the address and the absence of duplicates. The walk leaves the cursor at the end, so
    // a test that acts on a row has to locate it afterwards.
    std::vector<std::string> names(TWykazKontrah& w)
    {
        std::vector<std::string> out;
        data::DataSet& ds = w.payers().dataSet();
        for (ds.First(); !ds.Eof(); ds.Next())
            out.push_back(ds.FieldByName("NAZWA").AsString() + "@" + ds.FieldByName("ID_ADRESU").AsString());
        return out;
    }
};

// The list is opened once over an empty register and once with four fees of three payers. Address
// 101 and person 40 have no fees and must be missing, and the rows come in order of name.
TEST_F(Payers, ListsOnlyPayersWithAFeeAtThatAddress)
{
    TWykazKontrah empty;
    // The answer is queued before ShowModal, which does not return until the window is closed from
    // inside it.
    hook.Answer([&](ui::Form& f) {
        EXPECT_TRUE(names(empty).empty());
        f.Find<ui::Button>("bbWrite")->Click();
    });
    empty.ShowModal();

    fee(1, "2026-03-02", "17", 'K', 1, 0, 10, 100);
    fee(2, "2026-03-03", "21", 'K', 2, 0, 20, 200);
    fee(3, "2026-03-04", "80", 'P', 3, 0, 30, 300);
    // The same person at the same address as fee 1: the payer must still take one row.
    fee(4, "2026-03-05", "17", 'K', 1, 0, 10, 100);
    TWykazKontrah w;
    hook.Answer([&](ui::Form& f) {
        EXPECT_EQ(names(w), (std::vector<std::string>{"BANK SPÓŁDZIELCZY@300", "NOWAK ANNA@100", "WODOCIĄGI GMINNE@200"}));
        // Row 1 counted from zero is NOWAK ANNA, so the cell shows address 100 put together from
        // code, town, street and house.
        EXPECT_EQ(w.dgrData->CellText(1, 1), "19-300 Ełk, Długa 5") << w.dgrData->CellText(1, 1);
        f.Find<ui::Button>("bbWrite")->Click();
    });
    EXPECT_EQ(w.ShowModal(), ui::mrOk);
}

// One window goes through a chain of filters, and what is set for one step stays for the next
// unless it is changed. The category is the exception: it works for one press of btZastosuj.
TEST_F(Payers, FiltersByKindNameAndCategoryOnce)
{
    fee(1, "2026-03-02", "17", 'K', 1, 0, 10, 100);
    fee(2, "2026-03-03", "21", 'K', 2, 0, 20, 200);
    fee(3, "2026-03-04", "80", 'P', 3, 0, 30, 300);
    TWykazKontrah w;
    hook.Answer([&](ui::Form& f) {
        auto* zastosuj = f.Find<ui::Button>("btZastosuj");
        zastosuj->Click();   // no kind chosen: no condition
        EXPECT_EQ(names(w).size(), 3u);
        w.rgOsoby->SetItemIndex(0);
        EXPECT_TRUE(w.cbKategoria->Visible());
        // Category 901 is that of WODOCIĄGI GMINNE; the bank is in 902 and drops out.
        w.cbKategoria->SetKeyValue(core::Variant(901));
        w.cbKategoria->Click();
        zastosuj->Click();
        EXPECT_EQ(names(w), (std::vector<std::string>{"WODOCIĄGI GMINNE@200"}));
        zastosuj->Click();   // the category counted once
        EXPECT_EQ(names(w), (std::vector<std::string>{"BANK SPÓŁDZIELCZY@300", "WODOCIĄGI GMINNE@200"}));
        w.edNazwa->SetCaption("bank");   // no wildcard: the whole name only
        zastosuj->Click();
        EXPECT_TRUE(names(w).empty());
        // The pattern is in small letters and the stored name in capitals, so a match also shows
        // that letter case does not matter.
        w.edNazwa->SetCaption("bank%");
        zastosuj->Click();
        EXPECT_EQ(names(w), (std::vector<std::string>{"BANK SPÓŁDZIELCZY@300"}));
        w.edNazwa->SetCaption("o'brien");   // an apostrophe is text, not syntax
        zastosuj->Click();
        EXPECT_TRUE(names(w).empty());
        // The name has to be emptied, or it would go on excluding the payers in the next steps.
        w.edNazwa->SetCaption("");
        w.rgOsoby->SetItemIndex(1);
        EXPECT_FALSE(w.cbKategoria->Visible());
        zastosuj->Click();
        EXPECT_EQ(names(w), (std::vector<std::string>{"NOWAK ANNA@100"}));

        // The printed list of the rows as filtered, then of all.
        f.Find<ui::MenuItem>("Wydruklistykontrahentw1")->Click();
        // Back to the 'P' payers, with no name and the category already used up, so the second
        // printout has both of them.
        w.rgOsoby->SetItemIndex(0);
        zastosuj->Click();
        f.Find<ui::MenuItem>("Wydruklistykontrahentw1")->Click();
        f.Find<ui::Button>("bbWrite")->Click();
    });
    w.ShowModal();
    ASSERT_EQ(previewed.size(), 2u);
    EXPECT_TRUE(has(previewed[0], "LISTA STAŁYCH PŁATNIKÓW"));
    // The mark is looked for on the payer's own line: "nie" for the 'F' person, "TAK" for the 'P'
    // payers below.
    EXPECT_TRUE(has(lineAround(previewed[0], "NOWAK ANNA"), "nie")) << previewed[0];
    EXPECT_TRUE(has(previewed[0], "19-300 Ełk, Długa 5")) << previewed[0];
    EXPECT_FALSE(has(previewed[0], "BANK"));
    EXPECT_TRUE(has(lineAround(previewed[1], "BANK SPÓŁDZIELCZY"), "TAK")) << previewed[1];
    EXPECT_TRUE(has(lineAround(previewed[1], "WODOCIĄGI GMINNE"), "TAK")) << previewed[1];
}

// The two menu items choose differently: the list of fees goes by person and shows 2 rows, the
// report goes by person and address and has fee 1 alone.
TEST_F(Payers, FeesOfAPayerAndTheReportAtOneAddress)
{
    // Fees of NOWAK ANNA at both addresses; the kind's amount differs from the fees'.
    fee(1, "2026-03-02", "11.50", 'K', 1, 0, 10, 100);
    fee(2, "2026-03-03", "33", 'K', 2, 0, 10, 101);
    fee(3, "2026-03-04", "80", 'P', 3, 0, 20, 200);
    TWykazKontrah w;
    hook.Answer([&](ui::Form& f) {
        // The menu items work on the payer under the cursor, so it is placed first.
        ASSERT_TRUE(w.payers().locate("ID_ADRESU", core::Variant(100)));
        // Every fee of the person, whatever the address.
        hook.Answer([&](ui::Form& g) {
            auto& fees = dynamic_cast<TWykazDlaPlatnika&>(g);
            EXPECT_EQ(fees.lbNazwa->Caption(), "NOWAK ANNA");
            EXPECT_EQ(fees.lbAdres->Caption(), "19-300 Ełk, Długa 5");
            EXPECT_EQ(fees.fees().dataSet().RecordCount(), 2);
            g.Find<ui::Button>("bbWrite")->Click();
        });
        f.Find<ui::MenuItem>("miWykazoplat1")->Click();
        // Only those recorded at the chosen address (the list was read again on return).
        ASSERT_TRUE(w.payers().locate("ID_ADRESU", core::Variant(100)));
        hook.Answer([&](ui::Form& g) {
            auto& dlg = dynamic_cast<TOpcjeWydrukow&>(g);
            EXPECT_FALSE(dlg.rbWgRodzajow->Enabled());
            EXPECT_FALSE(dlg.rbDziennik->Enabled());
            EXPECT_TRUE(dlg.rbRWykaz->Enabled());
            g.Find<ui::Button>("btPodglad")->Click();
            g.Find<ui::Button>("bbWrite")->Click();
        });
        f.Find<ui::MenuItem>("miRaportDlaPlatnika")->Click();
        f.Find<ui::Button>("bbWrite")->Click();
    });
    w.ShowModal();
    ASSERT_EQ(previewed.size(), 1u);
    // Fee 1 alone gives 11,50. With the fee at address 101 it would be 44,50, and with the kind's
    // amount 17,00.
    EXPECT_TRUE(has(lineAround(previewed[0], "RAZEM KWOTA VELMORA"), "11,50")) << previewed[0];
    EXPECT_FALSE(has(previewed[0], "Płatnik 2"));
}

// --- fee browser ---

TEST_F(Windows, BrowserTreeOfMonthsAndTheDaysTotals)
{
    // Fee 1 puts a second year on the list, fees 2 to 4 share one day, and fee 5 makes a second
    // month in 2026.
    fee(1, "2025-12-30", "5", 'K', 1);
    fee(2, "2026-03-02", "17", 'K', 1);
    fee(3, "2026-03-02", "1234.50", 'P', 2);
    fee(4, "2026-03-02", "-17", 'K', 1, 1);
    fee(5, "2026-05-14", "21", 'K', 2);
    TfmPrzegladanieOplat w;
    hook.Answer([&](ui::Form& f) {
        // The newest year comes first and is the one the tree opens with, so its top nodes are the
        // months of 2026 that have fees.
        EXPECT_EQ(w.cbRok->Items(), (std::vector<std::string>{"2026", "2025"}));
        const auto months = w.olnListyPlac->Children({});
        ASSERT_EQ(months.size(), 2u);
        EXPECT_EQ(w.olnListyPlac->NodeText(months[0]), "Marzec");
        // March, the third month, carries its number with a minus sign.
        EXPECT_EQ(w.olnListyPlac->NodeData(months[0]), -3);
        EXPECT_EQ(w.olnListyPlac->NodeText(months[1]), "Maj");
        const auto days = w.olnListyPlac->Children(months[0]);
        ASSERT_EQ(days.size(), 1u);
        EXPECT_EQ(w.olnListyPlac->NodeText(days[0]), "2.03, poniedziałek");

        w.olnListyPlac->SetSelected(months[0]);   // a month changes nothing
        EXPECT_EQ(w.lbPodsumowanie->Caption(), "");
        w.olnListyPlac->SetSelected(days[0]);
        EXPECT_EQ(w.lbTytul->Caption(), "Velmora:  02 marca 2026, poniedziałek");
        // The refund counts as a fee and lowers the sum: 17 + 1234.50 - 17 = 1234.50 from 3 rows.
        EXPECT_EQ(w.lbPodsumowanie->Caption(), "Razem zarejestrowanych opłat: 3, na łączną kwotę 1 234,50 zł.");
        EXPECT_EQ(w.dgrDane->DataSet()->RecordCount(), 3);
        // Titles are counted from zero. The amounts in rising order are -17, 17 and 1234.50, so
        // the refund, LP 4, comes first.
        w.dgrDane->ClickTitle(2);   // "Kwota"
        w.dgrDane->DataSet()->First();
        EXPECT_EQ(w.dgrDane->DataSet()->FieldByName("LP").AsInteger(), 4);

        // A day whose fees are gone since the tree was built.
        vm.exec("delete from VM_REJESTR where DATA = '2026-05-14'");
        const auto may = w.olnListyPlac->Children(months[1]);
        w.olnListyPlac->SetSelected(may[0]);
        // The text is compared up to the amount, which leaves open how an empty day's sum is
        // written.
        EXPECT_TRUE(has(w.lbPodsumowanie->Caption(), "opłat: 0, na łączną kwotę ")) << w.lbPodsumowanie->Caption();

        // The index is set in code and the handler then called by hand. Index 1 is 2025, whose one
        // fee is from December.
        w.cbRok->SetItemIndex(1);
        w.cbRok->OnChange(w.cbRok);
        ASSERT_EQ(w.olnListyPlac->Children({}).size(), 1u);
        EXPECT_EQ(w.olnListyPlac->NodeText(w.olnListyPlac->Children({})[0]), "Grudzień");
        f.Find<ui::Button>("bbWrite")->Click();
    });
    w.ShowModal();
    // The place of the window is read after ShowModal has returned, since closing stores it. The
    // order is left, top, height, width, with height before width.
    const std::string stored = core::IniFile(T_fmBaseZest::settingsFile()).readString("FRMSETTINGS", "FRM_DAWVM", "");
    EXPECT_EQ(stored, std::to_string(w.Left()) + "," + std::to_string(w.Top()) + "," + std::to_string(w.Height()) +
                          "," + std::to_string(w.Width()));
}

// With no fees there is no year to choose, so the index stays at -1 and the tree is empty, and the
// window must still open and close.
TEST_F(Windows, BrowserOfAnEmptyRegister)
{
    TfmPrzegladanieOplat w;
    hook.Answer([&](ui::Form& f) {
        EXPECT_TRUE(w.cbRok->Items().empty());
        EXPECT_EQ(w.cbRok->ItemIndex(), -1);
        EXPECT_TRUE(w.olnListyPlac->Children({}).empty());
        f.Find<ui::Button>("bbWrite")->Click();
    });
    w.ShowModal();
}

// --- inflow summary ---

// The output menu opens under its button, wherever the window stands.
TEST_F(Windows, TheInflowSummarysOutputMenuOpensAtItsButton)
{
    TfmZestWplywow w;
    hook.Answer([&](ui::Form& f) {
        // The window is moved off the corner of the screen, so that a menu placed by coordinates
        // inside the window would land elsewhere. The events are processed for the move to take
        // effect before positions are read.
        f.SetLeft(140);
        f.SetTop(90);
        QApplication::processEvents();
        w.BitBtn1->Click();
        QApplication::processEvents();
        QWidget* menu = QApplication::activePopupWidget();
        ASSERT_TRUE(menu);
        const QWidget* button = nullptr;
        // The Qt widget is needed for its place on the screen, and it is found by its object name
        // in the first top window that has it.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (!button) button = top->findChild<QWidget*>("BitBtn1");
        ASSERT_TRUE(button);
        // A popup's position is in screen coordinates, so the button's lower left corner is mapped
        // to them before comparing.
        EXPECT_EQ(menu->pos(), button->mapToGlobal(QPoint(0, button->height())));
        menu->close();
        f.SetModalResult(ui::mrCancel);
    });
    w.ShowModal();
}

// The fees sit on the edges of the rules: first and last day, a day too late, a pair that cancels
// out, a zero amount and an unnamed letter. The summary is previewed with three kinds, then with
// two, then asked for with none.
TEST_F(Windows, InflowSummaryByKindAndChannel)
{
    fee(1, "2026-03-01", "17", 'K', 1);
    fee(2, "2026-03-02", "17", 'K', 1);
    fee(3, "2026-03-02", "-17", 'K', 1, 1);
    fee(4, "2026-03-31", "21", 'P', 2);
    fee(5, "2026-03-31", "-21", 'P', 2, 1);   // cancels out: no line
    fee(6, "2026-03-15", "80", 'U', 3);       // a letter outside the names
    fee(7, "2026-03-15", "0", 'K', 3);        // never counts
    fee(8, "2026-04-01", "500", 'K', 3);      // after the period
    fee(9, "2026-03-31", "33", 'B', 2);     // the last day counts
    TfmZestWplywow w;
    hook.Answer([&](ui::Form& f) {
        w.edDataOD->SetDate(core::EncodeDate(2026, 3, 1));
        w.edDataDO->SetDate(core::EncodeDate(2026, 3, 31));
        // One row for each kind of the fixture; the loops below rely on there being three.
        ASSERT_EQ(w.lfRodzaje->GetItemsCount(), 3);
        for (int i = 0; i < 3; ++i)
            w.lfRodzaje->SetCheckedItem(i, true);
        f.Find<ui::MenuItem>("pmiPodglad")->Click();
        // Row 2 is the kind with the fee of 80, so its amount must leave the second printout and
        // the title must say that kinds were chosen.
        w.lfRodzaje->SetCheckedItem(2, false);
        f.Find<ui::MenuItem>("pmiPodglad")->Click();
        for (int i = 0; i < 3; ++i)
            w.lfRodzaje->SetCheckedItem(i, false);
        // The answer has to wait in the queue before the click, because the warning is modal.
        // Nothing is printed, so the number of previews stays at 2.
        hook.AnswerResult(ui::mrOk);   // the warning
        f.Find<ui::MenuItem>("pmiDrukowanie")->Click();
        // These ticks are the ones in force when the window closes, and so the ones stored.
        w.lfRodzaje->SetCheckedItem(0, true);
        w.lfRodzaje->SetCheckedItem(2, true);
        f.Find<ui::Button>("bbWrite")->Click();
    });
    w.ShowModal();
    ASSERT_EQ(previewed.size(), 2u);
    const std::string& all = previewed[0];
    EXPECT_TRUE(has(all, "Zestawienie wpływów Velmora"));
    EXPECT_FALSE(has(all, "(wybrane rodzaje)"));
    // Pełnomocnictwo, cash: 17 + 17 - 17 = 17, refunds -17, balance 34.
    EXPECT_TRUE(has(lineAround(all, "Wpłata w kasie"), "17,00")) << all;
    EXPECT_TRUE(has(lineAround(all, "Wpłata w kasie"), "-17,00")) << all;
    EXPECT_TRUE(has(lineAround(all, "Wpłata w kasie"), "34,00")) << all;
    EXPECT_FALSE(has(all, "Przelew bankowy"));   // 21 - 21
    EXPECT_TRUE(has(lineAround(all, "Wpłata w banku"), "33,00")) << all;
    EXPECT_FALSE(has(all, "500,00"));
    // Totals: fees 17 + 0 + 80 + 33 = 130, refunds -38, balance 168.
    const std::string total = lineAround(all, "Razem dla całego zestawienia");
    // The refunds include the -21 of the transfer whose line is left out: -17 - 21 = -38. The
    // balance is the fees less the refunds, 130 + 38 = 168, which is also the sum of the payments
    // 17 + 17 + 21 + 80 + 33.
    EXPECT_TRUE(has(total, "130,00")) << total;
    EXPECT_TRUE(has(total, "-38,00")) << total;
    EXPECT_TRUE(has(total, "168,00")) << total;
    EXPECT_TRUE(has(previewed[1], "(wybrane rodzaje)"));
    EXPECT_FALSE(has(previewed[1], "80,00"));
    // The summary window itself is entry 0 and the warning entry 1.
    ASSERT_EQ(hook.Shown().size(), 2u);
    EXPECT_EQ(hook.Shown()[1].text, "Nie wybrano rodzajów opłat do zestawienia");
    EXPECT_EQ(hook.Shown()[1].caption, "Brak danych");
    // The ticked rows are kept as their positions.
    EXPECT_EQ(core::IniFile(T_fmBaseZest::settingsFile()).readString("FRMSETTINGS", "LSTRODZ", ""), ".0.2.");

    // A new window takes its ticks from the settings, so it is made after the first one has been
    // closed.
    TfmZestWplywow again;
    hook.Answer([&](ui::Form& f) {
        EXPECT_TRUE(again.lfRodzaje->GetCheckedItem(0));
        EXPECT_FALSE(again.lfRodzaje->GetCheckedItem(1));
        EXPECT_TRUE(again.lfRodzaje->GetCheckedItem(2));
        f.Close();   // the frame's close stores the kinds too
    });
    again.ShowModal();
}

}  // namespace
