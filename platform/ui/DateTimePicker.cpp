#include "ui/DateTimePicker.h"

#include "ui/Label.h"
#include "ui/MessageBox.h"
#include "ui/detail/ControlImpl.h"
#include "ui/detail/QtBridge.h"

#include "core/DateTimeFormat.h"
#include "core/Text.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <vector>

namespace ui {

namespace {

const QDate kEpoch(1899, 12, 30);

QDate toQDate(core::TDateTime d) { return kEpoch.addDays(qint64(std::floor(d))); }
core::TDateTime fromQDate(const QDate& d) { return double(kEpoch.daysTo(d)); }

// The date's text: typed as "dd.mm.rrrr" or "rrrr-mm-dd", shown in the short date format.
class DateLine : public QLineEdit {
public:
    std::function<void()> onLeave;

protected:
    void focusInEvent(QFocusEvent* e) override
    {
        QLineEdit::focusInEvent(e);
        // As an edit: the whole date selected when entered, the caret kept when the window
        // comes back to the front or a popup closes.
        const Qt::FocusReason r = e->reason();
        const bool back = (r == Qt::ActiveWindowFocusReason && leftWithWindow_) || r == Qt::PopupFocusReason;
        leftWithWindow_ = false;
        if (r == Qt::MouseFocusReason)
            QTimer::singleShot(0, this, [this] { selectAll(); });  // after the click's own release
        else if (!back)
            selectAll();
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        QLineEdit::focusOutEvent(e);
        leftWithWindow_ = e->reason() == Qt::ActiveWindowFocusReason;
        if (e->reason() != Qt::PopupFocusReason && !leftWithWindow_ && onLeave)
            onLeave();
    }

private:
    bool leftWithWindow_ = false;
};

class PickerWidget : public QWidget {
public:
    QCheckBox* check = nullptr;
    DateLine* edit = nullptr;
    QToolButton* button = nullptr;
    QPointer<QWidget> popup;
    QCalendarWidget* calendar = nullptr;
    QDate date = QDate::currentDate();
};
PickerWidget* pw(const Control* c) { return static_cast<PickerWidget*>(detail::widgetOf(c)); }

// The focus goes to the date, or to the tick box while it is shown unticked (the date is
// disabled then, and a Tab onto the picker or out of it would stay where it was). Ticked from
// the keyboard, the focus moves on to the date, to be typed.
void followCheck(PickerWidget* w)
{
    const bool boxOnly = !w->check->isHidden() && !w->check->isChecked();
    QWidget* proxy = boxOnly ? static_cast<QWidget*>(w->check) : w->edit;
    if (w->focusProxy() == proxy)
        return;
    const bool had = w->check->hasFocus() || w->edit->hasFocus();
    w->setFocusProxy(proxy);
    if (had)
        proxy->setFocus(Qt::TabFocusReason);
}

std::string pickerText(const QDate& d) { return core::DateToStr(fromQDate(d)); }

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
    w->edit = new DateLine;
    w->edit->setParent(w);
    w->edit->setText(detail::qs(pickerText(w->date)));
    w->button = new QToolButton(w);
    w->button->setArrowType(Qt::DownArrow);
    w->button->setFocusPolicy(Qt::NoFocus);
    w->button->setToolTip(QStringLiteral("Kalendarz"));
    row->addWidget(w->check);
    row->addWidget(w->edit, 1);
    row->addWidget(w->button);
    w->setFocusProxy(w->edit);
    w->setFocusPolicy(Qt::StrongFocus);
    detail::ControlAccess::setWidget(*this, w);
    impl()->clickFromMouse = false;

    auto fireChange = [this] {
        if (!updating_ && OnChange && !impl()->destroying)
            detail::guarded(this, [&] { OnChange(this); });
    };
    // Each keystroke that completes a date that exists (day, month and a four-digit year)
    // takes it; what is typed on the way is no date yet.
    QObject::connect(w->edit, &QLineEdit::textEdited, w, [w, fireChange](const QString& t) {
        const std::string text = core::Trim(detail::ss(t));
        std::vector<std::size_t> groups;
        std::size_t run = 0;
        for (char ch : text + " ")
            if (ch >= '0' && ch <= '9')
                ++run;
            else if (run)
            {
                groups.push_back(run);
                run = 0;
            }
        core::TDateTime d;
        if (groups.size() != 3 || (groups.front() != 4 && groups.back() != 4) || !core::TryStrToTypedDate(text, d))
            return;
        const QDate q = toQDate(d);
        if (q == w->date)
            return;
        w->date = q;
        fireChange();
    });
    w->edit->onLeave = [this, w] {
        if (impl()->destroying)
            return;
        const std::string t = core::Trim(detail::ss(w->edit->text()));
        core::TDateTime d;
        if (t.empty() || core::TryStrToTypedDate(t, d))
        {
            if (!t.empty() && toQDate(d) != w->date)
            {
                w->date = toQDate(d);
                if (!updating_ && OnChange)
                    detail::guarded(this, [&] { OnChange(this); });
            }
            w->edit->setText(detail::qs(pickerText(w->date)));
            return;
        }
        // A date that does not exist: said plainly, and the field gets it back to mend.
        QPointer<QWidget> guard(w);
        std::string name = CaptionOfLabelFor(*this);
        detail::guarded(this, [&] {
            MessageBox("Pole „" + (name.empty() ? std::string("Data") : name) + "”: „" + t +
                           "” nie jest poprawną datą. Datę podaje się jako dd.mm.rrrr albo rrrr-mm-dd.",
                       "Uwaga", MB_OK | MB_ICONWARNING);
        });
        if (guard)
        {
            SetFocus();
            w->edit->selectAll();
        }
    };
    QObject::connect(w->check, &QCheckBox::toggled, w, [w, fireChange](bool on) {
        // The focus leaves the date before it is disabled, and comes to it once it is enabled.
        if (!on)
            followCheck(w);
        w->edit->setEnabled(on);
        w->button->setEnabled(on);
        if (on)
            followCheck(w);
        fireChange();
    });
    QObject::connect(w->button, &QToolButton::clicked, w, [this, w, fireChange] {
        if (!w->popup)
        {
            auto* pop = new QWidget(w, Qt::Popup);
            auto* lay = new QVBoxLayout(pop);
            lay->setContentsMargins(1, 1, 1, 1);
            w->calendar = new QCalendarWidget(pop);
            w->calendar->setLocale(QLocale(QLocale::Polish, QLocale::Poland));
            lay->addWidget(w->calendar);
            w->popup = pop;
            QObject::connect(w->calendar, &QCalendarWidget::clicked, pop, [this, w, fireChange](const QDate& d) {
                w->popup->hide();
                const bool changed = d != w->date;
                w->date = d;
                w->edit->setText(detail::qs(pickerText(d)));
                if (changed)
                    fireChange();
                if (OnCloseUp && !impl()->destroying)
                    detail::guarded(this, [&] { OnCloseUp(this); });
            });
        }
        w->calendar->setSelectedDate(w->date);
        w->popup->adjustSize();
        w->popup->move(w->mapToGlobal(QPoint(0, w->height())));
        w->popup->show();
        w->calendar->setFocus(Qt::PopupFocusReason);
    });
    SetBounds(0, 0, 110, 21);
    if (parent)
        SetParent(parent);
}

core::TDateTime DateTimePicker::Date() const { return fromQDate(pw(this)->date); }

void DateTimePicker::SetDate(core::TDateTime d)
{
    PickerWidget* w = pw(this);
    w->date = toQDate(d);
    w->edit->setText(detail::qs(pickerText(w->date)));
}

bool DateTimePicker::ShowCheckbox() const { return !pw(this)->check->isHidden(); }
void DateTimePicker::SetShowCheckbox(bool on)
{
    pw(this)->check->setVisible(on);
    followCheck(pw(this));
}
bool DateTimePicker::Checked() const { return pw(this)->check->isChecked(); }
void DateTimePicker::SetChecked(bool on)
{
    updating_ = true;
    pw(this)->check->setChecked(on);
    updating_ = false;
}

}  // namespace ui
