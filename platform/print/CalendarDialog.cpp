#include "print/CalendarDialog.h"

#include "core/DateTime.h"
#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/detail/ControlImpl.h"
#include "ui/detail/QtBridge.h"

#include <QCalendarWidget>
#include <QLocale>

namespace prn {

namespace {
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
    static_cast<QCalendarWidget*>(ui::detail::widgetOf(this))->setSelectedDate(toQDate(d));
}

bool CalendarDialog::Execute()
{
    ui::Form f;
    f.SetName("CalendarDialog");
    f.SetCaption("Kalendarz");
    f.SetBorderStyle(ui::BorderStyle::Dialog);
    f.SetPosition(ui::Position::OwnerFormCenter);
    f.SetClientSize(320, 262);
    auto* cal = new MonthCalendar(&f, &f);
    cal->SetName("mcCalendar");
    cal->SetBounds(10, 10, 300, 205);
    cal->SetDate(Date > 0 ? Date : core::Date());
    auto* ok = new ui::Button(&f, &f);
    ok->SetName("bbOk");
    ok->SetKind(ui::ButtonKind::OK);
    ok->SetBounds(130, 225, 85, 27);
    auto* cancel = new ui::Button(&f, &f);
    cancel->SetName("bbCancel");
    cancel->SetKind(ui::ButtonKind::Cancel);
    cancel->SetBounds(225, 225, 85, 27);
    cal->OnDayChosen = [&f](ui::Component*) { f.SetModalResult(ui::mrOk); };
    if (f.ShowModal() != ui::mrOk)
        return false;
    Date = cal->Date();
    return true;
}

}  // namespace prn
