#pragma once
// Font, brush and pen values used by controls and by the canvas.
#include "ui/Types.h"

#include <string>

namespace ui {

struct Font {
    std::string Name = "Arial";   // served by Liberation Sans, metric-compatible
    int Size = 8;                 // points
    double ExactSize = 0;         // points with a fraction (10.5) when above 0, else Size
    ui::Color Color = clWindowText;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    friend bool operator==(const Font&, const Font&) = default;
};

enum class BrushStyle { Solid, Clear };

struct Brush {
    ui::Color Color = clWhite;
    BrushStyle Style = BrushStyle::Solid;
};

enum class PenStyle { Solid, Dash, Dot, Clear };

struct Pen {
    ui::Color Color = clBlack;
    int Width = 1;
    PenStyle Style = PenStyle::Solid;
};

}  // namespace ui
