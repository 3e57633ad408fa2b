// The demonstration form: data-aware edit, lookup combo, radio group with values and a
// grid over a million-row client dataset.
#include "DemoData.h"
#include "DemoForm.h"
#include "TestHook.h"

#include "ui/Action.h"
#include "ui/Application.h"
#include "ui/DateTimePicker.h"
#include "ui/Menu.h"
#include "ui/PageControl.h"
#include "ui/StatusBar.h"
#include "ui/ToolBar.h"
#include "core/DateTime.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/DBLookupComboBox.h"
#include "ui/DBNavigator.h"
#include "ui/DBRadioGroup.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/MessageBox.h"
#include "ui/Panel.h"
#include "ui/UserInput.h"

#include "data/DataSource.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

using namespace ui;
using demo::DemoForm;

namespace {

class DemoFormTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        fees = makeFees(1000000).release();
        kinds = makeKinds().release();
    }
    static void TearDownTestSuite()
    {
        delete fees;
        delete kinds;
    }
    void SetUp() override
    {
        fees->SetIndexFieldNames("");
        fees->First();
    }
    static data::ClientDataSet* fees;
    static data::ClientDataSet* kinds;
};
data::ClientDataSet* DemoFormTest::fees = nullptr;
data::ClientDataSet* DemoFormTest::kinds = nullptr;

std::string tmpDir()
{
    const char* base = std::getenv("VELMORA_TEST_TMP");
    std::filesystem::path p = std::filesystem::path(base ? base : "/tmp") / "platform_ui";
    std::filesystem::create_directories(p);
    return p.string();
}

}  // namespace

TEST_F(DemoFormTest, TypingEditsAndPostingStoresTheValue)
{
    DemoForm f(*fees, *kinds);
    f.Show();
    EXPECT_EQ(f.edNazwa->Text(), "Łukasz Śliwa 1");
    f.edNazwa->SetFocus();
    f.edNazwa->SelectAll();
    EXPECT_EQ(fees->State(), data::DataSetState::dsBrowse);
    TypeText(*f.edNazwa, "Żaneta Łęcka");
    EXPECT_EQ(fees->State(), data::DataSetState::dsEdit);
    EXPECT_EQ(f.edNazwa->Text(), "Żaneta Łęcka");
    fees->Post();
    EXPECT_EQ(fees->State(), data::DataSetState::dsBrowse);
    EXPECT_EQ(fees->FieldByName("NAZWA").AsString(), "Żaneta Łęcka");
    EXPECT_EQ(f.grid->CellText(0, 1), "Żaneta Łęcka");

    // Esc in the edit gives the field's value back; Cancel leaves the row unchanged.
    TypeText(*f.edNazwa, "X");
    SendKey(*f.edNazwa, VK_ESCAPE);
    EXPECT_EQ(f.edNazwa->Text(), "Żaneta Łęcka");
    fees->Cancel();
    f.Hide();
}

TEST_F(DemoFormTest, LookupAndRadioGroupWriteTheirKeysAndFollowTheRecord)
{
    DemoForm f(*fees, *kinds);
    f.Show();
    // Row 1: ID_OPLATY 2, DOKUMENT "W".
    EXPECT_EQ(f.cbRodzaj->KeyValueInt(), 2);
    EXPECT_EQ(f.cbRodzaj->Caption(), "Zaświadczenie");
    EXPECT_EQ(f.dbFormaWplaty->ItemIndex(), 1);
    EXPECT_EQ(f.cbRodzaj->ItemCount(), 3);

    f.cbRodzaj->SelectItem(0);
    EXPECT_EQ(fees->State(), data::DataSetState::dsEdit);
    EXPECT_EQ(fees->FieldByName("ID_OPLATY").AsInteger(), 1);
    EXPECT_EQ(kinds->FieldByName("ID_OPLATY").AsInteger(), 1);  // the list source moved
    f.dbFormaWplaty->SetItemIndex(6);
    EXPECT_EQ(fees->FieldByName("DOKUMENT").AsString(), "I");
    fees->Post();

    fees->Next();
    EXPECT_EQ(f.cbRodzaj->KeyValueInt(), 3);
    EXPECT_EQ(f.dbFormaWplaty->Value(), "K");

    // Delete clears the key and the bound field.
    f.cbRodzaj->SetFocus();
    SendKey(*f.cbRodzaj, VK_DELETE);
    EXPECT_TRUE(fees->FieldByName("ID_OPLATY").IsNull());
    EXPECT_EQ(f.cbRodzaj->KeyValueInt(), -1);
    fees->Cancel();
    EXPECT_EQ(f.cbRodzaj->KeyValueInt(), 3);
    f.Hide();
}

TEST_F(DemoFormTest, GridSortsOnTitleClickAndDrawsStripes)
{
    DemoForm f(*fees, *kinds);
    f.Show();
    EXPECT_EQ(f.grid->RowCount(), 1000000);
    EXPECT_EQ(f.grid->CellText(0, 0), "1");
    EXPECT_EQ(f.grid->CellText(999999, 0), "1000000");

    f.grid->ClickTitle(2);  // "Kwota"
    EXPECT_EQ(fees->IndexFieldNames(), "KWOTA");
    core::Currency a, b;
    fees->ReadRowAt(0, [&] { a = fees->FieldByName("KWOTA").AsCurrency(); });
    fees->ReadRowAt(1, [&] { b = fees->FieldByName("KWOTA").AsCurrency(); });
    EXPECT_LE(a, b);
    // The current record stays current after sorting, and the grid shows it there.
    EXPECT_EQ(fees->FieldByName("LP").AsInteger(), 1);
    EXPECT_EQ(f.grid->CellText(fees->RecNo() - 1, 0), "1");

    // Moving the dataset moves the grid; the grid's rows are read without moving it.
    fees->Last();
    Application::instance().ProcessMessages();
    EXPECT_EQ(f.grid->TopRow() + f.grid->VisibleRowCount() >= 999999, true);
    EXPECT_EQ(fees->RecNo(), 1000000);

    ASSERT_TRUE(f.RenderToPng(tmpDir() + "/demo-sorted.png"));
    EXPECT_GT(f.drawnLight, 0);
    EXPECT_GT(f.drawnDark, 0);
    f.Hide();
}

TEST_F(DemoFormTest, ModalChildAnsweredByTheHookReactivatesTheParent)
{
    TestHook hook;
    DemoForm f(*fees, *kinds);
    f.Show();
    const int before = f.activations;
    hook.Answer([](Form& child) {
        EXPECT_EQ(child.Caption(), "Wielokrotna rejestracja opłaty");
        child.Find<Button>("BitBtn1")->Click();
    });
    ClickMouse(*f.btChild);
    EXPECT_EQ(f.lastChildResult, mrOk);
    EXPECT_EQ(f.activations, before + 1);
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(hook.Shown()[0].formName, "T_ChildFRM");
    f.Hide();
}

TEST_F(DemoFormTest, EnterMovesToTheNextControl)
{
    DemoForm f(*fees, *kinds);
    f.Show();
    f.edNazwa->SetFocus();
    SendKey(f, VK_RETURN);
    EXPECT_EQ(f.ActiveControl(), f.cbRodzaj);
    SendKey(f, VK_RETURN);
    EXPECT_EQ(f.ActiveControl(), f.dbFormaWplaty);
    EXPECT_EQ(fees->State(), data::DataSetState::dsBrowse);  // nothing was typed
    f.Hide();
}

TEST_F(DemoFormTest, GridEditsInPlaceAndPostsWhenTheRowChanges)
{
    DemoForm f(*fees, *kinds);
    f.grid->SetOptions(f.grid->Options() | dgAlwaysShowSelection);
    f.Show();
    fees->SetRecNo(5);
    f.grid->SetFocus();
    f.grid->SetSelectedIndex(1);
    EXPECT_EQ(f.grid->SelectedField()->FieldName(), "NAZWA");
    f.grid->EditCell();
    Application::instance().ProcessMessages();
    TypeText(*f.grid, "Śródmieście");
    SendKey(*f.grid, VK_RETURN);  // ends the cell edit
    EXPECT_EQ(fees->State(), data::DataSetState::dsEdit);
    EXPECT_EQ(fees->FieldByName("NAZWA").AsString(), "Śródmieście");
    SendKey(*f.grid, VK_DOWN);    // another row posts the edit
    EXPECT_EQ(fees->State(), data::DataSetState::dsBrowse);
    EXPECT_EQ(fees->RecNo(), 6);
    EXPECT_EQ(f.grid->CellText(4, 1), "Śródmieście");
    f.Hide();
}

TEST_F(DemoFormTest, RendersWithPolishCaptions)
{
    DemoForm f(*fees, *kinds);
    f.Show();
    const std::string path = tmpDir() + "/demo-form.png";
    ASSERT_TRUE(f.RenderToPng(path));
    EXPECT_GT(std::filesystem::file_size(path), 2000u);
    f.Hide();
}

TEST(MainWindow, MenuToolBarStatusBarAndPagesRender)
{
    Form f;
    f.SetName("TMenuForm");
    f.SetCaption("Rejestr Velmora");
    f.SetClientSize(520, 300);
    auto* menu = new MainMenu(&f);
    auto* konf = new MenuItem(&f);
    konf->SetCaption("&Konfiguracja");
    menu->Items()->Add(konf);
    auto* rej = new MenuItem(&f);
    rej->SetCaption("Rejestr opłaty");
    menu->Items()->Add(rej);
    auto* ac = new Action(&f);
    ac->SetName("acRejestruj");
    ac->SetCaption("Rejestrowanie nowej opłaty");
    ac->SetHint("Rejestrowanie nowej Velmora");
    ac->SetShortCut(VK_F5);
    auto* item = new MenuItem(&f);
    item->SetAction(ac);
    rej->Add(item);
    auto* bar = new ToolBar(&f, &f);
    bar->AddButton("ToolButton11", ac);
    bar->AddSeparator();
    auto* help = bar->AddButton("ToolButton18");
    help->SetCaption("Pomoc");
    bar->Arrange();
    auto* status = new StatusBar(&f, &f);
    status->SetName("StatusBar");
    Application::instance().OnHint = [&](Component*) { status->SetSimpleText(Application::instance().Hint()); };
    auto* pages = new PageControl(&f, &f);
    pages->SetAlign(Align::Client);
    auto* p1 = new TabSheet(&f, pages);
    p1->SetCaption("Ogólne");
    auto* p2 = new TabSheet(&f, pages);
    p2->SetCaption("Hipoteki");
    auto* date = new DateTimePicker(&f, p1);
    date->SetBounds(10, 10, 120, 22);
    date->SetDate(core::EncodeDate(2026, 12, 16));
    auto* prog = new ProgressBar(&f, p1);
    prog->SetBounds(10, 44, 200, 16);
    prog->SetPosition(40);
    f.Show();
    MoveMouseOver(*bar->Controls().front());
    EXPECT_EQ(status->SimpleText(), "Rejestrowanie nowej Velmora");
    Application::instance().OnHint = nullptr;
    EXPECT_GT(bar->Top() + bar->Height(), 10);  // below the menu bar
    ASSERT_TRUE(f.RenderToPng(tmpDir() + "/main-window.png"));
    f.Hide();
}
