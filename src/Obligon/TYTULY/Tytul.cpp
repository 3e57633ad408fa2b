/*
 * Keeps an enforcement title's items in two forms: the list as added and a map that sums them by
 * date, instalment and liability. addItem fills both, clearItems empties both, and roundOdsetki
 * changes both, using the key to find the items behind an entry. Liability names, minimums and
 * rounding digits come from the SlZob dictionary.
 */
#include "Tytul.h"

#include <iterator>
#include <set>

#include "konta/SLZOBDC/SlZob.h"
#include "utils/Varia.h"

std::string TytulItem::getNazwaZobow() const { return fkdict::SlZob::instance().getFullName(idZobow_, " "); }

Tytul::Tytul() : dataWyst_(core::Date()), dataPotw_(core::Date()) {}

void Tytul::setPodmiot(const TytulPodmiot& p)
{
    podmiot_ = p.getPodmiotID();
    for (TytulPodmiot& e : podmioty_) {
        if (e.getPodmiotID() == podmiot_)
            e.setStatus("G");
        else if (e.getStatus() == "G")
            e.setStatus("I");
    }
}

Klucz Tytul::kluczOf(const TytulItem& item)
{
    // Joint charges share liability 0, so two "L" items of liabilities 3 and 5 with equal date and
    // instalment fall into one entry, while without "L" they stay apart.
    return Klucz{item.getDataOds(), item.getRata(), item.getLaczne() == "L" ? 0 : item.getIdZobow()};
}

void Tytul::addItem(const TytulItem& item)
{
    const Klucz k = kluczOf(item);
    // A new key creates an entry with zero sums. On a repeated key the amounts add up, but the
    // other fields set here take the last item's values.
    TytulItem& e = mapa_[k];
    e.setIdZobow(k.idZobow);
    e.setIdKsg(item.getIdKsg());
    e.setRok(item.getRok());
    e.setDataOds(item.getDataOds());
    e.setStatus(item.getStatus());
    e.setRata(item.getRata());
    e.setIdDok(item.getIdDok());
    e.setKwota(e.getKwota() + item.getKwota());
    e.setOdsetki(e.getOdsetki() + item.getOdsetki());
    items_.push_back(item);
}

void Tytul::clearItems()
{
    items_.clear();
    mapa_.clear();
}

TytulItem Tytul::getItem(int i) const
{
    if (i < 0) return {};
    if (lzp_) {
        if (i >= static_cast<int>(mapa_.size())) return {};
        auto it = mapa_.begin();
        std::advance(it, i);
        return it->second;
    }
    if (i >= static_cast<int>(items_.size())) return {};
    return items_[static_cast<size_t>(i)];
}

int Tytul::getIdZobow(int i) const
{
    // Index 0 cannot give the first of several items. For other indexes at() throws
    // std::out_of_range when there is no such item.
    if (i == 0) return items_.size() == 1 ? items_.front().getIdZobow() : 0;
    return items_.at(static_cast<size_t>(i)).getIdZobow();
}

core::Currency Tytul::getSumaKwot() const
{
    core::Currency s;
    for (const TytulItem& i : items_) s += i.getKwota();
    return s;
}

core::Currency Tytul::getSumaOdsetek() const
{
    core::Currency s;
    for (const TytulItem& i : items_) s += i.getOdsetki();
    return s;
}

void Tytul::roundOdsetki(bool minimum)
{
    fkdict::SlZob& sl = fkdict::SlZob::instance();
    std::set<Klucz> pominiete;
    for (auto& [k, e] : mapa_) {
        const int zobow = e.getIdZobow() == 0 ? 14 : e.getIdZobow();
        core::Currency v = e.getOdsetki();
        // The limit is tested on the summed, unrounded interest: two items of 3.00 under one key
        // make 6.00 and pass a minimum of 5.00, though neither would alone.
        if (minimum && v <= sl.getOdsetkiOd(zobow)) {
            v = core::Currency();
            pominiete.insert(k);
        }
        e.setOdsetki(varia::roundTo(v, sl.getZaokr(zobow)));
    }
    for (TytulItem& i : items_) {
        if (pominiete.count(kluczOf(i)))
            i.setOdsetki(core::Currency());
        else
            i.setOdsetki(varia::roundTo(i.getOdsetki(), sl.getZaokr(i.getIdZobow())));
    }
}

TytulPodmiot Tytul::getPodmiotAt(int i) const
{
    if (i < 0 || i >= static_cast<int>(podmioty_.size())) return {};
    return podmioty_[static_cast<size_t>(i)];
}

mng::PodmiotID Tytul::getWspolnik(int i) const
{
    if (i < 0 || i > static_cast<int>(podmioty_.size())) return {};
    int n = 0;
    for (const TytulPodmiot& p : podmioty_) {
        if (p.getStatus() == "G" || p.getWybor() != "T") continue;
        // Counts only the entries that passed the filter: with chosen co-debtors at list places 1
        // and 3, i = 1 gives the one at place 3.
        if (n++ == i) return p.getPodmiotID();
    }
    return {};
}
