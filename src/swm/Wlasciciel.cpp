#include "swm/Wlasciciel.h"

#include "core/Text.h"

namespace swm {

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

std::string Wlasciciel::formatAdres(const nms::Adres& a) {
    const std::string miasto = a.getMiasto().text();
    const std::string poczta = a.getPoczta().text();
    std::string miejsce = poczta.empty() ? miasto : poczta;
    if (!a.getKod().text().empty()) miejsce = a.getKod().text() + " " + miejsce;
    std::string line = a.getUlicaText(false);
    if (!a.getUlica().text().empty() && !core::AnsiSameText(miasto, poczta)) line = miasto + ", " + line;
    if (!miejsce.empty()) line += (line.empty() ? "" : ", ") + miejsce;
    return line;
}

void Wlasciciel::setAdresKor(const nms::Adres& adres) {
    adresKor_ = adres;
    maAdresKor_ = adres.getId().isDefined() || !adres.getAdresText(true).empty();
}

std::string Wlasciciel::nazwaPodmiotu(const nms::Podmiot& p) { return p.getNazwa(); }

std::string Wlasciciel::nipPodmiotu(const nms::Podmiot& p) { return p.getNip().text(); }

}  // namespace swm
