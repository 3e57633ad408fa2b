#pragma once
// The Qt combo box under the layer's drop-down controls. Qt closes the list before it
// makes the clicked (or Return-chosen) item current; the handlers expect the class
// library's order, so the close-up is held back until the choice is made: a choice fires
// onChosen and then onHide, both with the new item current. A list closed without a choice
// (Esc, a click outside) closes up on the next turn of the event loop. Space in the open
// list chooses as Return does.
#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <functional>

namespace ui::detail {

class DropDownBox : public QComboBox {
public:
    std::function<void()> onPopup;
    std::function<void(int)> onChosen;
    std::function<void()> onHide;

    DropDownBox()
    {
        QObject::connect(this, &QComboBox::activated, this, [this](int i) {
            if (onChosen)
                onChosen(i);
            closeUp();
        });
    }

    void showPopup() override
    {
        if (onPopup)
            onPopup();
        QAbstractItemView* v = view();
        if (v && filtered_ != v)
        {
            // Installed after the list's own filter, so it sees the keys first.
            v->installEventFilter(this);
            filtered_ = v;
        }
        QComboBox::showPopup();
    }

    // Qt also calls this when the box itself is hidden: only a list that was open closes up.
    void hidePopup() override
    {
        const bool open = view() && view()->window() != window() && view()->window()->isVisible();
        QComboBox::hidePopup();
        if (!open)
            return;
        pending_ = true;
        QTimer::singleShot(0, this, [this] { closeUp(); });
    }

    // Closing from code closes up at once.
    void closeList()
    {
        hidePopup();
        closeUp();
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == filtered_ && e->type() == QEvent::KeyPress)
        {
            auto* k = static_cast<QKeyEvent*>(e);
            const QModelIndex cur = view()->currentIndex();
            if (k->key() == Qt::Key_Space && k->modifiers() == Qt::NoModifier && cur.isValid() &&
                (cur.flags() & Qt::ItemIsEnabled))
            {
                const int row = cur.row();
                hidePopup();
                setCurrentIndex(row);
                emit activated(row);
                return true;
            }
        }
        return QComboBox::eventFilter(o, e);
    }

private:
    void closeUp()
    {
        if (!pending_)
            return;
        pending_ = false;
        if (onHide)
            onHide();
    }
    bool pending_ = false;
    QPointer<QAbstractItemView> filtered_;
};

}  // namespace ui::detail
