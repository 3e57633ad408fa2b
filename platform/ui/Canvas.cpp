/*
 * Draws text, fills, rectangles and lines on a QPainter supplied from outside, using the Font,
 * Brush and Pen settings in force at the call. Without a painter nothing is drawn, but text can
 * still be measured. Text calls first go through currentFont, which keeps the Qt font, its metrics
 * and the cached widths in step with Font. TextWidth leaves its result for a following TextRect,
 * and TextOut, MoveTo and LineTo share one pen position.
 */
#include "ui/Canvas.h"

#include "ui/detail/CanvasImpl.h"
#include "ui/detail/QtBridge.h"

#include <QGuiApplication>

namespace ui {

using detail::qs;

Canvas::Canvas() : d_(std::make_unique<Impl>()) {}
Canvas::Canvas(std::unique_ptr<Impl> d) : d_(std::move(d)) {}
Canvas::~Canvas() = default;

namespace detail {
// Only the pointer is kept, so the painter must stay alive while the canvas draws.
std::unique_ptr<Canvas> makeCanvas(QPainter* painter, const QRect& clip)
{
    auto d = std::make_unique<Canvas::Impl>();
    d->painter = painter;
    d->clip = clip;
    return std::make_unique<Canvas>(std::move(d));
}

void retarget(Canvas& c, QPainter* painter, const QRect& clip)
{
    c.impl()->painter = painter;
    c.impl()->clip = clip;
}
}  // namespace detail

// Estimates a width from cached single characters; -1 means that one lies outside the table and
// the caller has to measure. It reads metrics, so currentFont must have run before.
int Canvas::Impl::widthBound(const QString& text)
{
    int sum = 0;
    for (QChar ch : text)
    {
        const char16_t u = ch.unicode();
        if (u >= charAdvance.size())
            return -1;
        int& a = charAdvance[u];
        if (a < 0)
            a = metrics->horizontalAdvance(ch);
        // One extra unit per character is slack against rounding: three characters with an advance
        // of 7 give 24, not 21.
        sum += a + 1;
    }
    return sum;
}

static const QFont& currentFont(Canvas& c)
{
    Canvas::Impl* d = c.impl();
    if (!d->cachedFont || !(d->cachedFor == c.Font))
    {
        // Widths measured in the old font are void once Font changes.
        d->measuredWidth = -1;
        d->charAdvance.fill(-1);
        d->cachedFor = c.Font;
        d->cachedFont = detail::toQFont(c.Font);
        // Metrics follow the resolution of the painter's device, so widths match what is drawn
        // there.
        if (d->painter && d->painter->device())
            d->metrics.emplace(*d->cachedFont, d->painter->device());
        else
            d->metrics.emplace(*d->cachedFont);
    }
    return *d->cachedFont;
}

void Canvas::TextOut(int x, int y, const std::string& text)
{
    QPainter* p = d_->painter;
    if (!p)
        return;
    const QFont& f = currentFont(*this);
    const QString s = qs(text);
    const int w = d_->metrics->horizontalAdvance(s);
    if (Brush.Style == BrushStyle::Solid)
        p->fillRect(QRect(x, y, w, d_->metrics->height()), detail::toQColor(Brush.Color));
    p->setFont(f);
    p->setPen(detail::toQColor(Font.Color));
    // y is the top of the text while Qt wants the baseline: y 10 with an ascent of 12 draws at 22.
    p->drawText(QPoint(x, y + d_->metrics->ascent()), s);
    d_->pen = QPoint(x + w, y);
}

void Canvas::TextRect(const Rect& r, int x, int y, const std::string& text)
{
    QPainter* p = d_->painter;
    if (!p)
        return;
    const QFont& f = currentFont(*this);
    const QRect qr = detail::toQRect(r);
    const QString s = qs(text);
    if (Brush.Style == BrushStyle::Solid)
        p->fillRect(qr, detail::toQColor(Brush.Color));
    // A text inside its box is drawn without a clip: each saved state and clip is written
    // into a PDF page, which made every text item cost a state block there. The width is
    // bounded from single-character advances unless the text was just measured.
    int w = d_->measuredWidth >= 0 && d_->measuredText == text ? d_->measuredWidth : d_->widthBound(s);
    // An unknown or too large bound is replaced by the exact width before the need for a clip is
    // decided.
    if (w < 0 || x + w > qr.right() + 1)
        w = d_->metrics->horizontalAdvance(s);
    // QRect::right() is the last column inside, hence the + 1: in a box from 0 with width 100, a
    // text of 60 at x 40 ends at 100 and still fits.
    if (x >= qr.left() && x + w <= qr.right() + 1 && y >= qr.top() && y + d_->metrics->height() <= qr.bottom() + 1)
    {
        if (p->font() != f)
            p->setFont(f);
        p->setPen(detail::toQColor(Font.Color));
        p->drawText(QPoint(x, y + d_->metrics->ascent()), s);
        return;
    }
    p->save();
    p->setClipRect(qr, Qt::IntersectClip);
    p->setFont(f);
    p->setPen(detail::toQColor(Font.Color));
    p->drawText(QPoint(x, y + d_->metrics->ascent()), s);
    p->restore();
}

int Canvas::TextWidth(const std::string& text)
{
    currentFont(*this);
    d_->measuredText = text;
    d_->measuredWidth = d_->metrics->horizontalAdvance(qs(text));
    return d_->measuredWidth;
}

int Canvas::TextHeight(const std::string&)
{
    currentFont(*this);
    return d_->metrics->height();
}

void Canvas::FillRect(const Rect& r)
{
    if (d_->painter && Brush.Style == BrushStyle::Solid)
        d_->painter->fillRect(detail::toQRect(r), detail::toQColor(Brush.Color));
}

static QPen toQPen(const Pen& pen)
{
    if (pen.Style == PenStyle::Clear)
        return QPen(Qt::NoPen);
    QPen p(detail::toQColor(pen.Color));
    p.setWidth(pen.Width);
    p.setStyle(pen.Style == PenStyle::Dash ? Qt::DashLine : pen.Style == PenStyle::Dot ? Qt::DotLine
                                                                                        : Qt::SolidLine);
    return p;
}

void Canvas::Rectangle(const Rect& r)
{
    QPainter* p = d_->painter;
    if (!p)
        return;
    p->save();
    p->setPen(toQPen(Pen));
    p->setBrush(Brush.Style == BrushStyle::Solid ? QBrush(detail::toQColor(Brush.Color)) : QBrush());
    // A one-pixel outline covers one column and one row more than the size given to Qt, so a width
    // of 10 is passed as 9.
    p->drawRect(QRect(r.Left, r.Top, r.Width() - 1, r.Height() - 1));
    p->restore();
}

void Canvas::FrameRect(const Rect& r)
{
    QPainter* p = d_->painter;
    if (!p)
        return;
    p->save();
    // The frame takes the brush colour, not that of Pen, whatever Brush.Style says.
    p->setPen(QPen(detail::toQColor(Brush.Color)));
    p->setBrush(Qt::NoBrush);
    p->drawRect(QRect(r.Left, r.Top, r.Width() - 1, r.Height() - 1));
    p->restore();
}

void Canvas::MoveTo(int x, int y) { d_->pen = QPoint(x, y); }

void Canvas::LineTo(int x, int y)
{
    if (QPainter* p = d_->painter)
    {
        p->save();
        p->setPen(toQPen(Pen));
        p->drawLine(d_->pen, QPoint(x, y));
        p->restore();
    }
    d_->pen = QPoint(x, y);
}

// Gives the rectangle handed over with the painter, not the painter's current clip.
Rect Canvas::ClipRect() const { return detail::fromQRect(d_->clip); }

}  // namespace ui
