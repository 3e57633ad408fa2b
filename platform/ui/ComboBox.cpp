#include "ui/ComboBox.h"

#include "ui/detail/ControlImpl.h"
#include "ui/detail/DropDownBox.h"
#include "ui/detail/QtBridge.h"

#include "core/Text.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

namespace ui {

using detail::qs;
using detail::ss;

namespace {
using ComboWidget = detail::DropDownBox;
ComboWidget* cw(const Control* c) { return static_cast<ComboWidget*>(detail::widgetOf(c)); }
}  // namespace

ComboBox::ComboBox(Component* owner, Control* parent) : Control(owner)
{
    auto* c = new ComboWidget;
    c->setFocusPolicy(Qt::StrongFocus);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    detail::ControlAccess::setWidget(*this, c);
    impl()->clickFromMouse = false;
    c->onPopup = [this] {
        if (OnDropDown)
            detail::guarded(this, [&] { OnDropDown(this); });
    };
    c->onHide = [this] {
        if (OnCloseUp && !impl()->destroying)
            detail::guarded(this, [&] { OnCloseUp(this); });
    };
    c->onChosen = [this](int) {
        if (!impl()->destroying)
            detail::guarded(this, [&] { userChanged(); });
    };
    SetBounds(0, 0, 145, 21);
    SetStyle(ComboStyle::DropDown);
    if (parent)
        SetParent(parent);
}

void ComboBox::SetStyle(ComboStyle s)
{
    style_ = s;
    ComboWidget* c = cw(this);
    c->setEditable(s == ComboStyle::DropDown);
    if (QLineEdit* e = c->lineEdit())
    {
        QObject::connect(e, &QLineEdit::textEdited, c, [this, e](const QString& t) {
            if (impl()->destroying)
                return;
            if (charCase_ != CharCase::Normal)
            {
                const QString want = charCase_ == CharCase::Upper ? qs(core::AnsiUpperCase(ss(t)))
                                                                  : qs(core::AnsiLowerCase(ss(t)));
                if (want != t)
                {
                    const int pos = e->cursorPosition();
                    e->setText(want);
                    e->setCursorPosition(pos);
                }
            }
            detail::guarded(this, [&] { userChanged(); });
        });
    }
}

std::string ComboBox::Caption() const { return ss(cw(this)->currentText()); }

void ComboBox::SetCaption(const std::string& text)
{
    ComboWidget* c = cw(this);
    const int i = c->findText(qs(text), Qt::MatchFixedString);
    if (c->isEditable())
    {
        c->setCurrentIndex(i);
        c->setEditText(qs(text));
    }
    else
        c->setCurrentIndex(i);
}

std::vector<std::string> ComboBox::Items() const
{
    std::vector<std::string> out;
    for (int i = 0; i < cw(this)->count(); ++i)
        out.push_back(ss(cw(this)->itemText(i)));
    return out;
}

void ComboBox::SetItems(const std::vector<std::string>& items)
{
    ClearItems();
    for (const auto& s : items)
        AddItem(s);
}

int ComboBox::AddItem(const std::string& text, long long data)
{
    ComboWidget* c = cw(this);
    const QString edit = c->isEditable() ? c->currentText() : QString();
    c->addItem(qs(text), QVariant::fromValue(data));
    const int idx = c->findText(qs(text), Qt::MatchExactly);
    // Adding items does not choose one.
    if (c->count() == 1)
    {
        c->setCurrentIndex(-1);
        if (c->isEditable())
            c->setEditText(edit);
    }
    return idx;
}

void ComboBox::ClearItems()
{
    cw(this)->clear();
}

int ComboBox::Count() const { return cw(this)->count(); }
std::string ComboBox::Item(int i) const { return ss(cw(this)->itemText(i)); }
long long ComboBox::ItemData(int i) const { return cw(this)->itemData(i).toLongLong(); }
int ComboBox::IndexOf(const std::string& text) const
{
    return cw(this)->findText(qs(text), Qt::MatchFixedString);
}
int ComboBox::ItemIndex() const
{
    ComboWidget* c = cw(this);
    const int i = c->currentIndex();
    if (i >= 0 && c->isEditable() && c->currentText() != c->itemText(i))
        return -1;
    return i;
}
void ComboBox::SetItemIndex(int i)
{
    ComboWidget* c = cw(this);
    c->setCurrentIndex(i < c->count() ? i : -1);
    if (i < 0 && c->isEditable())
        c->setEditText(QString());
}
void ComboBox::SetSorted(bool on)
{
    if (on)
        cw(this)->model()->sort(0);
}
void ComboBox::SetDropDownCount(int rows) { cw(this)->setMaxVisibleItems(rows); }
void ComboBox::SetMaxLength(int chars)
{
    if (QLineEdit* e = cw(this)->lineEdit())
        e->setMaxLength(chars > 0 ? chars : 32767);
}
void ComboBox::SetCharCase(CharCase c) { charCase_ = c; }
void ComboBox::DropDown() { cw(this)->showPopup(); }
void ComboBox::CloseUp() { cw(this)->closeList(); }
bool ComboBox::DroppedDown() const { return cw(this)->view()->isVisible(); }
int ComboBox::SelStart() const
{
    QLineEdit* e = cw(this)->lineEdit();
    return e ? (e->hasSelectedText() ? e->selectionStart() : e->cursorPosition()) : 0;
}
void ComboBox::SetSelStart(int pos)
{
    if (QLineEdit* e = cw(this)->lineEdit())
        e->setCursorPosition(pos);
}
int ComboBox::SelLength() const
{
    QLineEdit* e = cw(this)->lineEdit();
    return e ? int(e->selectedText().size()) : 0;
}
void ComboBox::SetSelLength(int len)
{
    if (QLineEdit* e = cw(this)->lineEdit())
        e->setSelection(e->cursorPosition(), len);
}
void ComboBox::SelectAll()
{
    if (QLineEdit* e = cw(this)->lineEdit())
        e->selectAll();
}

void ComboBox::userChanged()
{
    if (OnChange)
        OnChange(this);
}

static QListWidget* lw(const Control* c) { return static_cast<QListWidget*>(detail::widgetOf(c)); }

ListBox::ListBox(Component* owner, Control* parent) : Control(owner)
{
    auto* l = new QListWidget;
    l->setFocusPolicy(Qt::StrongFocus);
    detail::ControlAccess::setWidget(*this, l);
    impl()->clickFromMouse = false;
    QObject::connect(l, &QListWidget::itemClicked, l, [this] {
        if (OnClick && !impl()->destroying)
            detail::guarded(this, [&] { OnClick(this); });
    });
    QObject::connect(l, &QListWidget::itemChanged, l, [this] {
        if (OnClickCheck && !impl()->destroying)
            detail::guarded(this, [&] { OnClickCheck(this); });
    });
    SetBounds(0, 0, 121, 97);
    if (parent)
        SetParent(parent);
}

std::vector<std::string> ListBox::Items() const
{
    std::vector<std::string> out;
    for (int i = 0; i < lw(this)->count(); ++i)
        out.push_back(ss(lw(this)->item(i)->text()));
    return out;
}
void ListBox::SetItems(const std::vector<std::string>& items)
{
    ClearItems();
    for (const auto& s : items)
        AddItem(s);
}
int ListBox::AddItem(const std::string& text, long long data)
{
    QListWidget* l = lw(this);
    auto* it = new QListWidgetItem(qs(text));
    it->setData(Qt::UserRole, QVariant::fromValue(data));
    if (l->property("uiCheckable").toBool())
    {
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
    }
    QSignalBlocker b(l);
    l->addItem(it);
    return l->row(it);
}
void ListBox::ClearItems()
{
    QSignalBlocker b(lw(this));
    lw(this)->clear();
}
int ListBox::Count() const { return lw(this)->count(); }
std::string ListBox::Item(int i) const
{
    auto* it = lw(this)->item(i);
    return it ? ss(it->text()) : std::string();
}
long long ListBox::ItemData(int i) const
{
    auto* it = lw(this)->item(i);
    return it ? it->data(Qt::UserRole).toLongLong() : 0;
}
int ListBox::ItemIndex() const { return lw(this)->currentRow(); }
void ListBox::SetItemIndex(int i) { lw(this)->setCurrentRow(i); }
void ListBox::SetSorted(bool on) { lw(this)->setSortingEnabled(on); }
void ListBox::SetMultiSelect(bool on)
{
    lw(this)->setSelectionMode(on ? QAbstractItemView::ExtendedSelection
                                  : QAbstractItemView::SingleSelection);
}
bool ListBox::Selected(int i) const
{
    auto* it = lw(this)->item(i);
    return it && it->isSelected();
}
void ListBox::SetSelected(int i, bool on)
{
    if (auto* it = lw(this)->item(i))
        it->setSelected(on);
}
void ListBox::SetCheckable(bool on)
{
    QListWidget* l = lw(this);
    l->setProperty("uiCheckable", on);
    QSignalBlocker b(l);
    for (int i = 0; i < l->count(); ++i)
    {
        auto* it = l->item(i);
        if (on)
        {
            it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
            it->setCheckState(Qt::Unchecked);
        }
        else
            it->setFlags(it->flags() & ~Qt::ItemIsUserCheckable);
    }
}
bool ListBox::Checked(int i) const
{
    auto* it = lw(this)->item(i);
    return it && it->checkState() == Qt::Checked;
}
void ListBox::SetChecked(int i, bool on)
{
    if (auto* it = lw(this)->item(i))
    {
        QSignalBlocker b(lw(this));
        it->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
}

void ListBox::CheckAll(bool on)
{
    for (int i = 0; i < Count(); ++i)
        SetChecked(i, on);
}

void ListBox::InvertChecks()
{
    for (int i = 0; i < Count(); ++i)
        SetChecked(i, !Checked(i));
}

int ListBox::CheckedCount() const
{
    int n = 0;
    for (int i = 0; i < Count(); ++i)
        n += Checked(i) ? 1 : 0;
    return n;
}

}  // namespace ui
