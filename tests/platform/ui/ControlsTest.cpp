/*
 * Drives the ui controls as a user and as code would, and checks the state they report. A typical
 * test puts controls on a Form, shows it, sends keys or calls setters, and reads back text,
 * counters or dataset fields. Data-aware controls reach a small in-memory dataset through a
 * DataSource, and dialogs are answered by a TestHook set up beforehand, so no test waits for a
 * person. Event handlers capture local variables, so they must not be called after the test
 * returns.
 */
#include <QCoreApplication>

#include "DemoData.h"
#include "TestHook.h"

#include "ui/Action.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/ComboBox.h"
#include "ui/DBCheckBox.h"
#include "ui/DBComboBox.h"
#include "ui/DBLookupComboBox.h"
#include "ui/DBNavigator.h"
#include "ui/DBGrid.h"
#include "ui/DateTimePicker.h"
#include "ui/Edit.h"
#include "ui/FileDialog.h"
#include "ui/FontDialog.h"
#include "ui/Image.h"
#include "ui/ImageList.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/MaskEdit.h"
#include "ui/MessageBox.h"
#include "ui/Menu.h"
#include "ui/PageControl.h"
#include "ui/Panel.h"
#include "ui/SpinEdit.h"
#include "ui/Splitter.h"
#include "ui/StringGrid.h"
#include "ui/TreeView.h"
#include "ui/UserInput.h"

#include "core/DateTime.h"
#include "data/DataSource.h"

#include <gtest/gtest.h>

using namespace ui;

TEST(Edit, CaseAndLengthCountCharacters)
{
    Form f;
    auto* e = new Edit(&f, &f);
    e->SetCharCase(CharCase::Upper);
    e->SetMaxLength(5);
    f.Show();
    e->SetFocus();
    TypeText(*e, "żółwik");
    // Five characters remain of the six typed. They take eight bytes in UTF-8, so a limit counted
    // in bytes would cut the text too early.
    EXPECT_EQ(e->Text(), "ŻÓŁWI");
    // The handler is attached after the typing, so the single change counted below comes from
    // SetText alone.
    int changes = 0;
    e->OnChange = [&](Component*) { ++changes; };
    e->SetText("ąę");  // set from code: upper-cased, and OnChange fires as for typing
    EXPECT_EQ(e->Text(), "ĄĘ");
    EXPECT_EQ(changes, 1);
    f.Hide();
}

TEST(MaskEdit, MasksOfTheFormsTranslateAndKeepOrDropLiterals)
{
    // The middle part of the mask decides what Text returns: with 1 the slashes are kept, as in
    // 12/05/2024, and with 0 only the typed characters remain, as in 20240512.
    struct Case {
        const char* mask;
        const char* typed;
        const char* text;
    };
    const Case cases[] = {
        {"!99/99/9999;1;_", "12052024", "12/05/2024"},
        {"9999/99/99;1;_", "20240512", "2024/05/12"},
        {"!9999/99/00;0;_", "20240512", "20240512"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mask);
        Form f;
        auto* e = new MaskEdit(&f, &f);
        e->SetEditMask(c.mask);
        f.Show();
        e->SetFocus();
        // Puts the caret at the first mask position, so the digits fill the mask from its start.
        e->SetSelStart(0);
        TypeText(*e, c.typed);
        EXPECT_EQ(e->Text(), c.text);
        f.Hide();
    }
}

TEST(DateTimePicker, DatesAreDayNumbersAndTheTickIsKept)
{
    Form f;
    auto* d = new DateTimePicker(&f, &f);
    int changes = 0;
    d->OnChange = [&](Component*) { ++changes; };
    // The fraction 0.75 is a time of day, 18:00, and is dropped: Date returns the whole day
    // number. Unlike Edit's SetText, setting the date from code does not fire OnChange.
    d->SetDate(core::EncodeDate(2024, 2, 29) + 0.75);
    EXPECT_EQ(d->Date(), core::EncodeDate(2024, 2, 29));
    EXPECT_EQ(changes, 0);
    d->SetShowCheckbox(true);
    d->SetChecked(false);
    EXPECT_TRUE(d->ShowCheckbox());
    EXPECT_FALSE(d->Checked());
}

TEST(PageControl, PagesHideActivateAndReportChanges)
{
    Form f;
    auto* pc = new PageControl(&f, &f);
    // Passing pc as the parent is what makes the sheet a page; no separate add call is needed. The
    // first sheet becomes the active page.
    auto* a = new TabSheet(&f, pc);
    a->SetCaption("Ogólne");
    auto* b = new TabSheet(&f, pc);
    b->SetCaption("Hipoteki");
    int changes = 0;
    pc->OnChange = [&](Component*) { ++changes; };
    f.Show();
    EXPECT_EQ(pc->PageCount(), 2);
    EXPECT_EQ(pc->ActivePage(), a);
    pc->SetActivePage(b);
    EXPECT_EQ(pc->ActivePageIndex(), 1);
    EXPECT_EQ(changes, 0);  // set from code
    b->SetTabVisible(false);
    EXPECT_FALSE(b->TabVisible());
    // Deleting a sheet also takes it out of its PageControl, even while its tab is hidden.
    delete b;
    EXPECT_EQ(pc->PageCount(), 1);
    f.Hide();
}

// Qt's own texts (the file dialog's, the standard buttons', the edit boxes' menu) are
// Polish, whatever the desktop's language.
TEST(Application, QtOwnTextsArePolish)
{
    ui::Form f;  // the window layer is up
    // Lookup goes by context and exact source text, including the ampersand. Qt returns the source
    // text when it finds no translation, so a missing catalogue shows up here as English.
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "&Open").toStdString(), "&Otwórz");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(), "Anuluj");
    EXPECT_EQ(QCoreApplication::translate("QWidgetTextControl", "Select All").toStdString(), "Zaznacz wszystko");
}

TEST(FileDialog, AnsweredByTheHook)
{
    TestHook hook;
    FileDialog open(nullptr, FileDialog::Kind::Open);
    open.Title = "Wybierz wyciąg";
    open.Filter = "Wyciągi bankowe (*.sta, *.csv)|*.STA;*.CSV";
    // The answer must be in place before Execute, which takes its result from the hook. An empty
    // path stands for a cancelled dialog.
    hook.AnswerPath("/tmp/wyciąg.sta");
    EXPECT_TRUE(open.Execute());
    EXPECT_EQ(open.FileName, "/tmp/wyciąg.sta");
    hook.AnswerPath("");
    EXPECT_FALSE(open.Execute());
    EXPECT_EQ(open.FileName, "/tmp/wyciąg.sta");  // a cancelled dialog changes nothing
    std::string dir = "/tmp";
    hook.AnswerPath("/var/kolejka");
    EXPECT_TRUE(SelectDirectory("Folder kolejki", dir));
    EXPECT_EQ(dir, "/var/kolejka");
    // The cancelled dialog counts as shown too: two calls of Execute and one of SelectDirectory.
    // For a file dialog the recorded text is the filter, not the title.
    ASSERT_EQ(hook.Shown().size(), 3u);
    EXPECT_EQ(hook.Shown()[0].formName, "OpenDialog");
    EXPECT_EQ(hook.Shown()[0].text, "Wyciągi bankowe (*.sta, *.csv)|*.STA;*.CSV");
}

TEST(DataControls, CheckBoxComboAndNavigatorFollowTheDataset)
{
    auto fees = makeFees(3);
    // Locals are destroyed in reverse order, so declaring the dataset, then the source, then the
    // form makes the form go before the data its controls point to.
    data::DataSource src("ds", fees.get());
    Form f;
    auto* cb = new DBCheckBox(&f, &f);
    cb->ValueChecked = "K";
    cb->ValueUnchecked = "P";
    cb->SetDataSource(&src);
    cb->SetDataField("DOKUMENT");
    auto* combo = new DBComboBox(&f, &f);
    combo->SetItems({"Zażółć Gęślą 1", "Inny"});
    combo->SetDataSource(&src);
    combo->SetDataField("NAZWA");
    auto* nav = new DBNavigator(&f, &f);
    nav->SetDataSource(&src);
    f.Show();

    // Row 1 holds "W": neither value, so the box shows grey.
    EXPECT_EQ(cb->State(), CheckState::Grayed);
    fees->Next();  // row 2 holds "K"
    EXPECT_TRUE(cb->Checked());
    // This name is not among the combo's items, yet the box shows it: the field's value wins over
    // the list.
    EXPECT_EQ(combo->Text(), "Ćma Żółta 2");
    EXPECT_TRUE(nav->ButtonEnabled(NavigateButton::Prior));
    EXPECT_FALSE(nav->ButtonEnabled(NavigateButton::Post));

    // The click turns K into P and puts the dataset into edit state without posting. That is what
    // enables the Post button, and the row is stored only when that button is used.
    cb->Click();
    EXPECT_EQ(fees->State(), data::DataSetState::dsEdit);
    EXPECT_EQ(fees->FieldByName("DOKUMENT").AsString(), "P");
    EXPECT_TRUE(nav->ButtonEnabled(NavigateButton::Post));
    nav->BtnClick(NavigateButton::Post);
    EXPECT_EQ(fees->State(), data::DataSetState::dsBrowse);
    nav->BtnClick(NavigateButton::Last);
    EXPECT_FALSE(nav->ButtonEnabled(NavigateButton::Next));

    TestHook hook;
    // Answering No leaves all three records in place.
    hook.AnswerResult(IDNO);  // deleting is confirmed first
    nav->BtnClick(NavigateButton::Delete);
    EXPECT_EQ(fees->RecordCount(), 3);
    delete cb;
    delete combo;
    delete nav;
    f.Hide();
}

TEST(ComboBoxes, CloseUpOnlyWhenAnOpenListCloses)
{
    auto fees = makeFees(3);
    data::DataSource src("ds", fees.get());
    Form f;
    auto* panel = new Panel(&f, &f);
    auto* combo = new ComboBox(&f, panel);
    combo->SetItems({"a", "b"});
    auto* lookup = new DBLookupComboBox(&f, panel);
    lookup->SetListSource(&src);
    lookup->SetKeyField("NAZWA");
    lookup->SetListField("NAZWA");
    // Both boxes count into the same variable, so the final 2 stands for one close from each.
    int zamkniecia = 0;
    combo->OnCloseUp = [&](Component*) { ++zamkniecia; };
    lookup->OnCloseUp = [&](Component*) { ++zamkniecia; };
    f.Show();
    // Hiding the boxes (their panel) closes no list.
    panel->SetVisible(false);
    panel->SetVisible(true);
    EXPECT_EQ(zamkniecia, 0);
    combo->DropDown();
    combo->CloseUp();
    lookup->DropDown();
    lookup->CloseUp();
    EXPECT_EQ(zamkniecia, 2);
    f.Hide();
}

TEST(Menu, ItemsFollowTheirActionsAndShortcutsRunThem)
{
    Form f;
    auto* menu = new MainMenu(&f);
    auto* konf = new MenuItem(&f);
    konf->SetCaption("&Konfiguracja");
    menu->Items()->Add(konf);
    auto* ac = new Action(&f);
    ac->SetCaption("Rejestrowanie nowej opłaty");
    ac->SetShortCut(VK_F5);
    int runs = 0;
    ac->OnExecute = [&](Component*) { ++runs; };
    auto* item = new MenuItem(&f);
    item->SetAction(ac);
    konf->Add(item);
    auto* end = new MenuItem(&f);
    end->SetCaption("&Koniec");
    end->SetShortCut(TextToShortCut("Alt+X"));
    bool closed = false;
    end->OnClick = [&](Component*) { closed = true; };
    konf->Add(end);
    auto* e = new Edit(&f, &f);
    f.Show();
    e->SetFocus();
    // The focus is in the edit box, so these keys have to reach the menu's shortcuts through the
    // form. F5 belongs to the action and Alt+X to the item itself.
    SendKey(f, VK_F5);
    SendKey(f, 'X', ssAlt);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(closed);
    // The search ignores the ampersand of the caption and also looks below the top level, as the
    // item sits under Konfiguracja.
    EXPECT_EQ(menu->Items()->FindByCaption("Koniec"), end);
    ac->SetVisible(false);
    item->Click();  // a hidden action still runs when called from code
    EXPECT_EQ(runs, 2);
    // Hiding the action turns its shortcut off, so the count stays at 2: one run from the first F5
    // and one from Click.
    SendKey(f, VK_F5);
    EXPECT_EQ(runs, 2);
    f.Hide();
}

TEST(Lists, StringGridAndTreeKeepTheirContent)
{
    Form f;
    auto* g = new StringGrid(&f, &f);
    g->SetColCount(3);
    g->SetRowCount(2);
    g->SetCells(0, 0, "Nazwa");
    // Arguments are column, then row. Row 4 lies beyond the two rows set above, so the grid grows
    // to 5 rows; cells never written read as empty text.
    g->SetCells(2, 4, "Łódź");
    EXPECT_EQ(g->RowCount(), 5);
    EXPECT_EQ(g->Cells(2, 4), "Łódź");
    EXPECT_EQ(g->Cells(1, 1), "");

    auto* lb = new ListBox(&f, &f);
    lb->SetItems({"Opłaty", "Wpływy", "Zwroty"});
    lb->SetCheckable(true);
    lb->SetChecked(1, true);
    // Only item 1 was ticked, so inverting leaves items 0 and 2 ticked.
    lb->InvertChecks();
    EXPECT_EQ(lb->CheckedCount(), 2);
    EXPECT_FALSE(lb->Checked(1));
    lb->CheckAll(false);
    EXPECT_EQ(lb->CheckedCount(), 0);

    auto* t = new TreeView(&f, &f);
    t->SetSorted(true);
    // An empty node as parent makes a top-level node, at level 0. The last argument is a number
    // kept with the node and read back by NodeData.
    TreeNode root = t->AddChild({}, "Zestawienia", 1);
    TreeNode b = t->AddChild(root, "Wpływy", 20);
    // Added second but sorted first, so the child at index 1 is the one carrying 20.
    t->AddChild(root, "Opłaty", 10);
    EXPECT_EQ(t->Level(b), 1);
    EXPECT_EQ(t->NodeParent(b), root);
    const auto kids = t->Children(root);
    ASSERT_EQ(kids.size(), 2u);
    EXPECT_EQ(t->NodeText(kids[0]), "Opłaty");  // kept sorted by text
    EXPECT_EQ(t->NodeData(kids[1]), 20);
}

TEST(Canvas, MeasuresTextWithTheFontAndResolvesColours)
{
    Canvas c;
    c.Font.Name = "Arial";
    c.Font.Size = 10;
    const int plain = c.TextWidth("Zażółć gęślą jaźń");
    EXPECT_GT(plain, 0);
    // The font is changed in place with no call to the canvas, so the next measurement must pick
    // up the bold face by itself.
    c.Font.Bold = true;
    EXPECT_GT(c.TextWidth("Zażółć gęślą jaźń"), plain);
    EXPECT_GT(c.TextHeight("Ż"), 0);
    EXPECT_EQ(ColorToRGB(clInfoBk), RGB(255, 255, 225));
    // 96 is 0x60, and green is the middle byte, giving 0x006000.
    EXPECT_EQ(ColorToRGB(RGB(0, 96, 0)), 0x006000u);
}

TEST(Splitter, ResizesTheControlAlignedBeforeIt)
{
    Form f;
    f.SetClientSize(400, 300);
    auto* left = new Panel(&f, &f);
    left->SetWidth(120);
    left->SetAlign(Align::Left);
    auto* split = new Splitter(&f, &f);
    auto* rest = new Panel(&f, &f);
    rest->SetAlign(Align::Client);
    f.Show();
    // The splitter acts on the panel aligned left before it: 120 + 30 = 150. The remaining panel
    // starts at 153 because the splitter itself is 3 wide.
    split->MoveBy(30);
    EXPECT_EQ(left->Width(), 150);
    EXPECT_EQ(rest->Left(), 153);
    // Moving by -500 would make the width negative, so it stops at MinSize.
    split->MoveBy(-500);
    EXPECT_EQ(left->Width(), split->MinSize);
    f.Hide();
}

TEST(DBGrid, ComputedColumnsAndHiddenColumns)
{
    auto fees = makeFees(10);
    data::DataSource src("ds", fees.get());
    Form f;
    auto* g = new DBGrid(&f, &f);
    g->SetDataSource(&src);
    // Without columns of its own the grid shows every visible field.
    EXPECT_EQ(g->ColumnCount(), 5);
    // The first column added replaces the automatic set, so two calls leave two columns, not
    // seven.
    g->AddColumn("LP");
    g->AddColumn("", "Podwójne LP");
    // While a cell's text is fetched, the dataset's fields give the values of that cell's row. Row
    // index 6 is the seventh record, so LP is 7 and the computed cell shows 14.
    g->OnGetCellText = [&](Component*, Column& c, std::string& text) {
        if (c.FieldName.empty())
            text = std::to_string(fees->FieldByName("LP").AsInteger() * 2);
    };
    EXPECT_EQ(g->ColumnCount(), 2);
    EXPECT_EQ(g->CellText(6, 1), "14");
    g->FindColumn("LP")->Visible = false;
    // Changing Visible on a column takes effect through this call. Column indexes then count shown
    // columns only, so the computed column moves from 1 to 0.
    g->ColumnsChanged();
    EXPECT_EQ(g->CellText(6, 0), "14");
    EXPECT_EQ(fees->RecNo(), 1);  // reading rows never moved the dataset

    // A tick column: Space turns the tick over and posts the row.
    Column& tick = g->AddColumn("DOKUMENT", "Wybór");
    tick.CheckBox = true;
    tick.ValueChecked = "K";
    tick.ValueUnchecked = "P";
    f.Show();
    g->SetFocus();
    fees->SetRecNo(2);  // "K"
    g->SetSelectedIndex(1);  // "LP" is hidden: the tick is the second shown column
    SendKey(*g, VK_SPACE);
    EXPECT_EQ(fees->FieldByName("DOKUMENT").AsString(), "P");
    EXPECT_EQ(fees->State(), data::DataSetState::dsBrowse);
    // Toggling from code flips the value back from P to K, as the key did the other way.
    g->ToggleCheck(1);
    EXPECT_EQ(fees->FieldByName("DOKUMENT").AsString(), "K");
    f.Hide();
    delete g;
}

TEST(ImageList, PicturesGoIntoButtonsAndImagesByIndex)
{
    Form f;
    auto* icons = new ImageList(&f, 32, 32);
    EXPECT_EQ(icons->AddIcon(StdIcon::Information), 0);
    EXPECT_EQ(icons->AddIcon(StdIcon::Error), 1);
    // A file that cannot be loaded gives -1 instead of an index.
    EXPECT_EQ(icons->AddFile("/nonexistent/picture.bmp"), -1);
    auto* glyphs = new ImageList(&f, 18, 18);
    glyphs->AddGlyph(StdGlyph::Ok);
    auto* img = new Image(&f, &f);
    auto* btn = new Button(&f, &f);
    EXPECT_TRUE(icons->GetImage(1, *img));
    EXPECT_FALSE(img->Empty());
    EXPECT_TRUE(glyphs->GetGlyph(0, *btn));
    // The list holds a single glyph, so index 5 is out of range and the call reports false.
    EXPECT_FALSE(glyphs->GetGlyph(5, *btn));
}

TEST(Application, HintsOfControlsReachTheHintHandler)
{
    Form f;
    auto* b = new Button(&f, &f);
    b->SetHint("Wielokrotne rejestrowanie tej samej opłaty");
    std::string shown;
    // Application is shared by the whole process and this handler refers to the local variable
    // shown, so it has to be removed before the test returns.
    Application::instance().OnHint = [&](Component*) { shown = Application::instance().Hint(); };
    f.Show();
    MoveMouseOver(*b);
    EXPECT_EQ(shown, "Wielokrotne rejestrowanie tej samej opłaty");
    // A control without a hint (in a window opened after the button's) clears it; one
    // inside a panel with a hint shows the panel's.
    Form other;
    auto* plain = new Edit(&other, &other);
    auto* panel = new Panel(&other, &other);
    panel->SetHint("Dane opłaty");
    auto* inner = new Edit(&other, panel);
    other.Show();
    // The text was set by the button before, so finding it empty proves that the handler ran
    // again.
    MoveMouseOver(*plain);
    EXPECT_EQ(shown, "");
    MoveMouseOver(*inner);
    EXPECT_EQ(shown, "Dane opłaty");
    Application::instance().OnHint = nullptr;
    other.Hide();
    f.Hide();
}

TEST(FontDialog, IsAFormTheHookAnswers)
{
    TestHook hook;
    FontDialog dlg;
    dlg.Font.Name = "Arial";
    dlg.Font.Size = 8;
    // The hook runs this function on the dialog's form during Execute. Controls are found by name,
    // so renaming them in the dialog breaks the test; the click on bbOk is what ends the dialog
    // with success.
    hook.Answer([](Form& f) {
        f.Find<SpinEdit>("seSize")->SetValue(12);
        f.Find<CheckBox>("cbBold")->SetChecked(true);
        f.Find<Button>("bbOk")->Click();
    });
    ASSERT_TRUE(dlg.Execute());
    EXPECT_EQ(dlg.Font.Size, 12);
    EXPECT_TRUE(dlg.Font.Bold);
    hook.AnswerResult(mrCancel);
    // A value different from the accepted 12 shows that cancelling leaves the caller's font alone.
    dlg.Font.Size = 9;
    EXPECT_FALSE(dlg.Execute());
    EXPECT_EQ(dlg.Font.Size, 9);
}
