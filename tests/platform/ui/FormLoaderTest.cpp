// Forms loaded from descriptions: building, inheritance, bindings by name, the errors that
// name form, control and name, and sizes taken from the content.
#include "TestHook.h"

#include "ui/Button.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/SpinEdit.h"
#include "ui/StatusBar.h"

#include "core/Exception.h"

#include <gtest/gtest.h>

using namespace ui;

namespace {

const FormSource kBase{"TBaseFRM", "TBaseFRM.form", R"(
# a base with a bottom panel for buttons
form BaseFRM
  Caption = "Okno bazowe"
  ClientWidth = 200
  ClientHeight = 120
  BorderStyle = Dialog
  object paBottom: Panel
    Align = Bottom
    Height = 30
    BevelOuter = None
    Layout = Row
    stretch
  end
  object paMain: Panel
    Align = Client
    BevelOuter = None
  end
end
)"};

const FormSource kDerived{"TDerivedFRM", "TDerivedFRM.form", R"(
form DerivedFRM inherits TBaseFRM
  Caption = "Rejestracja opłaty skarbowej"
  OnShow = FormShow
  inherited paMain
    Layout = Grid
    ColumnStretch = [0, 1]
    object laNazwa: Label
      Caption = "Imię i nazwisko płatnika zobowiązanego do uiszczenia opłaty"
      Cell = [0, 0]
    end
    object edNazwa: Edit
      MaxLength = 40
      Width = 120
      Cell = [0, 1]
    end
  end
  inherited paBottom
    Height = 34
    object bbOK: Button
      Caption = "Zatwierdź"
      Default = true
      ModalResult = mrOk
      OnClick = bbOKClick
    end
  end
end
)"};

class BaseFRM : public Form {
public:
    Panel* paMain = nullptr;
    Panel* paBottom = nullptr;
    BaseFRM()
    {
        FormBinder b;
        b.member(paMain, "paMain").member(paBottom, "paBottom");
        LoadForm(*this, kBase, b);
    }
};

class DerivedFRM : public BaseFRM {
public:
    Label* laNazwa = nullptr;
    Edit* edNazwa = nullptr;
    Button* bbOK = nullptr;
    int shown = 0, clicks = 0;
    DerivedFRM()
    {
        FormBinder b;
        b.member(laNazwa, "laNazwa")
            .member(edNazwa, "edNazwa")
            .member(bbOK, "bbOK")
            .handler("FormShow", this, &DerivedFRM::FormShow)
            .handler("bbOKClick", this, &DerivedFRM::bbOKClick);
        LoadForm(*this, kDerived, b);
    }

private:
    void FormShow(Component*) { ++shown; }
    void bbOKClick(Component*) { ++clicks; }
};

// Loads `text` on a plain form with the given binder; returns the error message or "".
std::string loadError(const char* text, FormBinder& b)
{
    const FormSource src{"TBadFRM", "TBadFRM.form", text};
    Form f;
    try
    {
        LoadForm(f, src, b);
    }
    catch (const core::Exception& e)
    {
        return e.what();
    }
    return {};
}

}  // namespace

TEST(FormLoader, DerivedDescriptionChangesAndAddsToItsBase)
{
    DerivedFRM f;
    EXPECT_EQ(f.Name(), "DerivedFRM");
    EXPECT_EQ(f.Caption(), "Rejestracja opłaty skarbowej");
    EXPECT_EQ(FormDescriptions(f), (std::vector<std::string>{"TBaseFRM", "TDerivedFRM"}));
    ASSERT_TRUE(f.edNazwa && f.bbOK && f.laNazwa);
    EXPECT_EQ(f.edNazwa->Parent(), f.paMain);
    EXPECT_EQ(f.bbOK->Parent(), f.paBottom);
    EXPECT_EQ(f.paBottom->Height(), 34);
    EXPECT_TRUE(f.bbOK->Default);
    EXPECT_EQ(f.bbOK->ModalResult, mrOk);
    EXPECT_EQ(f.DefaultButton(), f.bbOK);

    // Handlers are bound by name; the button's result closes the modal form.
    TestHook hook;
    hook.Answer([](Form& shown) { shown.Find<Button>("bbOK")->Click(); });
    EXPECT_EQ(f.ShowModal(), mrOk);
    EXPECT_EQ(f.shown, 1);
    EXPECT_EQ(f.clicks, 1);
}

TEST(FormLoader, ALongPolishCaptionGrowsTheFormInsteadOfBeingCut)
{
    DerivedFRM f;
    f.Show();
    Label alone(nullptr);
    alone.SetAutoSize(true);
    alone.SetCaption(f.laNazwa->Caption());
    EXPECT_GE(f.laNazwa->Width(), alone.Width());
    EXPECT_GT(f.ClientWidth(), 200);  // wider than described, to fit label and edit
    EXPECT_GE(f.edNazwa->Width(), 120);
    EXPECT_LE(f.edNazwa->Left() + f.edNazwa->Width(), f.paMain->ClientWidth());
    // A caption set later (a longer button text) still fits when the form is shown again.
    f.Hide();
    f.bbOK->SetCaption("Zatwierdź i zarejestruj następną opłatę skarbową w rejestrze");
    f.Show();
    EXPECT_LE(f.bbOK->Left() + f.bbOK->Width(), f.paBottom->ClientWidth());
    f.Hide();
}

TEST(FormLoader, ErrorsNameTheFormTheControlAndTheName)
{
    struct Case {
        const char* text;
        const char* expected;  // parts that must all appear in the message
    };
    const Case cases[] = {
        {"form F\n object edX: Edti\n end\nend", "edX: unknown kind Edti"},
        {"form F\n object edX: Edit\n  Capton = \"a\"\n end\nend", "edX: unknown setting Capton"},
        {"form F\n object btX: Button\n  OnClick = btXClik\n end\nend", "btX: unknown handler btXClik"},
        {"form F\n object btX: Button\n  OnClik = btXClick\n end\nend", "btX: unknown event OnClik"},
        {"form F\n object btX: Button\n  OnKeyPress = btXClick\n end\nend",
         "btX: handler btXClick does not fit the event OnKeyPress"},
        {"form F\n inherited paMain\n end\nend", "paMain: the base description has no control"},
        {"form F inherits TBaseFRM\nend", "the base description TBaseFRM was not loaded first"},
        {"form F\n object laX: Label\n  Cell = [0, 0]\n end\nend", "laX: Cell needs a parent with a Layout"},
        {"form F\n object laX: Label\n  Caption = 12\n end\nend", "laX: Caption expects a text in quotes"},
        {"form F\n object laX: Label\n  Alignment = Middle\n end\nend", "laX: Alignment expects Left, Right or Center"},
        {"form F\n object laX: Label\n end\n object laX: Label\n end\nend", "laX: a control of that name exists"},
        {"form F\n object laX: Label\n  Caption = \"a\n end\nend", "wiersz 3): unterminated string"},
        {"form F\n object laX: Label\n", "missing \"end\""},
        {"form F\n object sbX: StatusBar\n  Panels = [50]\n  PanelAlignments = [Right, Left]\n end\nend",
         "sbX: PanelAlignments expects a list of alignments, one for each of the Panels before it"},
        {"form F\n MinSize = [300]\nend", "MinSize expects [width, height]"},
    };
    for (const Case& c : cases)
    {
        FormBinder b;
        std::function<void(Component*)> click = [](Component*) {};
        b.handler("btXClick", click);
        const std::string err = loadError(c.text, b);
        EXPECT_NE(err.find(c.expected), std::string::npos) << c.text << "\n=> " << err;
        EXPECT_NE(err.find("TBadFRM.form"), std::string::npos) << err;
    }
}

TEST(FormLoader, FixedSizesRangesAndStatusPanels)
{
    const FormSource src{"TSetFRM", "TSetFRM.form", R"(
form F
  MinSize = [300, 200]
  object paRow: Panel
    Align = Top
    Layout = Row
    object edPage: Edit
      FixedWidth = 50
    end
    object seCopies: SpinEdit
      MinValue = 1
      MaxValue = 999
      Value = 5
    end
  end
  object sbX: StatusBar
    Panels = [50, 200]
    PanelAlignments = [Right]
  end
end
)"};
    Form f;
    FormBinder b;
    LoadForm(f, src, b);
    f.SetClientSize(10, 10);
    f.Show();
    EXPECT_GE(f.Width(), 300);
    EXPECT_GE(f.Height(), 200);
    EXPECT_EQ(f.Find<Edit>("edPage")->Width(), 50);
    auto* se = f.Find<SpinEdit>("seCopies");
    EXPECT_EQ(se->Value(), 5);
    se->SetValue(0);
    EXPECT_EQ(se->Value(), 1);
    se->SetValue(5000);
    EXPECT_EQ(se->Value(), 999);
    EXPECT_EQ(f.Find<StatusBar>("sbX")->PanelCount(), 2);
    f.Hide();
}

TEST(FormLoader, MembersAndHandlersMustMatchTheDescriptionBothWays)
{
    const char* text = "form F\n object btX: Button\n  OnClick = btXClick\n end\nend";
    Button* button = nullptr;
    Edit* edit = nullptr;
    std::function<void(Component*)> click = [](Component*) {};
    {
        FormBinder b;
        b.member(button, "btX").handler("btXClick", click);
        EXPECT_EQ(loadError(text, b), "");
        EXPECT_NE(button, nullptr);
    }
    {
        FormBinder b;
        b.member(button, "btY").handler("btXClick", click);
        EXPECT_NE(loadError(text, b).find("btY: the class's member has no control"), std::string::npos);
    }
    {
        FormBinder b;
        b.member(edit, "btX").handler("btXClick", click);
        EXPECT_NE(loadError(text, b).find("btX: the control's kind does not match"), std::string::npos);
    }
    {
        FormBinder b;
        b.handler("btXClick", click).handler("btXDblClick", click);
        EXPECT_NE(loadError(text, b).find("handler btXDblClick is bound to no event"), std::string::npos);
    }
}
