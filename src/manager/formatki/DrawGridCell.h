#pragma once
// Paints one cell of a data grid with a text of the caller's choice, the way the grid
// paints its own cells. Called from the grid's OnDrawColumnCell after the caller has set
// the canvas's font colour (balances green or red, for example).
#include <string>

#include "ui/DBGrid.h"

namespace mng {

void drawGridCell(ui::DBGrid& grid, const std::string& text, const ui::Rect& rect, int dataCol,
                  ui::Column& column, ui::GridDrawState state);

// The text's left edge: left + 3, right - width - 3, or centred (halves rounded down).
int gridCellTextLeft(const ui::Rect& rect, int textWidth, ui::Alignment alignment);

}  // namespace mng
