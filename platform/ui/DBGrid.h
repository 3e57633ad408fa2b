#pragma once
// Data grid over a data source: columns with field, title, width, alignment and
// visibility; custom cell drawing through a canvas; row select; in-place editing. Rows are
// read from the dataset as they are painted, never copied, so a million-row dataset
// scrolls as fast as a small one.
#include "ui/Control.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace data {
class DataSource;
class DataSet;
class Field;
}  // namespace data

namespace ui {

class Canvas;
class DBGrid;

using GridOptions = unsigned;
constexpr GridOptions dgEditing = 1u << 0;
constexpr GridOptions dgTitles = 1u << 1;
constexpr GridOptions dgIndicator = 1u << 2;
constexpr GridOptions dgColumnResize = 1u << 3;
constexpr GridOptions dgColLines = 1u << 4;
constexpr GridOptions dgRowLines = 1u << 5;
constexpr GridOptions dgTabs = 1u << 6;
constexpr GridOptions dgRowSelect = 1u << 7;
constexpr GridOptions dgAlwaysShowSelection = 1u << 8;
constexpr GridOptions dgConfirmDelete = 1u << 9;
constexpr GridOptions dgCancelOnExit = 1u << 10;

using GridDrawState = unsigned;
constexpr GridDrawState gdSelected = 1u << 0;
constexpr GridDrawState gdFocused = 1u << 1;
constexpr GridDrawState gdFixed = 1u << 2;
constexpr GridDrawState gdRowSelected = 1u << 3;
constexpr GridDrawState gdHotTrack = 1u << 4;
constexpr GridDrawState gdPressed = 1u << 5;

class Column {
public:
    std::string FieldName;
    // Empty: the field's display label.
    std::string TitleCaption;
    Alignment TitleAlignment = Alignment::Left;
    // -1: from the field's display width.
    int Width = -1;
    bool Visible = true;
    // Unset: the field's alignment.
    bool AlignmentSet = false;
    Alignment ColumnAlignment = Alignment::Left;
    bool ReadOnly = false;
    ui::Color Color = clDefault;
    ui::Color FontColor = clDefault;
    // Shown as a tick box: the field holds ValueChecked when ticked, ValueUnchecked when
    // not; a click or Space turns it over and posts the row (the control grids' tick).
    bool CheckBox = false;
    std::string ValueChecked = "T";
    std::string ValueUnchecked = "N";
    // A stable id for saving layouts; position in the column list.
    int ID = 0;
    int Index() const;
    data::Field* Field() const;
    std::string Title() const;
    Alignment EffectiveAlignment() const;
    void SetAlignment(Alignment a)
    {
        ColumnAlignment = a;
        AlignmentSet = true;
    }

private:
    friend class DBGrid;
    DBGrid* grid_ = nullptr;
};

class DBGrid : public Control {
public:
    explicit DBGrid(Component* owner, Control* parent = nullptr);
    ~DBGrid() override;

    data::DataSource* DataSource() const;
    void SetDataSource(data::DataSource* s);
    data::DataSet* DataSet() const;

    // --- columns ---
    // Without columns of its own the grid shows every visible field.
    Column& AddColumn(const std::string& fieldName, const std::string& title = {}, int width = -1);
    int ColumnCount() const;
    Column& Columns(int i);
    Column* FindColumn(const std::string& fieldName);
    void ClearColumns();
    // Applies changes made to the Column objects (width, visibility, titles, order).
    void ColumnsChanged();
    void MoveColumn(int from, int to);

    GridOptions Options() const { return options_; }
    void SetOptions(GridOptions o);
    bool ReadOnly() const;
    void SetReadOnly(bool on);

    // --- drawing ---
    bool DefaultDrawing = true;
    // Fires for every data cell; the dataset's fields show the row being drawn.
    std::function<void(Component* sender, const Rect& rect, int dataCol, Column& column, GridDrawState state)>
        OnDrawColumnCell;
    // Text of a cell (the dataset's fields show its row): computed columns without a
    // field get their text here, and any text may be replaced.
    std::function<void(Component* sender, Column& column, std::string& text)> OnGetCellText;
    // Draws the cell's text with the canvas's current brush and font.
    void DefaultDrawColumnCell(const Rect& rect, int dataCol, Column& column, GridDrawState state);
    // Valid while a cell is drawn.
    Canvas& GetCanvas();
    // 0-based view row being drawn (for stripes); -1 outside drawing.
    int DrawingRow() const;

    // --- titles and cells ---
    // Without a handler, a title click sorts the dataset by that column.
    std::function<void(Component* sender, Column& column)> OnTitleClick;
    std::function<void(Component* sender, Column& column)> OnCellClick;
    NotifyEvent OnColEnter;
    void ClickTitle(int columnIndex);
    int SelectedIndex() const;
    void SetSelectedIndex(int columnIndex);
    data::Field* SelectedField() const;
    // Rows the grid knows (fetched so far) and how many fit in view.
    int RowCount() const;
    int VisibleRowCount() const;
    int TopRow() const;
    // Text shown in a cell, read the way painting reads it.
    std::string CellText(int row, int columnIndex) const;
    // Turns over the tick of a check-box column in the current row and posts it.
    void ToggleCheck(int columnIndex);
    // Starts in-place editing of the current cell (with dgEditing).
    void EditCell();
    // Scrolls so the dataset's current row is in view.
    void ScrollToCurrent();

    struct Impl;

protected:
    bool wantsReturn() const override { return true; }
    bool wantsArrows() const override { return true; }
    void doKeyDown(int& key, ShiftState shift) override;
    // Only the keys the current cell's field takes, as in a data-aware edit.
    void doKeyPress(char32_t& key) override;

private:
    friend class Column;
    std::unique_ptr<Impl> p_;
    GridOptions options_;
};

}  // namespace ui
