#pragma once
// Count and sum of the orders done since the order window opened and of the orders the
// register holds for a day. Controls: TfmStat.form.
#include "core/Currency.h"
#include "core/DateTime.h"
#include "ui/Form.h"

namespace ui {
class Label;
}

namespace przelewy {

class TfmStat : public ui::Form {
public:
    explicit TfmStat(ui::Component* owner);

    void wypelnij(int count, core::Currency sum, core::TDateTime date);
    void pokaz(int count, core::Currency sum, core::TDateTime date);

    ui::Label* lbSS = nullptr;
    ui::Label* lbIS = nullptr;
    ui::Label* lbSD = nullptr;
    ui::Label* lbID = nullptr;
};

}  // namespace przelewy
