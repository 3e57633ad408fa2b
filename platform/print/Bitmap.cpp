/*
 * Paints into an in-memory QImage and encodes it as a BMP file. One QPainter is opened on the
 * image at construction and stays active until destruction; the canvas handed to callers and the
 * shape methods both draw through it. Each shape method wraps its pen, brush, font and transform
 * changes in save and restore, so the state the canvas works with is left as it was. Pixels can be
 * read and the picture saved between drawing calls without closing the painter.
 */
#include "print/Bitmap.h"

#include "core/Exception.h"
#include "core/Files.h"
#include "ui/Canvas.h"
#include "ui/detail/CanvasImpl.h"
#include "ui/detail/QtBridge.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

namespace prn {

struct Bitmap::Impl {
    QImage image;
    QPainter painter;
    std::unique_ptr<ui::Canvas> canvas;
};

namespace {

QPen toQPen(const ui::Pen& p)
{
    if (p.Style == ui::PenStyle::Clear) return QPen(Qt::NoPen);
    QPen pen(ui::detail::toQColor(p.Color));
    pen.setWidth(p.Width);
    if (p.Style == ui::PenStyle::Dash) pen.setStyle(Qt::DashLine);
    if (p.Style == ui::PenStyle::Dot) pen.setStyle(Qt::DotLine);
    return pen;
}

// ui::Rect excludes its right and bottom edges, while a QRect made from two points includes both:
// Left 10 and Right 20 become columns 10 to 19.
QRect toQRect(const ui::Rect& r) { return QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1)); }

}  // namespace

Bitmap::Bitmap(int width, int height, ui::Color background) : d_(std::make_unique<Impl>())
{
    // A zero or negative size becomes 1 pixel, since a QPainter cannot begin on a null image.
    d_->image = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    d_->image.fill(ui::detail::toQColor(background));
    d_->painter.begin(&d_->image);
    d_->painter.setRenderHint(QPainter::Antialiasing, true);
    d_->painter.setRenderHint(QPainter::TextAntialiasing, true);
    d_->canvas = ui::detail::makeCanvas(&d_->painter, d_->image.rect());
}

Bitmap::~Bitmap()
{
    // The canvas draws through the painter, so it goes first, and the painter must end before its
    // image is destroyed.
    d_->canvas.reset();
    if (d_->painter.isActive()) d_->painter.end();
}

int Bitmap::width() const { return d_->image.width(); }
int Bitmap::height() const { return d_->image.height(); }
ui::Canvas& Bitmap::canvas() { return *d_->canvas; }

void Bitmap::polygon(const std::vector<Point>& points, ui::Color fill, const ui::Pen& pen)
{
    QPolygon poly;
    for (const Point& p : points) poly << QPoint(p.x, p.y);
    d_->painter.save();
    d_->painter.setPen(toQPen(pen));
    d_->painter.setBrush(ui::detail::toQColor(fill));
    d_->painter.drawPolygon(poly);
    d_->painter.restore();
}

void Bitmap::polyline(const std::vector<Point>& points, const ui::Pen& pen)
{
    QPolygon poly;
    for (const Point& p : points) poly << QPoint(p.x, p.y);
    d_->painter.save();
    d_->painter.setPen(toQPen(pen));
    d_->painter.drawPolyline(poly);
    d_->painter.restore();
}

void Bitmap::pie(const ui::Rect& r, double startDegrees, double spanDegrees, ui::Color fill, const ui::Pen& pen)
{
    d_->painter.save();
    d_->painter.setPen(toQPen(pen));
    d_->painter.setBrush(ui::detail::toQColor(fill));
    // Qt counts in sixteenths of a degree: 90 becomes 1440. The cast drops anything finer.
    d_->painter.drawPie(toQRect(r), int(startDegrees * 16), int(spanDegrees * 16));
    d_->painter.restore();
}

void Bitmap::ellipse(const ui::Rect& r, ui::Color fill, const ui::Pen& pen)
{
    d_->painter.save();
    d_->painter.setPen(toQPen(pen));
    d_->painter.setBrush(ui::detail::toQColor(fill));
    d_->painter.drawEllipse(toQRect(r));
    d_->painter.restore();
}

void Bitmap::rotatedText(int x, int y, double degrees, const std::string& text, const ui::Font& font)
{
    d_->painter.save();
    d_->painter.setFont(ui::detail::toQFont(font));
    d_->painter.setPen(ui::detail::toQColor(font.Color));
    d_->painter.translate(x, y);
    // Qt turns clockwise for positive angles, hence the minus.
    d_->painter.rotate(-degrees);
    QFontMetrics m(d_->painter.font());
    // drawText takes the baseline, so moving down by the ascent puts the text's top-left corner on
    // the pivot.
    d_->painter.drawText(0, m.ascent(), ui::detail::qs(text));
    d_->painter.restore();
}

ui::Color Bitmap::pixel(int x, int y) const
{
    return ui::detail::fromQColor(QColor(d_->image.pixel(x, y)));
}

void Bitmap::saveBmp(const std::string& path)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The painter stays open on the image; a copy is what gets written.
    QImage copy = d_->image.convertToFormat(QImage::Format_RGB888);
    // Encoding goes to memory first, so a failure here raises before the target file is touched.
    if (!copy.save(&buffer, "BMP"))
        throw core::EInOutError("Nie można zapisać obrazu \"" + path + "\" w formacie BMP");
    core::writeFileBytes(path, std::string(bytes.constData(), std::size_t(bytes.size())), 0644);
}

}  // namespace prn
