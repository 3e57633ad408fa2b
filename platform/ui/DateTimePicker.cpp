#include "ui/DateTimePicker.h"

#include "ui/detail/ControlImpl.h"
#include "ui/detail/QtBridge.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <cmath>

namespace ui {

namespace {
class PickerWidget : public QWidget {
public:
    QCheckBox* check = nullptr;
    QDateEdit* edit = nullptr;
};
PickerWidget* pw(const Control* c) { return static_cast<PickerWidget*>(detail::widgetOf(c)); }
const QDate kEpoch(1899, 12, 30);
}  // namespace

DateTimePicker::DateTimePicker(Component* owner, Control* parent) : Control(owner)
{
    auto* w = new PickerWidget;
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    w->check = new QCheckBox(w);
    w->check->setChecked(true);
    w->check->hide();
    w->edit = new QDateEdit(w);
    w->edit->setCalendarPopup(true);
    w->edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    w->edit->setDate(QDate::currentDate());
    row->addWidget(w->check);
    row->addWidget(w->edit, 1);
    w->setFocusProxy(w->edit);
    w->setFocusPolicy(Qt::StrongFocus);
    detail::ControlAccess::setWidget(*this, w);
    impl()->clickFromMouse = false;
    auto changed = [this] {
        if (!updating_ && OnChange && !impl()->destroying)
            detail::guarded(this, [&] { OnChange(this); });
    };
    QObject::connect(w->edit, &QDateEdit::dateChanged, w, changed);
    QObject::connect(w->check, &QCheckBox::toggled, w, [this, w, changed](bool on) {
        w->edit->setEnabled(on);
        changed();
    });
    QObject::connect(w->edit->calendarWidget(), &QCalendarWidget::clicked, w, [this] {
        if (OnCloseUp && !impl()->destroying)
            detail::guarded(this, [&] { OnCloseUp(this); });
    });
    SetBounds(0, 0, 110, 21);
    if (parent)
        SetParent(parent);
}

core::TDateTime DateTimePicker::Date() const
{
    return double(kEpoch.daysTo(pw(this)->edit->date()));
}

void DateTimePicker::SetDate(core::TDateTime d)
{
    updating_ = true;
    pw(this)->edit->setDate(kEpoch.addDays(qint64(std::floor(d))));
    updating_ = false;
}

bool DateTimePicker::ShowCheckbox() const { return !pw(this)->check->isHidden(); }
void DateTimePicker::SetShowCheckbox(bool on) { pw(this)->check->setVisible(on); }
bool DateTimePicker::Checked() const { return pw(this)->check->isChecked(); }
void DateTimePicker::SetChecked(bool on)
{
    updating_ = true;
    pw(this)->check->setChecked(on);
    updating_ = false;
}

}  // namespace ui
