// The value grid, the three prompts and the two editing windows, over the real database.
#include <gtest/gtest.h>

#include "SqrDb.h"
#include "core/Clock.h"
#include "core/DateTime.h"
#include "sqr/SQRScript.h"
#include "sqr/SQRScriptParam.h"
#include "sqr/forms/TfmEditParamsGrid.h"
#include "sqr/forms/TfmEditParamsMem.h"
#include "sqr/forms/TfmSQRParamGetCheckList.h"
#include "sqr/forms/TfmSQRParamGetDate.h"
#include "sqr/forms/TfmSQRParamGetGrid.h"
#include "sqr/forms/TfrmSQRGetCheckList.h"
#include "sqr/forms/TfrmSQRGetDate.h"
#include "sqr/forms/TfrmSQRGetGrid.h"
#include "sqr/forms/TfrmSQRParams.h"
#include "sqr/forms/TfrmSQRParamsCG.h"
#include "print/CalendarDialog.h"
#include "ui/DBGrid.h"
#include "ui/ComboBox.h"
#include "ui/Memo.h"

namespace {

using ParamDialogs = SqrDb;

// Builds a parameter definition without a script file. Below, kind 2 goes with the check list and
// kind 1 with the table; sql holds either a query or fixed lines of the form "key;text".
sqr::SQRScriptParam definition(int kind, const std::string& key, const std::string& list, const std::string& sql,
                               const std::string& titles = {})
{
    sqr::SQRScriptParam p;
    p.setKind(kind);
    p.setKeyField(key);
    p.setListFields(list);
    p.setSqlText(sql);
    p.setDisplayNames(titles);
    return p;
}

// Flattens the grid's dataset to "long name|parameter|value" strings. It walks the dataset itself,
// so the current row is left at the end.
std::vector<std::string> gridRows(sqr::TfrmSQRParamsCG& f)
{
    std::vector<std::string> rows;
    for (f.cdsData.First(); !f.cdsData.Eof(); f.cdsData.Next())
        rows.push_back(f.cdsData.FieldByName("LONGNAME").AsString() + "|" + f.cdsData.FieldByName("PARAM").AsString() +
                       "|" + f.cdsData.FieldByName("VALUE").AsString());
    return rows;
}

}  // namespace

TEST(ParamValueGrid, LoadsLinesWithLongNamesAndStoresThemBackInOrder)
{
    ui::Form host;
    sqr::TfrmSQRParamsCG f(&host);
    sqr::SQRScript script;
    sqr::SQRScriptParam rok;
    rok.setLongName("Rok sprawozdania");
    script.storeParam("ROK", rok);
    sqr::SQRScriptParam lista;
    lista.setLongName(std::string(150, 'x'));
    script.storeParam("LISTA", lista);

    // A line splits at "=" into parameter and value. With nothing before the "=" the whole line
    // becomes the name and the value is empty, which is why "=bez nazwy" is stored back as "=bez
    // nazwy=". The long name of 150 letters is cut to 99, while a parameter the script does not
    // define, such as OD, shows its own name.
    f.load({"ROK=2011", "LISTA=01','07", "OD=", "=bez nazwy", "BEZROWNA"}, &script);
    EXPECT_EQ(gridRows(f), (std::vector<std::string>{"Rok sprawozdania|ROK|2011", std::string(99, 'x') + "|LISTA|01','07",
                                                     "OD|OD|", "=bez nazwy|=bez nazwy|", "BEZROWNA|BEZROWNA|"}));
    std::vector<std::string> lines;
    f.store(lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"ROK=2011", "LISTA=01','07", "OD=", "=bez nazwy=", "BEZROWNA="}));

    // Without a script each row's long name is its parameter name.
    f.load({"ROK=2011"}, nullptr);
    EXPECT_EQ(gridRows(f), std::vector<std::string>{"ROK|ROK|2011"});
    f.clear();
    // The vector still holds the five lines of the first store, so an empty result also proves
    // that store replaces the contents rather than appending.
    f.store(lines);
    EXPECT_TRUE(lines.empty());
}

TEST_F(ParamDialogs, CheckListFromAQueryAndFromAFixedList)
{
    sqr::TfmSQRParamGetCheckList w(nullptr);
    ui::ListBox* items = w.frmSQRGetCheckList->clbData;
    // The answer must be queued before execute, because execute is modal and returns after the
    // handler has closed the window.
    hook.Answer([&](ui::Form&) {
        // Text from a query puts a blank in front of each field, hence the leading one; text from
        // a fixed list, further down, has none.
        EXPECT_EQ(items->Items(), (std::vector<std::string>{" 01 Styczeń", " 02 Luty", " 07 Lipiec"}));
        items->SetChecked(0, true);
        items->SetChecked(2, true);
        w.bbWrite->Click();
    });
    // A listed field the query lacks is skipped; listFields split at "," and ";".
    ASSERT_TRUE(w.execute(definition(2, "KOD", "KOD,NAZWA;BRAK",
                                     "select KOD, NAZWA from T_MIESIACE\norder by KOD")));
    EXPECT_EQ(w.value(), "'01','07'");

    // Nothing checked: an empty value; the three buttons check, invert and uncheck.
    hook.Answer([&](ui::Form&) {
        w.BitBtn1->Click();
        EXPECT_EQ(items->CheckedCount(), 3);
        // With item 1 unchecked, items 0 and 2 are checked; inverting leaves just item 1, whose
        // key is 02.
        items->SetChecked(1, false);
        w.BitBtn2->Click();
        EXPECT_EQ(w.frmSQRGetCheckList->selectedKeys(), "'02'");
        w.BitBtn3->Click();
        w.bbWrite->Click();
    });
    ASSERT_TRUE(w.execute(definition(2, "KOD", "NAZWA", "select * from T_MIESIACE")));
    // An accepted empty choice still makes execute return true, so a caller must tell it from a
    // cancel by the return value and not by the empty text.
    EXPECT_EQ(w.value(), "");

    hook.Answer([&](ui::Form&) {
        EXPECT_EQ(items->Items(), (std::vector<std::string>{"Styczeń", "Luty", "bez klucza"}));
        items->SetChecked(1, true);
        items->SetChecked(2, true);
        w.bbWrite->Click();
    });
    // A line splits at ";" into key and text. The last line has no separator, so it serves as
    // both, and checking it returns 'bez klucza'.
    ASSERT_TRUE(w.execute(definition(2, "", "", "1;Styczeń\n2;Luty\nbez klucza")));
    EXPECT_EQ(w.value(), "'2','bez klucza'");

    // Closing the window without "Wybierz" is a cancel.
    hook.Answer([&](ui::Form& f) { f.Close(); });
    EXPECT_FALSE(w.execute(definition(2, "", "", "1;Styczeń")));
}

TEST_F(ParamDialogs, TableShowsTheListedFieldsUnderTheirTitlesAndReturnsTheKey)
{
    struct Case {
        const char* list;
        const char* titles;
        std::vector<std::string> shown;  // visible columns' titles, in order
    };
    // Columns keep the order of the query, while titles are paired with the list by position:
    // "NAZWA;KOD" with "Nazwa;Kod" shows Kod, then Nazwa. A listed field without a title keeps its
    // field name, a query field left out of the list is hidden, and an empty list shows every
    // column.
    const Case cases[] = {
        {"NAZWA;KOD", "Nazwa;Kod", {"Kod", "Nazwa"}},
        {"NAZWA;KOD", "Nazwa", {"KOD", "Nazwa"}},
        {"nazwa,kod", "Nazwa,Kod", {"Kod", "Nazwa"}},   // lower case matches; a comma separates
        {"KOD, NAZWA", "Kod, Nazwa", {"Kod"}},          // the blank is part of the entry
        {"", "", {"KOD", "NAZWA", "KWARTAL"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.list);
        sqr::TfmSQRParamGetGrid w(nullptr);
        ui::DBGrid* g = w.frmSQRGetGrid->dgrData;
        hook.Answer([&](ui::Form&) {
            std::vector<std::string> shown;
            for (int i = 0; i < g->ColumnCount(); ++i)
                if (g->Columns(i).Visible)
                    shown.push_back(g->Columns(i).Title());
            EXPECT_EQ(shown, c.shown);
            // The result is the key of the current row, so moving to Lipiec makes the window
            // return 07 even in the cases where KOD is not a shown column's title.
            g->DataSet()->Locate("NAZWA", core::Variant(std::string("Lipiec")));
            shot(w, "TfmSQRParamGetGrid");
            w.bbWrite->Click();
        });
        ASSERT_TRUE(w.execute(definition(1, "KOD", c.list, "select KOD, NAZWA, KWARTAL from T_MIESIACE", c.titles)));
        EXPECT_EQ(w.value(), "07");
    }

    // A fixed list: the text column titled with the whole titles text, the key returned.
    sqr::TfmSQRParamGetGrid w(nullptr);
    ui::DBGrid* g = w.frmSQRGetGrid->dgrData;
    hook.Answer([&](ui::Form&) {
        EXPECT_EQ(g->CellText(0, 0), "Styczeń");
        EXPECT_EQ(g->CellText(1, 0), "Luty");
        EXPECT_EQ(g->FindColumn("WARTOSC")->Title(), "Miesiąc");
        EXPECT_FALSE(g->FindColumn("KLUCZ")->Visible);
        g->DataSet()->Next();
        w.bbWrite->Click();
    });
    // A fixed list has its own columns KLUCZ and WARTOSC, so the names KOD and NAZWA given here
    // match nothing and do no harm. One step forward from the first row gives key 2.
    ASSERT_TRUE(w.execute(definition(1, "KOD", "NAZWA", "1;Styczeń\n2;Luty", "Miesiąc")));
    EXPECT_EQ(w.value(), "2");

    // The full edition runs every dictionary text as a query: the database refuses it.
    sqr::TfmSQRParamGetGrid full(nullptr, false);
    EXPECT_THROW(full.execute(definition(1, "KOD", "NAZWA", "1;Styczeń")), core::Exception);
}

TEST(ParamDateDialog, OpensOnTheGivenDateAndReturnsTheChosenOne)
{
    // The clock is fixed before the window is made, since the calendar takes today's date at
    // creation.
    core::FixedClock clock(core::EncodeDate(2011, 3, 15));
    core::ClockOverride use(clock);
    ui::ModalHook hook{[](const std::string& m) { ADD_FAILURE() << m; }};
    sqr::TfmSQRParamGetDate w(nullptr);
    EXPECT_EQ(w.frmSQRGetDate1->date(), core::EncodeDate(2011, 3, 15));  // today when created
    w.setDate(core::EncodeDate(2011, 2, 15));
    hook.Answer([&](ui::Form&) {
        EXPECT_EQ(w.frmSQRGetDate1->date(), core::EncodeDate(2011, 2, 15));
        w.frmSQRGetDate1->mcKalendarz->SetDate(core::EncodeDate(2011, 2, 28));
        // Calling the calendar's handler stands for the double click. It ends the dialog as
        // accepted without the write button, and execute returns true.
        w.frmSQRGetDate1->mcKalendarz->OnDayChosen(w.frmSQRGetDate1->mcKalendarz);  // double click
    });
    ASSERT_TRUE(w.execute(sqr::SQRScriptParam()));
    EXPECT_EQ(w.date(), core::EncodeDate(2011, 2, 28));
    hook.Answer([&](ui::Form&) { w.bbCancel->Click(); });
    EXPECT_FALSE(w.execute(sqr::SQRScriptParam()));
}

TEST(ParamEditWindows, TheTextWindowKeepsClosingAsSavingAndItsFontNotBelowSix)
{
    ui::ModalHook hook{[](const std::string& m) { ADD_FAILURE() << m; }};
    {
        sqr::TfmEditParamsMem w;
        ui::Memo* memo = w.frmSQRParams1->memParams;
        ui::Font f = memo->GetFont();
        f.Size = 7;
        memo->SetFont(f);
        // From 7 the size goes to 6, stays at 6 on the second click, and the plus button brings it
        // back to 7.
        w.sbFontMinusClick(nullptr);
        EXPECT_EQ(memo->GetFont().Size, 6);
        w.sbFontMinusClick(nullptr);
        EXPECT_EQ(memo->GetFont().Size, 6);
        w.sbFontPlusClick(nullptr);
        EXPECT_EQ(memo->GetFont().Size, 7);

        // The title-bar button counts as "Zapisz".
        hook.Answer([&](ui::Form& form) {
            EXPECT_EQ(memo->Lines(), (std::vector<std::string>{"select *", "from T"}));
            memo->SetLines({"select KOD", "from T"});
            // Unlike the check list, where closing means cancel, this window returns true here and
            // hands over the edited lines.
            form.Close();
        });
        ASSERT_TRUE(w.execute({"select *", "from T"}, 500, 400));
        std::vector<std::string> lines;
        w.getLines(lines);
        EXPECT_EQ(lines, (std::vector<std::string>{"select KOD", "from T"}));
    }
    {
        sqr::TfmEditParamsMem w;
        hook.Answer([&](ui::Form&) { w.BitBtn2->Click(); });
        EXPECT_FALSE(w.execute({}, 300, 300));
    }
    // The value window: raw names in the first column, typed values back as lines in order.
    sqr::TfmEditParamsGrid g;
    hook.Answer([&](ui::Form&) {
        data::DataSet& ds = g.frmSQRParams1->cdsData;
        EXPECT_EQ(g.frmSQRParams1->dgrData->CellText(0, 0), "ROK");
        // The last row is MIESIAC, which arrives with an empty value; the edit must be posted
        // before the button is clicked for the new value to be in the dataset.
        ds.Last();
        ds.Edit();
        ds.FieldByName("VALUE").SetAsString("2010");
        ds.Post();
        g.BitBtn1->Click();
    });
    ASSERT_TRUE(g.execute({"ROK=2011", "MIESIAC="}, 400, 400));
    std::vector<std::string> values;
    g.getValues(values);
    EXPECT_EQ(values, (std::vector<std::string>{"ROK=2011", "MIESIAC=2010"}));

    hook.Answer([&](ui::Form&) { g.BitBtn1->Click(); });
    // The same window is used again, so the two lines of the previous run must be gone both from
    // the grid and from the vector passed to getValues.
    ASSERT_TRUE(g.execute({}, 400, 400));
    g.getValues(values);
    EXPECT_TRUE(values.empty());
}
