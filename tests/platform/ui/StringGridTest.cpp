#include "ui/Form.h"
#include "ui/StringGrid.h"
#include "ui/detail/ControlImpl.h"

#include <QImage>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace ui;

namespace {

std::string amounts(int n)
{
    std::string s;
    for (int i = 1; i <= n; ++i)
        s += (i > 1 ? "\n" : "") + std::to_string(i) + ",50";
    return s;
}

std::string lines(int n, const std::string& tail = "")
{
    std::string s;
    for (int i = 1; i <= n; ++i)
        s += (i > 1 ? "\n" : "") + std::string("Rata ") + std::to_string(i) + ": 12,34 zł" + tail;
    return s;
}

}  // namespace

// A cell of many lines is drawn from the lines it can show; the picture must be the one
// Qt's own drawing of the whole text gives, at heights around a line's edge, with the
// last seen line elided, long lines wrapped or cut, a coloured and a current cell, and
// a row taller than its text (as the posting window makes them) painted in part.
TEST(StringGrid, CellOfManyLinesDrawsAsTheWholeText)
{
    Form f;
    f.SetBounds(0, 0, 1000, 1320);
    auto* g = new StringGrid(&f, &f);
    g->SetBounds(0, 0, 980, 1300);
    const int lh = g->LineHeight();
    const int heights[] = {lh * 33, lh - 1, lh, lh + 1, 2 * lh - 1, 2 * lh, 2 * lh + lh / 2, 3 * lh + 1, 4 * lh + 3, 60};
    const std::string texts[] = {lines(1),
                                 lines(2),
                                 lines(3),
                                 lines(5),
                                 lines(7500),
                                 lines(20),
                                 amounts(25),
                                 lines(40, " wpłata za okres rozliczeniowy grudzień"),
                                 lines(40, "_bardzo_długi_wiersz_bez_spacji_do_ucięcia"),
                                 "\n\n" + lines(30)};
    const int cols = int(std::size(texts));
    g->SetColCount(cols);
    g->SetRowCount(int(std::size(heights)) + 1);
    for (int c = 0; c < cols; ++c) {
        g->SetColWidth(c, 105);
        g->SetCells(c, 0, "Nagłówek");
    }
    for (int r = 1; r <= int(std::size(heights)); ++r) {
        g->SetRowHeight(r, heights[r - 1]);
        for (int c = 0; c < cols; ++c)
            g->SetCells(c, r, texts[c]);
    }
    g->SetCellColors(4, 3, clRed, clYellow);
    g->SetCellColors(1, 7, clGreen);
    f.Show();
    auto* t = static_cast<QTableWidget*>(detail::widgetOf(g));
    t->setCurrentCell(7, 4);

    auto* plain = new QStyledItemDelegate(t);
    QAbstractItemDelegate* ours = t->itemDelegate();
    const int tall = t->rowViewportPosition(1);
    // The whole grid, bands through the tall row's text and above it, a part of the rest.
    const QRect parts[] = {{}, {0, tall + lh * 15, 980, 2 * lh}, {0, tall + 5, 980, 3 * lh},
                           {40, tall + lh * 33 + 3, 300, 150}};
    for (const QRect& part : parts) {
        SCOPED_TRACE(part.y());
        const QRect r = part.isNull() ? t->viewport()->rect() : part;
        const QImage cut = t->viewport()->grab(r).toImage();
        t->setItemDelegate(plain);
        const QImage whole = t->viewport()->grab(r).toImage();
        t->setItemDelegate(ours);
        ASSERT_FALSE(cut.isNull());
        std::set<QRgb> colours;
        for (int y = 0; y < cut.height(); ++y)
            for (int x = 0; x < cut.width(); x += 3)
                colours.insert(cut.pixel(x, y));
        if (part.y() != tall + 5) {
            EXPECT_GT(colours.size(), 3u);  // text and grid were drawn
        }
        EXPECT_EQ(cut, whole);
    }

    // The window's own paint: no clip, a surface smaller than the tall row, through its
    // text's middle at a few pixels' steps (an odd number of lines off an odd line height)
    // and in bands above and below the text; a current, selected cell too.
    struct Case {
        int c;
        Qt::Alignment align;
        QStyle::State state;
    };
    const QStyle::State current = QStyle::State_HasFocus | QStyle::State_Selected;
    const QRect cellRect = t->visualRect(t->model()->index(1, 0));
    for (const Case& k : {Case{0, Qt::AlignVCenter, {}}, Case{5, Qt::AlignVCenter, {}}, Case{6, Qt::AlignVCenter, {}},
                          Case{6, Qt::AlignTop, {}}, Case{6, Qt::AlignBottom, {}}, Case{5, Qt::AlignVCenter, current},
                          Case{6, Qt::AlignBottom, current}})
    for (const auto& [top, height] : {std::pair{lh * 10, 8 * lh}, {lh * 10 + 1, 8 * lh}, {lh * 14 + 3, 8 * lh},
                                      {lh * 17 + 1, 8 * lh}, {0, 2 * lh}, {cellRect.height() - 2 * lh, 2 * lh}}) {
        SCOPED_TRACE(k.c * 1000 + int(k.align) + (k.state ? 1 : 0));
        SCOPED_TRACE(top);
        const QModelIndex cell = t->model()->index(1, k.c);
        QStyleOptionViewItem opt;
        opt.initFrom(t->viewport());
        opt.rect = t->visualRect(cell);
        opt.font = t->font();
        opt.fontMetrics = QFontMetrics(t->font());
        opt.features |= QStyleOptionViewItem::WrapText;
        opt.displayAlignment = Qt::AlignLeft | k.align;
        opt.state |= k.state;
        QImage pictures[2];
        int n = 0;
        for (QAbstractItemDelegate* d : {ours, static_cast<QAbstractItemDelegate*>(plain)}) {
            QImage& img = pictures[n++];
            img = QImage(opt.rect.width(), height, QImage::Format_ARGB32);
            img.fill(Qt::white);
            QPainter p(&img);
            p.translate(-opt.rect.x(), -(opt.rect.y() + top));
            d->paint(&p, opt, cell);
        }
        EXPECT_EQ(pictures[0], pictures[1]);
    }

    // What code reads is the whole text.
    EXPECT_EQ(g->Cells(4, 1), lines(7500));
    f.Hide();
}
