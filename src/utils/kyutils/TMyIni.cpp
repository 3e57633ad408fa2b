/*
 * Reads and writes settings through one core::IniFile and keeps window and grid layouts in it as
 * integers. The typed reads and writes pass straight to ini_, while the layout methods build their
 * sections from form and grid names. Saving and restoring have to agree on those names: a renamed
 * form or grid no longer finds its stored values and gets the defaults.
 */
#include "utils/kyutils/TMyIni.h"

#include <vector>

#include "core/Files.h"
#include "ui/DBGrid.h"
#include "ui/Form.h"
#include "utils/StrConv.h"

namespace kyutils {

namespace {

// Shared by saving and restoring so that both use the same section; form "fmA" with grid "grB"
// gives "fmA_grB".
std::string gridSection(const ui::Form& form, const ui::DBGrid& grid) { return form.Name() + "_" + grid.Name(); }

} // namespace

std::string TMyIni::programIniName() { return core::ProgramSettingsFile(); }

TMyIni::TMyIni() : ini_(programIniName()) {}

TMyIni::TMyIni(const std::string& path) : ini_(path) {}

// Follows the file this object was opened on, which need not be the program's own INI file.
std::string TMyIni::getDir() const { return addTrailingBackslash(core::ExtractFileDir(ini_.fileName())); }

std::string TMyIni::readString(std::string_view section, std::string_view key, std::string_view def) const
{
    return ini_.readString(section, key, def);
}

int TMyIni::readInteger(std::string_view section, std::string_view key, int def) const
{
    return ini_.readInteger(section, key, def);
}

bool TMyIni::readBool(std::string_view section, std::string_view key, bool def) const
{
    return ini_.readBool(section, key, def);
}

double TMyIni::readFloat(std::string_view section, std::string_view key, double def) const
{
    return ini_.readFloat(section, key, def);
}

core::TDateTime TMyIni::readDateTime(std::string_view section, std::string_view key, core::TDateTime def) const
{
    return ini_.readDateTime(section, key, def);
}

void TMyIni::writeString(std::string_view section, std::string_view key, std::string_view value)
{
    ini_.writeString(section, key, value);
}

void TMyIni::writeInteger(std::string_view section, std::string_view key, int value)
{
    ini_.writeInteger(section, key, value);
}

void TMyIni::writeBool(std::string_view section, std::string_view key, bool value)
{
    ini_.writeBool(section, key, value);
}

void TMyIni::writeDateTime(std::string_view section, std::string_view key, core::TDateTime value)
{
    ini_.writeDateTime(section, key, value);
}

void TMyIni::saveFormPosition(const ui::Form* form)
{
    if (!form)
        return;
    const std::string& s = form->Name();
    ini_.writeInteger(s, "Top", form->Top());
    ini_.writeInteger(s, "Left", form->Left());
    ini_.writeInteger(s, "Height", form->Height());
    ini_.writeInteger(s, "Width", form->Width());
}

void TMyIni::restoreFormPosition(ui::Form* form)
{
    if (!form)
        return;
    const std::string& s = form->Name();
    form->SetTop(ini_.readInteger(s, "Top", 0));
    form->SetLeft(ini_.readInteger(s, "Left", 0));
    form->SetHeight(ini_.readInteger(s, "Height", form->Height()));
    form->SetWidth(ini_.readInteger(s, "Width", form->Width()));
}

void TMyIni::saveGridColumns(const ui::Form* form, ui::DBGrid* grid)
{
    if (!form || !grid)
        return;
    const std::string s = gridSection(*form, *grid);
    for (int i = 0; i < grid->ColumnCount(); ++i) {
        const ui::Column& c = grid->Columns(i);
        // Keys carry the column's ID because its position is itself one of the saved values. A
        // column with ID 7 standing third and 90 wide is stored as Width7=90 and Index7=2.
        const std::string id = std::to_string(c.ID);
        ini_.writeInteger(s, "Width" + id, c.Width);
        ini_.writeInteger(s, "Index" + id, i);
    }
}

void TMyIni::restoreGridColumns(const ui::Form* form, ui::DBGrid* grid)
{
    if (!form || !grid || grid->ColumnCount() == 0)
        return;
    const std::string s = gridSection(*form, *grid);
    // Moving a column shifts the others: the IDs are noted before anything moves.
    std::vector<int> ids;
    for (int i = 0; i < grid->ColumnCount(); ++i)
        ids.push_back(grid->Columns(i).ID);
    // The position is searched again for each ID, since earlier moves may have shifted it. Take
    // columns 1,2,3 saved in the order 3,1,2: moving 1 to index 1 gives 2,1,3, moving 2 to index 2
    // gives 1,3,2, and moving 3 to index 0 gives 3,1,2.
    for (int id : ids) {
        int at = -1;
        for (int i = 0; i < grid->ColumnCount() && at < 0; ++i)
            if (grid->Columns(i).ID == id)
                at = i;
        if (at < 0)
            continue;
        ui::Column& c = grid->Columns(at);
        const std::string key = std::to_string(id);
        // The width is set before the move, while the reference still stands for this column. A
        // column without stored values keeps its width and place, because both defaults are its
        // present ones.
        c.Width = ini_.readInteger(s, "Width" + key, c.Width);
        const int to = ini_.readInteger(s, "Index" + key, at);
        if (to != at)
            grid->MoveColumn(at, to);
    }
    // Needed even when nothing moved, as the widths were written directly into the columns.
    grid->ColumnsChanged();
}

} // namespace kyutils
