#pragma once
// The receipt window in the settlement writers' services: each written row becomes a
// position of the window's receipts (kept also in the writer's list, for the numbers
// message), and execute shows the window. Header only, so that neither module links the
// other; the program (or a test) that links both calls the installer.
#include <memory>

#include "Obligon/KSIEGOWY/KSG_WPLAT/Uslugi.h"
#include "data/Params.h"
#include "obgui/KWITY/GUI/T_FPrintPokw.h"

namespace kwity {

class PokwitowaniaOkno : public ksiegowy::Pokwitowania {
public:
    void setWinien(core::Currency kwota) override
    {
        Pokwitowania::setWinien(kwota);
        okno_.setNaleznosc(kwota);
    }
    void setForma(const std::string& f) override
    {
        Pokwitowania::setForma(f);
        okno_.setForma(f);
    }
    void setRataOd(int r) override
    {
        Pokwitowania::setRataOd(r);
        okno_.setRataOd(r);
    }
    void setRataDo(int r) override
    {
        Pokwitowania::setRataDo(r);
        okno_.setRataDo(r);
    }
    void AddKwit(const ksiegowy::LiniaKwitu& l) override
    {
        Pokwitowania::AddKwit(l);
        data::Params p;
        p.CreateParam("TYP").SetAsString(std::string(1, l.typ));
        p.CreateParam("NUMER_WPL").SetAsInteger(l.numerWpl);
        p.CreateParam("ID_SYSTEMU").SetAsInteger(l.idKW.getId1());
        p.CreateParam("ID_KONTA_W").SetAsInteger(l.idKW.getId2());
        p.CreateParam("DATA_KSG").SetAsDateTime(l.dataKsg);
        p.CreateParam("ID_ZOBOW").SetAsInteger(l.idZobow);
        p.CreateParam("KWOTA").SetAsCurrency(l.kwota);
        p.CreateParam("RATA").SetAsInteger(l.rata);
        p.CreateParam("NOTES").SetAsString(l.notes);
        p.CreateParam("RAZEM").SetAsString(l.razem);
        // The row's principal goes to the current or the overdue column as the writer set it.
        okno_.m_Biezaca = rataBiezaca;
        okno_.AddKwit(p);
    }
    int execute(int pokaz, int druk) override
    {
        // The year's wording and the posting type's name reach the printout and the queue.
        okno_.m_BiezacyRok = biezace;
        okno_.m_Typ = typ;
        return okno_.execute(pokaz != 0, druk != 0);
    }

    T_FPrintPokw& okno() { return okno_; }

private:
    T_FPrintPokw okno_;
};

inline void instalujPokwitowania()
{
    ksiegowy::uslugi().pokwitowania = [] { return std::make_unique<PokwitowaniaOkno>(); };
}

}  // namespace kwity
