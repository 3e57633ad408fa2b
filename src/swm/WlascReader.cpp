#include "swm/WlascReader.h"

#include <map>

#include "core/Text.h"

namespace swm {

namespace {

std::map<int, FabrykaCzytnika>& fabrykiCzytnikow() {
    static auto* f = new std::map<int, FabrykaCzytnika>();
    return *f;
}

}  // namespace

std::string adresJednaLinia(const nms::Adres& a) {
    // Parts of blanks only count as missing.
    const std::string ulica = core::Trim(a.getUlica().text());
    const std::string miasto = core::Trim(a.getMiasto().text());
    const std::string poczta = core::Trim(a.getPoczta().text());
    const std::string kod = core::Trim(a.getKod().text());
    const std::string dom = core::Trim(a.getDom().text());
    const std::string lokal = core::Trim(a.getLokal().text());
    std::string s;
    if (!ulica.empty() && !miasto.empty() && !core::AnsiSameText(miasto, poczta)) s = miasto + ", ";
    if (ulica.empty()) {
        s += miasto;
    } else {
        const std::string typ = core::Trim(a.getTypUlicy().text());
        if (!typ.empty()) s += typ + " ";
        s += ulica;
    }
    if (!dom.empty()) s += (s.empty() ? "" : " ") + dom;
    if (!lokal.empty()) s += " m." + lokal;
    std::string pocztowa = kod;
    const std::string miejsce = poczta.empty() ? miasto : poczta;
    if (!miejsce.empty()) {
        if (!pocztowa.empty()) pocztowa += " ";
        pocztowa += miejsce;
    }
    if (!pocztowa.empty()) {
        if (!s.empty()) s += ", ";
        s += pocztowa;
    }
    return s;
}

void Wlasciciel::setUdzial(int licznik, int mianownik) {
    if (licznik < 0 || mianownik <= 0 || mianownik < licznik) {
        udzialL_ = -1;
        udzialM_ = 1;
    } else {
        udzialL_ = licznik;
        udzialM_ = mianownik;
    }
}

std::string Wlasciciel::getUdzialText() const {
    if (!czyUdzialOkreslony()) return {};
    return std::to_string(udzialL_) + "/" + std::to_string(udzialM_);
}

void rejestrujCzytnikWlascicieli(int idSystemu, FabrykaCzytnika fabryka) {
    if (fabryka)
        fabrykiCzytnikow()[idSystemu] = std::move(fabryka);
    else
        fabrykiCzytnikow().erase(idSystemu);
}

WlascReader::WlascReader(const mng::SysID& system) {
    auto& f = fabrykiCzytnikow();
    auto it = f.find(system.getID());
    if (it == f.end())
        throw VKEUndefinedFct("Brak zdefiniowanych interfejsów dla systemu '" + std::to_string(system.getID()) + "'",
                              "swm\\WlascReader", "WlascReader::WlascReader", __LINE__);
    czytnik_ = it->second();
}

WlascReader::~WlascReader() = default;

Wlasciciele WlascReader::read(const mng::EntityID& konto, int selektor) { return czytnik_->read(konto, selektor); }

}  // namespace swm
