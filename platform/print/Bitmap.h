#pragma once
// An off-screen picture drawn through the canvas (text, rectangles, lines) and a few shapes
// the canvas lacks (polygons, pie slices, ellipses, turned text); saved as a BMP file.
#include "ui/Graphics.h"
#include "ui/Types.h"

#include <memory>
#include <string>
#include <vector>

namespace ui { class Canvas; }

namespace prn {

struct Point {
    int x = 0, y = 0;
};

class Bitmap {
public:
    // A 24-bit picture of the given size in pixels, filled with the colour.
    Bitmap(int width, int height, ui::Color background = ui::clWhite);
    ~Bitmap();
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    int width() const;
    int height() const;
    ui::Canvas& canvas();

    // Filled with the brush colour, outlined with the pen (Clear: no outline).
    void polygon(const std::vector<Point>& points, ui::Color fill, const ui::Pen& pen);
    void polyline(const std::vector<Point>& points, const ui::Pen& pen);
    // A slice of the ellipse in the rectangle; angles in degrees, counter-clockwise from 3 o'clock.
    void pie(const ui::Rect& r, double startDegrees, double spanDegrees, ui::Color fill, const ui::Pen& pen);
    void ellipse(const ui::Rect& r, ui::Color fill, const ui::Pen& pen);
    // Text turned by the angle (degrees, counter-clockwise) about its top-left corner.
    void rotatedText(int x, int y, double degrees, const std::string& text, const ui::Font& font);
    // The colour of one pixel (tests).
    ui::Color pixel(int x, int y) const;

    // Writes the picture as a Windows bitmap; raises core::EInOutError naming the file.
    void saveBmp(const std::string& path);

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

}  // namespace prn
