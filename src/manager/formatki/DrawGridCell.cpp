#include "manager/formatki/DrawGridCell.h"

#include "ui/Canvas.h"

namespace mng {

int gridCellTextLeft(const ui::Rect& rect, int textWidth, ui::Alignment alignment)
{
    switch (alignment)
    {
    case ui::Alignment::Right: return rect.Right - textWidth - 3;
    case ui::Alignment::Center: return rect.Left + rect.Width() / 2 - textWidth / 2;
    default: return rect.Left + 3;
    }
}

void drawGridCell(ui::DBGrid& grid, const std::string& text, const ui::Rect& rect, int, ui::Column& column,
                  ui::GridDrawState)
{
    // Themed and gradient cells belong to the Windows theme library, which this platform
    // does not have: every cell is painted the classic way, in the canvas's current brush
    // (the grid sets the highlight brush for highlighted cells) and the caller's font colour.
    ui::Canvas& canvas = grid.GetCanvas();
    const int x = gridCellTextLeft(rect, canvas.TextWidth(text), column.EffectiveAlignment());
    canvas.FillRect(rect);
    const ui::BrushStyle saved = canvas.Brush.Style;
    canvas.Brush.Style = ui::BrushStyle::Clear;
    canvas.TextRect(rect, x, rect.Top + 2, text);
    canvas.Brush.Style = saved;
}

}  // namespace mng
