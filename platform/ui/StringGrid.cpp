#include "ui/StringGrid.h"

#include "ui/detail/ControlImpl.h"
#include "ui/detail/QtBridge.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <QApplication>
#include <QHash>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTextLayout>

namespace ui {

static QTableWidget* tableWidget(const Control* c) { return static_cast<QTableWidget*>(detail::widgetOf(c)); }

namespace {

// Draws a cell of many lines from only the lines that can be seen: the style lays out
// the whole text at each paint. Lines past the cell's bottom are never seen, so cutting
// them (keeping one more, which the style needs to elide the last seen line) draws the
// same pixels.
class LinesDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // A cell wholly outside what is being painted (the window behind a message, a
        // row scrolled off) leaves no pixel: its text is not laid out at all.
        if (painter->hasClipping() && !painter->clipBoundingRect().intersects(QRectF(option.rect)))
            return;
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // A line is never lower than half the font's height; two spare lines cover
        // the partly seen one and the one after it.
        const int lineHeight = std::max(1, opt.fontMetrics.height() / 2);
        const qsizetype keep = opt.rect.height() / lineHeight + 2;
        qsizetype at = -1;
        for (qsizetype n = 0; n < keep; ++n)
        {
            at = opt.text.indexOf(QChar::LineSeparator, at + 1);
            if (at < 0)
                break;
        }
        if (at >= 0)
            opt.text.truncate(at);
        const QWidget* w = opt.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        blankUnseen(opt, painter, style);
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
    }

private:
    // A cell taller than its text, painted in part (a row of many lines at the grid's
    // top), shows its text centred, so where a line stands depends on all the lines
    // above it. When no line can wrap, each has one line's height, empty or not: the
    // lines outside the painted part are emptied and the rest stand where they stood.
    // With whole-pixel lines, the empty lines before and after the painted part go with
    // as many lines' height off the cell's top and bottom: the style still sets the rest
    // where they stood, and lays out and draws only those.
    static void blankUnseen(QStyleOptionViewItem& opt, QPainter* painter, const QStyle* style)
    {
        if (!opt.text.contains(QChar::LineSeparator))
            return;
        const QRectF cell(opt.rect);
        QRectF seen = cell;
        bool invertible = false;
        const QTransform toCell = painter->transform().inverted(&invertible);
        if (!invertible)
            return;
        if (QPaintDevice* d = painter->device())
            seen &= toCell.mapRect(QRectF(0, 0, d->width(), d->height()));
        if (painter->hasClipping())
            seen &= painter->clipBoundingRect();
        if (seen == cell)
            return;
        QTextLayout probe(QStringLiteral("x"), opt.font);
        probe.beginLayout();
        QTextLine line = probe.createLine();
        line.setLineWidth(1000);
        const qreal lineHeight = line.height();
        probe.endLayout();
        // Views into the text: a cell of thousands of lines makes no string of each.
        const QList<QStringView> lines = QStringView(opt.text).split(QChar::LineSeparator);
        const qreal height = lineHeight * qreal(lines.size());
        if (lineHeight <= 0 || height + 2 * lineHeight > cell.height())
            return;
        // A line wraps only when wider than the text's room: its characters' advances,
        // with a tenth to spare for kerning, must stay within it. A character of another
        // font could make its line taller.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, opt.widget) + 1;
        const qreal room = cell.width() - 2 * margin - 4;
        const QFontMetricsF fm(opt.font);
        // The advances of the characters met, each asked once: those before U+0250 (Latin
        // with the Polish letters) kept in a table, any other in a hash.
        std::array<qreal, 0x250> table;
        table.fill(-1);
        QHash<QChar, qreal> advances;
        for (QStringView line : lines)
        {
            qreal width = 0;
            for (QChar ch : line)
            {
                const char16_t u = ch.unicode();
                qreal advance = u < table.size() ? table[u] : -1;
                if (advance < 0)
                {
                    auto it = advances.constFind(ch);
                    if (it != advances.cend())
                        advance = *it;
                    else
                    {
                        if (ch.isSurrogate() || ch == u'\t' || !fm.inFont(ch))
                            return;
                        advance = fm.horizontalAdvance(ch);
                        if (u < table.size())
                            table[u] = advance;
                        else
                            advances.insert(ch, advance);
                    }
                }
                width += advance;
            }
            if (width * 1.1 + 2 > room)
                return;
        }
        qreal top = cell.top();
        if (opt.displayAlignment & Qt::AlignVCenter)
            top += (cell.height() - height) / 2;
        else if (opt.displayAlignment & Qt::AlignBottom)
            top = cell.bottom() - height;
        // Two lines to spare either way for the rounding of the text's place.
        const qreal from = seen.isEmpty() ? 0 : seen.top() - 2 * lineHeight;
        const qreal to = seen.isEmpty() ? -1 : seen.bottom() + 2 * lineHeight;
        auto seenLine = [&](qsizetype i) {
            const qreal y = top + lineHeight * qreal(i);
            return y + lineHeight >= from && y <= to;
        };
        qsizetype first = 0;
        qsizetype last = lines.size() - 1;
        // A selected or current cell's highlight and frame follow its whole text: kept.
        const bool plain = !(opt.state & (QStyle::State_Selected | QStyle::State_HasFocus));
        if (plain && lineHeight == std::floor(lineHeight) && !seen.isEmpty())
        {
            while (first < lines.size() && !seenLine(first))
                ++first;
            if (first == lines.size())
            {
                // No line in the painted part: the one nearest to it stays.
                first = last = top > to ? 0 : lines.size() - 1;
            }
            else
            {
                while (last > first && !seenLine(last))
                    --last;
            }
            // The style centres by halving the cell's and the text's heights apart: an even
            // number of pixels off both keeps each half whole.
            if ((first + (lines.size() - 1 - last)) * qsizetype(lineHeight) % 2 != 0)
            {
                if (first > 0)
                    --first;
                else
                    ++last;
            }
        }
        QString shown;
        for (qsizetype i = first; i <= last; ++i)
        {
            if (i > first)
                shown += QChar::LineSeparator;
            if (seenLine(i))
                shown += lines[i];
        }
        opt.text = shown;
        const int off = int(lineHeight);
        opt.rect.adjust(0, int(first) * off, 0, -int(lines.size() - 1 - last) * off);
    }
};

}  // namespace

StringGrid::StringGrid(Component* owner, Control* parent) : Control(owner)
{
    auto* t = new QTableWidget(5, 5);
    t->setFocusPolicy(Qt::StrongFocus);
    t->horizontalHeader()->hide();
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setItemDelegate(new LinesDelegate(t));
    t->verticalHeader()->setDefaultSectionSize(QFontMetrics(t->font()).height() + 6);
    detail::ControlAccess::setWidget(*this, t);
    impl()->clickFromMouse = false;
    SetBounds(0, 0, 320, 120);
    if (parent)
        SetParent(parent);
}

int StringGrid::RowHeight(int row) const { return tableWidget(this)->rowHeight(row); }
void StringGrid::SetRowHeight(int row, int height) { tableWidget(this)->setRowHeight(row, height); }
int StringGrid::LineHeight() const { return QFontMetrics(tableWidget(this)->font()).height(); }

int StringGrid::RowCount() const { return tableWidget(this)->rowCount(); }
void StringGrid::SetRowCount(int n)
{
    tableWidget(this)->setRowCount(n);
    SetFixedRows(fixedRows_);
}
int StringGrid::ColCount() const { return tableWidget(this)->columnCount(); }
void StringGrid::SetColCount(int n)
{
    tableWidget(this)->setColumnCount(n);
    SetFixedRows(fixedRows_);
}

void StringGrid::SetFixedRows(int n)
{
    fixedRows_ = n;
    QTableWidget* t = tableWidget(this);
    const QColor fixed = t->palette().color(QPalette::Button);
    for (int r = 0; r < std::min(n, t->rowCount()); ++r)
        for (int c = 0; c < t->columnCount(); ++c)
        {
            QTableWidgetItem* it = t->item(r, c);
            if (!it)
                t->setItem(r, c, it = new QTableWidgetItem);
            it->setBackground(fixed);
            it->setFlags(Qt::ItemIsEnabled);
        }
}

std::string StringGrid::Cells(int col, int row) const
{
    QTableWidgetItem* it = tableWidget(this)->item(row, col);
    return it ? detail::ss(it->text()) : std::string();
}

void StringGrid::SetCells(int col, int row, const std::string& text)
{
    QTableWidget* t = tableWidget(this);
    if (row >= t->rowCount())
        t->setRowCount(row + 1);
    if (col >= t->columnCount())
        t->setColumnCount(col + 1);
    QTableWidgetItem* it = t->item(row, col);
    if (!it)
    {
        it = new QTableWidgetItem;
        if (row < fixedRows_)
        {
            it->setBackground(t->palette().color(QPalette::Button));
            it->setFlags(Qt::ItemIsEnabled);
        }
        t->setItem(row, col, it);
    }
    it->setText(detail::qs(text));
}

void StringGrid::SetColWidth(int col, int width) { tableWidget(this)->setColumnWidth(col, width); }
int StringGrid::Row() const { return tableWidget(this)->currentRow(); }
int StringGrid::Col() const { return tableWidget(this)->currentColumn(); }
void StringGrid::SetReadOnly(bool on)
{
    tableWidget(this)->setEditTriggers(on ? QAbstractItemView::NoEditTriggers
                                 : QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed);
}

}  // namespace ui

namespace ui {

void StringGrid::SetCellColors(int col, int row, Color font, Color background)
{
    QTableWidget* t = tableWidget(this);
    if (row >= t->rowCount() || col >= t->columnCount())
        SetCells(col, row, Cells(col, row));
    QTableWidgetItem* it = t->item(row, col);
    if (!it)
        t->setItem(row, col, it = new QTableWidgetItem);
    if (font == clDefault)
        it->setData(Qt::ForegroundRole, QVariant());
    else
        it->setForeground(detail::toQColor(font));
    if (background == clDefault)
    {
        if (row >= fixedRows_)
            it->setData(Qt::BackgroundRole, QVariant());
    }
    else
        it->setBackground(detail::toQColor(background));
}

Color StringGrid::CellFontColor(int col, int row) const
{
    QTableWidgetItem* it = tableWidget(this)->item(row, col);
    if (!it || !it->data(Qt::ForegroundRole).isValid())
        return clDefault;
    return detail::fromQColor(it->foreground().color());
}

Color StringGrid::CellBackground(int col, int row) const
{
    QTableWidgetItem* it = tableWidget(this)->item(row, col);
    if (!it || !it->data(Qt::BackgroundRole).isValid())
        return clDefault;
    return detail::fromQColor(it->background().color());
}

}  // namespace ui
