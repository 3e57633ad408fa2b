#pragma once
// Drawing surface shared by grids, paint boxes and the print layer: font, brush and pen
// values, text out and text width, rectangles and lines. Widths count what is drawn.
#include "ui/Graphics.h"
#include "ui/Types.h"

#include <memory>
#include <string>

namespace ui {

class Canvas {
public:
    // A canvas that only measures text (no surface).
    Canvas();
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    ui::Font Font;
    ui::Brush Brush;
    ui::Pen Pen;

    void TextOut(int x, int y, const std::string& text);
    // Text clipped to the rectangle, drawn at (x, y).
    void TextRect(const Rect& r, int x, int y, const std::string& text);
    int TextWidth(const std::string& text);
    int TextHeight(const std::string& text);
    void FillRect(const Rect& r);
    // Outline in the pen, filled with the brush.
    void Rectangle(const Rect& r);
    void FrameRect(const Rect& r);
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    Rect ClipRect() const;

    struct Impl;
    Impl* impl() const { return d_.get(); }
    explicit Canvas(std::unique_ptr<Impl> d);

private:
    std::unique_ptr<Impl> d_;
};

}  // namespace ui
