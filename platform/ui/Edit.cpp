#include "ui/Edit.h"

#include "ui/detail/ControlImpl.h"
#include "ui/detail/QtBridge.h"

#include "core/Text.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

namespace ui {

using detail::qs;
using detail::ss;

namespace {

// A line edit whose focusing click may select the whole text: the press, any drag and the
// release of that click leave the selection alone.
class EditLine : public QLineEdit {
public:
    bool selectOnMouseEntry = true;
    const bool* autoSelect = nullptr;

protected:
    void focusInEvent(QFocusEvent* e) override
    {
        QLineEdit::focusInEvent(e);
        const bool select = !autoSelect || *autoSelect;
        entryClick_ = select && selectOnMouseEntry && e->reason() == Qt::MouseFocusReason;
        // Entered by Tab or from code (the window's first field, a field the program
        // moves to): the whole text, so what is typed replaces it. A window coming back
        // to the front, or a closed context menu, keeps the caret where it was.
        const Qt::FocusReason r = e->reason();
        // (Back means the same text: one the program put in meanwhile is new to the user.)
        const bool entered = property("uiEntered").toBool();
        setProperty("uiEntered", false);
        const bool back = !entered && ((r == Qt::ActiveWindowFocusReason && leftWithWindow_ && text() == textAtLeave_) ||
                                       r == Qt::PopupFocusReason);
        leftWithWindow_ = false;
        if (select && !back && r != Qt::MouseFocusReason)
            selectAll();
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        entryClick_ = false;
        leftWithWindow_ = e->reason() == Qt::ActiveWindowFocusReason;
        textAtLeave_ = text();
        QLineEdit::focusOutEvent(e);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (entryClick_ && e->button() == Qt::LeftButton)
        {
            selectAll();
            return;
        }
        entryClick_ = false;
        QLineEdit::mousePressEvent(e);
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (!entryClick_)
            QLineEdit::mouseMoveEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (entryClick_)
        {
            entryClick_ = false;
            return;
        }
        QLineEdit::mouseReleaseEvent(e);
    }

private:
    bool entryClick_ = false;
    bool leftWithWindow_ = false;
    QString textAtLeave_;
};

}  // namespace

static QLineEdit* le(const Control* c) { return static_cast<QLineEdit*>(detail::widgetOf(c)); }

Edit::Edit(Component* owner, Control* parent) : Control(owner)
{
    auto* e = new EditLine;
    e->autoSelect = &AutoSelect;
    e->setFocusPolicy(Qt::StrongFocus);
    detail::ControlAccess::setWidget(*this, e);
    impl()->clickFromMouse = true;
    QObject::connect(e, &QLineEdit::textChanged, e, [this] {
        if (!impl()->destroying)
            detail::guarded(this, [&] { textChanged(); });
    });
    QObject::connect(e, &QLineEdit::textEdited, e, [this, e](const QString& t) {
        // Letter case is applied as the user types, keeping the caret.
        if (charCase_ == CharCase::Normal || impl()->destroying)
            return;
        const QString want = charCase_ == CharCase::Upper ? qs(core::AnsiUpperCase(ss(t)))
                                                          : qs(core::AnsiLowerCase(ss(t)));
        if (want != t)
        {
            const int pos = e->cursorPosition();
            e->setText(want);
            e->setCursorPosition(pos);
        }
    });
    SetBounds(0, 0, 121, 21);
    if (parent)
        SetParent(parent);
}

std::string Edit::Caption() const { return ss(le(this)->text()); }

void Edit::SetCaption(const std::string& text)
{
    std::string t = text;
    if (charCase_ == CharCase::Upper)
        t = core::AnsiUpperCase(t);
    else if (charCase_ == CharCase::Lower)
        t = core::AnsiLowerCase(t);
    QLineEdit* e = le(this);
    const bool changed = e->text() != qs(t);
    // The same text put in again over the user's own typing is no new text to them.
    const bool typed = e->isModified();
    e->setText(qs(t));
    // A text the program puts into the field being typed in stands selected, so what is
    // typed next replaces it (the last account number shown again in the number entry,
    // the same number too).
    if ((changed || !typed) && AutoSelect && e->window()->focusWidget() == e)
        e->selectAll();
}

void Edit::textChanged()
{
    if (OnChange)
        OnChange(this);
}

int Edit::MaxLength() const
{
    const int m = le(this)->maxLength();
    return m >= 32767 ? 0 : m;
}
void Edit::SetMaxLength(int chars) { le(this)->setMaxLength(chars > 0 ? chars : 32767); }

void Edit::SetPasswordChar(char32_t c)
{
    le(this)->setEchoMode(c ? QLineEdit::Password : QLineEdit::Normal);
}

void Edit::SetCharCase(CharCase c)
{
    charCase_ = c;
    if (c != CharCase::Normal)
        SetCaption(Caption());
}

void Edit::SetSelectOnMouseEntry(bool on)
{
    if (auto* e = dynamic_cast<EditLine*>(le(this)))
        e->selectOnMouseEntry = on;
}

bool Edit::ReadOnly() const { return le(this)->isReadOnly(); }
void Edit::SetReadOnly(bool on) { le(this)->setReadOnly(on); }
void Edit::SetFlat(bool flat) { le(this)->setFrame(!flat); }

void Edit::SetAlignment(Alignment a)
{
    le(this)->setAlignment(a == Alignment::Right    ? Qt::AlignRight | Qt::AlignVCenter
                           : a == Alignment::Center ? Qt::AlignCenter
                                                    : Qt::AlignLeft | Qt::AlignVCenter);
}

int Edit::SelStart() const
{
    QLineEdit* e = le(this);
    return e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
}
void Edit::SetSelStart(int pos) { le(this)->setCursorPosition(pos); }
int Edit::SelLength() const { return int(le(this)->selectedText().size()); }
void Edit::SetSelLength(int len)
{
    QLineEdit* e = le(this);
    e->setSelection(e->cursorPosition(), len);
}
std::string Edit::SelText() const { return ss(le(this)->selectedText()); }
void Edit::SelectAll() { le(this)->selectAll(); }
bool Edit::Modified() const { return le(this)->isModified(); }
void Edit::SetModified(bool m) { le(this)->setModified(m); }

}  // namespace ui
