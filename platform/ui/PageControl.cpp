/*
 * Wraps a QTabWidget whose pages are the widgets of the tab sheets. A sheet joins or leaves
 * through TabSheet::SetPageControl, which calls addSheet and removeSheet, and later passes on its
 * caption and tab visibility through sheetChanged. A click on a tab first asks OnChanging;
 * OnChange follows once the page has changed. lastIndex_ and switching_ are shared by the signal
 * handlers and SetActivePage to tell real changes from those that must stay silent.
 */
#include "ui/PageControl.h"

#include "ui/detail/ControlImpl.h"
#include "ui/detail/QtBridge.h"

#include <QTabBar>
#include <QTabWidget>

namespace ui {

static QTabWidget* tabWidget(const Control* c) { return static_cast<QTabWidget*>(detail::widgetOf(c)); }

PageControl::PageControl(Component* owner, Control* parent) : Control(owner)
{
    auto* t = new QTabWidget;
    t->setFocusPolicy(Qt::TabFocus);
    detail::ControlAccess::setWidget(*this, t);
    impl()->clickFromMouse = false;
    QObject::connect(t->tabBar(), &QTabBar::tabBarClicked, t, [this](int i) {
        // The user's choice may be refused before the page changes.
        if (i == tabWidget(this)->currentIndex() || !OnChanging)
            return;
        bool allow = true;
        detail::guarded(this, [&] { OnChanging(this, allow); });
        if (!allow)
        {
            // Qt still switches after this handler, so the way back is queued. With page 0 open
            // and tab 2 refused, Qt goes to 2 and the queued call returns to 0; switching_ mutes
            // OnChange for both steps and lastIndex_ stays 0.
            switching_ = true;
            QTabWidget* w = tabWidget(this);
            QMetaObject::invokeMethod(w, [w, keep = w->currentIndex(), this] {
                w->setCurrentIndex(keep);
                switching_ = false;
            }, Qt::QueuedConnection);
        }
    });
    QObject::connect(t, &QTabWidget::currentChanged, t, [this](int i) {
        if (switching_ || impl()->destroying || i == lastIndex_)
            return;
        lastIndex_ = i;
        if (OnChange)
            detail::guarded(this, [&] { OnChange(this); });
    });
    SetBounds(0, 0, 289, 193);
    if (parent)
        SetParent(parent);
}

int PageControl::PageCount() const { return int(sheets_.size()); }
// An index out of range throws std::out_of_range.
TabSheet* PageControl::Pages(int i) const { return sheets_.at(std::size_t(i)); }

TabSheet* PageControl::ActivePage() const
{
    QWidget* cur = tabWidget(this)->currentWidget();
    for (TabSheet* s : sheets_)
        if (detail::widgetOf(s) == cur)
            return s;
    return nullptr;
}

void PageControl::SetActivePage(TabSheet* page)
{
    if (!page)
        return;
    // Stored before the switch, because currentChanged fires inside setCurrentWidget; finding its
    // index already here, the handler does not raise OnChange.
    lastIndex_ = tabWidget(this)->indexOf(detail::widgetOf(page));
    tabWidget(this)->setCurrentWidget(detail::widgetOf(page));
}

int PageControl::ActivePageIndex() const
{
    TabSheet* s = ActivePage();
    return s ? s->PageIndex() : -1;
}

void PageControl::SetActivePageIndex(int i)
{
    if (i >= 0 && i < int(sheets_.size()))
        SetActivePage(sheets_[std::size_t(i)]);
}

void PageControl::addSheet(TabSheet* s)
{
    sheets_.push_back(s);
    QTabWidget* t = tabWidget(this);
    const int idx = t->addTab(detail::widgetOf(s), detail::qs(s->Caption()));
    t->setTabVisible(idx, s->TabVisible());
    if (lastIndex_ < 0)
        lastIndex_ = t->currentIndex();
}

// removeTab takes the page out without deleting its widget, so the sheet can move to another page
// control.
void PageControl::removeSheet(TabSheet* s)
{
    sheets_.erase(std::remove(sheets_.begin(), sheets_.end(), s), sheets_.end());
    QTabWidget* t = tabWidget(this);
    const int idx = t->indexOf(detail::widgetOf(s));
    if (idx >= 0)
        t->removeTab(idx);
}

void PageControl::sheetChanged(TabSheet* s)
{
    QTabWidget* t = tabWidget(this);
    const int idx = t->indexOf(detail::widgetOf(s));
    if (idx < 0)
        return;
    t->setTabText(idx, detail::qs(s->Caption()));
    t->setTabVisible(idx, s->TabVisible());
    t->setTabEnabled(idx, s->Enabled());
}

TabSheet::TabSheet(Component* owner, PageControl* pageControl) : Control(owner)
{
    auto* w = new QWidget;
    w->setFocusPolicy(Qt::NoFocus);
    detail::ControlAccess::setWidget(*this, w);
    impl()->tabStop = false;
    if (pageControl)
        SetPageControl(pageControl);
}

TabSheet::~TabSheet()
{
    // While the page control is itself being destroyed, its list and tab widget are left alone.
    if (pc_ && !pc_->impl()->destroying)
        pc_->removeSheet(this);
}

// Parenting to a page control has to add a tab as well, so it goes through SetPageControl; null
// takes the sheet out of its page control.
void TabSheet::SetParent(Control* parent)
{
    auto* pc = dynamic_cast<PageControl*>(parent);
    if (!parent || pc)
        SetPageControl(pc);
    else
        Control::SetParent(parent);
}

void TabSheet::SetPageControl(PageControl* pc)
{
    if (pc == pc_)
        return;
    if (pc_)
        pc_->removeSheet(this);
    // The call names the base class on purpose: the override would lead back here with pc_ still
    // unset and never end.
    Control::SetParent(pc);  // keeps the parent/child lists; the tab widget re-parents the page
    pc_ = pc;
    if (pc)
        pc->addSheet(this);
}

void TabSheet::SetCaption(const std::string& text)
{
    Control::SetCaption(text);
    if (pc_)
        pc_->sheetChanged(this);
}

void TabSheet::SetTabVisible(bool v)
{
    tabVisible_ = v;
    if (pc_)
        pc_->sheetChanged(this);
}

// Counts in the order the sheets were added, hidden tabs included; -1 without a page control.
int TabSheet::PageIndex() const
{
    if (!pc_)
        return -1;
    for (int i = 0; i < pc_->PageCount(); ++i)
        if (pc_->Pages(i) == this)
            return i;
    return -1;
}

}  // namespace ui
