#pragma once
// TNumEdit: a one-line edit of one number. Focused it shows the plain text the user types
// (no grouping, no symbol); unfocused the formatted text (grouping, currency symbol or
// " %"), right-aligned. Entered by Tab or by a click, its whole text is selected. Keys that
// cannot make a number are refused with a beep; the decimal separator (either "," or ".")
// is taken wherever the caret stands, the fraction starting there; the value follows every
// change of the text; leaving the field with an edited value outside the range reports it
// and keeps the focus.
#include "core/Currency.h"
#include "ui/Edit.h"

#include <string>

enum TNumberKind : unsigned char { neInteger, neNumber, neCurrency, nePercent };

class TNumEdit : public ui::Edit {
public:
    explicit TNumEdit(ui::Component* owner, ui::Control* parent = nullptr);
    ~TNumEdit() override;

    int DecLength() const { return decLength_; }
    void SetDecLength(int v);
    TNumberKind Kind() const { return kind_; }
    void SetKind(TNumberKind k);
    int MaxDigits() const { return maxDigits_; }
    void SetMaxDigits(int v);
    double MaxValue() const { return maxValue_; }
    void SetMaxValue(double v);
    double MinValue() const { return minValue_; }
    void SetMinValue(double v);
    bool ThousandSep() const { return thousandSep_; }
    void SetThousandSep(bool b);
    ui::Alignment TextAlignment() const { return alignment_; }

    double GetNumValue() const { return value_; }
    void SetNumValue(double v);
    int GetIntValue() const;
    void SetIntValue(int v);
    core::Currency GetCurValue() const;
    void SetCurValue(const core::Currency& v);
    // Sets the text; the change parses it into the value.
    void SetNEText(const std::string& text);

    // Thousand separators and the first currency symbol dropped; "", "-" and "+" give 0;
    // anything else that is not a number raises core::EConvertError.
    double StrToDouble(const std::string& text) const;
    void ValueToText();
    bool IsInRange(double v) const;
    int IntDigitsNum() const;
    // The range message (after a beep), as an exception.
    [[noreturn]] void ValidateError() const;
    // Leaving with an edited value outside the range: the focus goes back, then the error.
    void ValidateEdit();

    // Set while the control is placed in a designer: no range checks.
    bool Designing = false;

protected:
    void textChanged() override;
    void doEnter() override;
    void doExit() override;
    void doKeyPress(char32_t& key) override;

private:
    void SetFocusedState(bool f);
    // The warning for a text with more decimals than DecLength.
    void tooManyDecimals(const std::string& text) const;
    int typedDecimals() const;
    std::string plainText(double v) const;
    std::string formattedText(double v) const;

    ui::Alignment alignment_ = ui::Alignment::Right;
    bool thousandSep_ = true;
    bool focused_ = false;
    int decLength_ = 2;
    int maxDigits_ = 18;
    TNumberKind kind_ = neNumber;
    double minValue_ = 0;
    double maxValue_ = 0;
    double value_ = 0;
    bool updating_ = false;
};

// Puts TNumEdit among the kinds form descriptions may name ("TNumEdit"); idempotent.
void RegisterNumEdit();
