#pragma once
// A grid of texts with fixed heading rows (read-only by default).
#include "ui/Control.h"
#include "ui/Types.h"

namespace ui {

class StringGrid : public Control {
public:
    explicit StringGrid(Component* owner, Control* parent = nullptr);
    int RowCount() const;
    void SetRowCount(int n);
    int ColCount() const;
    void SetColCount(int n);
    // Heading rows, shown in the grid's fixed colour.
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int n);
    std::string Cells(int col, int row) const;
    void SetCells(int col, int row, const std::string& text);
    void SetColWidth(int col, int width);
    int RowHeight(int row) const;
    void SetRowHeight(int row, int height);
    // The height in pixels of one line of the grid's font.
    int LineHeight() const;
    int Row() const;
    int Col() const;
    void SetReadOnly(bool on);
    // Colours of one cell's text and background (clDefault: the grid's own).
    void SetCellColors(int col, int row, Color font, Color background = clDefault);
    Color CellFontColor(int col, int row) const;
    Color CellBackground(int col, int row) const;

private:
    int fixedRows_ = 1;
};

}  // namespace ui
