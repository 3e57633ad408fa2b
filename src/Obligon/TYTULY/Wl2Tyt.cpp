/*
 * Turns the owners read for a title's account into the title's debtors. Each owner is copied into
 * a new entry with its own role letter, and reading errors are rethrown with the method's name
 * added to their text.
 */
#include "Wl2Tyt.h"

#include "NOMARIS/Podmiot.h"
#include "Tytul.h"
#include "manager/config/VKException.h"
#include "swm/WlascReader.h"
#include "swm/Wlasciciel.h"

namespace {

const char* wl2TytRola(int rodzaj)
{
    switch (rodzaj) {
    case swm::Wlasciciel::Glowny: return "G";
    case swm::Wlasciciel::Wspolwlasciciel: return "I";
    default: return "P";
    }
}

}  // namespace

void Wl2Tyt::addWl(const TytulID& _Id, Tytul& _Tyt)
{
    try {
        swm::WlascReader czytnik(_Id.getIdSystemu());
        const swm::Wlasciciele wl = czytnik.read(mng::EntityID(_Id.getIdSystemu(), _Id.getIdKontaW()), 1);
        for (const swm::Wlasciciel& w : wl) {
            TytulPodmiot p;
            p.setIdAdresuKor(w.hasAdresKor() ? w.getIdAdresuKor() : -1);
            p.setPodmiotID(w.getPodmiot().getPodmiotID());
            p.setStatus(wl2TytRola(w.getRodzaj()));
            p.setWybor("T");
            // The main owner is set as the title's main debtor and then also appended below, so it
            // appears in both places. A second main owner would replace the first one's entry and
            // authority.
            if (p.getStatus() == "G") {
                _Tyt.setPodmiot(p);
                _Tyt.setOrgan(w.getPodmiot().getUs().text());
            }
            _Tyt.addPodmiot(p);
        }
    } catch (const core::Exception& e) {
        const std::string tekst = e.message() + "\rvoid Wl2Tyt::addWl(const TytulID & _Id, Tytul & _Tyt)";
        throw mng::VKEDefault(tekst, tekst, "Obligon\\TYTULY\\lib\\source\\Wl2Tyt", "Wl2Tyt::addWl", 64);
    }
}
