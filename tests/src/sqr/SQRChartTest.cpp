// The chart output: the bitmap beside the page, series kinds, the palette and CHARTCODE.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "SqrDb.h"
#include "core/Files.h"
#include "sqr/T_MNG_SQR_HTMLTABCHART.h"

namespace {

// Pixels of a 24-bit BMP file with exactly the colour.
long countPixels(const std::string& bytes, int r, int g, int b) {
    // Reads four bytes, lowest first. Each goes through an unsigned byte, since a plain char above
    // 127 could be negative and would fill the upper bits with ones.
    auto u32 = [&](std::size_t at) {
        return std::uint32_t(std::uint8_t(bytes[at])) | std::uint32_t(std::uint8_t(bytes[at + 1])) << 8 |
               std::uint32_t(std::uint8_t(bytes[at + 2])) << 16 | std::uint32_t(std::uint8_t(bytes[at + 3])) << 24;
    };
    // Standard BMP header fields: start of the pixels, width and height. The height is taken as
    // unsigned, so the file must store a positive one.
    const std::uint32_t offset = u32(10), width = u32(18), height = u32(22);
    // BMP rows are padded to a multiple of four bytes: 401 pixels take 1203 bytes and a stride of
    // 1204. Without this the columns would drift from row to row.
    const std::size_t stride = (width * 3 + 3) / 4 * 4;
    long n = 0;
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            std::size_t at = offset + y * stride + x * 3;
            // A pixel is stored as blue, green, red.
            if (std::uint8_t(bytes[at]) == b && std::uint8_t(bytes[at + 1]) == g && std::uint8_t(bytes[at + 2]) == r) ++n;
        }
    return n;
}

// "width x height x bits per pixel" from a BMP file's header; "not a BMP" for other files.
std::string bmpSize(const std::string& path) {
    const std::string bytes = readBytes(path);
    // 54 bytes are the 14 of the file header and the 40 of the common info header, so the reads
    // below stay inside the text.
    if (bytes.size() < 54 || bytes.compare(0, 2, "BM") != 0) return "not a BMP";
    auto le = [&](std::size_t at, int n) {
        std::uint32_t v = 0;
        // Goes from the highest byte down: 80 02 00 00 in hex gives 2, then 2 * 256 + 128 = 640.
        for (int i = n - 1; i >= 0; --i) v = v << 8 | std::uint8_t(bytes[at + std::size_t(i)]);
        return v;
    };
    // Shown as signed, so a bitmap stored top-down would appear with a negative height and fail
    // the comparison.
    return std::to_string(std::int32_t(le(18, 4))) + " x " + std::to_string(std::int32_t(le(22, 4))) + " x " +
           std::to_string(le(28, 2));
}

sqr::SQRScript chartScript(int style) {
    sqr::SQRScript s;
    s.setReportType(2);
    // CHARTCODE is 1 for the row with ID 2, which keeps that row out of the drawing but not out of
    // the table.
    s.setSqlText(" SELECT ID, NAZWA, KWOTA, UKRYTA, CASE WHEN ID = 2 THEN 1 ELSE 0 END AS CHARTCODE"
                 " FROM SQR_WIERSZE ORDER BY ID");
    s.setChartStyle(style);
    s.setChartWidth(640);
    s.setChartHeight(480);
    s.setChartLegend(false);
    s.setChartMark(false);
    s.chartSeries() = core::StringList({"UKRYTA=0"});
    return s;
}

std::string runChart(const sqr::SQRScript& s, const std::string& folder) {
    // The output's name carries the time of the run, 14:05:09 giving SQR__1405D09, so the clock
    // must stand still for the tests to know the name. The override has to live until run()
    // returns.
    core::FixedClock clock(fixedMoment());
    core::ClockOverride use(clock);
    return sqr::createSQRraps(2)->run(s, folder);
}

} // namespace

TEST(SQRChart, SeriesKindsAndPalette) {
    using K = sqr::SeriesKind;
    // Styles 6 and 9 have no kind of their own here and give bars, like 0.
    const std::pair<int, K> kinds[] = {{0, K::Bar}, {1, K::Pie}, {2, K::Area}, {3, K::Point}, {4, K::Line},
                                       {5, K::HorizBar}, {6, K::Bar}, {7, K::FastLine}, {9, K::Bar}};
    for (auto [style, kind] : kinds) EXPECT_EQ(sqr::T_MNG_SQR_HTMLTABCHART::newSeries(style).kind, kind) << style;

    sqr::T_MNG_SQR_HTMLTABCHART m;
    EXPECT_EQ(m.seriesColor(0), ui::RGB(255, 0, 0));
    EXPECT_EQ(m.seriesColor(4), ui::RGB(128, 128, 128));
    EXPECT_EQ(m.seriesColor(15), ui::RGB(166, 202, 240));
    EXPECT_EQ(m.seriesColor(17), ui::RGB(128, 128, 0));
    EXPECT_EQ(m.seriesColor(18), ui::RGB(255, 255, 255));
    EXPECT_EQ(m.seriesColor(19), ui::RGB(255, 255, 255));
    // Switches the same object to the other palette: white now stands at 4 and grey moves from 4
    // to 5.
    m.setFullEdition(true);
    EXPECT_EQ(m.seriesColor(4), ui::RGB(255, 255, 255));
    EXPECT_EQ(m.seriesColor(5), ui::RGB(128, 128, 128));
    EXPECT_EQ(m.seriesColor(17), ui::RGB(255, 251, 240));
    EXPECT_EQ(m.seriesColor(30), ui::RGB(128, 128, 0));
}

TEST(SQRChart, PieBesideThePageWithoutExcludedRows) {
    SqrDb::get();
    // The folder's name ends with a separator, as file names are appended to it directly.
    std::string folder = freshFolder("chart");
    std::string page = runChart(chartScript(1), folder);
    EXPECT_EQ(page, folder + "SQR__1405D09.html");
    const std::string bmp = folder + "SQR__1405D09.bmp";
    EXPECT_NE(bmpSize(bmp).find("640 x 480"), std::string::npos) << bmpSize(bmp);
    std::string bytes = readBytes(bmp);
    // Rows 1, 3, 4, 5 are slices coloured by their chart row number: red, green, yellow,
    // blue; the fifth colour (fuchsia) would mean the CHARTCODE row was drawn.
    EXPECT_GT(countPixels(bytes, 255, 0, 0), 100);
    // A lower bound is enough to prove a slice was drawn; its exact size depends on the amounts
    // and the layout.
    EXPECT_GT(countPixels(bytes, 0, 0, 255), 100);
    EXPECT_EQ(countPixels(bytes, 255, 0, 255), 0);
    std::string html = readBytes(page);
    EXPECT_NE(html.find("<img  src=\"file://" + bmp + "\" border=\"0\" alt=\"" + bmp + "\" >"), std::string::npos);
    EXPECT_NE(html.find("<p align=\"center\">\r\n<table"), std::string::npos);  // the table below, centred
    EXPECT_NE(html.find(">Ostatni</td>"), std::string::npos);  // the excluded row stays in the table
}

TEST(SQRChart, BarsPerSeriesColourAndNoTableWithoutDescription) {
    SqrDb::get();
    std::string folder = freshFolder("chartbars");
    sqr::SQRScript s = chartScript(0);
    // With bars the colour follows the series and not the row, so two series must give the first
    // two palette colours, red and green.
    s.chartSeries() = core::StringList({"UKRYTA=0", "ID=0"});
    s.setChartDescription(false);
    // Asks for a page break before the table. As the description is off there is no table, and the
    // break must be left out too.
    s.setChartDescriptionNewPage(true);
    s.setChartLegend(true);
    s.setChartXStyle(1);
    s.setChartXField("NAZWA");
    s.setChartLabelAngle(90);
    std::string html = readBytes(runChart(s, folder));
    std::string bytes = readBytes(folder + "SQR__1405D09.bmp");
    EXPECT_GT(countPixels(bytes, 255, 0, 0), 100);  // series 0
    EXPECT_GT(countPixels(bytes, 0, 128, 0), 100);  // series 1
    EXPECT_EQ(html.find("<table"), std::string::npos);
    EXPECT_EQ(html.find("zlam\">"), std::string::npos);
}

TEST(SQRChart, MissingSeriesFieldEndsTheRun) {
    SqrDb::get();
    sqr::SQRScript s = chartScript(4);
    // The query has no such column, so the run must throw instead of drawing an empty chart.
    s.chartSeries() = core::StringList({"NIE_MA=0"});
    EXPECT_THROW(runChart(s, freshFolder("chartmissing")), std::exception);
}

TEST(SQRChart, EveryStyleDrawsItsBitmapWithMarksAndLegend) {
    SqrDb::get();
    for (int style = 0; style <= 7; ++style) {
        sqr::SQRScript s = chartScript(style);
        s.chartSeries() = core::StringList({"KWOTA=0", "UKRYTA=0"});
        s.setChartMark(true);
        s.setChartMarkStyle(style);
        s.setChartLegend(true);
        // Four alignments over eight styles: style 5 gets alignment 1, and each alignment comes up
        // twice.
        s.setChartLegendAlignment(style % 4);
        // Widths from 400 to 407 tell the bitmaps apart and include ones whose rows need padding.
        s.setChartWidth(400 + style);
        s.setChartHeight(300);
        std::string folder = freshFolder("chartstyle" + std::to_string(style));
        runChart(s, folder);
        EXPECT_NE(bmpSize(folder + "SQR__1405D09.bmp").find(std::to_string(400 + style) + " x 300 x 24"),
                  std::string::npos)
            << style;
    }
}
