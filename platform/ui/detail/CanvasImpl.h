#pragma once
// The Qt side of a canvas: a painter it draws with (not owned). The print layer builds
// canvases over its own painters through makeCanvas.
#include "ui/Canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <optional>

namespace ui {

struct Canvas::Impl {
    QPainter* painter = nullptr;
    QRect clip;
    QPoint pen;
    ui::Font cachedFor;
    std::optional<QFont> cachedFont;
    std::optional<QFontMetrics> metrics;
    QPaintDevice* device = nullptr;
};

namespace detail {
std::unique_ptr<Canvas> makeCanvas(QPainter* painter, const QRect& clip);
// Points the canvas at another painter and clip (grids reuse one canvas per paint).
void retarget(Canvas& c, QPainter* painter, const QRect& clip);
}  // namespace detail

}  // namespace ui
