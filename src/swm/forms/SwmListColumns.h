#pragma once
// The source systems' account lists replace the base list's columns with their own.
#include "ui/DBGrid.h"
#include "ui/FormLoader.h"

namespace swm {

// Drops the grid's columns, loads the list's own description and draws the pending charges
// in green.
inline void loadListColumns(ui::Frame& frame, ui::DBGrid* grid, const ui::FormSource& description) {
    grid->ClearColumns();
    ui::FormBinder b;
    ui::LoadForm(frame, description, b);
    if (ui::Column* c = grid->FindColumn("PRZYPISY_OCZ")) c->FontColor = ui::clGreen;
    grid->ColumnsChanged();
}

}  // namespace swm
