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

void drawGridCellText(ui::DBGrid& grid, const std::string& text, const ui::Rect& rect, int dataCol,
                      ui::Column& column, ui::GridDrawState state)
{
    const bool highlight = (state & ui::gdSelected) != 0 &&
                           (grid.Focused() || (grid.Options() & ui::dgAlwaysShowSelection) != 0);
    if (!highlight)
    {
        drawGridCell(grid, text, rect, dataCol, column, state);
        return;
    }
    ui::Canvas& canvas = grid.GetCanvas();
    const ui::Color brush = canvas.Brush.Color;
    const ui::Color font = canvas.Font.Color;
    canvas.Brush.Color = ui::clHighlight;
    canvas.Font.Color = ui::clHighlightText;
    drawGridCell(grid, text, rect, dataCol, column, state);
    canvas.Brush.Color = brush;
    canvas.Font.Color = font;
}

void drawGridCellTextKeepColours(ui::DBGrid& grid, const std::string& text, const ui::Rect& rect, int dataCol,
                                 ui::Column& column, ui::GridDrawState state)
{
    drawGridCell(grid, text, rect, dataCol, column, state);
}

}  // namespace mng
