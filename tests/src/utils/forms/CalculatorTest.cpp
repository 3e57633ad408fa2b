#include "TestHook.h"
#include "utils/forms/TKALKULATOR.h"

#include "components/NumEdit.h"
#include "ui/Button.h"
#include "ui/Memo.h"
#include "ui/MessageBox.h"
#include "ui/Screen.h"
#include "ui/UserInput.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <cstdlib>
#include <gtest/gtest.h>

using kyutils::TKALKULATOR;

namespace {

// Presses the calculator's buttons by their captions, one per character ("s" is sqrt,
// "r" the reciprocal, "p" percent, "n" the sign, "=" the result).
void press(TKALKULATOR& k, const std::string& keys)
{
    for (char c : keys)
    {
        if (c >= '0' && c <= '9')
            k.sbDigitClick(c - '0');
        else if (c == ',')
            k.sbDecClick(nullptr);
        else if (c == '+')
            k.sbPClick(nullptr);
        else if (c == '-')
            k.sbRClick(nullptr);
        else if (c == '*')
            k.sbMClick(nullptr);
        else if (c == '/')
            k.sbDClick(nullptr);
        else if (c == '=')
            k.sbWYNIKClick(nullptr);
        else if (c == 's')
            k.sbSQRTClick(nullptr);
        else if (c == 'r')
            k.sbODWRClick(nullptr);
        else if (c == 'p')
            k.sbPROCClick(nullptr);
        else if (c == 'n')
            k.sbPMClick(nullptr);
    }
}

}  // namespace

TEST(Calculator, TapeAndResults)
{
    TKALKULATOR k;
    press(k, "12+3=");
    EXPECT_DOUBLE_EQ(k.edValue->GetNumValue(), 15);
    const std::vector<std::string> lines = k.mValue->Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "  12");
    EXPECT_EQ(lines[1], "+  3");
    EXPECT_EQ(lines[2], " = " + k.edValue->Caption());
    EXPECT_EQ(lines[3], "__________________");

    const struct {
        const char* keys;
        double value;
    } cases[] = {
        {"5+20p=", 5.2},        // the percentage is the second operand
        {"7*6-2=", 40},
        {"1,5*4=", 6},
        {"9s", 3},
        {"4r", 0.25},
        {"8/2*3=", 12},
    };
    for (const auto& c : cases)
    {
        k.sbCClick(nullptr);
        press(k, c.keys);
        EXPECT_DOUBLE_EQ(k.edValue->GetNumValue(), c.value) << c.keys;
    }

    // "=" without a pending operator copies the display into the accumulator.
    k.sbCClick(nullptr);
    k.sbCTClick(nullptr);
    press(k, "42=");
    EXPECT_DOUBLE_EQ(k.Accumulator(), 42);
    EXPECT_EQ(k.mValue->Lines(), (std::vector<std::string>{" = " + k.edValue->Caption(), "__________________"}));
}

TEST(Calculator, MemoryBackAndClearing)
{
    TKALKULATOR k;
    press(k, "25");
    k.sbMSClick(nullptr);
    k.sbMPClick(nullptr);
    k.sbMMClick(nullptr);
    k.sbMPClick(nullptr);
    EXPECT_DOUBLE_EQ(k.Memory(), 50);
    k.sbCEClick(nullptr);
    EXPECT_DOUBLE_EQ(k.edValue->GetNumValue(), 0);
    k.sbMRClick(nullptr);
    EXPECT_DOUBLE_EQ(k.edValue->GetNumValue(), 50);
    k.sbMCClick(nullptr);
    EXPECT_DOUBLE_EQ(k.Memory(), 0);
    k.sbCClick(nullptr);
    press(k, "123");
    k.sbBackClick(nullptr);
    EXPECT_DOUBLE_EQ(k.edValue->GetNumValue(), 12);
    k.sbPMClick(nullptr);
    EXPECT_DOUBLE_EQ(k.edValue->GetNumValue(), -12);
}

TEST(Calculator, DivisionByZeroIsReported)
{
    TestHook hook;
    TKALKULATOR k;
    for (const char* keys : {"5/0=", "0r", "4ns"})
    {
        hook.AnswerResult(ui::IDOK);
        k.sbCClick(nullptr);
        press(k, keys);
        EXPECT_EQ(hook.Pending(), 0u) << keys;
        EXPECT_TRUE(std::isfinite(k.edValue->GetNumValue())) << keys;
        EXPECT_DOUBLE_EQ(k.edValue->GetNumValue(), 0) << keys;
        EXPECT_TRUE(k.PendingOperator().empty()) << keys;
    }
    EXPECT_EQ(hook.Shown()[0].text, "Nie można dzielić przez zero");
    EXPECT_EQ(hook.Shown()[1].text, "Nie można dzielić przez zero");
    EXPECT_EQ(hook.Shown()[2].text, "Nie można obliczyć pierwiastka z liczby ujemnej");
    // The calculator goes on after a report.
    press(k, "6*7=");
    EXPECT_DOUBLE_EQ(k.edValue->GetNumValue(), 42);
}

TEST(Calculator, KeysAndExport)
{
    TKALKULATOR k;
    k.Show();
    QApplication::processEvents();
    int key = 96 + 9;  // numeric pad 9
    k.FormKeyDown(&k, key, 0);
    key = 187;
    k.FormKeyDown(&k, key, ui::ssShift);  // "+"
    key = 50;
    k.FormKeyDown(&k, key, 0);
    key = 187;
    k.FormKeyDown(&k, key, 0);  // "=" without Shift is Enter
    EXPECT_DOUBLE_EQ(k.edValue->GetNumValue(), 11);
    key = 67;
    k.FormKeyDown(&k, key, ui::ssCtrl);
    EXPECT_EQ(ui::Clipboard::AsText(), k.edValue->Caption());

    if (const char* dir = std::getenv("VELMORA_SHOTS"))
    {
        k.RenderToPng(std::string(dir) + "/calculator.png");
    }
}

// The "," button pressed twice (a clerk's slip): the second separator is not typed, so the
// display keeps a number and "=" takes it without a message.
TEST(Calculator, ASecondSeparatorIsNotTyped)
{
    TestHook hook;
    TKALKULATOR k;
    k.Show();
    QApplication::processEvents();
    for (const char* button : {"sb1", "sbDec", "sbDec", "sb5", "sbWYNIK"})
        ui::ClickMouse(*k.Find<ui::Control>(button));
    EXPECT_DOUBLE_EQ(k.edValue->GetNumValue(), 1.5);
    EXPECT_TRUE(hook.Shown().empty());
}

// Opened from a button, the calculator stands right under it (moved in at the screen's
// edge); Escape closes it, and it opens again with its state.
TEST(Calculator, OpensAtItsButtonAndClosesWithEscape)
{
    ui::Form owner;
    owner.SetBounds(200, 150, 300, 200);
    auto* button = new ui::Button(&owner, &owner);
    button->SetBounds(40, 30, 80, 24);
    owner.Show();
    QApplication::processEvents();
    kyutils::showCalculator(button);
    QApplication::processEvents();
    QWidget* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == "KALKULATOR") window = w;
    ASSERT_TRUE(window);
    const ui::Point under = button->ClientToScreen({0, button->Height()});
    EXPECT_EQ(window->pos(), QPoint(under.x, under.y));

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    QApplication::sendEvent(window->focusWidget() ? window->focusWidget() : window, &escape);
    QApplication::processEvents();
    EXPECT_FALSE(window->isVisible());

    // Near the screen's right and bottom edge it is moved in: it stays whole on the screen.
    const ui::Rect screen = ui::Screen::DesktopRect();
    owner.SetBounds(screen.Right - 150, screen.Bottom - 60, 140, 50);
    button->SetBounds(10, 10, 80, 24);
    QApplication::processEvents();
    kyutils::showCalculator(button);
    QApplication::processEvents();
    EXPECT_TRUE(window->isVisible());
    EXPECT_LE(window->x() + window->width(), screen.Right);
    EXPECT_LE(window->y() + window->height(), screen.Bottom);
    window->hide();
}
