#pragma once
// The calendar of the date prompt; opens on today's date.
#include "core/DateTime.h"
#include "ui/Frame.h"

namespace prn {
class MonthCalendar;
}

namespace sqr {

class TfrmSQRGetDate : public ui::Frame {
public:
    explicit TfrmSQRGetDate(ui::Component* owner);
    core::TDateTime date() const;
    void setDate(core::TDateTime d);

    prn::MonthCalendar* mcKalendarz = nullptr;
};

}  // namespace sqr
