#pragma once
// "Rozliczenie Velmora": the number of fees and their total of a settlement, with its
// description and date for the operator to fill in or change. Controls:
// TOpisRozliczenia.form.
#include "baseforms/T_FEDITONE.h"
#include "core/Currency.h"
#include "core/DateTime.h"

#include <string>

namespace ui {
class DateTimePicker;
class Edit;
class Label;
}  // namespace ui

class TOpisRozliczenia : public T_FEDITONE {
public:
    explicit TOpisRozliczenia(ui::Component* owner = nullptr);

    // The values shown at the next showing; a zero date is today.
    void setData(int count, core::Currency total, const std::string& description, core::TDateTime date = 0);
    // After "Zapisz".
    const std::string& description() const { return description_; }
    core::TDateTime date() const;

    bool save() override;

    ui::Label* lbIle;
    ui::Label* lbKwota;
    ui::Edit* edOpis;
    ui::DateTimePicker* dtData;

private:
    void FormShow(ui::Component* sender);

    int count_ = 0;
    core::Currency total_;
    core::TDateTime date_ = 0;
    std::string description_;
};
