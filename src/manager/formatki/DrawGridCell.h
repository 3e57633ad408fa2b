#pragma once
// Paints one cell of a data grid with a text of the caller's choice, the way the grid
// paints its own cells. Called from the grid's OnDrawColumnCell after the caller has set
// the canvas's font colour (balances green or red, for example).
#include <string>

#include "ui/DBGrid.h"

namespace mng {

void drawGridCell(ui::DBGrid& grid, const std::string& text, const ui::Rect& rect, int dataCol,
                  ui::Column& column, ui::GridDrawState state);

// The same, but a selected cell (when the grid has the focus or always shows its selection)
// is filled with the system's highlight colour and written in the highlight-text colour.
void drawGridCellText(ui::DBGrid& grid, const std::string& text, const ui::Rect& rect, int dataCol,
                      ui::Column& column, ui::GridDrawState state);
// A selected cell keeps the canvas's brush and font colours (a colour the caller set stays).
void drawGridCellTextKeepColours(ui::DBGrid& grid, const std::string& text, const ui::Rect& rect, int dataCol,
                                 ui::Column& column, ui::GridDrawState state);

// The text's left edge: left + 3, right - width - 3, or centred (halves rounded down).
int gridCellTextLeft(const ui::Rect& rect, int textWidth, ui::Alignment alignment);

}  // namespace mng
