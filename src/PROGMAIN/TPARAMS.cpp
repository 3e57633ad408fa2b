#include "TPARAMS.h"

#include "core/Exception.h"
#include "core/Files.h"
#include "core/IniFile.h"

#include <cmath>

namespace {

constexpr const char* kPliki = "PLIKI";
constexpr const char* kKwoty = "KWOTY";
constexpr const char* kKursy = "KURSY_WALUT";
constexpr const char* kSalda = "SALDA";

bool readSwitch(const core::IniFile& ini, const char* key)
{
    return ini.readString(kPliki, key, "NIE") == "TAK";
}

}  // namespace

TPARAMS::TPARAMS(const std::string& folder) : SciezkaBazyDanych(defaultFolder()), folder_(folder) {}

std::string TPARAMS::defaultFolder() { return core::IncludeTrailingPathDelimiter(core::programFolder()); }

std::string TPARAMS::fileName() const
{
    // The program's settings folder unless one is given; Velmora names its settings file
    // "VELMORA.INI" at start, so TMyIni and this class share one file.
    return core::SettingsFile(folder_.empty() ? core::ExtractFilePath(core::ProgramSettingsFile()) : folder_,
                              "VELMORA.INI");
}

bool TPARAMS::read()
{
    // The INI class reads an unreadable file as empty, which would put every key back to
    // its default: such a file is reported and the values in memory stay.
    const std::string file = fileName();
    if (core::FileExists(file) || core::DirectoryExists(file)) {
        try {
            core::readFileBytes(file);
        } catch (const std::exception& e) {
            if (!reported_ && reporter_) {
                reported_ = true;
                reporter_("Nie można odczytać pliku ustawień programu " + file + ":\n" + e.what());
            }
            return false;
        }
    }
    const core::IniFile ini(file);
    SciezkaBazyDanych = ini.readString(kPliki, "SciezkaBazyDanych", defaultFolder());
    NazwaSerweraBazy = ini.readString(kPliki, "NazwaSerweraBazy", "??");
    SciezkaDoKolejki = ini.readString(kPliki, "SciezkaDoKolejki", defaultFolder());
    KontoWyciagu = ini.readString(kPliki, "KontoWyciagu", "");
    KodWyciagu = ini.readInteger(kPliki, "KodWyciagu", 5);
    MinimalnaKwota = ini.readFloat(kKwoty, "MinimalnaKwota", 100.0);
    OstatniDokument = ini.readString(kKwoty, "OstatniDokument", "K");
    KursDolara = ini.readFloat(kKursy, "KursDolara", 0);
    KursMarki = ini.readFloat(kKursy, "KursMarki", 0);
    KursEuro = ini.readFloat(kKursy, "KursEuro", 0);
    SaldoPocz = ini.readFloat(kSalda, "Saldo pocz", 0);
    Rok = int(std::trunc(ini.readFloat(kSalda, "Rok", 2003)));
    EdycjaWzorca = readSwitch(ini, "EdycjaWzorca");
    ZapisDoKolejki = readSwitch(ini, "ZapisDoKolejki");
    DrukNumeruOperatora = readSwitch(ini, "DrukNumeruOperatora");
    return true;
}

bool TPARAMS::write()
{
    try {
        core::IniFile ini(fileName());
        auto sw = [](bool on) { return on ? "TAK" : "NIE"; };
        ini.writeString(kPliki, "SciezkaBazyDanych", SciezkaBazyDanych);
        ini.writeString(kPliki, "SciezkaDoKolejki", SciezkaDoKolejki);
        ini.writeInteger(kPliki, "KodWyciagu", KodWyciagu);
        ini.writeString(kPliki, "KontoWyciagu", KontoWyciagu);
        ini.writeString(kPliki, "EdycjaWzorca", sw(EdycjaWzorca));
        ini.writeString(kPliki, "ZapisDoKolejki", sw(ZapisDoKolejki));
        ini.writeString(kPliki, "DrukNumeruOperatora", sw(DrukNumeruOperatora));
        ini.writeFloat(kKwoty, "MinimalnaKwota", MinimalnaKwota);
        ini.writeFloat(kKursy, "KursDolara", KursDolara);
        ini.writeFloat(kKursy, "KursMarki", KursMarki);
        ini.writeFloat(kKursy, "KursEuro", KursEuro);
        ini.writeFloat(kSalda, "Saldo pocz", SaldoPocz);
        ini.writeFloat(kSalda, "Rok", double(Rok));
        return true;
    } catch (const std::exception&) {
        return false;  // the file keeps its old contents
    }
}

TPARAMS& Parametry()
{
    static TPARAMS params;
    static const bool loaded = params.read();
    (void)loaded;
    return params;
}
