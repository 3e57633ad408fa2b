/*
 * Shows the message dialogs under a hook that plays the user, and checks what appeared against
 * what the call returned. A style number steers the whole path: its low digit picks the buttons,
 * the next digit the icon and the third the focused button. The pressed button's result then
 * travels back through messageBox or showMessageDlg. The later tests cover the size limits, the
 * scoped font setting and the centring of the button frame, and the last one writes pictures for a
 * person to look at.
 */
#include "FormatkiTestSupport.h"

#include <vector>

#include "manager/formatki/TMessageButtonsYesNoCancel.h"
#include "manager/formatki/TMessageDlg.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/UserInput.h"

using namespace mng;

namespace {
// One style and what it must show. The entries of results run parallel to buttons, so results[1]
// belongs to the second button; focused holds a button's name, not its caption.
struct ButtonCase {
    int style;
    std::vector<std::pair<std::string, std::string>> buttons;  // name, caption
    std::vector<int> results;                                  // result of each button
    std::string focused;
};

// A button the form lacks is skipped, which makes the list shorter than the expected one, so the
// comparison in the caller fails instead of a null pointer being used.
std::vector<std::string> captionsOf(ui::Form& f, const std::vector<std::pair<std::string, std::string>>& names)
{
    std::vector<std::string> out;
    for (const auto& [name, caption] : names)
        if (auto* b = f.Find<ui::Button>(name))
            out.push_back(b->Caption());
    return out;
}
}  // namespace

TEST(MessageDialogs, EveryButtonStyleShowsItsPolishButtonsFocusAndResults)
{
    // Adding 0x100 or 0x200 moves the focus to the second or third button and leaves captions and
    // results alone. So 0x124 is buttons 0x04, icon 0x20 and focus on btNo, whose result is 7.
    const std::vector<ButtonCase> cases = {
        {0x00, {{"btOk", "Gotowe"}}, {1}, "btOk"},
        {0x01, {{"btYes", "Gotowe"}, {"btNo", "Anuluj"}}, {1, 2}, "btYes"},
        {0x101, {{"btYes", "Gotowe"}, {"btNo", "Anuluj"}}, {1, 2}, "btNo"},
        {0x02, {{"btYes", "Przerwij"}, {"btNo", "Ponów"}, {"btCancel", "Ignoruj"}}, {3, 4, 5}, "btYes"},
        {0x202, {{"btYes", "Przerwij"}, {"btNo", "Ponów"}, {"btCancel", "Ignoruj"}}, {3, 4, 5}, "btCancel"},
        {0x03, {{"btYes", "Tak"}, {"btNo", "Nie"}, {"btCancel", "Anuluj"}}, {6, 7, 2}, "btYes"},
        {0x103, {{"btYes", "Tak"}, {"btNo", "Nie"}, {"btCancel", "Anuluj"}}, {6, 7, 2}, "btNo"},
        {0x24, {{"btYes", "Tak"}, {"btNo", "Nie"}}, {6, 7}, "btYes"},
        {0x124, {{"btYes", "Tak"}, {"btNo", "Nie"}}, {6, 7}, "btNo"},
        {0x05, {{"btYes", "Ponów"}, {"btNo", "Anuluj"}}, {4, 2}, "btYes"},
    };
    for (const ButtonCase& c : cases)
    {
        // A click closes the dialog, so a style is shown once per button: 0x02 runs three times
        // and must return 3, 4 and 5. The hook is made anew for each showing, which keeps Shown()
        // at one entry.
        for (std::size_t pressed = 0; pressed < c.buttons.size(); ++pressed)
        {
            SCOPED_TRACE(testing::Message() << "style 0x" << std::hex << c.style << " button " << pressed);
            TestHook hook;
            hook.Answer([&](ui::Form& f) {
                std::vector<std::string> expected;
                for (const auto& b : c.buttons)
                    expected.push_back(b.second);
                EXPECT_EQ(captionsOf(f, c.buttons), expected);
                // ASSERT leaves just this lambda when it fails; it stands here because the next
                // line uses the pointer.
                ASSERT_NE(f.ActiveControl(), nullptr);
                EXPECT_EQ(f.ActiveControl()->Name(), c.focused);
                f.Find<ui::Button>(c.buttons[pressed].first)->Click();
            });
            EXPECT_EQ(messageBox("Czy zapisać zmiany?", kCaptionWarning, c.style), c.results[pressed]);
            ASSERT_EQ(hook.Shown().size(), 1u);
            EXPECT_EQ(hook.Shown()[0].formName, "MessageDlg");
            EXPECT_EQ(hook.Shown()[0].caption, "Uwaga");
            EXPECT_EQ(hook.Shown()[0].text, "Czy zapisać zmiany?");
            EXPECT_EQ(hook.Shown()[0].style, c.style);
        }
    }
}

TEST(MessageDialogs, EnterOnTheFocusedDefaultButtonAndEscOnCancel)
{
    TestHook hook;
    hook.Answer([](ui::Form& f) { ui::SendKey(f, ui::VK_RETURN); });
    // 0x124 puts the focus on the second button, so Enter answers Nie, which is 7, and not the
    // first button's 6.
    EXPECT_EQ(messageBox("Usunąć?", kCaptionWarning, 0x124), 7);

    hook.Answer([](ui::Form& f) { ui::SendKey(f, ui::VK_ESCAPE); });
    // 0x23 is the three-button set 0x03 with icon 0x20. Esc gives the result of Anuluj, 2,
    // although the focus is on btYes.
    EXPECT_EQ(messageBox("Zapisać?", kCaptionWarning, 0x23), 2);
}

TEST(MessageDialogs, FunctionsPickIconAndBeepStyleAndDefaultTitles)
{
    struct Case {
        std::function<int()> call;
        std::string caption;
        int style;  // what the dialog was given
    };
    // The helpers set their own icon digit and keep the rest of a given style. showQuestion turns
    // 0x104 into 0x134, and showInfo replaces the icon of 0x31 to give 0x41, keeping its button
    // digit 1.
    const std::vector<Case> cases = {
        {[] { return showInfo("Zapisano."); }, "Informacja", 0x40},
        {[] { return showWarning("Brak danych."); }, "Uwaga", 0x30},
        {[] { return showError("Nie można zapisać."); }, "Błąd !", 0x10},
        {[] { return showQuestion("Kontynuować?"); }, "Uwaga", 0x34},
        {[] { return showQuestion("Kontynuować?", "Pytanie", 0x104); }, "Pytanie", 0x134},
        {[] { return showInfo("Tekst", "Informacja", 0x31); }, "Informacja", 0x41},
    };
    for (const Case& c : cases)
    {
        TestHook hook;
        hook.AnswerResult(1);
        c.call();
        ASSERT_EQ(hook.Shown().size(), 1u);
        EXPECT_EQ(hook.Shown()[0].caption, c.caption);
        EXPECT_EQ(hook.Shown()[0].style, c.style);
    }
}

TEST(MessageDialogs, ResultWithoutAListedButtonIsDone)
{
    TestHook hook;
    hook.AnswerResult(ui::mrAll);
    // Style 0x04 offers results 6 and 7; mrAll belongs to neither button, so the caller gets 1.
    EXPECT_EQ(showMessageDlg("Tekst", "Uwaga", 'W', 0x04), 1);
    // A style without buttons: the dialog still closes through its close box (cancel).
    hook.Answer([](ui::Form& f) {
        EXPECT_EQ(f.Find<ui::Button>("btOk"), nullptr);
        f.Close();
    });
    EXPECT_EQ(showMessageDlg("Tekst", "Uwaga", 'I', 0x07), 2);
}

TEST(MessageDialogs, TextLayoutLimits)
{
    struct Case {
        std::string text;
        int minW, maxW, minH, maxH;  // client size bounds
    };
    std::string wide;
    for (int i = 0; i < 40; ++i)
        wide += "Bardzo długi tekst ";
    std::string tall;
    for (int i = 0; i < 80; ++i)
        tall += "Wiersz " + std::to_string(i) + "\n";
    // Equal bounds demand an exact size. The short texts keep the smallest window, 347 by 113. The
    // 760 characters of wide must fill the width limit, 573 + 74 = 647, and wrap below it; the 80
    // lines of tall must stop at exactly 400 + 81 = 481 high, whatever width they take.
    const std::vector<Case> cases = {
        {"", 347, 347, 113, 113},
        {"Krótko", 347, 347, 113, 113},
        {wide, 573 + 74, 573 + 74, 114, 400 + 81},
        {tall, 347, 573 + 74, 400 + 81, 400 + 81},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text.substr(0, 20));
        TestHook hook;
        hook.Answer([&](ui::Form& f) {
            EXPECT_GE(f.ClientWidth(), c.minW);
            EXPECT_LE(f.ClientWidth(), c.maxW);
            EXPECT_GE(f.ClientHeight(), c.minH);
            EXPECT_LE(f.ClientHeight(), c.maxH);
            auto* l = f.Find<ui::Label>("laMessage");
            EXPECT_LE(l->Width(), TMessageDlg::kMaxTextWidth);
            EXPECT_LE(l->Height(), TMessageDlg::kMaxTextHeight);
            f.SetModalResult(1);
        });
        showInfo(c.text, "Informacja", 0);
    }
}

TEST(MessageDialogs, SetterMakesTextBoldForItsScopeOnly)
{
    // The font is copied out while the dialog is up, since the label may be gone once show()
    // returns. The references captured by the handler stay valid because show() runs it before
    // this function ends.
    auto fontOfNextBox = [](std::function<void()> show) {
        TestHook hook;
        ui::Font font;
        hook.Answer([&](ui::Form& f) {
            font = f.Find<ui::Label>("laMessage")->GetFont();
            f.SetModalResult(1);
        });
        show();
        return font;
    };
    EXPECT_FALSE(fontOfNextBox([] { showInfo("a"); }).Bold);
    try
    {
        MessageDialogSetter bold('B');
        EXPECT_TRUE(fontOfNextBox([] { showInfo("b"); }).Bold);
        {
            // The inner setter replaces the style instead of adding to it, so the text is italic
            // and not bold. When its scope ends the outer 'B' must be back.
            MessageDialogSetter italic('I');
            const ui::Font f = fontOfNextBox([] { showInfo("c"); });
            EXPECT_TRUE(f.Italic);
            EXPECT_FALSE(f.Bold);
        }
        EXPECT_TRUE(fontOfNextBox([] { showInfo("d"); }).Bold);
        // Leaving by an exception shows that the setter's destructor does the restoring, with no
        // call needed at the end of the scope.
        throw std::runtime_error("leave");
    }
    catch (const std::runtime_error&)
    {
    }
    EXPECT_EQ(MessageDialogSetter::currentFontStyle(), 'N');
    EXPECT_EQ(MessageDialogSetter::currentAlignment(), 'L');
    EXPECT_FALSE(fontOfNextBox([] { showInfo("e"); }).Bold);
}

TEST(MessageDialogs, YesNoCancelFrameCentresItsButtons)
{
    ui::Form form;
    auto* panel = new ui::Panel(&form, &form);
    panel->SetBevelOuter(ui::BevelCut::None);
    panel->SetBounds(0, 0, 400, 38);
    TMessageButtonsYesNoCancel frame(&form);
    frame.btYes->SetBounds(10, 5, 80, 27);
    frame.btNo->SetBounds(100, 5, 80, 27);
    frame.btCancel->SetBounds(190, 5, 80, 27);
    // The buttons span 10 to 270, 260 wide in a panel of 400. Centring puts the first at (400 -
    // 260) / 2 = 70, so each moves right by 60 and the gaps of 10 stay.
    frame.setup(panel, 0x203);
    EXPECT_EQ(frame.btYes->Left(), 70);
    EXPECT_EQ(frame.btNo->Left(), 160);
    EXPECT_EQ(frame.btCancel->Left(), 250);
    EXPECT_EQ(frame.btCancel->ModalResult, 2);
    EXPECT_TRUE(frame.btCancel->Cancel);
}

TEST(MessageDialogs, RenderEachKindForALook)
{
    const std::vector<std::tuple<std::string, char, int>> kinds = {
        {"info", 'I', 0x40}, {"question", 'Q', 0x23}, {"warning", 'W', 0x34}, {"error", 'C', 0x12}, {"retry", 'W', 0x05}};
    for (const auto& [name, kind, style] : kinds)
    {
        TestHook hook;
        // name comes from a structured binding, which C++17 lambdas cannot capture directly, so it
        // is copied into a capture of its own.
        hook.Answer([&, name = name](ui::Form& f) {
            renderForm(f, "message_" + name);
            f.SetModalResult(2);
        });
        showMessageDlg("Zażółć gęślą jaźń — ŁÓDŹ, ŚWIĘTOKRZYSKIE.\nDruga linia komunikatu.", "Błąd !", kind, style);
    }
    TestHook hook;
    hook.Answer([](ui::Form& f) {
        renderForm(f, "message_long");
        f.SetModalResult(1);
    });
    std::string longText;
    for (int i = 0; i < 12; ++i)
        longText += "Operacja nie może zostać wykonana & zapis pozostaje bez zmian. ";
    showWarning(longText);
}
