#pragma once
// The Qt side of a canvas: a painter it draws with (not owned). The print layer builds
// canvases over its own painters through makeCanvas.
#include "ui/Canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <array>
#include <optional>
#include <string>

namespace ui {

struct Canvas::Impl {
    QPainter* painter = nullptr;
    QRect clip;
    QPoint pen;
    ui::Font cachedFor;
    std::optional<QFont> cachedFont;
    std::optional<QFontMetrics> metrics;
    QPaintDevice* device = nullptr;
    // The last text measured, for a draw of the same text that follows its measuring.
    std::string measuredText;
    int measuredWidth = -1;
    // Advances of single characters up to U+017F in the current font (-1: not yet known).
    std::array<int, 0x180> charAdvance;
    // A width no less than the text's drawn width (kerning and rounding allowed for), or
    // -1 when the text holds a character outside the table.
    int widthBound(const QString& text);
};

namespace detail {
std::unique_ptr<Canvas> makeCanvas(QPainter* painter, const QRect& clip);
// Points the canvas at another painter and clip (grids reuse one canvas per paint).
void retarget(Canvas& c, QPainter* painter, const QRect& clip);
}  // namespace detail

}  // namespace ui
