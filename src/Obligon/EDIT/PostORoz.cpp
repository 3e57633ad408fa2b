#include "Obligon/EDIT/PostORoz.h"

#include "Obligon/EDIT/Makra.h"
#include "core/Convert.h"
#include "konta/DBCounter.h"

namespace edit {

PostORoz& PostORoz::instance()
{
    static PostORoz p;
    return p;
}

PostORoz::PostORoz()
{
    ptr::MacroTable makra;
    for (const MakroPOR& m : makraPOR())
        makra[m.nazwa] = ptr::TMethodItem{m.funkcja, ""};
    EditorKonfig k;
    k.setMacros(makra);
    k.setSection("POR EDITOR");
    k.setWzorzecDomyslny("POR.DOK");
    k.setNazwaDokumentu("Postanowienie o rozksięgowaniu");
    setKonfig(k);
}

PostORoz::~PostORoz() = default;

std::string PostORoz::getIdSys() const { return core::IntToStr(idKW_.getId1()); }

std::string PostORoz::numerPostanowienia()
{
    if (podglad())
        return "_____";
    if (numerDla_ != 0 && numerDla_ == numerDokumentu())
        return numer_;
    hvtools::DBCounter licznik;
    // A value that cannot be reserved raises to the template engine, which reports it.
    licznik.setRethrow(1);
    licznik.addCode(core::YearOf(dataKsg_), mng::SysID(8), "OBLPOR", "Licznik POR", 0);
    const int wartosc = licznik.getValue();
    try {
        licznik.apply(wartosc);
    } catch (...) {
        try {
            licznik.cancel(wartosc);
        } catch (...) {
        }
        throw;
    }
    numer_ = core::IntToStr(wartosc);
    if (numer_.size() < 5)
        numer_.insert(0, 5 - numer_.size(), '0');
    numerDla_ = numerDokumentu();
    return numer_;
}

}  // namespace edit
