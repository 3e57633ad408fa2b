#pragma once
// The program INI file (core::ProgramSettingsFile: the name the program sets, by default the
// executable's name with ".INI", beside it, in any letter case). Typed reads with
// defaults, writes that reach the file at once, and the layout of windows and grid columns.
#include <string>
#include <string_view>

#include "core/DateTime.h"
#include "core/IniFile.h"

namespace ui {
class Form;
class DBGrid;
}

namespace kyutils {

class TMyIni {
public:
    TMyIni();
    explicit TMyIni(const std::string& path);

    // The program INI file's full name, resolved at each call.
    static std::string programIniName();

    // The INI file's folder with its trailing delimiter.
    std::string getDir() const;
    const std::string& fileName() const { return ini_.fileName(); }
    // The underlying file, for the sections and keys the callers list or erase.
    core::IniFile& file() { return ini_; }

    std::string readString(std::string_view section, std::string_view key, std::string_view def) const;
    int readInteger(std::string_view section, std::string_view key, int def) const;
    bool readBool(std::string_view section, std::string_view key, bool def) const;
    double readFloat(std::string_view section, std::string_view key, double def) const;
    core::TDateTime readDateTime(std::string_view section, std::string_view key, core::TDateTime def) const;

    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeInteger(std::string_view section, std::string_view key, int value);
    void writeBool(std::string_view section, std::string_view key, bool value);
    void writeDateTime(std::string_view section, std::string_view key, core::TDateTime value);

    // Section = the form's name; keys "Top", "Left", "Height", "Width".
    void saveFormPosition(const ui::Form* form);
    // A form never saved goes to the top left corner and keeps its size.
    void restoreFormPosition(ui::Form* form);
    // Section = form name + "_" + grid name; keys "Width<ID>" and "Index<ID>" per column.
    void saveGridColumns(const ui::Form* form, ui::DBGrid* grid);
    void restoreGridColumns(const ui::Form* form, ui::DBGrid* grid);

private:
    core::IniFile ini_;
};

} // namespace kyutils
