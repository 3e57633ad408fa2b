#include "ui/TabControl.h"

#include "ui/detail/ControlImpl.h"
#include "ui/detail/QtBridge.h"

#include <QResizeEvent>
#include <QTabBar>

namespace ui {

namespace {
// The bar along the top; children are placed below it (the contents margin).
class TabControlWidget : public QWidget {
public:
    TabControlWidget() : bar(new QTabBar(this))
    {
        bar->setDrawBase(true);
        bar->setExpanding(false);
        fitBar();
    }
    void fitBar()
    {
        const int h = bar->sizeHint().height();
        bar->setGeometry(0, 0, width(), h);
        setContentsMargins(0, h, 0, 0);
    }
    QSize minimumSizeHint() const override
    {
        const QSize b = bar->sizeHint();
        return {b.width(), b.height() + 20};
    }
    QSize sizeHint() const override { return minimumSizeHint(); }
    QTabBar* bar;

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        bar->setGeometry(0, 0, width(), bar->sizeHint().height());
    }
};
TabControlWidget* tcw(const Control* c) { return static_cast<TabControlWidget*>(detail::widgetOf(c)); }
}  // namespace

TabControl::TabControl(Component* owner, Control* parent) : Control(owner)
{
    auto* w = new TabControlWidget;
    w->bar->setFocusPolicy(Qt::TabFocus);
    detail::ControlAccess::setWidget(*this, w);
    impl()->clickFromMouse = false;
    QObject::connect(w->bar, &QTabBar::currentChanged, w, [this](int) {
        if (setting_ || impl()->destroying || !OnChange)
            return;
        detail::guarded(this, [&] { OnChange(this); });
    });
    SetBounds(0, 0, 289, 193);
    if (parent)
        SetParent(parent);
}

std::vector<std::string> TabControl::Tabs() const
{
    std::vector<std::string> out;
    QTabBar* bar = tcw(this)->bar;
    for (int i = 0; i < bar->count(); ++i)
        out.push_back(detail::ss(bar->tabText(i)));
    return out;
}

void TabControl::SetTabs(const std::vector<std::string>& tabs)
{
    TabControlWidget* w = tcw(this);
    setting_ = true;
    while (w->bar->count() > 0)
        w->bar->removeTab(0);
    for (const std::string& t : tabs)
        w->bar->addTab(detail::qs(t));
    setting_ = false;
    w->fitBar();
    realign();
}

int TabControl::TabIndex() const { return tcw(this)->bar->currentIndex(); }

void TabControl::SetTabIndex(int index)
{
    tcw(this)->bar->setCurrentIndex(index);
}

}  // namespace ui
