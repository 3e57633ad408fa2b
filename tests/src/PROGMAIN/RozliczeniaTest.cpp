// The settlements window over a real database: the period, the edit of one settlement
// (and a failed save told to the operator), and the printouts of a settlement's fees and
// of the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "FeeListDb.h"
#include "PROGMAIN/FeeReports.h"
#include "PROGMAIN/TOpisRozliczenia.h"
#include "PROGMAIN/TRP_WykazOS.h"
#include "PROGMAIN/TRP_WykazRozliczen.h"
#include "PROGMAIN/TWykazRozliczenia.h"
#include "core/DateTime.h"
#include "core/DateTimeFormat.h"
#include "ui/Button.h"
#include "ui/DateTimePicker.h"
#include "ui/Edit.h"
#include "ui/Label.h"
#include "ui/Menu.h"
#include "../../platform/print/PrintTestSupport.h"

namespace {

// Adds settlement 8 and four fees to the base database and puts recorders in place of the two
// print functions, so that a test sees what would be printed, under what title and whether as a
// preview. Tests call FormActivate to load the list without showing the window, move the cursor to
// a settlement and click; the answers for modal dialogs are queued beforehand.
struct Settlements : FeeListDb {
    // One call of a print function; rows holds the fee or settlement numbers that were handed
    // over.
    struct Printed {
        std::string title;
        std::vector<int> rows;
        bool preview;
    };
    std::vector<Printed> printed;
    // Both functions are saved while the members are initialised, which is before the
    // constructor's body replaces them.
    decltype(FeeReports::printFees) realFees = FeeReports::printFees;
    decltype(FeeReports::printSettlements) realSettlements = FeeReports::printSettlements;

    Settlements()
    {
        // Dated in March, while settlement 7 is from February, so a period starting on 1 March
        // leaves 8 alone.
        vm.exec("insert into VM_ROZL (ID_ROZL, OPERATOR, KWOTA, CNT, UWAGI, DATA) values (8, 'VELMORA', 4, 1, "
                "'ósme', '2026-03-10')");
        // Settlement 7 gets fees 1, 2 and 4, together 10 + 3 + 5 = 18, while its own row says 2
        // fees and 13. The difference shows whether a figure comes from the settlement or from the
        // register.
        add({.lp = 1, .date = "2026-02-20", .amount = "10", .settlement = "7"});
        add({.lp = 2, .date = "2026-02-21", .amount = "3", .settlement = "7"});
        add({.lp = 3, .date = "2026-02-21", .amount = "4", .settlement = "8"});
        add({.lp = 4, .date = "2026-02-22", .amount = "5", .settlement = "7"});
        // The numbers are copied during the call, because the window goes on using the same data
        // set afterwards.
        FeeReports::printFees = [this](data::DataSet& d, const std::string& title, bool preview) {
            printed.push_back({title, column(d), preview});
        };
        FeeReports::printSettlements = [this](data::DataSet& d, const std::string& title, bool preview) {
            printed.push_back({title, column(d, "ID_ROZL"), preview});
        };
    }
    ~Settlements() override
    {
        // The recorders hold this fixture's address and the functions are shared by the whole
        // program, so the real ones must be back before the fixture is gone.
        FeeReports::printFees = realFees;
        FeeReports::printSettlements = realSettlements;
    }
};

// The list is read with no period, then from 1 March, then on a second activation; the title of
// the printout follows the period applied.
TEST_F(Settlements, PeriodListsAndTitlesTheList)
{
    TWykazRozliczenia w;
    w.FormActivate(&w);
    EXPECT_EQ(column(w.settlements(), "ID_ROZL").size(), 3u);   // with the registration's own
    EXPECT_TRUE(w.bbEdit->Enabled());
    EXPECT_FALSE(w.dtDataPocz->Checked());

    w.btZastosujClick(nullptr);
    w.Zestawienierozlicze1->Click();
    ASSERT_EQ(printed.size(), 1u);
    // With no date ticked the second line of the title is a single space.
    EXPECT_EQ(printed[0].title, "ZESTAWIENIE ROZLICZEŃ VELMORA\n\r ");
    EXPECT_FALSE(printed[0].preview);

    // The start alone is ticked, so the period has no end and the title names just the first day.
    w.dtDataPocz->SetChecked(true);
    w.dtDataPocz->SetDate(core::EncodeDate(2026, 3, 1));
    w.btZastosujClick(nullptr);
    EXPECT_EQ(column(w.settlements(), "ID_ROZL"), (std::vector<int>{8}));
    w.Podgldwydruku2->Click();
    EXPECT_EQ(printed.back().title,
              "ZESTAWIENIE ROZLICZEŃ VELMORA\n\r za okres od " + core::DateToStr(core::EncodeDate(2026, 3, 1)));
    EXPECT_TRUE(printed.back().preview);

    // The period holds on the next activation, the pickers go back to today, unchecked.
    w.FormActivate(&w);
    EXPECT_EQ(column(w.settlements(), "ID_ROZL"), (std::vector<int>{8}));
    EXPECT_FALSE(w.dtDataPocz->Checked());
    EXPECT_EQ(core::DateOf(w.dtDataPocz->Date()), core::Date());
}

// The dialog must open with the values of settlement 7 and write back the two changed ones;
// settlement 8 and the fees tied to 7 stay as they were.
TEST_F(Settlements, EditChangesThatSettlementOnly)
{
    TWykazRozliczenia w;
    w.FormActivate(&w);
    ASSERT_TRUE(w.settlements().Locate("ID_ROZL", core::Variant(7)));
    hook.Answer([](ui::Form& f) {
        auto& d = static_cast<TOpisRozliczenia&>(f);
        EXPECT_EQ(core::DateOf(d.dtData->Date()), core::EncodeDate(2026, 2, 27));
        EXPECT_EQ(d.edOpis->Caption(), "siódme");
        // The count and the amount are those in the settlement's row, 2 and 13, not the 3 fees and
        // 18 found in the register.
        EXPECT_EQ(d.lbIle->Caption(), "2");
        EXPECT_EQ(d.lbKwota->Caption(), "13,00");
        d.edOpis->SetCaption("luty, poprawione");
        d.dtData->SetDate(core::EncodeDate(2026, 2, 28));
        d.bbWrite->Click();
    });
    w.bbEdit->Click();
    // Both changed fields are read in one query, the text and the day joined by a bar.
    EXPECT_EQ(vm.scalar("select UWAGI || '|' || extract(day from DATA) from VM_ROZL where ID_ROZL = 7").toString(),
              "luty, poprawione|28");
    EXPECT_EQ(vm.scalar("select UWAGI from VM_ROZL where ID_ROZL = 8").toString(), "ósme");
    EXPECT_EQ(vm.count("VM_REJESTR", "ID_ROZL = 7"), 3);
    ASSERT_TRUE(w.settlements().Locate("ID_ROZL", core::Variant(7)));
    EXPECT_EQ(w.settlements().FieldByName("UWAGI").AsString(), "luty, poprawione");
}

TEST_F(Settlements, AFailedSaveIsToldAndNothingChanges)
{
    vm.exec("CREATE EXCEPTION E_TEST 'odmowa zapisu'");
    // The trigger refuses any update of VM_ROZL, so the save fails in the database itself, after
    // the dialog has been accepted.
    vm.exec("CREATE TRIGGER VM_TEST_BU FOR VM_ROZL BEFORE UPDATE AS BEGIN EXCEPTION E_TEST; END");
    TWykazRozliczenia w;
    w.FormActivate(&w);
    ASSERT_TRUE(w.settlements().Locate("ID_ROZL", core::Variant(8)));
    hook.Answer([](ui::Form& f) {
        auto& d = static_cast<TOpisRozliczenia&>(f);
        d.edOpis->SetCaption("nowy opis");
        d.bbWrite->Click();
    });
    // The second answer in the queue is for the error box that follows the dialog.
    hook.AnswerResult(ui::mrOk);
    w.bbEdit->Click();
    EXPECT_EQ(hook.Shown().back().caption, "Błąd");
    EXPECT_NE(hook.Shown().back().text.find("odmowa zapisu"), std::string::npos) << hook.Shown().back().text;
    EXPECT_EQ(vm.scalar("select UWAGI from VM_ROZL where ID_ROZL = 8").toString(), "ósme");
    ASSERT_TRUE(w.settlements().Locate("ID_ROZL", core::Variant(8)));
    // The list must go back to the stored text as well, not keep the one that was refused.
    EXPECT_EQ(w.settlements().FieldByName("UWAGI").AsString(), "ósme");
}

// Settlements 2, 7 and 9 in February, listed in that order by the period.
struct ThreeSettlements : FeeListDb {
    // Settlement 7 is taken out and entered again between 2 and 9. With a neighbour on both sides,
    // a description written to the wrong row shows up.
    ThreeSettlements()
    {
        vm.exec("delete from VM_ROZL where ID_ROZL = 7");
        for (const char* row : {"(2, 'VELMORA', 1, 1, 'drugie', '2026-02-05')", "(7, 'VELMORA', 13, 2, 'siódme', '2026-02-27')",
                                "(9, 'VELMORA', 4, 1, 'dziewiąte', '2026-02-28')"})
            vm.exec(std::string("insert into VM_ROZL (ID_ROZL, OPERATOR, KWOTA, CNT, UWAGI, DATA) values ") + row);
    }
    // Joins the three descriptions in order of number, so one comparison covers them all; a
    // deleted settlement is simply missing, as in "drugie|dziewiąte".
    std::string descriptions()
    {
        return vm.scalar("select list(UWAGI, '|') from (select UWAGI from VM_ROZL where ID_ROZL in (2, 7, 9) "
                         "order by ID_ROZL)")
            .toString();
    }
    // The window listing February, the cursor on settlement 7.
    void listFebruary(TWykazRozliczenia& w)
    {
        w.FormActivate(&w);
        w.dtDataPocz->SetChecked(true);
        w.dtDataPocz->SetDate(core::EncodeDate(2026, 2, 1));
        w.btZastosujClick(nullptr);
        // Sorted here because this step checks which settlements are listed, not their order. A
        // failed ASSERT ends this helper and not the test that called it.
        std::vector<int> listed = column(w.settlements(), "ID_ROZL");
        std::sort(listed.begin(), listed.end());
        ASSERT_EQ(listed, (std::vector<int>{2, 7, 9}));
        ASSERT_TRUE(w.settlements().Locate("ID_ROZL", core::Variant(7)));
    }
};

// Closing the dialog activates the window again, which re-reads its list (cursor on the
// first row) before the description is written.
TEST_F(ThreeSettlements, TheEditWritesTheSettlementItWasOpenedFor)
{
    TWykazRozliczenia w;
    listFebruary(w);
    // The order matters in this test: 2 has to be first, so that a cursor sent back to the first
    // row stands on another settlement than the one edited.
    ASSERT_EQ(column(w.settlements(), "ID_ROZL"), (std::vector<int>{2, 7, 9}));
    ASSERT_TRUE(w.settlements().Locate("ID_ROZL", core::Variant(7)));
    hook.Answer([&](ui::Form& f) {
        auto& d = static_cast<TOpisRozliczenia&>(f);
        EXPECT_EQ(d.edOpis->Caption(), "siódme");
        d.edOpis->SetCaption("siódme, poprawione");
        d.bbWrite->Click();
        // Called by hand after the description is accepted and before the edit goes on. A save
        // that followed the cursor would now change "drugie".
        w.FormActivate(&w);
    });
    w.bbEdit->Click();
    EXPECT_EQ(descriptions(), "drugie|siódme, poprawione|dziewiąte");
    // After the save the cursor is back on the edited settlement.
    EXPECT_EQ(w.settlements().FieldByName("ID_ROZL").AsInteger(), 7);
}

// Deleted at another workstation while the dialog was open: the error box, nothing written,
// whether the list was re-read meanwhile or not.
TEST_F(ThreeSettlements, ASettlementDeletedMeanwhileGivesTheErrorBox)
{
    // The first pass deletes settlement 7, so the second enters it again before opening its own
    // window.
    for (const bool reread : {true, false}) {
        SCOPED_TRACE(reread ? "list re-read" : "list as opened");
        if (!reread)
            vm.exec("insert into VM_ROZL (ID_ROZL, OPERATOR, KWOTA, CNT, UWAGI, DATA) values (7, 'VELMORA', 13, 2, "
                    "'siódme', '2026-02-27')");
        TWykazRozliczenia w;
        listFebruary(w);
        hook.Answer([&](ui::Form& f) {
            auto& d = static_cast<TOpisRozliczenia&>(f);
            d.edOpis->SetCaption("nowy opis");
            d.bbWrite->Click();
            // The row goes after bbWrite and before the dialog's caller writes, so the update
            // finds nothing to change.
            vm.exec("delete from VM_ROZL where ID_ROZL = 7");
            if (reread) w.FormActivate(&w);
        });
        hook.AnswerResult(ui::mrOk);
        w.bbEdit->Click();
        // The checks below read the last entry, which an empty list does not have, so the test
        // stops here instead.
        ASSERT_FALSE(hook.Shown().empty());
        EXPECT_EQ(hook.Shown().back().caption, "Błąd");
        // Searching backwards from position 0 can match at the very start alone, so this tests how
        // the message begins; what follows its first line is left open.
        EXPECT_EQ(hook.Shown().back().text.rfind("Zapisanie zmian rozliczenia zakończone niepoprawnie\n", 0), 0u)
            << hook.Shown().back().text;
        EXPECT_EQ(descriptions(), "drugie|dziewiąte");
        EXPECT_EQ(column(w.settlements(), "ID_ROZL"), (std::vector<int>{2, 9}));
    }
}

// Both menu items hand over the same fees, the first for printing and the second for preview. The
// title has three lines: the heading, the settlement's date and its description.
TEST_F(Settlements, FeesOfOneSettlementPrintedUnderItsDateAndDescription)
{
    TWykazRozliczenia w;
    w.FormActivate(&w);
    ASSERT_TRUE(w.settlements().Locate("ID_ROZL", core::Variant(7)));
    w.Drukowanieopat1->Click();
    w.Podgldwydruku1->Click();
    ASSERT_EQ(printed.size(), 2u);
    // The order of the fees is not under test, so they are sorted before comparing.
    std::vector<int> rows = printed[0].rows;
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(printed[0].title, "VELMORA ROZLICZONE\n\r Rozliczenie z dnia " +
                                    core::DateToStr(core::EncodeDate(2026, 2, 27)) + "\n\r siódme");
    EXPECT_FALSE(printed[0].preview);
    EXPECT_TRUE(printed[1].preview);
}

// Here the list is loaded by showing the window, with no call of FormActivate from the test.
TEST_F(Settlements, ShownModallyAndClosedByEsc)
{
    TWykazRozliczenia w;
    hook.Answer([](ui::Form& f) {
        auto& s = static_cast<TWykazRozliczenia&>(f);
        EXPECT_EQ(s.Caption(), "Wykaz rozliczenia Velmora");
        EXPECT_EQ(s.settlements().RecordCount(), 3);
        EXPECT_TRUE(s.bbWrite->Enabled());
        EXPECT_FALSE(s.bbAppend->Visible());
        // 27 is the character code of Esc; the handler takes it as the window's cancel.
        char32_t esc = 27;
        s.FormKeyPress(&s, esc);
    });
    EXPECT_EQ(w.ShowModal(), ui::mrCancel);
}

// The two printouts as PDF, read back: the settlements with their total, one settlement's
// fees under its title.
TEST_F(Settlements, PrintoutsReadBack)
{
    TWykazRozliczenia w;
    w.FormActivate(&w);
    // The PDF files go to the folder of the test database.
    const std::filesystem::path dir = vm.db().folder();
    // The report classes are used directly, because the functions in FeeReports are replaced by
    // recorders in this fixture.
    TRP_WykazRozliczen list;
    list.setData(&w.settlements());
    list.setTitle("ZESTAWIENIE ROZLICZEŃ VELMORA\n\r ");
    list.exportToPdf((dir / "rozl.pdf").string());
    const std::string a = pdfText(dir / "rozl.pdf");
    EXPECT_NE(a.find("ZESTAWIENIE ROZLICZEŃ VELMORA"), std::string::npos) << a;
    EXPECT_NE(a.find("Opis rozliczenia"), std::string::npos) << a;
    EXPECT_NE(a.find("siódme"), std::string::npos) << a;
    EXPECT_NE(a.find("RAZEM"), std::string::npos) << a;
    EXPECT_NE(a.find("17,00"), std::string::npos) << a;   // 0 + 13 + 4

    ASSERT_TRUE(w.settlements().Locate("ID_ROZL", core::Variant(7)));
    // The fees are prepared for the settlement under the cursor, so Locate comes first, and fees()
    // is handed to the report after this call.
    ASSERT_TRUE(w.prepareFees());
    TRP_WykazOS fees;
    fees.setNumberColumn("LP", "ID opł.");
    fees.setData(&w.fees());
    fees.setTitle(w.feesTitle());
    fees.exportToPdf((dir / "oplaty.pdf").string());
    const std::string b = pdfText(dir / "oplaty.pdf");
    EXPECT_NE(b.find("VELMORA ROZLICZONE"), std::string::npos) << b;
    EXPECT_NE(b.find("siódme"), std::string::npos) << b;
    // The total comes from the fees printed, so it is 18,00 and not the 13 in the settlement's own
    // row.
    EXPECT_NE(b.find("18,00"), std::string::npos) << b;   // 10 + 3 + 5
}

}  // namespace
