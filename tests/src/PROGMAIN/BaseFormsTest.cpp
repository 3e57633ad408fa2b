// The base forms' button rules (save, cancel, close, view-only, grid buttons, the
// browse/edit cycle) and the keys they share, on real forms offscreen.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>
#include <string>

#include "baseforms/T_FEDITMULTI.h"
#include "baseforms/T_FGRID.h"
#include "data/DataSource.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/DBGrid.h"
#include "ui/DBNavigator.h"
#include "ui/Edit.h"
#include "ui/ModalHook.h"
#include "ui/Panel.h"
#include "ui/Types.h"

namespace {

// Messages the hook hands to this callback become non-fatal failures: the test is marked failed
// but carries on.
struct Hook : ui::ModalHook {
    Hook() : ui::ModalHook([](const std::string& m) { ADD_FAILURE() << m; }) {}
};

// Counts how often the form asks each question. The comma operator raises the counter before the
// answer is given, so refused saves and closes are counted too.
struct EditOne : T_FEDITONE {
    int saves = 0, cancels = 0, closes = 0;
    bool saveAnswer = true, closeAnswer = true;
    bool save() override { return ++saves, saveAnswer; }
    bool canCancel() override { return ++cancels, true; }
    bool canClose() override { return ++closes, closeAnswer; }
};

// Shows the form modally, runs the test's clicks inside and returns the modal result.
template <class F> int runModal(Hook& hook, F& form, std::function<void(F&)> clicks)
{
    // The answer has to be in place before ShowModal(), because the clicks run inside that call.
    // The lambda holds clicks and form by reference, so it is only valid while runModal is on the
    // stack.
    hook.Answer([&](ui::Form&) {
        clicks(form);
        // A result still at mrNone means no click closed the form. Turning it into mrAbort gives
        // the caller a value that differs from mrOk and mrCancel.
        if (form.ModalResult() == ui::mrNone)
            form.SetModalResult(ui::mrAbort);  // the test's own way out
    });
    return form.ShowModal();
}

}  // namespace

TEST(EditOneForm, SaveCancelAndViewOnlyDecideHowTheFormCloses)
{
    Hook hook;
    {
        EditOne f;
        f.saveAnswer = false;
        EXPECT_EQ(runModal<EditOne>(hook, f, [](EditOne& x) { x.bbWrite->Click(); }), ui::mrAbort)
            << "a refused save keeps the form open";
        EXPECT_EQ(f.saves, 1);
        // The same form is reused, so its counters carry over from one modal run to the next.
        f.saveAnswer = true;
        EXPECT_EQ(runModal<EditOne>(hook, f, [](EditOne& x) { x.bbWrite->Click(); }), ui::mrOk);
        EXPECT_EQ(runModal<EditOne>(hook, f, [](EditOne& x) { x.bbCancel->Click(); }), ui::mrCancel);
        EXPECT_EQ(f.cancels, 1);
    }
    {
        EditOne f;
        f.setViewOnly(true);
        EXPECT_EQ(f.bbWrite->Caption(), "Zamknij");
        EXPECT_FALSE(f.bbCancel->Visible());
        EXPECT_EQ(f.CancelButton(), f.bbWrite) << "Escape closes a window that is only viewed";
        // canClose() now answers no, yet the expected result is still mrOk; the count below shows
        // that the question was put at least once.
        f.closeAnswer = false;
        EXPECT_EQ(runModal<EditOne>(hook, f, [](EditOne& x) { x.bbWrite->Click(); }), ui::mrOk);
        EXPECT_EQ(f.saves, 0) << "view-only closes without saving";
        EXPECT_GE(f.closes, 1) << "the close request is still asked";
        f.setViewOnly(false);
        EXPECT_EQ(f.bbWrite->Caption(), "Zapisz");
        EXPECT_TRUE(f.bbCancel->Visible());
        EXPECT_EQ(f.CancelButton(), f.bbCancel);
    }
}

namespace {

// A grid form over a real in-memory dataset. rows is declared before ds because ds is initialised
// with its address.
struct Grid : T_FGRID {
    data::ClientDataSet rows;
    data::DataSource ds{"dsRows", &rows};
    int appends = 0, edits = 0, chosen = 0;
    bool appendChanges = true;
    bool appendThrows = false;
    Grid()
    {
        // The column must be defined before CreateDataSet(), which builds the dataset from these
        // definitions. The grid starts with no rows.
        rows.FieldDefs().emplace_back("NAZWA", data::FieldType::ftString, 20);
        rows.CreateDataSet();
        dgrData->SetDataSource(&ds);
    }
    bool append() override
    {
        ++appends;
        EXPECT_FALSE(bbAppend->Enabled()) << "the buttons are off while the operation runs";
        // Thrown before rows is touched, so a failed append is counted but adds no row.
        if (appendThrows)
            throw std::runtime_error("błąd");
        rows.Append();
        rows.FieldByName("NAZWA").SetAsString("nowy");
        rows.Post();
        return appendChanges;
    }
    // Returning false reports that nothing changed, while the counter still shows that the form
    // asked.
    bool edit() override { return ++edits, false; }
    void choose() override { ++chosen; }
};

}  // namespace

TEST(GridForm, ButtonsFollowTheRowsAndAChangeEnablesSaving)
{
    Grid g;
    g.Show();
    EXPECT_TRUE(g.bbAppend->Enabled());
    EXPECT_FALSE(g.bbEdit->Enabled());
    EXPECT_FALSE(g.bbDelete->Enabled());
    EXPECT_FALSE(g.bbWrite->Enabled());

    g.appendThrows = true;
    // The handler is called directly, and the exception has to come out of it to reach the macro.
    EXPECT_ANY_THROW(g.bbAppend->OnClick(g.bbAppend));
    EXPECT_TRUE(g.bbAppend->Enabled()) << "a failed operation leaves the buttons usable";

    g.appendThrows = false;
    // This append posts one row, which gives Edit and Delete something to act on, and returns
    // true, which enables saving.
    g.bbAppend->Click();
    EXPECT_TRUE(g.bbEdit->Enabled());
    EXPECT_TRUE(g.bbDelete->Enabled());
    EXPECT_TRUE(g.bbWrite->Enabled());
    g.bbEdit->Click();  // no change: "Zapisz" stays enabled
    EXPECT_EQ(g.edits, 1);
    EXPECT_TRUE(g.bbWrite->Enabled());
}

TEST(GridForm, ViewOnlyHidesTheButtonsAndADoubleClickChoosesOnlyInSelectionMode)
{
    Hook hook;
    Grid g;
    g.setViewOnly(true);
    EXPECT_FALSE(g.bbAppend->Visible());
    EXPECT_FALSE(g.bbEdit->Visible());
    EXPECT_FALSE(g.bbDelete->Visible());

    // With the Edit button hidden and no rows in the grid, the double click is still expected to
    // reach edit().
    g.dgrData->OnDblClick(g.dgrData);
    EXPECT_EQ(g.edits, 1);
    EXPECT_EQ(g.chosen, 0);

    g.selectionMode = true;
    // Choosing also closes the form with mrOk, hence the modal run. edits stays at 1 from the
    // earlier double click.
    EXPECT_EQ(runModal<Grid>(hook, g, [](Grid& x) { x.dgrData->OnDblClick(x.dgrData); }), ui::mrOk);
    EXPECT_EQ(g.chosen, 1);
    EXPECT_EQ(g.edits, 1);
}

namespace {

// Records each mode reported through modeChanged(), so a test can check the order of changes as
// well as the final mode.
struct Multi : T_FEDITMULTI {
    bool agree = true;
    std::vector<int> modes;
    bool beginEdit() override { return agree; }
    void modeChanged() override { modes.push_back(mode()); }
};

}  // namespace

TEST(MultiForm, BrowseEditCycleAndViewOnlyStaysInBrowse)
{
    Multi m;
    EXPECT_EQ(m.bbWrite->Caption(), "Zamknij");
    EXPECT_FALSE(m.bbCancel->Visible());
    m.bbEdit->Click();
    EXPECT_EQ(m.mode(), 1);
    EXPECT_EQ(m.bbWrite->Caption(), "Zapisz");
    EXPECT_TRUE(m.bbCancel->Visible());
    EXPECT_FALSE(m.dnaSkipper->Enabled());
    m.bbCancel->Click();
    EXPECT_EQ(m.mode(), 0);
    m.bbEdit->Click();
    m.bbWrite->Click();  // save agrees: back to browse, the form stays
    EXPECT_EQ(m.mode(), 0);
    EXPECT_EQ(m.ModalResult(), ui::mrNone);
    // Edit, Cancel, Edit, Write give 1, 0, 1, 0: one notice per change, with none repeated.
    EXPECT_EQ(m.modes, (std::vector<int>{1, 0, 1, 0}));

    // agree is still true here, so only view-only can be what blocks the edit.
    m.setViewOnly(true);
    m.bbEdit->Click();
    EXPECT_EQ(m.mode(), 0);
    m.agree = false;
    m.setViewOnly(false);
    m.bbEdit->Click();
    EXPECT_EQ(m.mode(), 0) << "the derived form refused the edit";
}

namespace {

// Two edits and a combo box in the working area, one edit in the header panel.
struct Keys : T_FEDITEXT {
    ui::Edit* top;
    ui::Edit* first;
    ui::ComboBox* combo;
    Keys()
    {
        top = new ui::Edit(this, paTop);
        top->SetName("edTop");
        first = new ui::Edit(this, paMain);
        first->SetName("edFirst");
        first->SetTop(10);
        combo = new ui::ComboBox(this, paMain);
        combo->SetName("cbKind");
        combo->SetTop(40);
        // With the buttons out of the tab order, the ring is just edTop, edFirst and cbKind, so
        // moving on from the combo box wraps to edTop.
        bbWrite->SetTabStop(false);
        bbCancel->SetTabStop(false);
    }
};

}  // namespace

TEST(KeyNavigate, ArrowsMoveOnlyFromTheTextsEndsAndEnterMovesOnAcrossPanels)
{
    Keys f;
    f.Show();
    // Each text has three characters, so caret 0 is the start, 3 the end and 1 inside.
    f.top->SetCaption("abc");
    f.first->SetCaption("xyz");
    f.combo->SetCaption("123");
    f.top->SetFocus();

    struct Step {
        ui::Control* control;
        int selStart;
        int key;
        const char* focusAfter;
        bool consumed;
    };
    const Step steps[] = {
        {f.top, 1, ui::VK_RIGHT, "edTop", false},    // caret inside: the caret moves
        {f.top, 3, ui::VK_RIGHT, "edFirst", true},   // at the end: the next control, other panel
        {f.first, 0, ui::VK_LEFT, "edTop", true},    // at the start: back
        {f.top, 0, ui::VK_RETURN, "edFirst", true},  // Enter: on, wherever the caret
        {f.first, 3, ui::VK_RIGHT, "cbKind", true},
        {f.combo, 1, ui::VK_LEFT, "cbKind", false},
        {f.combo, 3, ui::VK_RIGHT, "edTop", true},   // wraps round
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.control->Name()) + " key " + std::to_string(s.key));
        // Each step sets its own focus and caret, so it does not depend on where the last one
        // ended.
        s.control->SetFocus();
        if (auto* e = dynamic_cast<ui::Edit*>(s.control))
            e->SetSelStart(s.selStart), e->SetSelLength(0);
        else if (auto* c = dynamic_cast<ui::ComboBox*>(s.control))
            c->SetSelStart(s.selStart), c->SetSelLength(0);
        // keyNavigate takes the key by reference and zeroes it when it consumes it, so it gets a
        // copy.
        int key = s.key;
        // True is expected even for steps that leave the focus alone; only the zeroed key tells
        // the two apart.
        EXPECT_TRUE(T_FBASE::keyNavigate(&f, s.control, key));
        EXPECT_EQ(key == 0, s.consumed);
        // Fatal on purpose, as the next line dereferences the pointer.
        ASSERT_NE(f.ActiveControl(), nullptr);
        EXPECT_EQ(f.ActiveControl()->Name(), s.focusAfter);
    }
}

TEST(KeyNavigate, TypedLettersBecomeCapitalsPolishOnesToo)
{
    // A fixed offset would not do: a to A is 32 code points down, but ą (U+0105) to Ą (U+0104) is
    // one. Capitals, digits and spaces must come back unchanged.
    const std::pair<char32_t, char32_t> cases[] = {
        {U'a', U'A'}, {U'ą', U'Ą'}, {U'ć', U'Ć'}, {U'ę', U'Ę'}, {U'ł', U'Ł'}, {U'ń', U'Ń'},
        {U'ó', U'Ó'}, {U'ś', U'Ś'}, {U'ź', U'Ź'}, {U'ż', U'Ż'}, {U'Z', U'Z'}, {U'7', U'7'}, {U' ', U' '},
    };
    for (auto [typed, wanted] : cases) {
        // upperKey changes its argument in place; typed stays intact for the failure message.
        char32_t key = typed;
        T_FBASE::upperKey(key);
        EXPECT_EQ(key, wanted) << std::hex << unsigned(typed);
    }
}
