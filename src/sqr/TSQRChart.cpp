/*
 * Paints a chart onto a bitmap: background, legend, then either a pie or a pair of axes with the
 * series on them. The first active series decides the form: a pie ends the drawing early, a
 * horizontal bar swaps the axes for all series. Each stage cuts its space from what the one before
 * left, from bitmap to plot to axis area, so the legend must be placed before the axes are
 * measured. saveBmp runs the same drawing on a bitmap of its own.
 */
#include "sqr/TSQRChart.h"

#include <algorithm>
#include <cmath>

#include "core/NumberFormat.h"
#include "print/Bitmap.h"
#include "ui/Canvas.h"

namespace sqr {

namespace {

std::string num(double v) { return core::FormatFloat("", v); }
std::string percent(double v, double total) { return core::FormatFloat("0", total == 0 ? 0 : v * 100 / total) + "%"; }

// A step of 1, 2 or 5 times a power of ten giving about `ticks` steps over the range.
double niceStep(double range, int ticks) {
    if (range <= 0) return 1;
    // Rounds range / ticks up to the next 1, 2, 5 or 10 times its power of ten: range 120 with 5
    // ticks gives raw 24, p 10, f 2.4 and a step of 50.
    double raw = range / ticks;
    double p = std::pow(10.0, std::floor(std::log10(raw)));
    double f = raw / p;
    return (f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10) * p;
}

struct LegendItem {
    std::string text;
    ui::Color color;
};

} // namespace

// Both totals come from draw as sums of absolute values, so a negative value shows a negative
// share. Style 5 follows the legend: the slice label for a pie, the series title otherwise.
std::string TSQRChart::markText(const ChartSeries& s, const ChartPoint& p, double seriesTotal, double allTotal) {
    const double v = s.value(p);
    switch (s.markStyle) {
    case 1: return percent(v, seriesTotal);
    case 2: return p.label;
    case 3: return p.label + " " + percent(v, seriesTotal);
    case 4: return p.label + " " + num(v);
    case 5: return s.kind == SeriesKind::Pie ? p.label : s.title;
    case 6: return percent(v, allTotal);
    case 7: return p.label + " " + percent(v, allTotal);
    default: return num(v);
    }
}

void TSQRChart::draw(prn::Bitmap& bmp) const {
    ui::Canvas& c = bmp.canvas();
    c.Brush.Color = color;
    c.Brush.Style = ui::BrushStyle::Solid;
    c.FillRect(ui::Rect{0, 0, bmp.width(), bmp.height()});
    ui::Pen frame;
    frame.Color = ui::RGB(128, 128, 128);

    std::vector<const ChartSeries*> shown;
    for (const ChartSeries& s : series)
        if (s.active) shown.push_back(&s);
    const bool pie = !shown.empty() && shown.front()->kind == SeriesKind::Pie;

    // Legend: the series, or the slices of a pie.
    std::vector<LegendItem> legend;
    if (pie) {
        for (const ChartPoint& p : shown.front()->points) legend.push_back({p.label, p.color});
    } else {
        for (const ChartSeries* s : shown)
            legend.push_back({s->title, s->points.empty() ? ui::RGB(255, 0, 0) : s->points.front().color});
    }
    ui::Rect plot{10, 10, bmp.width() - 10, bmp.height() - 10};
    if (legendVisible && !legend.empty()) {
        c.Font = legendFont;
        const int lh = c.TextHeight("Ag") + 4;
        int lw = 0;
        for (const LegendItem& it : legend) lw = std::max(lw, c.TextWidth(it.text));
        lw += lh + 16;
        const bool vertical = legendAlignment != 2 && legendAlignment != 3;
        int boxW = vertical ? lw : std::min(plot.Width(), lw * int(legend.size()));
        // A plot 600 wide, lw 150 and 5 entries give boxW 600, 4 per row and (5 + 3) / 4 = 2 rows;
        // the lower bound of 1 covers an entry wider than the plot.
        int perRow = vertical ? 1 : std::max(1, boxW / lw);
        int rows = vertical ? int(legend.size()) : (int(legend.size()) + perRow - 1) / perRow;
        int boxH = std::min(plot.Height(), rows * lh + 8);
        ui::Rect box;
        // Each case also moves the matching edge of plot 10 pixels past the box, so the chart is
        // laid out beside the legend. Values without a case, 1 included, put it on the right.
        switch (legendAlignment) {
        case 0: box = {plot.Left, plot.Top, plot.Left + boxW, plot.Top + boxH}; plot.Left = box.Right + 10; break;
        case 2: box = {plot.Left, plot.Bottom - boxH, plot.Left + boxW, plot.Bottom}; plot.Bottom = box.Top - 10; break;
        case 3: box = {plot.Left, plot.Top, plot.Left + boxW, plot.Top + boxH}; plot.Top = box.Bottom + 10; break;
        default: box = {plot.Right - boxW, plot.Top, plot.Right, plot.Top + boxH}; plot.Right = box.Left - 10; break;
        }
        c.Brush.Color = ui::clWhite;
        c.Pen = frame;
        c.Rectangle(box);
        for (std::size_t i = 0; i < legend.size(); ++i) {
            int col = int(i) % perRow, row = int(i) / perRow;
            int x = box.Left + 4 + col * lw, y = box.Top + 4 + row * lh;
            // boxH is capped by the plot height, so entries that would cross the bottom of the box
            // are left out.
            if (y + lh > box.Bottom) break;
            c.Brush.Color = legend[i].color;
            c.Rectangle(ui::Rect{x, y + 2, x + lh - 4, y + lh - 2});
            c.Brush.Style = ui::BrushStyle::Clear;
            c.TextOut(x + lh + 2, y + 1, legend[i].text);
            c.Brush.Style = ui::BrushStyle::Solid;
        }
    }

    double allTotal = 0;
    for (const ChartSeries* s : shown)
        for (const ChartPoint& p : s->points) allTotal += std::fabs(s->value(p));

    if (pie) {
        const ChartSeries& s = *shown.front();
        double total = 0;
        for (const ChartPoint& p : s.points) total += std::fabs(p.y);
        // The 60 pixels leave at least 30 on each side for the marks, whose centres lie 14 pixels
        // outside the circle.
        int d = std::max(10, std::min(plot.Width(), plot.Height()) - 60);
        ui::Rect r{plot.Left + (plot.Width() - d) / 2, plot.Top + (plot.Height() - d) / 2, 0, 0};
        r.Right = r.Left + d;
        r.Bottom = r.Top + d;
        double start = 90;
        c.Font = axisFont;
        for (const ChartPoint& p : s.points) {
            // Slices run clockwise from the top: values 1 and 3 give 90 and 270 degrees, and the
            // first mark sits at 45. Negative values take the angle of their absolute value; a
            // total of 0 gives empty slices.
            double span = total == 0 ? 0 : 360.0 * std::fabs(p.y) / total;
            bmp.pie(r, start, -span, p.color, frame);
            if (s.marksVisible) {
                double mid = (start - span / 2) * M_PI / 180;
                int mx = (r.Left + r.Right) / 2 + int(std::cos(mid) * (d / 2 + 14));
                int my = (r.Top + r.Bottom) / 2 - int(std::sin(mid) * (d / 2 + 14));
                std::string t = markText(s, p, total, allTotal);
                c.Brush.Style = ui::BrushStyle::Clear;
                c.TextOut(mx - c.TextWidth(t) / 2, my - c.TextHeight(t) / 2, t);
                c.Brush.Style = ui::BrushStyle::Solid;
            }
            start -= span;
        }
        return;
    }

    // Axes: categories (row numbers) along one axis, values along the other.
    const bool horizontal = !shown.empty() && shown.front()->kind == SeriesKind::HorizBar;
    double vmin = 0, vmax = 0, cmax = 1;
    bool any = false;
    std::vector<std::pair<double, std::string>> categories;
    for (const ChartSeries* s : shown)
        for (const ChartPoint& p : s->points) {
            double v = s->value(p), cat = horizontal ? p.y : p.x;
            // The first point is compared with 0, so the range contains zero from then on and bars
            // have a baseline inside the axis.
            vmin = any ? std::min(vmin, v) : std::min(0.0, v);
            vmax = any ? std::max(vmax, v) : std::max(0.0, v);
            any = true;
            cmax = std::max(cmax, cat);
            if (std::none_of(categories.begin(), categories.end(), [&](auto& e) { return e.first == cat; }))
                categories.push_back({cat, p.label});
        }
    // All values zero would leave an empty range and a division by zero in valuePos.
    if (vmax == vmin) vmax = vmin + 1;
    const double step = niceStep(vmax - vmin, 5);
    // Widens the range to whole steps: values 3 and 7 give the range 0 to 7, a step of 2 and an
    // axis from 0 to 8.
    vmin = std::floor(vmin / step) * step;
    vmax = std::ceil(vmax / step) * step;

    c.Font = axisFont;
    const int th = c.TextHeight("0");
    int valueLabelW = 0;
    // Half a step of slack keeps the last tick when repeated adding has gathered rounding error.
    for (double v = vmin; v <= vmax + step / 2; v += step) valueLabelW = std::max(valueLabelW, c.TextWidth(num(v)));
    int catLabelW = 0;
    for (auto& [cat, label] : categories)
        catLabelW = std::max(catLabelW, c.TextWidth(bottomLabelsText ? label : num(cat)));
    const double a = bottomLabelAngle * M_PI / 180;
    // Height of a turned label: at 0 degrees the text height, at 90 the width of the widest label;
    // 8 pixels of gap are added.
    int bottomSpace = int(std::fabs(std::sin(a)) * (horizontal ? valueLabelW : catLabelW) + std::fabs(std::cos(a)) * th) + 8;
    int leftSpace = (horizontal ? catLabelW : valueLabelW) + 8;
    ui::Rect area{plot.Left + leftSpace, plot.Top + th, plot.Right - 10, plot.Bottom - bottomSpace};
    if (area.Right <= area.Left + 10) area.Right = area.Left + 10;
    if (area.Bottom <= area.Top + 10) area.Bottom = area.Top + 10;

    auto valuePos = [&](double v) {
        double f = (v - vmin) / (vmax - vmin);
        return horizontal ? area.Left + int(f * area.Width()) : area.Bottom - int(f * area.Height());
    };
    // Categories sit in the middle of equal bands: with cmax 4 the span is 4, category 1 lands at
    // 0.5 / 4 = 12.5 % of the axis and category 4 at 87.5 %.
    const double cmin = 0.5, cspan = cmax + 0.5 - cmin;
    auto catPos = [&](double cat) {
        double f = (cat - cmin) / cspan;
        return horizontal ? area.Bottom - int(f * area.Height()) : area.Left + int(f * area.Width());
    };

    ui::Pen grid;
    grid.Color = ui::RGB(220, 220, 220);
    c.Brush.Color = ui::clWhite;
    c.Pen = frame;
    c.Rectangle(area);
    c.Brush.Style = ui::BrushStyle::Clear;
    // Value ticks.
    for (double v = vmin; v <= vmax + step / 2; v += step) {
        int p = valuePos(v);
        // Adding steps up through zero may leave a tiny remainder, which is printed as plain 0.
        std::string t = num(std::fabs(v) < step / 1e6 ? 0 : v);
        c.Pen = grid;
        if (horizontal) {
            c.MoveTo(p, area.Top + 1), c.LineTo(p, area.Bottom - 1);
            bmp.rotatedText(p - c.TextWidth(t) / 2, area.Bottom + 4, horizontal ? bottomLabelAngle : 0, t, axisFont);
        } else {
            c.MoveTo(area.Left + 1, p), c.LineTo(area.Right - 1, p);
            c.TextOut(area.Left - 4 - c.TextWidth(t), p - th / 2, t);
        }
    }
    // Category labels.
    for (auto& [cat, label] : categories) {
        std::string t = bottomLabelsText ? label : num(cat);
        int p = catPos(cat);
        // A turned label starts left by cos a and down by sin a times its width, so at 90 degrees
        // it starts a full width further below the axis.
        if (horizontal) c.TextOut(area.Left - 4 - c.TextWidth(t), p - th / 2, t);
        else if (bottomLabelAngle == 0) c.TextOut(p - c.TextWidth(t) / 2, area.Bottom + 4, t);
        else bmp.rotatedText(p - int(std::cos(a) * c.TextWidth(t)), area.Bottom + 4 + int(std::sin(a) * c.TextWidth(t)),
                             bottomLabelAngle, t, axisFont);
    }
    c.Brush.Style = ui::BrushStyle::Solid;

    // Series.
    const int nBars = int(std::count_if(shown.begin(), shown.end(), [](const ChartSeries* s) {
        return s->kind == SeriesKind::Bar || s->kind == SeriesKind::HorizBar;
    }));
    // Bars fill 70 % of a category band, shared by the bar series: a length of 400 and cspan 4
    // give slot 70, so two series get 35 each, one on either side of the centre.
    const int slot = std::max(2, int((horizontal ? area.Height() : area.Width()) / cspan * 0.7));
    const int barW = std::max(1, slot / std::max(1, nBars));
    int barIndex = 0;
    const int zero = valuePos(std::clamp(0.0, vmin, vmax));
    for (const ChartSeries* s : shown) {
        double seriesTotal = 0;
        for (const ChartPoint& p : s->points) seriesTotal += std::fabs(s->value(p));
        std::vector<prn::Point> line;
        for (const ChartPoint& p : s->points) {
            double cat = horizontal ? p.y : p.x;
            int cp = catPos(cat), vp = valuePos(s->value(p));
            ui::Pen outline = frame;
            switch (s->kind) {
            case SeriesKind::Bar:
            case SeriesKind::HorizBar: {
                int from = cp - slot / 2 + barIndex * barW;
                c.Brush.Color = p.color;
                c.Pen = outline;
                // min and max let a negative bar reach to the other side of zero; the extra pixel
                // keeps a bar of value 0 from having no extent.
                if (horizontal) c.Rectangle(ui::Rect{std::min(zero, vp), from, std::max(zero, vp) + 1, from + barW});
                else c.Rectangle(ui::Rect{from, std::min(zero, vp), from + barW, std::max(zero, vp) + 1});
                break;
            }
            case SeriesKind::Point:
                bmp.ellipse(ui::Rect{cp - 4, vp - 4, cp + 5, vp + 5}, p.color, outline);
                break;
            // Kinds without a case only gather points here; the line or area is drawn after the
            // loop, when all points are known.
            default: line.push_back(horizontal ? prn::Point{vp, cp} : prn::Point{cp, vp});
            }
            if (s->marksVisible) {
                std::string t = markText(*s, p, seriesTotal, allTotal);
                int w = c.TextWidth(t) + 6;
                int mx = horizontal ? vp + 6 : cp - w / 2, my = horizontal ? cp - th / 2 : vp - th - 8;
                c.Brush.Color = ui::RGB(255, 255, 225);
                c.Pen = outline;
                c.Rectangle(ui::Rect{mx, my, mx + w, my + th + 2});
                c.Brush.Style = ui::BrushStyle::Clear;
                c.TextOut(mx + 3, my + 1, t);
                c.Brush.Style = ui::BrushStyle::Solid;
            }
        }
        ui::Color sc = s->points.empty() ? ui::RGB(255, 0, 0) : s->points.front().color;
        ui::Pen pen;
        pen.Color = sc;
        pen.Width = s->kind == SeriesKind::FastLine ? 1 : 2;
        // The area is closed along zero: the outline arrives at the last point, so that point's x
        // is added at the zero level first, then the first point's.
        if (s->kind == SeriesKind::Area && !line.empty()) {
            std::vector<prn::Point> poly = line;
            poly.push_back({line.back().x, zero});
            poly.push_back({line.front().x, zero});
            bmp.polygon(poly, sc, frame);
        } else if (line.size() > 1) {
            // One point alone makes no line; for the Line kind its dot below still shows.
            bmp.polyline(line, pen);
        }
        if (s->kind == SeriesKind::Line)
            for (const prn::Point& p : line) bmp.ellipse(ui::Rect{p.x - 3, p.y - 3, p.x + 4, p.y + 4}, sc, frame);
        // Advances for a bar series without points too, matching nBars, so its place stays free
        // and the others keep theirs.
        if (s->kind == SeriesKind::Bar || s->kind == SeriesKind::HorizBar) ++barIndex;
    }
}

void TSQRChart::saveBmp(const std::string& path) const {
    prn::Bitmap bmp(width, height, color);
    draw(bmp);
    bmp.saveBmp(path);
}

} // namespace sqr
