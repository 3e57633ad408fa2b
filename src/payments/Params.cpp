#include "payments/Params.h"

#include "core/Exception.h"
#include "core/Files.h"
#include "core/IniFile.h"
#include "payments/Przelew.h"

#include <optional>

namespace przelewy {

params ustawienia;

namespace {

struct ParamsRodzaj {
    int kod;
    const char* sekcja;
};

// Combo index order.
constexpr ParamsRodzaj paramsRodzaje[LICZBA_RODZAJOW] = {
    {4, "2X2 Przelew"},       {2, "2X1 Przelew"},       {3, "1X2 Przelew"}, {22, "2X2 Potwierdzenie"},
    {21, "1X2 Potwierdzenie"}, {1, "1X1 Przelew"},       {14, "Podatki"},    {12, "Podatki 2"},
};

// The file's bytes as an INI in memory; an absent file is empty, an unreadable one none.
std::optional<core::IniFile> paramsWczytaj(const std::string& plik)
{
    const std::string path = core::nativePath(plik);
    if (!core::FileExists(path))
        return core::IniFile::inMemory({});
    try {
        return core::IniFile::inMemory(core::readFileBytes(path));
    } catch (const core::Exception&) {
        return std::nullopt;
    }
}

bool paramsFlaga(const core::IniFile& ini, std::string_view section, std::string_view key, bool def)
{
    return ini.readBool(section, key, def, core::IniBool::ExactlyOne);
}

bool paramsSekcjaPodatkowa(std::string_view section)
{
    return section == SEKCJA_PODATKI || section == SEKCJA_PODATKI2;
}

std::string paramsKluczTytulu(int number)
{
    return "TYTULEM" + std::to_string(number);
}

} // namespace

int kodRodzaju(int index)
{
    return index >= 0 && index < LICZBA_RODZAJOW ? paramsRodzaje[index].kod : -1;
}

const char* sekcjaRodzaju(int code)
{
    for (const auto& r : paramsRodzaje)
        if (r.kod == code)
            return r.sekcja;
    return SEKCJA_PRZELEW;
}

params::params() = default;

std::string params::sekcjaUkladu() const
{
    return sekcjaRodzaju(rodzaj);
}

int params::getRodzajIndex() const
{
    for (int i = 0; i < LICZBA_RODZAJOW; ++i)
        if (paramsRodzaje[i].kod == rodzaj)
            return i;
    return 0;
}

void params::setRodzajIndex(int index)
{
    if (index == getRodzajIndex())
        return;
    if (index >= 0 && index < LICZBA_RODZAJOW)
        rodzaj = paramsRodzaje[index].kod;
    if (czyPodatkowy(index))
        czytajPodatki();
    else
        czytaj();
}

int params::getLptNo() const
{
    return rodzaj == 1 && lptNo >= 0 && lptNo <= 4 ? lptNo : -1;
}

void params::setLptNo(int port)
{
    lptNo = port >= 0 && port <= 4 && rodzaj == 1 ? port : -1;
}

int params::getLptPln() const
{
    return lptPln >= 1 && lptPln <= 5 ? lptPln : 0;
}

void params::setLptPln(int cp)
{
    lptPln = cp >= 1 && cp <= 5 ? cp : 0;
}

int params::getLptTryb() const
{
    return lptTryb == 0 || lptTryb == 2 ? lptTryb : 1;
}

void params::setLptTryb(int mode)
{
    lptTryb = mode == 0 || mode == 2 ? mode : 1;
}

void params::wypelnijTytuly(std::vector<std::string>& list) const
{
    list.clear();
    for (const auto& t : tytulem)
        if (!t.empty())
            list.push_back(t);
}

void params::czytajUklad(const core::IniFile& ini, std::string_view s)
{
    mrgLewy1 = ini.readInteger(s, "MRG_LEWY1", mrgLewy1);
    mrgLewy2 = ini.readInteger(s, "MRG_LEWY2", mrgLewy2);
    mrgGorny1 = ini.readInteger(s, "MRG_GORNY1", mrgGorny1);
    mrgGorny2 = ini.readInteger(s, "MRG_GORNY2", mrgGorny2);
    szerokosc = ini.readInteger(s, "SZEROKOSC", szerokosc);
    wysokosc = ini.readInteger(s, "WYSOKOSC", wysokosc);
    wierszWys = ini.readInteger(s, "WIERSZ_WYS", wierszWys);
    wierszNapis = ini.readInteger(s, "WIERSZ_NAPIS", wierszNapis);
    dxNazwa = ini.readInteger(s, "DX_NAZWA", dxNazwa);
    dxRach1 = ini.readInteger(s, "DX_RACH1", dxRach1);
    dxRach2 = ini.readInteger(s, "DX_RACH2", dxRach2);
    dxZnak = ini.readInteger(s, "DX_ZNAK", dxZnak);
    dxPln = ini.readInteger(s, "DX_PLN", dxPln);
    dxKwota = ini.readInteger(s, "DX_KWOTA", dxKwota);
    qSzerokosc = ini.readInteger(s, "Q_SZEROKOSC", qSzerokosc);
    qWysokosc = ini.readInteger(s, "Q_WYSOKOSC", qWysokosc);
    qWierszWys = ini.readInteger(s, "Q_WIERSZ_WYS", qWierszWys);
    qWierszNapis = ini.readInteger(s, "Q_WIERSZ_NAPIS", qWierszNapis);
    qLmarg = ini.readInteger(s, "Q_LMARG", qLmarg);
    if (paramsSekcjaPodatkowa(s)) {
        dxTypId = ini.readInteger(s, "DX_TYPID", 755);
        dxOkresRok = ini.readInteger(s, "DX_OKRES_ROK", 955);
        dxOkresTyp = ini.readInteger(s, "DX_OKRES_TYP", 1060);
        dxOkresNr1 = ini.readInteger(s, "DX_OKRES_NR1", 1110);
        dxOkresNr2 = ini.readInteger(s, "DX_OKRES_NR2", 1210);
        dxZobow = ini.readInteger(s, "DX_ZOBOW", 310);
    }
}

void params::zapiszUklad(core::IniFile& ini, std::string_view s) const
{
    ini.writeInteger(s, "MRG_LEWY1", mrgLewy1);
    ini.writeInteger(s, "MRG_LEWY2", mrgLewy2);
    ini.writeInteger(s, "MRG_GORNY1", mrgGorny1);
    ini.writeInteger(s, "MRG_GORNY2", mrgGorny2);
    ini.writeInteger(s, "SZEROKOSC", szerokosc);
    ini.writeInteger(s, "WYSOKOSC", wysokosc);
    ini.writeInteger(s, "WIERSZ_WYS", wierszWys);
    ini.writeInteger(s, "WIERSZ_NAPIS", wierszNapis);
    ini.writeInteger(s, "DX_NAZWA", dxNazwa);
    ini.writeInteger(s, "DX_RACH1", dxRach1);
    ini.writeInteger(s, "DX_RACH2", dxRach2);
    ini.writeInteger(s, "DX_ZNAK", dxZnak);
    ini.writeInteger(s, "DX_PLN", dxPln);
    ini.writeInteger(s, "DX_KWOTA", dxKwota);
    ini.writeInteger(s, "Q_SZEROKOSC", qSzerokosc);
    ini.writeInteger(s, "Q_WYSOKOSC", qWysokosc);
    ini.writeInteger(s, "Q_WIERSZ_WYS", qWierszWys);
    ini.writeInteger(s, "Q_WIERSZ_NAPIS", qWierszNapis);
    ini.writeInteger(s, "Q_LMARG", qLmarg);
    if (paramsSekcjaPodatkowa(s)) {
        ini.writeInteger(s, "DX_TYPID", dxTypId);
        ini.writeInteger(s, "DX_OKRES_ROK", dxOkresRok);
        ini.writeInteger(s, "DX_OKRES_TYP", dxOkresTyp);
        ini.writeInteger(s, "DX_OKRES_NR1", dxOkresNr1);
        ini.writeInteger(s, "DX_OKRES_NR2", dxOkresNr2);
        ini.writeInteger(s, "DX_ZOBOW", dxZobow);
    }
}

bool params::czytaj()
{
    auto file = paramsWczytaj(plik);
    if (!file)
        return false;
    const core::IniFile& ini = *file;
    try {
        const char* o = SEKCJA_OGOLNE;
        wersjaKfg = ini.readInteger(o, "KFG_WERSJA", -1);
        rodzaj = ini.readInteger(o, "LB_PRZEL", 4);
        duzeLitery = paramsFlaga(ini, o, "DUZE_LITERY", false);
        dataDruk = paramsFlaga(ini, o, "DATA_DRUK", true);
        drukForm = paramsFlaga(ini, o, "DRUK_FORM", false);
        dbSciezka = ini.readString(o, "DB_SCIEZKA", ".\\DB");
        fNazwa = ini.readString(o, "F_NAZWA", "Arial New");
        fRozmiar = ini.readInteger(o, "F_ROZMIAR", 10);
        fCharset = static_cast<unsigned char>(ini.readInteger(o, "F_CHARSET", 1));
        formatPel = ini.readInteger(o, "FORMAT_PEL", 0);
        plikPel = ini.readString(o, "PLIK_PEL", "");
        stronaKodowaPel = core::PlConv::codePageOf(ini.readString(o, "STRONA_KODOWA_PEL", "PL_WIN"));
        pominSepPel = paramsFlaga(ini, o, "POMIN_SEP_PEL", false);
        zlcRachDzielony = ini.valueExists(o, "ZLC_NR_RACH_DZIELONY")
                              ? paramsFlaga(ini, o, "ZLC_NR_RACH_DZIELONY", true)
                              : paramsFlaga(ini, o, "NR_RACH_DZIELONY", true);
        odbRachDzielony = ini.valueExists(o, "ODB_NR_RACH_DZIELONY")
                              ? paramsFlaga(ini, o, "ODB_NR_RACH_DZIELONY", true)
                              : paramsFlaga(ini, o, "NR_RACH_DZIELONY", true);
        setKodBazy(core::PlConv::codePageOf(ini.readString(o, "PL_STD", "PL_MAZ")));
        setKodEkranu(core::PlConv::codePageOf(ini.readString(o, "PL_DISP", "PL_WIN")));
        czytajUklad(ini, wersjaKfg == -1 ? std::string(SEKCJA_PRZELEW) : sekcjaUkladu());
        for (int i = 0; i < LICZBA_TYTULOW; ++i)
            tytulem[static_cast<std::size_t>(i)] = ini.readString(SEKCJA_TYTULEM, paramsKluczTytulu(i + 1), "");
        setLptNo(ini.readInteger(o, "LPT_NO", -1));
        setLptPln(ini.readInteger(o, "LPT_PLN", -1));
        setLptTryb(ini.readInteger(o, "LPT_TRYB", -1));
    } catch (const core::Exception&) {
        return false;
    }
    return true;
}

bool params::zapisz()
{
    auto file = paramsWczytaj(plik);
    if (!file)
        return false;
    core::IniFile& ini = *file;
    try {
        const char* o = SEKCJA_OGOLNE;
        ini.writeInteger(o, "KFG_WERSJA", wersjaKfg == -1 ? 201 : wersjaKfg);
        ini.writeInteger(o, "LB_PRZEL", rodzaj);
        ini.writeBool(o, "DUZE_LITERY", duzeLitery);
        ini.writeBool(o, "DATA_DRUK", dataDruk);
        ini.writeBool(o, "ZLC_NR_RACH_DZIELONY", zlcRachDzielony);
        ini.writeBool(o, "ODB_NR_RACH_DZIELONY", odbRachDzielony);
        ini.writeBool(o, "DRUK_FORM", drukForm);
        ini.writeString(o, "PL_STD", core::PlConv::codePageName(getKodBazy()));
        ini.writeString(o, "PL_DISP", core::PlConv::codePageName(getKodEkranu()));
        ini.writeString(o, "DB_SCIEZKA", dbSciezka);
        ini.writeString(o, "F_NAZWA", fNazwa);
        ini.writeInteger(o, "F_ROZMIAR", fRozmiar);
        ini.writeInteger(o, "F_CHARSET", fCharset);
        ini.writeInteger(o, "FORMAT_PEL", formatPel);
        ini.writeString(o, "PLIK_PEL", plikPel);
        ini.writeString(o, "STRONA_KODOWA_PEL", core::PlConv::codePageName(stronaKodowaPel));
        ini.writeBool(o, "POMIN_SEP_PEL", pominSepPel);
        ini.writeInteger(o, "LPT_NO", getLptNo());
        ini.writeInteger(o, "LPT_PLN", getLptPln());
        ini.writeInteger(o, "LPT_TRYB", getLptTryb());
        zapiszUklad(ini, sekcjaUkladu());
        for (int i = 0; i < LICZBA_TYTULOW; ++i)
            ini.writeString(SEKCJA_TYTULEM, paramsKluczTytulu(i + 1), tytulem[static_cast<std::size_t>(i)]);
        // One replacement of the whole file: a failed save leaves the old file whole.
        core::writeFileBytes(core::nativePath(plik), ini.memoryBytes());
    } catch (const core::Exception&) {
        return false;
    }
    return true;
}

bool params::czytajPodatki()
{
    auto file = paramsWczytaj(plik);
    if (!file)
        return false;
    const core::IniFile& ini = *file;
    try {
        const char* p = SEKCJA_PODATKI;
        rodzaj = ini.readInteger(p, "LB_PRZEL", 14);
        dbSciezka = ini.readString(p, "DB_SCIEZKA", ".\\DB");
        drukForm = paramsFlaga(ini, p, "DRUK_FORM", false);
        czytajUklad(ini, wersjaKfg == -1 ? std::string(SEKCJA_PODATKI) : sekcjaUkladu());
        setKodBazy(core::PlConv::codePageOf(ini.readString(p, "PL_STD", "PL_MAZ")));
    } catch (const core::Exception&) {
        return false;
    }
    return true;
}

bool params::czytajUkladBiezacy()
{
    if (auto file = paramsWczytaj(plik)) {
        try {
            czytajUklad(*file, sekcjaUkladu());
        } catch (const core::Exception&) {
        }
    }
    return false;
}

} // namespace przelewy
