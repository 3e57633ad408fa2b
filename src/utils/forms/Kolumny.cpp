#include "utils/forms/Kolumny.h"

#include "core/Exception.h"
#include "core/IniFile.h"
#include "print/Report.h"
#include "utils/kyutils/TMyIni.h"

#include <stdexcept>

namespace kyutils {

void KolAtrib::read(const core::IniFile& ini, const std::string& s)
{
    Left = ini.readInteger(s, "Left", -1);
    Width = ini.readInteger(s, "Width", -1);
    Charset = ini.readInteger(s, "Charset", 1);
    Font.Color = ui::Color(ini.readInteger(s, "Color", -16777208));
    Height = ini.readInteger(s, "Height", -11);
    Font.Name = ini.readString(s, "Name", "MS Sans Serif");
    Pitch = ini.readInteger(s, "Pitch", 0);
    Font.Size = ini.readInteger(s, "Size", 8);  // after the height: the size decides
    Font.Bold = ini.readBool(s, "StyleBold", false);
    Font.Italic = ini.readBool(s, "StyleItalic", false);
    Font.Underline = ini.readBool(s, "StyleUnderline", false);
    Font.StrikeOut = ini.readBool(s, "StyleStrikeOut", false);
}

void KolAtrib::write(core::IniFile& ini, const std::string& s) const
{
    ini.writeInteger(s, "Left", Left);
    ini.writeInteger(s, "Width", Width);
    ini.writeInteger(s, "Charset", Charset);
    ini.writeInteger(s, "Color", int(Font.Color));
    ini.writeInteger(s, "Height", Height);
    ini.writeString(s, "Name", Font.Name);
    ini.writeInteger(s, "Pitch", Pitch);
    ini.writeInteger(s, "Size", Font.Size);
    ini.writeBool(s, "StyleBold", Font.Bold);
    ini.writeBool(s, "StyleItalic", Font.Italic);
    ini.writeBool(s, "StyleUnderline", Font.Underline);
    ini.writeBool(s, "StyleStrikeOut", Font.StrikeOut);
}

prn::ReportControl* Kolumna::getCtrl(std::size_t index) const
{
    if (index >= ctrls_.size())
        throw std::out_of_range("invalid vector<T> subscript");
    return ctrls_[index];
}

void Kolumna::apply(const KolAtrib& a)
{
    atrib_ = a;
    set_ = true;
    // Report positions are in millimetres; the attributes in screen pixels (96 per inch).
    constexpr double mmPerPixel = 25.4 / 96.0;
    for (prn::ReportControl* c : ctrls_)
    {
        c->Left = a.Left * mmPerPixel;
        c->Width = a.Width * mmPerPixel;
        c->Font.Name = a.Font.Name;
        c->Font.Size = a.Font.Size;
    }
}

void Kolumna::read(const core::IniFile& ini)
{
    KolAtrib a;
    a.read(ini, name_);
    if (a.Width <= 0)
        set_ = false;
    else
        apply(a);
}

Kolumna Kolumny::getKolumna(const std::string& name) const
{
    auto it = columns_.find(name);
    if (it == columns_.end())
        throw core::Exception("Błąd w funkcji kyutils::Kolumna Kolumny::getKolumna(const String & _Name) const");
    return it->second;
}

Kolumna& Kolumny::column(const std::string& name) { return columns_.try_emplace(name, name).first->second; }

void Kolumny::readAll(const core::IniFile& ini)
{
    for (auto& [name, k] : columns_)
        k.read(ini);
}

void Kolumny::readAll()
{
    const core::IniFile ini(TMyIni::programIniName());
    readAll(ini);
}

void Kolumny::save() const
{
    core::IniFile ini(TMyIni::programIniName());
    for (const auto& [name, k] : columns_)
        k.Atrib().write(ini, name);
}

ActiveRap& ActiveRap::getInstance()
{
    static ActiveRap holder;
    return holder;
}

}  // namespace kyutils
