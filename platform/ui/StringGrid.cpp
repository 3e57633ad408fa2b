#include "ui/StringGrid.h"

#include "ui/detail/ControlImpl.h"
#include "ui/detail/QtBridge.h"

#include <QHeaderView>
#include <QTableWidget>

namespace ui {

static QTableWidget* tableWidget(const Control* c) { return static_cast<QTableWidget*>(detail::widgetOf(c)); }

StringGrid::StringGrid(Component* owner, Control* parent) : Control(owner)
{
    auto* t = new QTableWidget(5, 5);
    t->setFocusPolicy(Qt::StrongFocus);
    t->horizontalHeader()->hide();
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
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
