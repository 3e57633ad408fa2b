/*
 * Checks the small helpers around forms: guards that undo a change at the end of their scope,
 * setters that switch controls between viewing and editing, the base dialog and about box, and
 * grid cell drawing. The guards are tested both when released early and when left to their
 * destructors, with someone else changing the same state in between. The dialogs take their texts
 * from the DialogContext that the fixture installs, so it must be in place before they are built
 * or shown.
 */
#include "FormatkiTestSupport.h"

#include <cstdio>
#include <cstdlib>

#include "core/Variant.h"
#include "data/ClientDataSet.h"
#include "data/DataSource.h"
#include "manager/formatki/DrawGridCell.h"
#include "manager/formatki/BookmarkMan.h"
#include "manager/formatki/ControlSetter.h"
#include "manager/formatki/ControlsMan.h"
#include "manager/formatki/CursorMan.h"
#include "manager/formatki/DialogContext.h"
#include "manager/formatki/TfmBaseDlg.h"
#include "manager/formatki/TfmOProgramie.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/Canvas.h"
#include "ui/DBGrid.h"
#include "ui/Edit.h"
#include "ui/Label.h"
#include "ui/Memo.h"
#include "ui/Panel.h"
#include "ui/Screen.h"
#include "ui/UserInput.h"

using namespace mng;

TEST(UiGuards, CursorManRestoresOnceEvenWhenTheCursorChangedMeanwhile)
{
    // The screen cursor is shared by the whole process, so the test starts from a known one and
    // puts it back at the end.
    ui::Screen::SetCursor(ui::crDefault);
    {
        CursorMan guard(ui::crHourGlass);
        EXPECT_EQ(ui::Screen::Cursor(), ui::crHourGlass);
        guard.restore();
        EXPECT_EQ(ui::Screen::Cursor(), ui::crDefault);
        // A cursor set after restore() belongs to someone else. The guard has already done its
        // work, so its destructor must leave this one alone.
        ui::Screen::SetCursor(ui::crSQLWait);
    }
    EXPECT_EQ(ui::Screen::Cursor(), ui::crSQLWait);
    {
        // Without an early restore() the destructor does it, and brings back the cursor found at
        // construction, crSQLWait, not the default one.
        CursorMan guard(ui::crHourGlass);
    }
    EXPECT_EQ(ui::Screen::Cursor(), ui::crSQLWait);
    ui::Screen::SetCursor(ui::crDefault);
}

TEST(UiGuards, ControlsAndBookmarkGuardsActOnce)
{
    data::ClientDataSet ds;
    ds.FieldDefs().emplace_back("ID", data::FieldType::ftInteger);
    ds.CreateDataSet();
    for (int i = 1; i <= 3; ++i)
        ds.AppendRecord({core::Variant(i)});
    // First and Next leave the set on ID 2, the position the bookmark guard has to bring back
    // after Last has moved to ID 3.
    ds.First();
    ds.Next();
    {
        // Locals are destroyed in reverse order, so position goes back to its record before
        // controls is released. Declaring them the other way round would turn that order about.
        ControlsMan controls(ds);
        BookmarkMan position(ds);
        EXPECT_TRUE(ds.ControlsDisabled());
        ds.Last();
        controls.enable();
        EXPECT_FALSE(ds.ControlsDisabled());
        ds.DisableControls();  // someone else's; the guard must not undo it
    }
    EXPECT_TRUE(ds.ControlsDisabled());
    // Balances the DisableControls of the test itself, which the guard rightly left in force.
    ds.EnableControls();
    EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 2);
    {
        BookmarkMan position(ds);
        ds.Close();  // going back fails at the end of scope and is swallowed
    }
}

TEST(ControlSetters, ModesSwitchLooksOfReadOnlyAndEnabledKinds)
{
    ui::Form form;
    auto* edit = new ui::Edit(&form, &form);
    auto* memo = new ui::Memo(&form, &form);
    auto* combo = new ui::ComboBox(&form, &form);
    ControlSetterVec setters;
    // The RO setters switch ReadOnly and the EN setter switches Enabled. Mode 'V' locks the
    // controls and 'E' opens them again; the colour follows, clInfoBk for viewing and clWindow for
    // editing.
    setters.add<ControlSetterRO3D<ui::Edit>>(edit);
    setters.add<ControlSetterRO<ui::Memo>>(memo);
    setters.add<ControlSetterEN3D<ui::ComboBox>>(combo);

    setters.setMode('V');
    EXPECT_TRUE(edit->ReadOnly());
    EXPECT_TRUE(memo->ReadOnly());
    EXPECT_FALSE(combo->Enabled());
    EXPECT_EQ(edit->GetColor(), ui::clInfoBk);
    EXPECT_EQ(combo->GetColor(), ui::clInfoBk);

    // Disabled by hand, to show that mode 'E' also enables a control whose setter works through
    // ReadOnly.
    edit->SetEnabled(false);
    setters.setMode('E');
    EXPECT_FALSE(edit->ReadOnly());
    EXPECT_TRUE(edit->Enabled());
    EXPECT_TRUE(combo->Enabled());
    EXPECT_EQ(memo->GetColor(), ui::clWindow);

    setters.setCharCase(ui::CharCase::Upper);
    EXPECT_EQ(edit->GetCharCase(), ui::CharCase::Upper);
    setters.setTabStop(false);
    EXPECT_FALSE(memo->TabStop());

    // A setter without the colour switch leaves the colour alone; clones keep the switch.
    ControlSetterVec plain;
    plain.add<ControlSetterRO<ui::Edit>>(edit, false);
    // Both setters now act on the same edit. Had the clone lost the false, setMode would paint the
    // edit clInfoBk and the yellow check would fail.
    plain.push_back(plain.front()->clone());
    edit->SetColor(ui::clYellow);
    plain.setMode('V');
    EXPECT_EQ(edit->GetColor(), ui::clYellow);
    EXPECT_TRUE(edit->ReadOnly());
}

namespace {
// user and description are plain fields, so a test can change what the dialogs read between two
// showings.
struct HeaderContext : DialogContext {
    std::string systemName() const override { return "Rejestr Velmora"; }
    std::string programVersion() const override { return "2.5.1"; }
    std::string userName() const override { return user; }
    std::string userDescription() const override { return description; }
    std::string user;
    std::string description;
};

class ContextTest : public ::testing::Test {
protected:
    void SetUp() override { DialogContext::install(&context); }
    // The context is a member of the fixture and is installed by address, so it has to be taken
    // out before the fixture is destroyed.
    void TearDown() override { DialogContext::install(nullptr); }
    HeaderContext context;
};

class TwoEditsDialog : public TfmBaseDlg {
public:
    TwoEditsDialog()
    {
        SetName("fmTwoEdits");
        SetCaption("Dwa pola");
        // 217 high: 99 for the header and 38 for the button bar, the heights the test checks on
        // paImage and paBottom, which leaves 80 for the edits.
        SetClientSize(420, 99 + 38 + 80);
        first = new ui::Edit(this, paMain);
        first->SetName("edFirst");
        first->SetBounds(10, 110, 200, 21);
        second = new ui::Edit(this, paMain);
        second->SetName("edSecond");
        second->SetBounds(10, 140, 200, 21);
        auto* ok = new ui::Button(this, paBottom);
        ok->SetName("btOk");
        ok->SetCaption("Gotowe");
        ok->ModalResult = ui::mrOk;
        ok->SetBounds(10, 6, 90, 27);
        // Enter moves the focus through FormKeyPress, so the handler has to be attached to the
        // edit; second has none.
        first->OnKeyPress = [this](ui::Component* s, char32_t& k) { FormKeyPress(s, k); };
    }
    ui::Edit* first;
    ui::Edit* second;
};
}  // namespace

TEST_F(ContextTest, BaseDialogHeaderAndEnterMovesToTheNextControl)
{
    TwoEditsDialog dlg;
    dlg.setHeader();
    EXPECT_EQ(dlg.laSysName->Caption(), "Rejestr Velmora");
    EXPECT_EQ(dlg.laVersion->Caption(), "2.5.1");
    EXPECT_EQ(dlg.paImage->Height(), 99);
    EXPECT_EQ(dlg.paBottom->Height(), 38);
    TestHook hook;
    hook.Answer([&](ui::Form& f) {
        dlg.first->SetFocus();
        ui::TypeText(*dlg.first, "ab");
        ui::SendKey(f, ui::VK_RETURN);
        // Enter must be used up by the move to the next control and leave no character in the
        // text.
        EXPECT_EQ(dlg.first->Caption(), "ab");
        ASSERT_NE(f.ActiveControl(), nullptr);
        EXPECT_EQ(f.ActiveControl()->Name(), "edSecond");
        // Esc does not close this dialog, so the handler has to end it through SetModalResult, or
        // ShowModal would not return.
        ui::SendKey(f, ui::VK_ESCAPE);
        EXPECT_TRUE(f.IsVisibleWindow());
        renderForm(f, "base_dialog");
        f.SetModalResult(ui::mrOk);
    });
    EXPECT_EQ(dlg.ShowModal(), ui::mrOk);
}

TEST_F(ContextTest, AboutBoxShowsSystemAndOperator)
{
    struct Case {
        std::string user, description, line;
    };
    // Empty names drop out but the fixed text around them stays: the space after the colon and the
    // two before the bracket make the three spaces of the second line.
    const std::vector<Case> cases = {
        {"KOWALSKA", "Anna Kowalska", "Operator: KOWALSKA  (Anna Kowalska)"},
        {"", "", "Operator:   ()"},
    };
    for (const Case& c : cases)
    {
        context.user = c.user;
        context.description = c.description;
        TestHook hook;
        hook.Answer([&](ui::Form& f) {
            EXPECT_EQ(f.Caption(), "O programie");
            EXPECT_EQ(f.Find<ui::Label>("lbNazwaSystemu")->Caption(), "Rejestr Velmora, wersja 2.5.1");
            EXPECT_EQ(f.Find<ui::Label>("lbOperator")->Caption(), c.line);
            EXPECT_EQ(f.Find<ui::Button>("btClose")->Caption(), "Zamknij");
            // Both cases would write the same about_box.png, so just the one with an operator is
            // rendered.
            if (!c.user.empty())
                renderForm(f, "about_box");
            f.Find<ui::Button>("btClose")->Click();
        });
        TfmOProgramie about;
        EXPECT_EQ(about.ShowModal(), ui::mrOk);
    }
}

TEST(GridCellDrawer, TextPositionFollowsTheColumnAlignment)
{
    // For a text 31 wide and a margin of 3, the left edge is 100 + 3 = 103 and the right-aligned
    // one 200 - 31 - 3 = 166. Centring halves 31 down to 15, which gives 135; the margin plays no
    // part there.
    const ui::Rect cell{100, 20, 200, 38};  // 100 wide
    EXPECT_EQ(gridCellTextLeft(cell, 31, ui::Alignment::Left), 103);
    EXPECT_EQ(gridCellTextLeft(cell, 31, ui::Alignment::Right), 200 - 31 - 3);
    EXPECT_EQ(gridCellTextLeft(cell, 31, ui::Alignment::Center), 100 + 50 - 15);
}

TEST(GridCellDrawer, PaintsTheCallersTextInTheCallersColour)
{
    data::ClientDataSet ds;
    ds.FieldDefs().emplace_back("KONTO", data::FieldType::ftString, 20);
    ds.FieldDefs().emplace_back("SALDO", data::FieldType::ftInteger);
    ds.CreateDataSet();
    ds.AppendRecord({core::Variant(std::string("Łąka 1")), core::Variant(1250)});
    ds.AppendRecord({core::Variant(std::string("Żwirowa 7")), core::Variant(-300)});
    ds.First();
    // Data set and source are declared before the form, so they are destroyed after the grid that
    // points at them.
    data::DataSource source("dsKonta", &ds);

    ui::Form form;
    form.SetClientSize(320, 120);
    auto* grid = new ui::DBGrid(&form, &form);
    grid->SetName("grKonta");
    grid->SetAlign(ui::Align::Client);
    grid->SetDataSource(&source);
    grid->AddColumn("KONTO", "Konto", 150);
    grid->AddColumn("SALDO", "Saldo", 120).SetAlignment(ui::Alignment::Right);
    int drawn = 0;
    grid->OnDrawColumnCell = [&](ui::Component*, const ui::Rect& r, int dataCol, ui::Column& col,
                                 ui::GridDrawState state) {
        if (col.FieldName != "SALDO")
            return;
        const int saldo = col.Field()->AsInteger();
        // The colour is set on the grid's canvas before drawGridCell, which paints with what it
        // finds there: green for 1250, red for -300.
        grid->GetCanvas().Font.Color = saldo > 0 ? ui::clGreen : ui::clRed;
        char text[32];
        // The amount is held in hundredths, so 1250 prints as "12,50 zł" and -300 as "-3,00 zł".
        // abs keeps a second minus sign from appearing after the comma, as in -1250.
        std::snprintf(text, sizeof text, "%d,%02d zł", saldo / 100, std::abs(saldo % 100));
        drawGridCell(*grid, text, r, dataCol, col, state);
        ++drawn;
    };
    renderForm(form, "grid_cells");
    // Rendering triggers the painting, once per row at the least; a repaint may add more, so the
    // count has a lower bound only.
    EXPECT_GE(drawn, 2);
}
