#pragma once
// The month calendar: a month of days to pick a date from ("Kalendarz"), with Polish
// month and day names, Monday first. CalendarForm is its window (form "CalendarDialog":
// mcCalendar, bbOk, bbCancel), answerable by the test hook.
#include "core/DateTime.h"
#include "ui/Component.h"
#include "ui/Control.h"
#include "ui/Form.h"

namespace prn {

// The month view as a control, for forms that show it in place (kind "MonthCalendar" of
// form descriptions, events OnChange and OnDayChosen).
class MonthCalendar : public ui::Control {
public:
    explicit MonthCalendar(ui::Component* owner, ui::Control* parent = nullptr);
    // Makes the kind known to form descriptions.
    static void RegisterKind();
    core::TDateTime Date() const;
    void SetDate(core::TDateTime d);
    ui::NotifyEvent OnChange;
    // A double click or Enter on a day.
    ui::NotifyEvent OnDayChosen;
};

class CalendarForm : public ui::Form {
public:
    explicit CalendarForm(ui::Component* owner = nullptr);
    MonthCalendar* mcCalendar = nullptr;

private:
    void mcCalendarDayChosen(ui::Component*);
};

class CalendarDialog : public ui::Component {
public:
    explicit CalendarDialog(ui::Component* owner = nullptr) : ui::Component(owner) {}
    core::TDateTime Date = 0;   // 0: today
    // True with Date set when the user confirmed.
    bool Execute();
};

}  // namespace prn
