#include "swm/Konto.h"

#include "NOMARIS/Adres.h"
#include "core/Convert.h"
#include "core/Text.h"
#include "manager/db/Predicate.h"
#include "manager/db/Query.h"

namespace swm {

void Udzial::set(int licznik, int mianownik) {
    if (licznik >= 0 && mianownik > 0 && licznik <= mianownik) {
        licznik_ = licznik;
        mianownik_ = mianownik;
    } else {
        licznik_ = -1;
        mianownik_ = 1;
    }
}

std::string Udzial::toString() const {
    if (!isDefined()) return {};
    return core::IntToStr(licznik_) + "/" + core::IntToStr(mianownik_);
}

std::string Adres::miejscowoscPoczty(bool withKod) const {
    std::string s = poczta_.empty() ? miasto_ : poczta_;
    if (withKod && !kod_.empty()) s = kod_ + " " + s;
    return core::Trim(s);
}

nms::Adres Adres::toAdresRejestru() const {
    nms::Adres a;
    a.setTypAdresu(nms::Defines::taInny);
    a.setMiasto(miasto_);
    a.setUlica(ulica_);
    a.setDom(numer_);
    a.setLokal(lokal_);
    a.setKod(kod_);
    a.setPoczta(miejscowoscPoczty(false));
    a.setTypUlicy(typUl_);
    return a;
}

std::string Adres::getUlicaText() const { return toAdresRejestru().getUlicaText(false); }

std::string Adres::getAdresText(bool withPostOffice) const { return toAdresRejestru().getAdresText(withPostOffice); }

std::string DocId::toString() const { return isDefined() ? core::IntToStr(id_) : "NIEOKREŚLONY"; }

std::string StatusKonta::text(Rodzaj r) {
    switch (r) {
        case Aktualne: return "Aktualne";
        case Archiwalne: return "Archiwalne";
        default: return {};
    }
}

std::string StatusKonta::sqlText(Rodzaj r) { return std::string("'") + char(r) + "'"; }

mng::Dictionary<StatusKonta::Rodzaj> StatusKonta::dictionary() {
    mng::Dictionary<Rodzaj> d(Nieokreslony);
    d.add(Nieokreslony, "");
    d.add(Aktualne, "Aktualne");
    d.add(Archiwalne, "Archiwalne");
    return d;
}

bool StatusKonta::Combo::addPredicate(mng::Query& query, const std::string& column) const {
    if (control()->ItemIndex() < 0) return false;
    query.addWhere(new mng::ComparePredicate(column, sqlText(getRodzaj())));
    return true;
}

char kodVatLetter(const std::string& text, char defaultLetter) {
    if (text.empty()) return defaultLetter;
    for (char k : kodyVat)
        if (text[0] == k) return k;
    return defaultLetter;
}

std::string kodVatLetterText(char letter) {
    switch (letter) {
        case 'A': return "22%";
        case 'B': return "7%";
        case 'C': return "0%";
        case 'D': return "23%";
        case 'E': return "8%";
        case 'N': return "np";
        case 'Z': return "zw.";
        default: return {};
    }
}

std::string kodVatText(const std::string& text) {
    if (text.empty()) return "np";
    const std::string r = kodVatLetterText(kodVatLetter(text, 'U'));
    return r.empty() ? text : r;
}

}  // namespace swm
