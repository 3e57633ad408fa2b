#include "ui/Memo.h"

#include <algorithm>

#include "ui/detail/ControlImpl.h"
#include "ui/detail/QtBridge.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QScrollBar>
#include <QTextLayout>

namespace ui {

using detail::qs;
using detail::ss;

static QPlainTextEdit* te(const Control* c)
{
    return static_cast<QPlainTextEdit*>(detail::widgetOf(c));
}

Memo::Memo(Component* owner, Control* parent) : Control(owner)
{
    auto* t = new QPlainTextEdit;
    t->setFocusPolicy(Qt::StrongFocus);
    t->setTabChangesFocus(true);
    detail::ControlAccess::setWidget(*this, t);
    impl()->clickFromMouse = false;
    QObject::connect(t, &QPlainTextEdit::textChanged, t, [this, t] {
        if (impl()->destroying)
            return;
        if (maxLength_ > 0)
        {
            // The limit counts characters; pasted text beyond it is cut.
            const QString text = t->toPlainText();
            if (text.size() > maxLength_)
            {
                QSignalBlocker block(t);
                t->setPlainText(text.left(maxLength_));
                t->moveCursor(QTextCursor::End);
            }
        }
        detail::guarded(this, [&] { textChanged(); });
    });
    SetBounds(0, 0, 185, 89);
    if (parent)
        SetParent(parent);
}

std::string Memo::Caption() const { return ss(te(this)->toPlainText()); }
void Memo::SetCaption(const std::string& text) { te(this)->setPlainText(qs(text)); }

std::vector<std::string> Memo::Lines() const
{
    std::vector<std::string> out;
    const QString text = te(this)->toPlainText();
    if (text.isEmpty())
        return out;
    for (const QString& l : text.split('\n'))
        out.push_back(ss(l));
    return out;
}

void Memo::SetLines(const std::vector<std::string>& lines)
{
    QStringList l;
    for (const auto& s : lines)
        l << qs(s);
    te(this)->setPlainText(l.join('\n'));
}

void Memo::AddLine(const std::string& line)
{
    te(this)->appendPlainText(qs(line));
}

int Memo::VisualLineCount() const
{
    // Laid out here from the control's own width, so a memo not shown yet counts too.
    QPlainTextEdit* t = te(this);
    QTextDocument* doc = t->document();
    int width = t->width() - 2 * t->frameWidth() - int(2 * doc->documentMargin());
    if (t->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        width -= t->verticalScrollBar()->sizeHint().width();
    const bool wrap = t->lineWrapMode() != QPlainTextEdit::NoWrap;
    QTextOption option = doc->defaultTextOption();
    option.setWrapMode(wrap ? t->wordWrapMode() : QTextOption::NoWrap);
    int n = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
    {
        QTextLayout layout(b.text(), t->font());
        layout.setTextOption(option);
        layout.beginLayout();
        int lines = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        {
            line.setLineWidth(std::max(1, width));
            ++lines;
        }
        layout.endLayout();
        n += std::max(1, lines);
    }
    return n;
}

void Memo::SetBorder(bool on)
{
    // Without its frame the text starts at the edge, as a borderless edit control's does.
    te(this)->setFrameShape(on ? QFrame::StyledPanel : QFrame::NoFrame);
    te(this)->document()->setDocumentMargin(on ? 4 : 0);
}

void Memo::SetMaxLength(int chars) { maxLength_ = chars; }
void Memo::SetReadOnly(bool on) { te(this)->setReadOnly(on); }
bool Memo::ReadOnly() const { return te(this)->isReadOnly(); }
void Memo::SetWordWrap(bool on)
{
    te(this)->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}
void Memo::SetScrollBars(ScrollBars s)
{
    QPlainTextEdit* t = te(this);
    const bool h = s == ScrollBars::Horizontal || s == ScrollBars::Both;
    const bool v = s == ScrollBars::Vertical || s == ScrollBars::Both;
    t->setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    t->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}
void Memo::SetAlignment(Alignment a)
{
    QTextOption o = te(this)->document()->defaultTextOption();
    o.setAlignment(a == Alignment::Right ? Qt::AlignRight : a == Alignment::Center ? Qt::AlignHCenter
                                                                                   : Qt::AlignLeft);
    te(this)->document()->setDefaultTextOption(o);
}
bool Memo::Modified() const { return te(this)->document()->isModified(); }
void Memo::SetModified(bool m) { te(this)->document()->setModified(m); }
void Memo::SelectAll() { te(this)->selectAll(); }

std::string Memo::RawText() const
{
    QString t = te(this)->document()->toRawText();
    t.replace(QChar::ParagraphSeparator, QChar('\n'));
    return ss(t);
}

int Memo::SelStart() const { return te(this)->textCursor().selectionStart(); }

int Memo::SelLength() const
{
    const QTextCursor c = te(this)->textCursor();
    return c.selectionEnd() - c.selectionStart();
}

void Memo::SetSelection(int start, int length)
{
    QPlainTextEdit* t = te(this);
    QTextCursor c = t->textCursor();
    const int end = t->document()->characterCount() - 1;
    c.setPosition(std::clamp(start, 0, end));
    c.setPosition(std::clamp(start + length, 0, end), QTextCursor::KeepAnchor);
    t->setTextCursor(c);
}

std::string Memo::SelText() const
{
    QString t = te(this)->textCursor().selectedText();
    t.replace(QChar::ParagraphSeparator, QChar('\n'));
    return ss(t);
}

void Memo::SetSelText(const std::string& text) { te(this)->textCursor().insertText(qs(text)); }

bool Memo::CanUndo() const { return te(this)->document()->isUndoAvailable(); }
void Memo::Undo() { te(this)->undo(); }
void Memo::CutToClipboard() { te(this)->cut(); }
void Memo::CopyToClipboard() { te(this)->copy(); }
void Memo::PasteFromClipboard() { te(this)->paste(); }

void Memo::textChanged()
{
    if (OnChange)
        OnChange(this);
}

}  // namespace ui
