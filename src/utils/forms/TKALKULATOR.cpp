#include "utils/forms/TKALKULATOR.h"

#include <algorithm>

#include "components/NumEdit.h"
#include "core/Locale.h"
#include "core/Text.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/FormLoader.h"
#include "ui/Memo.h"
#include "ui/MessageBox.h"
#include "ui/Screen.h"

#include <cmath>

VELMORA_FORM(TKALKULATOR);

namespace kyutils {

TKALKULATOR::TKALKULATOR(ui::Component* owner) : ui::Form(owner)
{
    ui::FormBinder b;
    b.member(mValue, "mValue").member(edValue, "edValue");
    b.handler("FormKeyDown", this, &TKALKULATOR::FormKeyDown)
        .handler("sbExportClick", this, &TKALKULATOR::sbExportClick)
        .handler("sb0Click", this, &TKALKULATOR::sb0Click)
        .handler("sb1Click", this, &TKALKULATOR::sb1Click)
        .handler("sb2Click", this, &TKALKULATOR::sb2Click)
        .handler("sb3Click", this, &TKALKULATOR::sb3Click)
        .handler("sb4Click", this, &TKALKULATOR::sb4Click)
        .handler("sb5Click", this, &TKALKULATOR::sb5Click)
        .handler("sb6Click", this, &TKALKULATOR::sb6Click)
        .handler("sb7Click", this, &TKALKULATOR::sb7Click)
        .handler("sb8Click", this, &TKALKULATOR::sb8Click)
        .handler("sb9Click", this, &TKALKULATOR::sb9Click)
        .handler("sbDecClick", this, &TKALKULATOR::sbDecClick)
        .handler("sbPMClick", this, &TKALKULATOR::sbPMClick)
        .handler("sbPClick", this, &TKALKULATOR::sbPClick)
        .handler("sbMClick", this, &TKALKULATOR::sbMClick)
        .handler("sbRClick", this, &TKALKULATOR::sbRClick)
        .handler("sbDClick", this, &TKALKULATOR::sbDClick)
        .handler("sbWYNIKClick", this, &TKALKULATOR::sbWYNIKClick)
        .handler("sbODWRClick", this, &TKALKULATOR::sbODWRClick)
        .handler("sbPROCClick", this, &TKALKULATOR::sbPROCClick)
        .handler("sbSQRTClick", this, &TKALKULATOR::sbSQRTClick)
        .handler("sbMCClick", this, &TKALKULATOR::sbMCClick)
        .handler("sbMRClick", this, &TKALKULATOR::sbMRClick)
        .handler("sbMSClick", this, &TKALKULATOR::sbMSClick)
        .handler("sbMPClick", this, &TKALKULATOR::sbMPClick)
        .handler("sbMMClick", this, &TKALKULATOR::sbMMClick)
        .handler("sbBackClick", this, &TKALKULATOR::sbBackClick)
        .handler("sbCTClick", this, &TKALKULATOR::sbCTClick)
        .handler("sbCClick", this, &TKALKULATOR::sbCClick)
        .handler("sbCEClick", this, &TKALKULATOR::sbCEClick);
    ui::LoadForm(*this, velmora_forms::TKALKULATOR, b);
}

double TKALKULATOR::value() const { return edValue->GetNumValue(); }
void TKALKULATOR::setValue(double v) { edValue->SetNumValue(v); }
void TKALKULATOR::tape(const std::string& line) { mValue->AddLine(line); }

void TKALKULATOR::sbDigitClick(int d)
{
    const std::string digit(1, char('0' + d));
    edValue->SetNEText(newNumber_ ? digit : edValue->Caption() + digit);
    newNumber_ = false;
}

void TKALKULATOR::sbDecClick(ui::Component*)
{
    const std::string sep(1, core::Locale::current().decimalSeparator);
    // A number has one separator: a second one is not typed.
    if (!newNumber_ && edValue->Caption().find(sep) != std::string::npos)
        return;
    edValue->SetNEText(newNumber_ ? sep : edValue->Caption() + sep);
    newNumber_ = false;
}

void TKALKULATOR::sbPMClick(ui::Component*) { setValue(value() * -1); }

void TKALKULATOR::failed(const std::string& message)
{
    tape(message);
    sbCClick(nullptr);
    ui::MessageBox(message, "KALKULATOR", ui::MB_OK | ui::MB_ICONWARNING);
}

bool TKALKULATOR::evaluate()
{
    const double v = value();
    if (accValid_ && !operator_.empty())
    {
        if (operator_ == "/")
        {
            if (v == 0)
            {
                failed("Nie można dzielić przez zero");
                return false;
            }
            accumulator_ /= v;
        }
        else if (operator_ == "+")
            accumulator_ += v;
        else if (operator_ == "-")
            accumulator_ -= v;
        else if (operator_ == "*")
            accumulator_ *= v;
    }
    else
        accumulator_ = v;
    setValue(accumulator_);
    newNumber_ = true;
    accValid_ = true;
    return true;
}

void TKALKULATOR::operation(const std::string& op)
{
    tape(operator_ + "  " + edValue->Caption());
    if (!evaluate())
        return;
    operator_ = op;
    newNumber_ = true;
}

void TKALKULATOR::sbWYNIKClick(ui::Component*)
{
    if (!operator_.empty())
    {
        tape(operator_ + "  " + edValue->Caption());
        if (!evaluate())
            return;
        operator_.clear();
    }
    else
    {
        accumulator_ = value();
        accValid_ = true;
        newNumber_ = true;
    }
    tape(" = " + edValue->Caption());
    tape("__________________");
}

// which: 0 reciprocal, 1 percent, 2 square root.
void TKALKULATOR::unary(const char* tapeBefore, const char* tapeAfter, int which)
{
    tape(tapeBefore + edValue->Caption());
    const double v = value();
    if (which == 0 && v == 0)
        return failed("Nie można dzielić przez zero");
    if (which == 2 && v < 0)
        return failed("Nie można obliczyć pierwiastka z liczby ujemnej");
    setValue(which == 0 ? 1 / v : which == 1 ? v * 0.01 : std::sqrt(v));
    if (operator_.empty())
    {
        accumulator_ = value();
        tape(tapeAfter + edValue->Caption());
    }
    newNumber_ = true;
}

void TKALKULATOR::sbODWRClick(ui::Component*) { unary("(1/x)  ", "(1/x)=  ", 0); }
void TKALKULATOR::sbPROCClick(ui::Component*) { unary("%  ", "%=  ", 1); }
void TKALKULATOR::sbSQRTClick(ui::Component*) { unary("sqrt   ", "sqrt=   ", 2); }

void TKALKULATOR::sbMRClick(ui::Component*) { setValue(memory_); }
void TKALKULATOR::sbMSClick(ui::Component*) { memory_ = value(); }
void TKALKULATOR::sbMPClick(ui::Component*) { memory_ += value(); }
void TKALKULATOR::sbMMClick(ui::Component*) { memory_ -= value(); }

void TKALKULATOR::sbBackClick(ui::Component*)
{
    std::u32string t = core::toU32(edValue->Caption());
    if (!t.empty())
        t.pop_back();
    edValue->SetNEText(core::fromU32(t));
}

void TKALKULATOR::sbCTClick(ui::Component*) { mValue->SetLines({}); }

void TKALKULATOR::sbCClick(ui::Component*)
{
    accumulator_ = 0;
    operator_.clear();
    newNumber_ = true;
    accValid_ = false;
    setValue(0);
}

void TKALKULATOR::sbCEClick(ui::Component*)
{
    setValue(0);
    newNumber_ = true;
}

void TKALKULATOR::sbExportClick(ui::Component*)
{
    edValue->SelectAll();
    ui::Clipboard::SetAsText(edValue->Caption());
}

void TKALKULATOR::FormKeyDown(ui::Component*, int& key, ui::ShiftState shift)
{
    if ((shift & ui::ssCtrl) && (key == 67 || key == 99))
    {
        sbExportClick(nullptr);
        return;
    }
    if (key == ui::VK_ESCAPE && !shift)
    {
        key = 0;
        Hide();  // kept with its state for the next showing
        return;
    }
    if (shift & ui::ssShift)
    {
        if (key == 56)
            key = ui::VK_MULTIPLY;
        else if (key == 187)
            key = ui::VK_ADD;
    }
    else if (key == 187)
        key = ui::VK_RETURN;
    else if (key == 188 || key == 190)
        key = ui::VK_DECIMAL;
    else if (key == 189)
        key = ui::VK_SUBTRACT;
    else if (key == 191)
        key = ui::VK_DIVIDE;

    const int translated = key;
    key = 0;  // used here: no button or default action takes it as well
    if (translated == ui::VK_BACK)
        sbBackClick(nullptr);
    else if (translated == ui::VK_RETURN)
        sbWYNIKClick(nullptr);
    else if (translated >= 48 && translated <= 57 && !(shift & ui::ssShift))
        sbDigitClick(translated - 48);
    else if (translated >= 96 && translated <= 105)
        sbDigitClick(translated - 96);
    else if (translated == ui::VK_MULTIPLY)
        operation("*");
    else if (translated == ui::VK_ADD)
        operation("+");
    else if (translated == ui::VK_SUBTRACT)
        operation("-");
    else if (translated == ui::VK_DECIMAL)
        sbDecClick(nullptr);
    else if (translated == ui::VK_DIVIDE)
        operation("/");
    else
        key = translated;
}

void showCalculator(const ui::Control* at)
{
    static TKALKULATOR* calculator = nullptr;
    if (!calculator)
        calculator = new TKALKULATOR(&ui::Application::instance());
    if (at) {
        // Under the control that opens it, moved in so that it stays on the screen.
        const ui::Point below = at->ClientToScreen({0, at->Height()});
        const ui::Rect screen = ui::Screen::DesktopRect();
        const int w = calculator->Width(), h = calculator->Height();
        int x = std::min(below.x, screen.Right - w), y = below.y;
        if (y + h > screen.Bottom)
            y = at->ClientToScreen({0, 0}).y - h;
        calculator->SetLeft(std::max(screen.Left, x));
        calculator->SetTop(std::max(screen.Top, y));
    }
    calculator->Show();
}

}  // namespace kyutils
