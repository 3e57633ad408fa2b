#pragma once
// Named columns of a printed report, each made of report labels, with layout overrides
// read from the program INI file (one section per column), and the process-wide holder
// of the column set of the report being printed.
#include "ui/Graphics.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace core {
class IniFile;
}
namespace prn {
class ReportControl;
}

namespace kyutils {

struct KolAtrib {
    int Left = 0;   // pixels
    int Width = 0;  // pixels
    ui::Font Font;
    // Font properties ui::Font does not carry, kept as the INI file gives them.
    int Charset = 1;
    int Height = -11;
    int Pitch = 0;

    // Fills the attributes from the section; missing keys take the defaults.
    void read(const core::IniFile& ini, const std::string& section);
    // Writes every key that read() takes.
    void write(core::IniFile& ini, const std::string& section) const;
};

class Kolumna {
public:
    explicit Kolumna(std::string name = {}) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    const KolAtrib& Atrib() const { return atrib_; }
    bool AtribSet() const { return set_; }

    void addCtrl(prn::ReportControl* label) { ctrls_.push_back(label); }
    // The label at that position; std::out_of_range "invalid vector<T> subscript" outside.
    prn::ReportControl* getCtrl(std::size_t index) const;
    std::size_t ctrlCount() const { return ctrls_.size(); }

    // Takes the attributes and gives every label the left, width, font name and size.
    void apply(const KolAtrib& a);
    // From the section named like the column; a width of 0 or less only clears the flag.
    void read(const core::IniFile& ini);

private:
    std::string name_;
    KolAtrib atrib_;
    std::vector<prn::ReportControl*> ctrls_;  // not owned
    bool set_ = false;
};

class Kolumny {
public:
    // A copy of the column; core::Exception when the set has no column of that name.
    Kolumna getKolumna(const std::string& name) const;
    // The column for change, made empty first when missing.
    Kolumna& column(const std::string& name);
    int count() const { return int(columns_.size()); }
    const std::map<std::string, Kolumna>& columns() const { return columns_; }
    // Every column reads its section, in name order.
    void readAll(const core::IniFile& ini);
    // The same from the program INI file (TMyIni).
    void readAll();
    // Every column's attributes to its section of the program INI file.
    void save() const;

    std::string Text;

private:
    std::map<std::string, Kolumna> columns_;
};

// The column set of the report being printed (none unless a report places one).
class ActiveRap {
public:
    static ActiveRap& getInstance();
    Kolumny* getColumns() const { return columns_.get(); }
    void setColumns(std::unique_ptr<Kolumny> c) { columns_ = std::move(c); }
    int getValue() const { return value_; }
    void setValue(int v) { value_ = v; }

private:
    ActiveRap() = default;
    std::unique_ptr<Kolumny> columns_;
    int value_ = 0;
};

}  // namespace kyutils
