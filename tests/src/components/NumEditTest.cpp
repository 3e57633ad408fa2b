/*
 * Drives the numeric edit control through real focus changes, key presses and mouse clicks, and
 * compares the text it shows, the value it holds and the beeps it gives. Most tests show a small
 * probe form and give focus to a field, then type or set text and run pending events before they
 * read anything back. Leaving a field is the step that checks typed text, so a plain edit is there
 * to take the focus. Range errors raised during such a move arrive at the application's exception
 * handler, where a collector keeps their messages for the test.
 */
#include "components/NumEdit.h"

#include "core/Exception.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/FormLoader.h"
#include "ui/Screen.h"
#include "ui/UserInput.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <cstdlib>
#include <gtest/gtest.h>


namespace {

// Numeric edits in the settings the programs use, and a plain edit to leave them for.
const ui::FormSource kProbe{"TfmNumEditProbe", "NumEditTest.cpp", R"(
form fmNumEditProbe
  Caption = "Pola liczbowe"
  ClientWidth = 320
  ClientHeight = 180
  object edDni: TNumEdit
    Left = 10
    Top = 10
    Width = 140
    Kind = neInteger
    DecLength = 0
    MaxDigits = 3
    MaxValue = 400
    Value = 365
  end
  object edKwota: TNumEdit
    Left = 10
    Top = 40
    Width = 180
    Kind = neCurrency
    MaxDigits = 15
    MinValue = "-999999999999.99"
    MaxValue = "999999999999.99"
    Value = "1234567.5"
  end
  object edProcent: TNumEdit
    Left = 10
    Top = 70
    Width = 140
    Kind = nePercent
    DecLength = 4
    Value = "12.5"
  end
  object edZwykle: Edit
    Left = 10
    Top = 100
    Width = 140
  end
end
)"};

// The probe form: three numeric edits as the programs set them up, and a plain edit.
class Probe : public ui::Form {
public:
    // The pointers stay null until the constructor has loaded the form description and bound them.
    TNumEdit* edDni = nullptr;
    TNumEdit* edKwota = nullptr;
    TNumEdit* edProcent = nullptr;
    ui::Edit* edZwykle = nullptr;

    Probe()
    {
        // The binder ties object names in the description to these members, so a name changed in
        // one place must be changed in the other too.
        ui::FormBinder b;
        b.member(edDni, "edDni").member(edKwota, "edKwota").member(edProcent, "edProcent").member(edZwykle, "edZwykle");
        ui::LoadForm(*this, kProbe, b);
    }
};

// Collects what the application's exception handler would show.
struct Errors {
    // Messages in the order they were raised; tests clear the list between steps.
    std::vector<std::string> shown;
    Errors()
    {
        // The handler captures this object's address, so the collector must stay in place while it
        // is installed. A second collector would replace the first.
        ui::Application::instance().OnException = [this](ui::Component*, std::exception_ptr e) {
            try
            {
                // An exception_ptr can't be read directly, so it is thrown again to reach the
                // message.
                std::rethrow_exception(e);
            }
            catch (const std::exception& x)
            {
                shown.push_back(x.what());
            }
        };
    }
    // Leaves no handler at all instead of putting an earlier one back, so collectors can't be
    // nested.
    ~Errors() { ui::Application::instance().OnException = nullptr; }
};

// Runs the events already queued, so that checks see the state after focus and key handling.
void settle() { QApplication::processEvents(); }

}  // namespace

TEST(NumEdit, DescriptionSetsTheKindsAndBothTextForms)
{
    Probe f;
    f.Show();
    settle();
    EXPECT_EQ(f.edDni->Caption(), "365");
    EXPECT_EQ(f.edKwota->Caption(), "1 234 567,50 zł");
    EXPECT_EQ(f.edProcent->Caption(), "12,5000 %");
    // The separator takes one of the places: 15 - 2 decimals - 1 = 12.
    EXPECT_EQ(f.edKwota->IntDigitsNum(), 12);

    f.edKwota->SetFocus();
    settle();
    EXPECT_EQ(f.edKwota->Caption(), "1234567,50");  // plain while focused
    f.edProcent->SetFocus();
    settle();
    EXPECT_EQ(f.edKwota->Caption(), "1 234 567,50 zł");
    EXPECT_EQ(f.edProcent->Caption(), "12,5000");

    f.edProcent->SetThousandSep(false);
    f.edZwykle->SetFocus();
    settle();
    EXPECT_EQ(f.edProcent->Caption(), "12,5000");  // no grouping form: plain, no " %"
}

TEST(NumEdit, DefaultsAndAccessors)
{
    ui::Form f;
    auto* e = new TNumEdit(&f, &f);
    EXPECT_EQ(e->Caption(), "0,00");
    EXPECT_EQ(e->IntDigitsNum(), 15);
    EXPECT_EQ(e->MaxLength(), 18);
    e->SetNumValue(2.9);
    // The integer value is cut towards zero, not rounded: 2.9 gives 2 and -2.9 gives -2.
    EXPECT_EQ(e->GetIntValue(), 2);
    e->SetNumValue(-2.9);
    EXPECT_EQ(e->GetIntValue(), -2);
    e->SetNumValue(12.5);
    // Raw currency counts ten-thousandths, so 12.5 is 125000.
    EXPECT_EQ(e->GetCurValue(), core::Currency::fromRaw(125000));
    e->SetCurValue(core::Currency::fromRaw(12345678));
    // The value keeps all four decimals while the text is rounded to two.
    EXPECT_DOUBLE_EQ(e->GetNumValue(), 1234.5678);
    EXPECT_EQ(e->Caption(), "1 234,57");
}

TEST(NumEdit, SettersIgnoreInvalidValues)
{
    ui::Form f;
    auto* e = new TNumEdit(&f, &f);
    e->SetMaxDigits(3);  // would leave no integer digit with two decimals
    EXPECT_EQ(e->MaxDigits(), 18);
    // With the decimals gone first, the same limit of 3 that was ignored above is accepted.
    e->SetDecLength(0);
    e->SetMaxDigits(3);
    e->SetDecLength(3);  // would leave no integer digit
    EXPECT_EQ(e->DecLength(), 0);
    // The digit limit has to grow before the decimals: 3 - 2 - 1 would leave no integer digit and
    // the setter would ignore the call.
    e->SetMaxDigits(18);
    e->SetDecLength(2);
    e->SetKind(neCurrency);
    // A currency field takes at most four decimals, so 5 is ignored and 4 below is kept.
    e->SetDecLength(5);
    EXPECT_EQ(e->DecLength(), 2);
    e->SetDecLength(4);
    EXPECT_EQ(e->DecLength(), 4);
    e->SetKind(neInteger);
    EXPECT_EQ(e->DecLength(), 0);
    e->SetDecLength(2);
    EXPECT_EQ(e->DecLength(), 0);
    e->SetKind(neNumber);  // decimals stay 0
    EXPECT_EQ(e->DecLength(), 0);
    e->SetMaxDigits(0);
    EXPECT_EQ(e->MaxDigits(), 18);
}

TEST(NumEdit, ParsingDropsGroupingAndCurrencySymbol)
{
    ui::Form f;
    auto* e = new TNumEdit(&f, &f);
    const struct {
        const char* text;
        double value;
    } cases[] = {{"", 0}, {"-", 0}, {"+", 0}, {"1 234 567,25", 1234567.25}, {"12,50 zł", 12.5}, {"+7", 7}, {"-0,5", -0.5}};
    for (const auto& c : cases)
    {
        e->SetNEText(c.text);
        EXPECT_DOUBLE_EQ(e->GetNumValue(), c.value) << c.text;
    }
    // A lone sign reads as zero, but a doubled one is an error.
    EXPECT_THROW(e->StrToDouble("--5"), core::EConvertError);
}

TEST(NumEdit, KeyFilterRefusesWithABeep)
{
    Probe f;
    f.Show();
    TNumEdit* e = f.edKwota;  // 15 digits, 2 decimals: 12 integer digits
    e->SetFocus();
    settle();

    // Sets the start text and caret, types the keys, and returns the resulting text with the
    // number of beeps. The beep counter runs on across calls, hence the difference.
    auto typed = [&](const std::string& start, int caret, const std::string& keys) {
        e->SetNEText(start);
        e->SetSelStart(caret);
        const int before = ui::BeepCount();
        ui::TypeText(*e, keys);
        settle();
        return std::pair<std::string, int>(e->Caption(), ui::BeepCount() - before);
    };
    // A minus is accepted only at the start of the text, so the same key is refused at caret 1 and
    // taken at caret 0.
    EXPECT_EQ(typed("12", 1, "-"), std::make_pair(std::string("12"), 1));
    EXPECT_EQ(typed("12", 0, "-"), std::make_pair(std::string("-12"), 0));
    EXPECT_EQ(typed("", 0, "+4"), std::make_pair(std::string("+4"), 0));
    // Reads the "+4" left by the call just above, so the order of these lines matters.
    EXPECT_DOUBLE_EQ(e->GetNumValue(), 4);
    EXPECT_EQ(typed("12", 2, "."), std::make_pair(std::string("12,"), 0));  // either key types the separator
    // Three refusals, three beeps: a third decimal, a letter and a space.
    EXPECT_EQ(typed("12,34", 5, "5a "), std::make_pair(std::string("12,34"), 3));
    // The separator is taken wherever the caret stands: the fraction starts there.
    EXPECT_EQ(typed("0,00", 0, "14,50"), std::make_pair(std::string("14,50"), 0));
    // Digits between the caret and the old separator are dropped with the old fraction: "14|50,00"
    // becomes "14,".
    EXPECT_EQ(typed("1450,00", 2, ","), std::make_pair(std::string("14,"), 0));
    // Here the old separator goes and its decimals join the integer part.
    EXPECT_EQ(typed("12,34", 5, "."), std::make_pair(std::string("1234,"), 0));
    EXPECT_EQ(typed("-7,25", 2, ",5"), std::make_pair(std::string("-7,5"), 0));
    EXPECT_EQ(typed("12,34", 1, "9"), std::make_pair(std::string("192,34"), 0));
    // The thirteenth integer digit is refused with a beep, although the text is also at its full
    // length of 15.
    EXPECT_EQ(typed("123456789012,00", 12, "3"), std::make_pair(std::string("123456789012,00"), 1));
    EXPECT_EQ(typed("123456789012345", 15, "6"), std::make_pair(std::string("123456789012345"), 0));  // only the length limit
    e->SetNEText("12,34");
    // The selected text is replaced, so its two decimals don't block the new digit.
    e->SelectAll();
    ui::TypeText(*e, "7");
    settle();
    EXPECT_EQ(e->Caption(), "7");

    f.edDni->SetFocus();
    settle();
    const int before = ui::BeepCount();
    f.edDni->SetNEText("36");
    f.edDni->SetSelStart(2);
    // A field without decimals refuses both separator keys, one beep each.
    ui::TypeText(*f.edDni, ",.");
    settle();
    EXPECT_EQ(f.edDni->Caption(), "36");
    EXPECT_EQ(ui::BeepCount() - before, 2);
}

// A click into the field selects its text as Tab does, so what is typed after it is the
// value; Ctrl+A selects the whole text too.
TEST(NumEdit, AClickSelectsTheTextAndCtrlASelectsAll)
{
    Probe f;
    f.Show();
    f.edZwykle->SetFocus();
    settle();
    ui::ClickMouseAt(*f.edKwota, 4, 5);  // at the text's start
    settle();
    ASSERT_EQ(f.ActiveControl(), f.edKwota);
    // Focus has already switched the text to its plain form, and that form is what gets selected.
    EXPECT_EQ(f.edKwota->SelText(), "1234567,50");
    ui::TypeText(*f.edKwota, "14,50");
    settle();
    EXPECT_EQ(f.edKwota->Caption(), "14,50");
    EXPECT_EQ(f.edKwota->GetCurValue(), core::Currency::fromRaw(145000));

    ui::ClickMouseAt(*f.edKwota, 4, 5);  // focused already: the click places the caret
    settle();
    EXPECT_EQ(f.edKwota->SelLength(), 0);
    // Ctrl+A as a keyboard gives it, with its control character.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
    // The event goes straight to the widget holding Qt's focus, so the field must still be focused
    // here.
    QApplication::sendEvent(QApplication::focusWidget(), &press);
    settle();
    EXPECT_EQ(f.edKwota->SelText(), "14,50");
}

TEST(NumEdit, EscapeRewritesThePlainText)
{
    Probe f;
    f.Show();
    f.edKwota->SetFocus();
    settle();
    f.edKwota->SetNEText("12,5");
    // Escape is no undo: the field held 1234567.5 before, yet the result is the new text written
    // with its full two decimals.
    ui::SendKey(*f.edKwota, ui::VK_ESCAPE);
    settle();
    EXPECT_EQ(f.edKwota->Caption(), "12,50");
}

TEST(NumEdit, LeavingOutsideTheRangeKeepsTheFocus)
{
    Probe f;
    // Declared after the form, so it is destroyed first and the handler is gone before the form
    // closes.
    Errors errors;
    f.Show();
    f.edDni->SetFocus();
    settle();
    f.edDni->SelectAll();
    // The description gives this field no MinValue; the message below shows 0 as the lower bound.
    ui::TypeText(*f.edDni, "-5");
    settle();
    const int before = ui::BeepCount();
    f.edZwykle->SetFocus();
    settle();
    ASSERT_EQ(errors.shown.size(), 1u) << ::testing::PrintToString(errors.shown);
    EXPECT_EQ(errors.shown[0], "Dozwolone są tylko wartości z zakresu od 0 do 400");
    EXPECT_GE(ui::BeepCount() - before, 1);
    EXPECT_EQ(f.ActiveControl(), f.edDni);
    // The refused text stays in the field and still reads as -5.
    EXPECT_DOUBLE_EQ(f.edDni->GetNumValue(), -5);

    // Thirteen integer digits typed without a separator pass the keys but not the exit.
    f.edKwota->SetFocus();
    // The field still held -5 during the move above, so any message from it is discarded before
    // the valid 7 is tried.
    errors.shown.clear();
    f.edDni->SetNEText("7");
    f.edKwota->SetFocus();
    settle();
    ASSERT_TRUE(errors.shown.empty());
    f.edKwota->SelectAll();
    ui::TypeText(*f.edKwota, "1234567890123");
    settle();
    f.edZwykle->SetFocus();
    settle();
    ASSERT_EQ(errors.shown.size(), 1u);
    EXPECT_EQ(errors.shown[0],
              "Dozwolone są tylko wartości z zakresu od -999 999 999 999,99 do 999 999 999 999,99");
    EXPECT_EQ(f.ActiveControl(), f.edKwota);
}

TEST(NumEdit, ValueFromCodeIsCheckedButNotOnExit)
{
    Probe f;
    Errors errors;
    f.Show();
    f.edDni->SetMaxValue(999);
    f.edDni->SetNumValue(7);
    // A range error from code reaches the caller directly, and the earlier value and text stay.
    EXPECT_THROW(f.edDni->SetNumValue(1000), core::Exception);
    EXPECT_DOUBLE_EQ(f.edDni->GetNumValue(), 7);
    EXPECT_EQ(f.edDni->Caption(), "7");
    f.edDni->SetMaxValue(5);  // the range changes, the value is not looked at
    f.edDni->SetFocus();
    settle();
    // The 7 is now above the maximum of 5, yet leaving raises nothing because it was not typed.
    f.edZwykle->SetFocus();
    settle();
    EXPECT_TRUE(errors.shown.empty());
    EXPECT_EQ(f.ActiveControl(), f.edZwykle);
}

TEST(NumEdit, Screenshots)
{
    const char* dir = std::getenv("VELMORA_SHOTS");
    if (!dir)
        GTEST_SKIP() << "VELMORA_SHOTS not set";
    Probe f;
    f.Show();
    // With the focus on the plain edit, all three numeric fields show their unfocused form.
    f.edZwykle->SetFocus();
    settle();
    f.RenderToPng(std::string(dir) + "/numedit_unfocused.png");
    f.edKwota->SetFocus();
    settle();
    f.RenderToPng(std::string(dir) + "/numedit_focused.png");
}
