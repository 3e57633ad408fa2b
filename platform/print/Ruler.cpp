#include "print/Ruler.h"

#include "print/RichEditor.h"
#include "ui/FormLoader.h"
#include "ui/detail/ControlImpl.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTextEdit>
#include <cmath>

namespace prn {

namespace {

QTextEdit* textEditOf(RichEditor* e) { return e ? static_cast<QTextEdit*>(ui::detail::widgetOf(e)) : nullptr; }

constexpr double kTwipsPerCm = 1440 / 2.54;

}  // namespace

class RulerWidget : public QWidget {
public:
    explicit RulerWidget(Ruler* r) : r_(r) { setAutoFillBackground(false); }

    QSize sizeHint() const override { return r_->vertical_ ? QSize(20, 100) : QSize(100, 20); }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        if (!r_->vertical_ && e->button() == Qt::LeftButton)
            r_->ClickAt(int(e->position().x()));
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0xE4, 0xE4, 0xE4));
        RichEditor* ed = r_->editor_;
        if (!ed)
            return;
        const double zoom = ed->Zoom() / 100.0;
        const double pxPerTwip = zoom / 15.0;
        QFont f = font();
        f.setPointSizeF(6.5);
        p.setFont(f);
        p.setPen(Qt::black);
        if (r_->vertical_)
        {
            const int y0 = r_->XOf(0);   // the top of the text, as the horizontal origin
            for (int mm = 0;; mm += 5)
            {
                const int y = y0 + int(std::lround(mm / 10.0 * kTwipsPerCm * pxPerTwip));
                if (y > height())
                    break;
                if (y < 0)
                    continue;
                if (mm % 10 == 0 && mm > 0)
                    p.drawText(QRect(0, y - 6, width(), 12), Qt::AlignCenter, QString::number(mm / 10));
                else
                    p.drawLine(width() / 2 - 2, y, width() / 2 + 2, y);
            }
            return;
        }
        // the text column white, the scale in centimetres over it
        const int x0 = r_->XOf(0), x1 = r_->XOf(ed->TextWidth());
        p.fillRect(QRect(QPoint(x0, 2), QPoint(x1, height() - 3)), Qt::white);
        for (int mm = 0;; mm += 5)
        {
            const int x = r_->XOf(int(std::lround(mm / 10.0 * kTwipsPerCm)));
            if (x > x1 || x > width())
                break;
            if (mm % 10 == 0 && mm > 0)
                p.drawText(QRect(x - 8, 0, 16, height() - 6), Qt::AlignCenter, QString::number(mm / 10));
            else if (mm > 0)
                p.drawLine(x, height() / 2 - 2, x, height() / 2 + 1);
        }
        // tab stops: set ones black, the default ones after them grey
        auto mark = [&](int twips, char kind, const QColor& c) {
            const int x = r_->XOf(twips), b = height() - 3;
            p.setPen(QPen(c, 2));
            p.drawLine(x, b - 6, x, b);
            if (kind == 'l')
                p.drawLine(x, b, x + 5, b);
            else if (kind == 'r')
                p.drawLine(x - 5, b, x, b);
            else
                p.drawLine(x - 4, b, x + 4, b);
        };
        int last = 0;
        for (const rtfmodel::Tab& t : ed->TabStops())
        {
            mark(t.pos, t.kind, Qt::black);
            last = std::max(last, t.pos);
        }
        const int step = std::max(50, ed->DefaultTab());
        for (int t = (last / step + 1) * step; t < ed->TextWidth(); t += step)
        {
            const int x = r_->XOf(t);
            p.setPen(QColor(0x80, 0x80, 0x80));
            p.drawLine(x, height() - 4, x, height() - 2);
        }
        // the selector over everything at the left end
        const QRect sel(1, 1, Ruler::kSelector - 2, height() - 2);
        p.fillRect(sel, QColor(0xF4, 0xF4, 0xF4));
        p.setPen(Qt::gray);
        p.drawRect(sel.adjusted(0, 0, -1, -1));
        const int cx = sel.center().x(), b = sel.bottom() - 4;
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(cx, b - 8, cx, b);
        if (r_->tabKind_ == 'l')
            p.drawLine(cx, b, cx + 6, b);
        else if (r_->tabKind_ == 'r')
            p.drawLine(cx - 6, b, cx, b);
        else
            p.drawLine(cx - 5, b, cx + 5, b);
    }

private:
    Ruler* r_;
};

Ruler::Ruler(ui::Component* owner, ui::Control* parent) : ui::Control(owner)
{
    ui::detail::ControlAccess::setWidget(*this, new RulerWidget(this));
    SetParent(parent);
}

void Ruler::RegisterKind()
{
    ui::FormKind kind;
    kind.create = [](ui::Component* owner, ui::Control* parent) -> ui::Component* { return new Ruler(owner, parent); };
    kind.setting = [](ui::Component& c, const std::string& name, const ui::FormValue& v) {
        auto* r = dynamic_cast<Ruler*>(&c);
        if (!r || name != "Vertical")
            return false;
        if (v.text != "true" && v.text != "false")
            throw std::invalid_argument("Vertical: true or false");
        r->SetVertical(v.text == "true");
        return true;
    };
    ui::RegisterFormKind("Ruler", std::move(kind));
}

void Ruler::SetEditor(RichEditor* editor)
{
    editor_ = editor;
    if (QTextEdit* e = textEditOf(editor))
    {
        QWidget* w = ui::detail::widgetOf(this);
        auto repaint = [w] { w->update(); };
        QObject::connect(e, &QTextEdit::cursorPositionChanged, w, repaint);
        QObject::connect(e->horizontalScrollBar(), &QScrollBar::valueChanged, w, repaint);
        QObject::connect(e->verticalScrollBar(), &QScrollBar::valueChanged, w, repaint);
    }
}

void Ruler::SetVertical(bool on)
{
    vertical_ = on;
    ui::detail::widgetOf(this)->updateGeometry();
}

int Ruler::XOf(int twips) const
{
    QTextEdit* e = textEditOf(editor_);
    if (!e)
        return 0;
    QWidget* self = ui::detail::widgetOf(this);
    // where the editor's text starts, in the ruler's coordinates
    const QPoint origin = self->mapFromGlobal(e->viewport()->mapToGlobal(QPoint(0, 0)));
    const double zoom = editor_->Zoom() / 100.0;
    const double margin = e->document()->documentMargin() * zoom;
    if (vertical_)
        return int(std::lround(origin.y() + margin - e->verticalScrollBar()->value()));
    return int(std::lround(origin.x() + margin - e->horizontalScrollBar()->value() + twips * zoom / 15.0));
}

int Ruler::TwipsAt(int x) const
{
    const double zoom = editor_ ? editor_->Zoom() / 100.0 : 1.0;
    return int(std::lround((x - XOf(0)) * 15.0 / zoom));
}

void Ruler::ClickAt(int x)
{
    if (!editor_ || vertical_)
        return;
    if (x < kSelector)
        tabKind_ = tabKind_ == 'l' ? 'c' : tabKind_ == 'c' ? 'r' : 'l';
    else
    {
        const int at = TwipsAt(x);
        if (at > 0 && at < editor_->TextWidth())
            editor_->AddTabStop(at, tabKind_);
    }
    ui::detail::widgetOf(this)->update();
}

}  // namespace prn
