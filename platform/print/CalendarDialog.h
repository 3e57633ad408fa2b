#pragma once
// The month calendar: a month of days to pick a date from ("Kalendarz"), with Polish
// month and day names, Monday first. A form of the UI layer ("CalendarDialog":
// mcCalendar, bbOk, bbCancel), answerable by the test hook.
#include "core/DateTime.h"
#include "ui/Component.h"
#include "ui/Control.h"

namespace prn {

// The month view as a control, for forms that show it in place.
class MonthCalendar : public ui::Control {
public:
    explicit MonthCalendar(ui::Component* owner, ui::Control* parent = nullptr);
    core::TDateTime Date() const;
    void SetDate(core::TDateTime d);
    ui::NotifyEvent OnChange;
    // A double click or Enter on a day.
    ui::NotifyEvent OnDayChosen;
};

class CalendarDialog : public ui::Component {
public:
    explicit CalendarDialog(ui::Component* owner = nullptr) : ui::Component(owner) {}
    core::TDateTime Date = 0;   // 0: today
    // True with Date set when the user confirmed.
    bool Execute();
};

}  // namespace prn
