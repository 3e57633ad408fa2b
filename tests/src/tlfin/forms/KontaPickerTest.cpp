// The chart-of-accounts picker: both tabs with the organ/unit filter kept across them, the
// account texts as the list builds them (four-digit segments included), title order,
// the search with F3/F4 and type-ahead, the current account's marks, choosing and leaving.
#include "PickerDb.h"

#include "data/ClientDataSet.h"
#include "manager/db/StreamDB.h"
#include "tlfin/forms/TfmKontaTL.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/DBGrid.h"
#include "ui/Edit.h"
#include "ui/Label.h"
#include "ui/RadioGroup.h"
#include "ui/TabControl.h"

using tlfin::TfmKontaTL;
using Texts = std::vector<std::string>;

namespace {
// Reads the account text of the row the cursor is on, so each call right after a search step shows
// where that step landed.
std::string current(TfmKontaTL& f) { return f.stream().dataSet().FieldByName("CALEKONTO").AsString(); }
}  // namespace

// Follows one filter value through both tabs, then checks that the text of the row double-clicked
// in the grid is what select() returns.
TEST_F(PickerDb, AccountsByTabAndFilterAndTheChosenText) {
    TfmKontaTL f(nullptr, budget());
    // The answer must be registered before select(), because it runs while the form is shown
    // modally. The form's state is therefore checked inside the lambda and the returned text only
    // after it.
    hook.Answer([&](ui::Form&) {
        EXPECT_EQ(f.Caption(), "Słownik kont ");
        data::ClientDataSet& ds = f.stream().dataSet();
        // Rows follow the account number, not the text: 5 comes before 130, though "130" would
        // sort ahead of "5-1-7/1234" as a string. The two 1234 segments also differ: after "/" it
        // is the contractor, after "-" an ordinary level.
        EXPECT_EQ(column(ds, "CALEKONTO"), (Texts{"5-1-7/1234", "130", "130-1", "133-1", "401-1234", "976", "980"}));
        EXPECT_FALSE(f.dgrData->FindColumn("SUBKONTO9")->Visible);
        EXPECT_FALSE(f.cbDane->Checked());
        EXPECT_FALSE(f.bbAppend->Visible() || f.bbEdit->Visible() || f.bbDelete->Visible());
        EXPECT_TRUE(f.bbWrite->Visible() && f.bbWrite->Enabled());
        EXPECT_EQ(f.bbWrite->Caption(), "Wybierz");

        f.rgKonta->SetItemIndex(1);  // "Organu"
        EXPECT_EQ(column(ds, "CALEKONTO"), (Texts{"5-1-7/1234", "133-1", "980"}));
        // Only the tab changes here, so two rows instead of three prove that the filter was
        // carried over. The third, "201-1-5/123", appears once the filter goes back to index 0.
        f.TabControl->SetTabIndex(1);
        EXPECT_EQ(column(ds, "CALEKONTO"), (Texts{"201-1-5/4567", "202/77"}));
        EXPECT_FALSE(f.dgrData->FindColumn("SUBKONTO9")->Visible);
        f.rgKonta->SetItemIndex(0);  // "Razem"
        EXPECT_EQ(column(ds, "CALEKONTO"), (Texts{"201-1-5/123", "201-1-5/4567", "202/77"}));

        f.dgrData->OnDblClick(f.dgrData);
    });
    EXPECT_EQ(f.select(2010, 3), "201-1-5/123");
}

TEST_F(PickerDb, AccountsOfAnotherYearAndLeavingWithoutChoice) {
    {
        TfmKontaTL f(nullptr, budget());
        hook.Answer([&](ui::Form&) {
            EXPECT_EQ(column(f.stream().dataSet(), "CALEKONTO"), (Texts{"130"}));
            EXPECT_EQ(f.stream().dataSet().FieldByName("NAZWA").AsString(), "Rok następny");
            f.bbCancel->Click();
        });
        EXPECT_EQ(f.select(2011, 3), "");
    }
    TfmKontaTL f(nullptr, budget());
    hook.Answer([&](ui::Form&) {
        EXPECT_TRUE(f.stream().dataSet().IsEmpty());
        // Writing on an empty list still closes the form, and the result is the same empty text
        // that cancelling gives, so a caller can't tell the two apart.
        f.bbWrite->Click();  // nothing to choose: an empty text
    });
    EXPECT_EQ(f.select(2012, 3), "");
}

TEST_F(PickerDb, AccountsOrderedByTheClickedTitle) {
    TfmKontaTL f(nullptr, budget());
    hook.Answer([&](ui::Form&) {
        data::ClientDataSet& ds = f.stream().dataSet();
        f.dgrData->ClickTitle(1);  // "Nazwa " (the contractor column is hidden)
        EXPECT_EQ(f.sortColumn(), "NAZWA");
        // "Środki trwałe" has to come before "Wzajemne rozliczenia". Plain byte order of UTF-8
        // would put Ś after W, so the sort must respect Polish letters.
        EXPECT_EQ(column(ds, "NAZWA"), (Texts{"Budżet", "Dochody", "Materiały 13", "Plan wydatków", "Rachunek bieżący",
                                             "Środki trwałe", "Wzajemne rozliczenia"}));
        f.dgrData->ClickTitle(0);  // "Konto"
        // An empty sort column stands for the default account order, which puts account 5 first
        // again.
        EXPECT_EQ(f.sortColumn(), "");
        EXPECT_EQ(column(ds, "CALEKONTO").front(), "5-1-7/1234");
        f.bbCancel->Click();
    });
    f.select(2010, 3);
}

TEST_F(PickerDb, AccountSearchTypeAheadAndMarks) {
    TfmKontaTL f(nullptr, budget());
    hook.Answer([&](ui::Form&) {
        data::ClientDataSet& ds = f.stream().dataSet();
        // Starting on the last row makes the next check meaningful: landing on "130" shows that
        // new search text restarts from the top instead of going on from the cursor.
        ds.Last();
        f.edKonto->SetCaption("13");  // from the first row: the account text starts with it
        EXPECT_EQ(current(f), "130");
        EXPECT_EQ(f.lbOJ->Caption(), "Jednostki");
        EXPECT_EQ(f.lbSum->Caption(), "sumaryczne");
        EXPECT_EQ(f.lbBil->Caption(), "bilansowe");
        EXPECT_EQ(f.lbBlok->Caption(), "czynne");
        EXPECT_EQ(f.lbDwustronne->Caption(), "salda jednostronne");
        // The handler takes the key by reference and zeroes it once used, so the variable has to
        // be set again before each further press.
        int f3 = ui::VK_F3;
        f.OnKeyDown(&f, f3, {});
        EXPECT_EQ(f3, 0);
        EXPECT_EQ(current(f), "130-1");
        f.sbNext->Click();
        EXPECT_EQ(current(f), "133-1");
        EXPECT_EQ(f.lbOJ->Caption(), "Organu");
        EXPECT_EQ(f.lbDwustronne->Caption(), "salda dwustronne");
        f3 = ui::VK_F3;
        f.OnKeyDown(&f, f3, {});
        EXPECT_EQ(current(f), "401-1234");  // by its name, "Materiały 13"
        EXPECT_EQ(f.lbSum->Caption(), "księgowe");
        f3 = ui::VK_F3;
        f.OnKeyDown(&f, f3, {});
        EXPECT_EQ(current(f), "401-1234");  // no further match: stays
        // F4 steps back to the nearest earlier match, from 401-1234 to 133-1.
        int f4 = ui::VK_F4;
        f.OnKeyDown(&f, f4, {});
        EXPECT_EQ(current(f), "133-1");
        f.edKonto->SetCaption("trwał");  // names upper-cased on both sides
        EXPECT_EQ(current(f), "5-1-7/1234");
        f.edKonto->SetCaption("");
        EXPECT_EQ(ds.RecNo(), 1);

        // Type-ahead on the account column: the next row whose account starts with the key.
        f.dgrData->SetSelectedIndex(0);
        char32_t key = U'9';
        f.dgrData->OnKeyPress(f.dgrData, key);
        EXPECT_EQ(current(f), "976");
        EXPECT_EQ(f.lbBil->Caption(), "pozabilansowe");
        // Type-ahead only looks forward: 401-1234 does start with 4, but it lies before 976, so
        // the search doesn't wrap round to it.
        key = U'4';
        f.dgrData->OnKeyPress(f.dgrData, key);
        EXPECT_EQ(current(f), "980");  // no match after it: the last row
        f.dgrData->SetSelectedIndex(1);  // "Nazwa "
        // The cursor was left on the last row, so without this step the forward search could not
        // reach "Materiały 13".
        ds.First();
        key = U'M';
        f.dgrData->OnKeyPress(f.dgrData, key);
        EXPECT_EQ(current(f), "401-1234");

        if (const std::string png = shot("TfmKontaTL"); !png.empty()) f.RenderToPng(png);
        // Enter in the grid chooses the current row, 401-1234, and the key is consumed by being
        // zeroed.
        key = U'\r';
        f.dgrData->OnKeyPress(f.dgrData, key);
        EXPECT_EQ(key, U'\0');
    });
    EXPECT_EQ(f.select(2010, 3), "401-1234");
}
