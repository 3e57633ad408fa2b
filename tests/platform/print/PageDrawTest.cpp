// Texts of a page in a PDF: a text that fits its box is drawn whole wherever it is aligned,
// one longer than its box is cut at the box's edge (texts inside their boxes are written
// without a clip, so this is where a wrong fit would show).
#include "PrintTestSupport.h"
#include "print/PageList.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace prn;

namespace {

// Columns (in pixels at `dpi`) holding dark ink in the band of rows [top, bottom) mm.
std::pair<int, int> inkColumns(const QImage& img, double topMm, double bottomMm, double dpi)
{
    int first = -1, last = -1;
    const int y0 = int(topMm / 25.4 * dpi), y1 = int(bottomMm / 25.4 * dpi);
    for (int x = 0; x < img.width(); ++x)
        for (int y = y0; y < y1; ++y)
            if (qGray(img.pixel(x, y)) < 128) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

}  // namespace

TEST(PageDrawTest, TextsFittingTheirBoxAreWholeAndLongerOnesAreCutAtTheEdge)
{
    auto text = [](double y, double w, ui::Alignment a, const std::string& s) {
        PageItem it;
        it.x = 20;
        it.y = y;
        it.w = w;
        it.h = 6;
        it.align = a;
        it.text = s;
        it.font.Size = 12;
        return it;
    };
    PageList pages;
    Page page;
    page.items = {text(20, 80, ui::Alignment::Left, "Płatnik Żółkiewski"),
                  text(30, 80, ui::Alignment::Right, "1 234,56"),
                  text(40, 80, ui::Alignment::Center, "Razem"),
                  text(50, 15, ui::Alignment::Left, "WWWWWWWWWWWWWWWWWWWW"),
                  text(60, 15, ui::Alignment::Right, "WWWWWWWWWWWWWWWWWWWW")};
    pages.Pages.push_back(page);
    PrintTemp tmp;
    const std::string pdf = tmp.file("teksty.pdf");
    SavePdf(pages, pdf);
    const std::string txt = pdfText(pdf, false);
    for (const char* s : {"Płatnik Żółkiewski", "1 234,56", "Razem"})
        EXPECT_NE(txt.find(s), std::string::npos) << s << "\n" << txt;

    constexpr double dpi = 100;
    runCommand("pdftoppm -r 100 -png '" + pdf + "' '" + tmp.file("teksty") + "'");
    const QImage img(QString::fromStdString(tmp.file("teksty-1.png")));
    ASSERT_FALSE(img.isNull());
    auto px = [](double mm) { return int(mm / 25.4 * dpi); };
    const auto left = inkColumns(img, 20, 26, dpi);
    EXPECT_NEAR(left.first, px(20), 2);
    EXPECT_GT(left.second, px(50));  // the whole name, not a clipped piece
    const auto right = inkColumns(img, 30, 36, dpi);
    EXPECT_NEAR(right.second, px(100), 2);
    const auto centre = inkColumns(img, 40, 46, dpi);
    EXPECT_NEAR((centre.first + centre.second) / 2, px(60), 3);
    // Too long: ink only inside [20, 35] mm.
    for (double y : {50.0, 60.0}) {
        const auto cut = inkColumns(img, y, y + 6, dpi);
        EXPECT_GE(cut.first, px(20) - 1) << y;
        EXPECT_LE(cut.second, px(35) + 1) << y;
        EXPECT_GT(cut.second - cut.first, px(12)) << y;
    }
}
