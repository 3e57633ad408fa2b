#include "components/NumEdit.h"

#include "core/CFloat.h"
#include "core/Convert.h"
#include "core/Exception.h"
#include "core/Locale.h"
#include "core/Text.h"
#include "core/NumberFormat.h"
#include "data/DataSet.h"
#include "ui/FormLoader.h"
#include "ui/MessageBox.h"
#include "ui/Screen.h"

#include <cmath>
#include <stdexcept>


TNumEdit::TNumEdit(ui::Component* owner, ui::Control* parent) : ui::Edit(owner, parent)
{
    // Entered by a click as by Tab: the whole text selected, so what is typed replaces it.
    SetSelectOnMouseEntry(true);
    SetMaxLength(18);
    SetAlignment(alignment_);
    ValueToText();
}

TNumEdit::~TNumEdit() = default;

int TNumEdit::IntDigitsNum() const { return decLength_ == 0 ? maxDigits_ : maxDigits_ - decLength_ - 1; }

bool TNumEdit::IsInRange(double v) const
{
    if (minValue_ == 0 && maxValue_ == 0)
        return true;
    return minValue_ <= v && v <= maxValue_;
}

void TNumEdit::ValidateError() const
{
    ui::MessageBeep(0);
    const int prec = std::min(maxDigits_, 18);
    throw core::Exception("Dozwolone są tylko wartości z zakresu od " +
                          core::FloatToStrF(minValue_, core::FloatFormat::Number, prec, decLength_) + " do " +
                          core::FloatToStrF(maxValue_, core::FloatFormat::Number, prec, decLength_));
}

void TNumEdit::ValidateEdit()
{
    if (!Modified() || IsInRange(value_))
        return;
    if (!Designing)
        SetFocus();
    ValidateError();
}

void TNumEdit::SetNumValue(double v)
{
    if (!Designing && !IsInRange(v))
        ValidateError();
    value_ = v;
    ValueToText();
}

int TNumEdit::GetIntValue() const { return int(std::trunc(value_)); }
void TNumEdit::SetIntValue(int v) { SetNumValue(double(v)); }

core::Currency TNumEdit::GetCurValue() const
{
    // value x 10000, ties to even
    return core::Currency::fromRaw(std::int64_t(std::nearbyint(value_ * 10000.0)));
}
void TNumEdit::SetCurValue(const core::Currency& v) { SetNumValue(v.toDouble()); }

void TNumEdit::SetNEText(const std::string& text) { SetCaption(text); }

double TNumEdit::StrToDouble(const std::string& text) const
{
    const core::Locale& loc = core::Locale::current();
    std::string s;
    for (char c : text)
        if (c != loc.thousandSeparator)
            s += c;
    if (!loc.currencyString.empty())
        if (const auto pos = s.find(loc.currencyString); pos != std::string::npos)
            s.erase(pos, loc.currencyString.size());
    if (s.empty() || s == "-" || s == "+")
        return 0;
    return core::StrToFloat(s);
}

std::string TNumEdit::plainText(double v) const
{
    const int intDigits = std::max(1, IntDigitsNum());
    std::string pic(std::size_t(intDigits - 1), '#');
    pic += '0';
    if (decLength_ > 0)
    {
        pic += '.';
        pic.append(std::size_t(decLength_), '0');
    }
    return core::FormatFloat(pic, v);
}

std::string TNumEdit::formattedText(double v) const
{
    const int prec = std::min(maxDigits_, 18);
    std::string t = core::FloatToStrF(v, kind_ == neCurrency ? core::FloatFormat::Currency : core::FloatFormat::Number,
                                      prec, decLength_);
    if (kind_ == nePercent)
        t += " %";
    return t;
}

void TNumEdit::ValueToText()
{
    const std::string t = focused_ || !thousandSep_ ? plainText(value_) : formattedText(value_);
    updating_ = true;
    try
    {
        SetCaption(t);
    }
    catch (...)
    {
        updating_ = false;
        throw;
    }
    updating_ = false;
}

void TNumEdit::SetDecLength(int v)
{
    if (v < 0 || v == decLength_)
        return;
    const int old = decLength_;
    switch (kind_)
    {
    case neInteger: decLength_ = 0; break;
    case neNumber:
    case nePercent: decLength_ = v; break;
    case neCurrency:
        if (v <= 4)
            decLength_ = v;
        break;
    }
    if (IntDigitsNum() <= 0)
    {
        decLength_ = old;
        return;
    }
    ValueToText();
}

void TNumEdit::SetMaxDigits(int v)
{
    if (v <= 0 || v == maxDigits_)
        return;
    const int old = maxDigits_;
    maxDigits_ = v;
    if (IntDigitsNum() <= 0)
    {
        maxDigits_ = old;
        return;
    }
    SetMaxLength(v);
    ValueToText();
}

void TNumEdit::SetKind(TNumberKind k)
{
    if (k == kind_)
        return;
    kind_ = k;
    if (k == neInteger)
        decLength_ = 0;
    else if (k == neCurrency && decLength_ > 4)
        decLength_ = 4;
    ValueToText();
}

void TNumEdit::SetMaxValue(double v) { maxValue_ = v; }
void TNumEdit::SetMinValue(double v) { minValue_ = v; }

void TNumEdit::SetThousandSep(bool b)
{
    if (b == thousandSep_)
        return;
    thousandSep_ = b;
    ValueToText();
}

void TNumEdit::doKeyPress(char32_t& key)
{
    ui::Edit::doKeyPress(key);  // the form's OnKeyPress first: it may change the key
    const std::u32string text = core::toU32(Caption());
    const char32_t dec = char32_t(core::Locale::current().decimalSeparator);
    const std::size_t found = text.find(dec);
    const int decPos = found == std::u32string::npos ? 0 : int(found) + 1;
    const int selStart = SelStart();
    bool refuse = false;
    // Ctrl+A (1) is the edit box's select-all.
    if (key == 0 || key == 1 || key == 8 || key == 13)
        return;
    if (key == 27)
    {
        ValueToText();
        key = 0;
        return;
    }
    if (key == U'+' || key == U'-')
        refuse = !text.empty() && selStart != 0;
    else if (key == U',' || key == U'.')
    {
        refuse = decLength_ == 0;
        if (!refuse)
            key = dec;
        const bool inSelection = decPos > selStart && decPos <= selStart + SelLength();
        if (!refuse && decPos != 0 && !inSelection)
        {
            // Typed where the caret stands: the fraction starts there, so the separator
            // already in the text and what follows the caret give way.
            std::u32string head = text.substr(0, std::size_t(selStart));
            std::erase(head, dec);
            refuse = int(head.size()) > IntDigitsNum();
            if (!refuse)
            {
                head += dec;
                SetCaption(core::fromU32(head));
                SetSelStart(int(head.size()));
                SetModified(true);
                key = 0;
                return;
            }
        }
    }
    else if (key >= U'0' && key <= U'9')
    {
        if (SelLength() != 0 || decPos == 0)
            refuse = false;
        else if (selStart + 1 <= decPos)
            refuse = !(decPos <= IntDigitsNum());
        else
            refuse = !(int(text.size()) - decPos < decLength_);
    }
    else
        refuse = true;
    if (refuse)
        key = 7;  // refused with the warning beep
}

void TNumEdit::textChanged()
{
    if (!updating_)
        value_ = StrToDouble(Caption());
    ui::Edit::textChanged();
}

void TNumEdit::SetFocusedState(bool f)
{
    if (f == focused_)
        return;
    focused_ = f;
    if (!f)
        value_ = StrToDouble(Caption());
    const bool modified = Modified();
    ValueToText();
    SetModified(modified);
    // Plain text is edited from the left; the formatted one stands right-aligned.
    SetAlignment(f ? ui::Alignment::Left : alignment_);
}

void TNumEdit::doEnter()
{
    SetFocusedState(true);
    ui::Edit::doEnter();
    if (AutoSelect)
        SelectAll();
}

void TNumEdit::tooManyDecimals(const std::string& text) const
{
    ui::MessageBox("„" + text + "” ma za dużo cyfr po przecinku: dozwolone " + std::to_string(decLength_) +
                       (decLength_ == 1 ? " miejsce." : decLength_ < 5 ? " miejsca." : " miejsc."),
                   "Uwaga", ui::MB_OK | ui::MB_ICONWARNING);
}

int TNumEdit::typedDecimals() const
{
    const std::string t = Caption();
    const std::size_t sep = t.find(core::Locale::current().decimalSeparator);
    if (sep == std::string::npos)
        return 0;
    int n = 0;
    for (std::size_t i = sep + 1; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i)
        ++n;
    return n;
}

void TNumEdit::doExit()
{
    // A text with more decimals than the field keeps (pasted, or set from outside) is
    // refused on leaving instead of being rounded: the message, and the focus stays.
    if (!Designing && focused_ && typedDecimals() > decLength_)
    {
        tooManyDecimals(Caption());
        SetFocus();
        SelectAll();
        throw data::EAbort();
    }
    SetFocusedState(false);
    if (!Designing)
        ValidateEdit();
    ui::Edit::doExit();
}

// ---------------------------------------------------------------- form descriptions

namespace {

double number(const ui::FormValue& v)
{
    if (v.kind == ui::FormValue::Int)
        return double(v.num);
    if (v.kind == ui::FormValue::Str)
    {
        double d;
        if (core::ParseCFloat(v.text, d))
            return d;
    }
    throw std::invalid_argument("expects a number (a fraction in quotes with a point: \"-999.99\")");
}

int integer(const ui::FormValue& v)
{
    if (v.kind != ui::FormValue::Int)
        throw std::invalid_argument("expects a whole number");
    return int(v.num);
}

bool boolean(const ui::FormValue& v)
{
    if (v.kind == ui::FormValue::Ident && (v.text == "true" || v.text == "false"))
        return v.text == "true";
    throw std::invalid_argument("expects true or false");
}

bool numEditSetting(ui::Component& c, const std::string& n, const ui::FormValue& v)
{
    auto* e = dynamic_cast<TNumEdit*>(&c);
    if (!e)
        return false;
    if (n == "DecLength") return e->SetDecLength(integer(v)), true;
    if (n == "MaxDigits") return e->SetMaxDigits(integer(v)), true;
    if (n == "MaxValue") return e->SetMaxValue(number(v)), true;
    if (n == "MinValue") return e->SetMinValue(number(v)), true;
    if (n == "ThousandSep") return e->SetThousandSep(boolean(v)), true;
    if (n == "Value") return e->SetNumValue(number(v)), true;
    if (n == "Kind")
    {
        static const std::pair<const char*, TNumberKind> kinds[] = {
            {"neInteger", neInteger}, {"neNumber", neNumber}, {"neCurrency", neCurrency}, {"nePercent", nePercent}};
        for (const auto& [name, k] : kinds)
            if (v.kind == ui::FormValue::Ident && v.text == name)
                return e->SetKind(k), true;
        throw std::invalid_argument("expects neInteger, neNumber, neCurrency or nePercent");
    }
    if (n == "Text" || n == "Caption" || n == "MaxLength" || n == "Alignment")
        throw std::invalid_argument("is not a setting of a number edit (its text follows Value)");
    return false;
}

}  // namespace

void RegisterNumEdit()
{
    ui::FormKind k;
    k.create = [](ui::Component* owner, ui::Control* parent) -> ui::Component* { return new TNumEdit(owner, parent); };
    k.setting = numEditSetting;
    ui::RegisterFormKind("TNumEdit", std::move(k));
}

namespace {
const bool registered = (RegisterNumEdit(), true);
}
