/*
 * Builds a status bar from labels in one horizontal row, and a progress bar on QProgressBar. The
 * row holds the simple label first and the panels after it; SetSimplePanel shows either the label
 * or the panels, and the hidden side keeps its text. Adding a panel switches to panel mode. Panel
 * methods take the index AddPanel returned and ignore one out of range, or return empty text for
 * it.
 */
#include "ui/StatusBar.h"

#include "ui/detail/ControlImpl.h"
#include "ui/detail/QtBridge.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

namespace ui {

namespace {
class StatusWidget : public QFrame {
public:
    QLabel* simple = nullptr;
    std::vector<QLabel*> panels;
    QHBoxLayout* row = nullptr;
};
StatusWidget* sw(const Control* c) { return static_cast<StatusWidget*>(detail::widgetOf(c)); }
}  // namespace

StatusBar::StatusBar(Component* owner, Control* parent) : Control(owner)
{
    auto* w = new StatusWidget;
    w->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    w->setFocusPolicy(Qt::NoFocus);
    w->row = new QHBoxLayout(w);
    w->row->setContentsMargins(3, 1, 3, 1);
    w->row->setSpacing(2);
    w->simple = new QLabel(w);
    w->row->addWidget(w->simple, 1);
    detail::ControlAccess::setWidget(*this, w);
    impl()->tabStop = false;
    SetHeight(20);
    SetAlign(Align::Bottom);
    if (parent)
        SetParent(parent);
}

void StatusBar::SetSimplePanel(bool on)
{
    simple_ = on;
    StatusWidget* w = sw(this);
    w->simple->setVisible(on);
    for (QLabel* l : w->panels)
        l->setVisible(!on);
}

std::string StatusBar::SimpleText() const { return detail::ss(sw(this)->simple->text()); }
void StatusBar::SetSimpleText(const std::string& text) { sw(this)->simple->setText(detail::qs(text)); }

int StatusBar::AddPanel(int width, Alignment a)
{
    StatusWidget* w = sw(this);
    auto* l = new QLabel(w);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    if (width > 0)
        l->setFixedWidth(width);
    // Slot 0 of the row belongs to the simple label, so the first panel goes to slot 1 and the
    // third to slot 3. A panel without a positive width gets stretch 1 and shares the space the
    // fixed ones leave.
    w->row->insertWidget(int(w->panels.size()) + 1, l, width > 0 ? 0 : 1);
    w->panels.push_back(l);
    // Must follow push_back, since SetPanelAlignment checks the index against the stored panels.
    SetPanelAlignment(int(w->panels.size()) - 1, a);
    SetSimplePanel(false);
    return int(w->panels.size()) - 1;
}

int StatusBar::PanelCount() const { return int(sw(this)->panels.size()); }

void StatusBar::SetPanelAlignment(int i, Alignment a)
{
    const auto& p = sw(this)->panels;
    if (i >= 0 && i < int(p.size()))
        p[std::size_t(i)]->setAlignment(
            (a == Alignment::Right ? Qt::AlignRight : a == Alignment::Center ? Qt::AlignHCenter : Qt::AlignLeft) |
            Qt::AlignVCenter);
}

std::string StatusBar::PanelText(int i) const
{
    const auto& p = sw(this)->panels;
    return i >= 0 && i < int(p.size()) ? detail::ss(p[std::size_t(i)]->text()) : std::string();
}

void StatusBar::SetPanelText(int i, const std::string& text)
{
    const auto& p = sw(this)->panels;
    if (i >= 0 && i < int(p.size()))
        p[std::size_t(i)]->setText(detail::qs(text));
}

static QProgressBar* pb(const Control* c) { return static_cast<QProgressBar*>(detail::widgetOf(c)); }

ProgressBar::ProgressBar(Component* owner, Control* parent) : Control(owner)
{
    auto* b = new QProgressBar;
    b->setFocusPolicy(Qt::NoFocus);
    b->setRange(0, 100);
    // A QProgressBar with no value set reports one below its minimum; setting 0 makes Position
    // start at 0.
    b->setValue(0);
    b->setTextVisible(false);
    detail::ControlAccess::setWidget(*this, b);
    impl()->tabStop = false;
    SetBounds(0, 0, 150, 16);
    if (parent)
        SetParent(parent);
}

int ProgressBar::Min() const { return pb(this)->minimum(); }
int ProgressBar::Max() const { return pb(this)->maximum(); }
int ProgressBar::Position() const { return pb(this)->value(); }
// Qt moves the other limit along when the two would cross, so Min never exceeds Max, as the clamp
// in SetPosition requires.
void ProgressBar::SetMin(int v) { pb(this)->setMinimum(v); }
void ProgressBar::SetMax(int v) { pb(this)->setMaximum(v); }
// QProgressBar ignores a value outside its range, so without the clamp a step past the end would
// do nothing: in 0 to 100, StepBy(10) from 95 gives 100 instead of staying at 95.
void ProgressBar::SetPosition(int v) { pb(this)->setValue(std::clamp(v, Min(), Max())); }
void ProgressBar::StepBy(int delta) { SetPosition(Position() + delta); }

}  // namespace ui
