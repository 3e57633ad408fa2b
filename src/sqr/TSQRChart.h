#pragma once
// The report chart, drawn off-screen on the print layer's bitmap: series of one kind, a
// legend, value or text labels on the bottom axis, point marks; saved as a BMP file.
#include <string>
#include <vector>

#include "ui/Graphics.h"
#include "ui/Types.h"

namespace prn {
class Bitmap;
}

namespace sqr {

enum class SeriesKind { Bar, Pie, Area, Point, Line, HorizBar, FastLine };

struct ChartPoint {
    double x = 0;
    double y = 0;
    std::string label;
    ui::Color color = ui::clWhite;
};

struct ChartSeries {
    SeriesKind kind = SeriesKind::Bar;
    std::string title;
    bool active = true;
    bool marksVisible = false;
    int markStyle = 0;  // 0 value, 1 percent, 2 label, 3 label+percent, 4 label+value, 5 legend, 6/7 of total
    std::vector<ChartPoint> points;
    // Horizontal bars put the value on X.
    double value(const ChartPoint& p) const { return kind == SeriesKind::HorizBar ? p.x : p.y; }
};

class TSQRChart {
public:
    int width = 800;
    int height = 600;
    ui::Color color = ui::clWhite;
    bool legendVisible = true;
    int legendAlignment = 1;  // 0 left, 1 right, 2 bottom, 3 top
    ui::Font legendFont;
    ui::Font axisFont;
    bool bottomLabelsText = false;  // row labels instead of values on the bottom axis
    int bottomLabelAngle = 0;
    std::vector<ChartSeries> series;

    void draw(prn::Bitmap& bitmap) const;
    // Draws and writes the BMP file (replacing a file of that name).
    void saveBmp(const std::string& path) const;
    // The text of a point's mark.
    static std::string markText(const ChartSeries& s, const ChartPoint& p, double seriesTotal, double allTotal);
};

} // namespace sqr
