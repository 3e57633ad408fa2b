#pragma once
// Settings of the payment-order module, kept in "REMITTA.INI" (Windows-1250): sheet layout
// and its geometry in tenths of a millimetre, printing flags, the home-banking export, the
// printer font and port, and twenty ready-made payment titles. One object per process:
// przelewy::ustawienia.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/PlConv.h"

namespace core {
class IniFile;
}

namespace przelewy {

// Section names.
inline constexpr const char* SEKCJA_OGOLNE = "Ogólne";
inline constexpr const char* SEKCJA_TYTULEM = "Tytułem";
inline constexpr const char* SEKCJA_PODATKI = "Podatki";
inline constexpr const char* SEKCJA_PODATKI2 = "Podatki 2";
inline constexpr const char* SEKCJA_PRZELEW = "Przelew";

constexpr int LICZBA_TYTULOW = 20;
constexpr int LICZBA_RODZAJOW = 8;

class params {
public:
    params();

    std::string plik = ".\\REMITTA.INI";
    int wersjaKfg = 201;
    int rodzaj = 4;               // form type code (LB_PRZEL)
    bool duzeLitery = false;
    bool dataDruk = true;
    bool drukForm = false;
    bool zlcRachDzielony = true;
    bool odbRachDzielony = true;
    int lptNo = -1;               // use getLptNo/setLptNo
    int lptPln = 0;
    int lptTryb = 1;
    int formatPel = 0;
    std::string plikPel;
    int stronaKodowaPel = core::PlConv::PL_WIN;
    bool pominSepPel = false;
    std::string fNazwa = "Arial";
    int fRozmiar = 10;
    unsigned char fCharset = 1;
    std::string dbSciezka = ".\\DB";

    // Layout, tenths of a millimetre.
    int mrgLewy1 = 65;
    int mrgLewy2 = 1550;
    int mrgGorny1 = 10;
    int mrgGorny2 = 1060;
    int szerokosc = 1355;
    int wysokosc = 1025;
    int wierszWys = 85;
    int wierszNapis = 15;
    int dxNazwa = 10;
    int dxRach1 = 105;
    int dxRach2 = 505;
    int dxZnak = 400;
    int dxPln = -1;
    int dxKwota = 750;
    int dxTypId = 755;
    int dxOkresRok = 955;
    int dxOkresTyp = 1060;
    int dxOkresNr1 = 1110;
    int dxOkresNr2 = 1210;
    int dxZobow = 310;
    int qSzerokosc = 510;
    int qWysokosc = 695;
    int qWierszWys = 85;
    int qWierszNapis = 15;
    int qLmarg = 0;

    std::array<std::string, LICZBA_TYTULOW> tytulem;  // titles 1 to 20
    core::PlConv konwerter{core::PlConv::PL_WIN, core::PlConv::PL_WIN};

    // The whole file; false when it could not be read (fields read so far keep their values).
    bool czytaj();
    // General keys, the current form type's layout and the titles, in one write.
    bool zapisz();
    // The tax family's form type and layout.
    bool czytajPodatki();
    void czytajUklad(const core::IniFile& ini, std::string_view section);
    void zapiszUklad(core::IniFile& ini, std::string_view section) const;
    // The layout of the current form type's section; always false.
    bool czytajUkladBiezacy();

    std::string sekcjaUkladu() const;
    int getRodzajIndex() const;
    // Switches to the form type of the index and reloads the file for its family
    // (nothing at all when the index is the current one).
    void setRodzajIndex(int index);

    int getKodBazy() const { return konwerter.getFrom(); }
    int getKodEkranu() const { return konwerter.getTo(); }
    void setKodBazy(int cp) { konwerter.setFrom(cp); }
    void setKodEkranu(int cp) { konwerter.setTo(cp); }

    int getLptNo() const;
    void setLptNo(int port);
    int getLptPln() const;
    void setLptPln(int cp);
    int getLptTryb() const;
    void setLptTryb(int mode);

    // The non-empty titles in number order.
    void wypelnijTytuly(std::vector<std::string>& list) const;
};

// Form type code and layout section of a combo index (0 to 7).
int kodRodzaju(int index);
const char* sekcjaRodzaju(int code);

extern params ustawienia;

} // namespace przelewy
