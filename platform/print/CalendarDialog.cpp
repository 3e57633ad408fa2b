/*
 * Wraps Qt's month view as a control that form descriptions can create, and builds a modal date
 * picker on it. The control turns Qt's selection and activation signals into its own events. The
 * picker's form registers the control kind, loads its layout and closes with an OK result when a
 * day is activated.
 */
#include "print/CalendarDialog.h"

#include "core/DateTime.h"
#include "ui/Form.h"
#include "ui/FormLoader.h"
#include "ui/detail/ControlImpl.h"
#include "ui/detail/QtBridge.h"

#include <QCalendarWidget>
#include <QLocale>

VELMORA_FORM(CalendarForm);

namespace prn {

namespace {
// Carries over the calendar day only; a time of day in the value is dropped.
QDate toQDate(core::TDateTime d)
{
    int y = 0, m = 0, day = 0;
    core::DecodeDate(d, y, m, day);
    return QDate(y, m, day);
}
}  // namespace

MonthCalendar::MonthCalendar(ui::Component* owner, ui::Control* parent) : ui::Control(owner)
{
    auto* w = new QCalendarWidget;
    w->setLocale(QLocale(QLocale::Polish, QLocale::Poland));
    w->setFirstDayOfWeek(Qt::Monday);
    w->setGridVisible(true);
    w->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    QObject::connect(w, &QCalendarWidget::selectionChanged, [this] {
        // The handler is looked up when the signal arrives, so it may be assigned or replaced
        // after construction.
        if (OnChange)
            ui::detail::guarded(this, [&] { OnChange(this); });
    });
    QObject::connect(w, &QCalendarWidget::activated, [this](const QDate&) {
        if (OnDayChosen)
            ui::detail::guarded(this, [&] { OnDayChosen(this); });
    });
    ui::detail::ControlAccess::setWidget(*this, w);
    SetBounds(0, 0, 300, 200);
    if (parent)
        SetParent(parent);
}

core::TDateTime MonthCalendar::Date() const
{
    const QDate d = static_cast<QCalendarWidget*>(ui::detail::widgetOf(this))->selectedDate();
    return core::EncodeDate(d.year(), d.month(), d.day());
}

void MonthCalendar::SetDate(core::TDateTime d)
{
    // Qt emits selectionChanged for a new date set by code too, so OnChange also fires from here.
    static_cast<QCalendarWidget*>(ui::detail::widgetOf(this))->setSelectedDate(toQDate(d));
}

void MonthCalendar::RegisterKind()
{
    ui::FormKind kind;
    kind.create = [](ui::Component* owner, ui::Control* parent) -> ui::Component* {
        return new MonthCalendar(owner, parent);
    };
    kind.event = [](ui::Component& c, const std::string& event, const std::any& fn) {
        auto* m = dynamic_cast<MonthCalendar*>(&c);
        if (!m)
            return 1;
        if (event == "OnChange")
            return ui::FormEventSlot(m->OnChange, fn);
        if (event == "OnDayChosen")
            return ui::FormEventSlot(m->OnDayChosen, fn);
        return 1;
    };
    ui::RegisterFormKind("MonthCalendar", std::move(kind));
}

CalendarForm::CalendarForm(ui::Component* owner) : ui::Form(owner)
{
    // The static initialiser registers the kind once, on the first form built. It must come before
    // LoadForm, which needs the kind to create mcCalendar.
    static const bool registered = (MonthCalendar::RegisterKind(), true);
    (void)registered;
    ui::FormBinder b;
    b.member(mcCalendar, "mcCalendar").handler("mcCalendarDayChosen", this, &CalendarForm::mcCalendarDayChosen);
    ui::LoadForm(*this, velmora_forms::CalendarForm, b);
}

void CalendarForm::mcCalendarDayChosen(ui::Component*) { SetModalResult(ui::mrOk); }

bool CalendarDialog::Execute()
{
    CalendarForm f;
    // A Date of 0 or below opens the calendar on today.
    f.mcCalendar->SetDate(Date > 0 ? Date : core::Date());
    // Cancelling leaves Date as it was, including 0.
    if (f.ShowModal() != ui::mrOk)
        return false;
    Date = f.mcCalendar->Date();
    return true;
}

}  // namespace prn
