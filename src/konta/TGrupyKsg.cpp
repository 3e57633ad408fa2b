/*
 * Keeps postings in key order and settles incoming amounts against the open ones. Adding a posting
 * either stores it or, for a negative amount, settles it: Bilansuj picks the entries, first by
 * counter-posting, then by instalment, then by sub-account, and Rozlicz moves the amounts.
 * BilansujGrupe settles a whole group and for that time sets up an index and a running sum which
 * the same methods then use. The remaining methods select, remove and sum entries. Settling
 * changes amounts but not keys, and settled entries stay with amount 0 until removed.
 */
#include "konta/TGrupyKsg.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>
#include <vector>

#include "core/Currency.h"
#include "core/DateTime.h"
#include "konta/KalkOdsetekKsg.h"

namespace konta {

namespace {

// For these types dodaj stores a negative amount instead of settling it, and does not compare the
// getBiezace flag.
bool typOplaty(TTypKsg t) { return t == 'C' || t == 'D' || t == 'E' || t == 'K'; }

bool tenSamKK(const TKsiegowanie& a, const TKsiegowanie& b) { return a.getIdKK() == b.getIdKK(); }

// Appends the operation's line and the step marker to an exception of the class library.
[[noreturn]] void dopisz(core::Exception& e, const char* operacja, const char* znacznik) {
    // The bare throw below passes on the exception being handled, with its own type and the longer
    // text, so this may be called only from a catch block. When calls are nested, each level adds
    // its line, the innermost first.
    e.setMessage(e.message() + operacja + znacznik);
    throw;
}

const char* const kDodaj = "\nTKsiegowanie   TGrupyKsg::Dodaj(const TKsiegowanie& Ksg) ";
const char* const kBilansuj = "\nTKsiegowanie&  TGrupyKsg::Bilansuj(TKsiegowanie& Ksg) ";
const char* const kBilansujKontr =
    "\nTKsiegowanie&  TGrupyKsg::Bilansuj(TKsiegowanie& Ksg,TKsiegowanie& KontrKsg) ";

// Drops the time of day, so that dates compare as whole days.
double dzien(core::TDateTime d) { return std::trunc(d); }

}  // namespace

// Entries in key order, by sub-account and by posting id. Walks over them skip entries that
// settling cannot change (amount 0, settled by a positive amount), so they give what the
// walk over every entry gives; a negative settling amount leaves the fast road.
struct TGrupyKsg::Indeks {
    // One list of entries in key order, with a start that moves past settled ones.
    struct Lista {
        std::vector<iterator> wpisy;
        std::size_t poczatek = 0;  // entries before it have amount 0
    };
    std::map<std::pair<int, int>, Lista> wgKK;
    // The same by sub-account and instalment, for the instalment step.
    std::map<std::tuple<int, int, int>, Lista> wgKKRaty;
    // By posting id, and within an id in key order (the sort is stable over the key order);
    // made at the first lookup by id (settling postings that name none need it not).
    std::vector<std::pair<int, iterator>> wgId;
    TGrupyKsg& grupa;
    bool zIdami = false;

    // One walk in key order fills both maps, so each list is in key order too. The lists hold
    // iterators into the group: entries must not be erased while the index is in use, and ones
    // added later would not be in it.
    explicit Indeks(TGrupyKsg& g) : grupa(g) {
        for (auto it = g.begin(); it != g.end(); ++it) {
            const TIdKK& kk = it->second.getIdKK();
            wgKK[{kk.getId1(), kk.getId2()}].wpisy.push_back(it);
            wgKKRaty[{kk.getId1(), kk.getId2(), it->second.GetRata()}].wpisy.push_back(it);
        }
    }
    // The entries of one posting id, the first in key order first.
    auto zId(int id) {
        if (!zIdami) {
            wgId.reserve(grupa.size());
            for (auto it = grupa.begin(); it != grupa.end(); ++it) wgId.emplace_back(it->first.ID_KSG, it);
            std::stable_sort(wgId.begin(), wgId.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            zIdami = true;
        }
        // The search compares an entry with an id in both directions, hence the two overloads.
        struct PoId {
            bool operator()(const std::pair<int, iterator>& e, int v) const { return e.first < v; }
            bool operator()(int v, const std::pair<int, iterator>& e) const { return v < e.first; }
        };
        return std::equal_range(wgId.begin(), wgId.end(), id, PoId{});
    }
    // Null when the sub-account has no entries; find is used so that a question does not create an
    // empty list.
    Lista* lista(const TKsiegowanie& k) {
        auto it = wgKK.find({k.getIdKK().getId1(), k.getIdKK().getId2()});
        return it == wgKK.end() ? nullptr : &it->second;
    }
    Lista* listaRaty(const TKsiegowanie& k) {
        auto it = wgKKRaty.find({k.getIdKK().getId1(), k.getIdKK().getId2(), k.GetRata()});
        return it == wgKKRaty.end() ? nullptr : &it->second;
    }
    // Passes just the leading zeros: with amounts 0, 0, 5, 0, 3 the start becomes 2, and the zero
    // between 5 and 3 is left for the caller's loop to skip.
    static void pominZerowe(Lista& l) {
        while (l.poczatek < l.wpisy.size() && l.wpisy[l.poczatek]->second.GetKwota().isZero()) ++l.poczatek;
    }
    // Needed once an entry already passed may have an amount again; see the negative case in
    // Rozlicz.
    void zeruj() {
        for (auto& [kk, l] : wgKK) l.poczatek = 0;
        for (auto& [kk, l] : wgKKRaty) l.poczatek = 0;
    }
};

TGrupyKsg::TGrupyKsg(TTypKsg typ, bool biezace)
    : m_Typ(typ), m_Biezace(biezace), m_DataNa(core::Date()), m_DataUtw(core::Date()) {}

TGrupyKsg& TGrupyKsg::operator+=(const TGrupyKsg& inna) {
    if (&inna == this) return *this;
    if (empty()) {
        // Into an empty group: the other's tree copied as it stands.
        wgIdKsg_.reset();
        TMapaKsg::operator=(inna);
        return *this;
    }
    // Both are in the same order: each posting goes in just after the one before it.
    auto miejsce = begin();
    // For a key that is already here, emplace_hint returns the existing entry, so this group's
    // posting stays and the other's is not taken.
    for (const auto& [k, v] : inna) miejsce = std::next(emplace_hint(miejsce, k, v));
    return *this;
}

// Returns the sum of what really came in, so a caller can keep a total without another walk.
// Joining a group to itself adds nothing and gives 0.
core::Currency TGrupyKsg::Dolacz(const TGrupyKsg& inna, bool bezZerowych) {
    core::Currency suma;
    if (&inna == this) return suma;
    // Copying the whole tree would bring zero amounts along, so this road is closed when they are
    // to be left out. As the group was empty, its new sum is the sum added.
    if (empty() && !bezZerowych) {
        // The lookup by id holds iterators into the old tree, so it goes before the tree is
        // replaced and is made again when next needed.
        wgIdKsg_.reset();
        TMapaKsg::operator=(inna);
        return Suma();
    }
    // A posting whose key is there already is not taken.
    auto miejsce = begin();
    for (const auto& [k, v] : inna) {
        if (bezZerowych && v.GetKwota().isZero()) continue;
        // emplace_hint does not tell whether it inserted; a grown size does. If the key is here
        // with 10 and the other group brings 7, the sum stays as it was.
        const size_type n = size();
        miejsce = emplace_hint(miejsce, k, v);
        if (size() != n) suma += v.GetKwota();
        ++miejsce;
    }
    return suma;
}

TGrupyKsg TGrupyKsg::operator+(const TGrupyKsg& inna) const {
    TGrupyKsg w(*this);
    w += inna;
    return w;
}

// Gives back the posting as it is after adding: a settled one comes back with the amount left
// over. With 20 as the only open entry of the sub-account, adding -30 brings that entry to 0 and
// returns 10.
TKsiegowanie TGrupyKsg::Dodaj(const TKsiegowanie& ksg) {
    TKsiegowanie c(ksg);
    // The posting and its copy are one object here, so dodaj must take its decisions from the
    // posting before it changes the copy's amount.
    dodaj(c, &c);
    return c;
}

void TGrupyKsg::Dopisz(const TKsiegowanie& ksg) { dodaj(ksg, nullptr); }

// A negative posting settles on a copy: `kopia` when given, else one made for it.
void TGrupyKsg::dodaj(const TKsiegowanie& ksg, TKsiegowanie* kopia) {
    // The marker holds the last step reached and ends up in the message if a step throws.
    const char* znacznik = "";
    try {
        const TKeyGrupyKsg klucz(ksg);
        znacznik = "1";
        const bool oplata = typOplaty(ksg.getTyp());
        znacznik = "2";
        // Settling does not look at the group's type or flag; those decide only about storing. The
        // negative posting itself is not stored, and without a copy from the caller what is left
        // over is dropped.
        if (ksg.GetKwota() < core::Currency() && !oplata) {
            std::optional<TKsiegowanie> robocza;
            TKsiegowanie& c = kopia ? *kopia : robocza.emplace(ksg);
            // Rozlicz takes the amount to settle as a positive number.
            c.SetKwota(c.GetKwota().abs());
            znacznik = "3";
            Bilansuj(c, true);
            znacznik = "4";
        } else if (ksg.getTyp() == m_Typ && (oplata || ksg.getBiezace() == m_Biezace)) {
            // A posting of another type or flag gets no entry and raises no error.
            zapisz(klucz, ksg);
            znacznik = "5";
        }
    } catch (core::Exception& e) {
        dopisz(e, kDodaj, znacznik);
    }
}

// Takes postings without the getBiezace flag, except types D, C and K. Type E is taken, unlike in
// typOplaty's set, which includes it.
bool TSalda::bierze(const TKsiegowanie& ksg) {
    const TTypKsg t = ksg.getTyp();
    return !ksg.getBiezace() && t != 'D' && t != 'C' && t != 'K';
}

// Nothing is settled here: negative amounts are stored as they come. The returned copy shows the
// turned sign, while a posting that is not taken comes back unchanged.
TKsiegowanie TSalda::Dodaj(const TKsiegowanie& ksg) {
    TKsiegowanie c(ksg);
    if (bierze(c)) {
        // The sign is turned before the key is made, so key and entry come from the same state of
        // the posting; Dopisz keeps this order too.
        if (odwraca(c.getTyp())) c.SetKwota(-c.GetKwota());
        emplace(TKeyGrupyKsg(c), c);
    }
    return c;
}

void TSalda::Dopisz(const TKsiegowanie& ksg) {
    if (!bierze(ksg)) return;
    if (odwraca(ksg.getTyp())) {
        TKsiegowanie c(ksg);
        c.SetKwota(-c.GetKwota());
        zapisz(TKeyGrupyKsg(c), std::move(c));
    } else {
        zapisz(TKeyGrupyKsg(ksg), ksg);
    }
}

// A posting after the last entry (rows read in key order) goes in without a search.
template <class K>
void TGrupyKsg::zapisz(const TKeyGrupyKsg& klucz, K&& ksg) {
    // The comparison is strict, so a key equal to the last one takes the ordinary road, where the
    // entry already stored stays and the new posting is dropped.
    if (!empty() && TCompareKsg()(std::prev(end())->first, klucz))
        emplace_hint(end(), klucz, std::forward<K>(ksg));
    else
        emplace(klucz, std::forward<K>(ksg));
}

// Changes the postings in place; the keys they are stored under stay as they were.
void TGrupyKsg::ZmienTyp(TTypKsg typ, bool neguj) {
    for (auto& [k, v] : *this) {
        v.setTyp(typ);
        if (neguj) v.SetKwota(-v.GetKwota());
    }
}

TGrupyKsg::iterator TGrupyKsg::Znajdz(int pole, const core::Variant& wartosc) {
    for (auto it = begin(); it != end(); ++it)
        if (it->second.WartoscPola(pole).equals(wartosc)) return it;
    return end();
}

// Like Znajdz, but the entry must also have amount 0; field 6 is the amount. The first match in
// key order wins.
TGrupyKsg::iterator TGrupyKsg::ZnajdzRozliczone(int pole, const core::Variant& wartosc) {
    for (auto it = begin(); it != end(); ++it)
        if (it->second.WartoscPola(pole).equals(wartosc) && it->second.WartoscPola(6).equals(core::Variant(0)))
            return it;
    return end();
}

// Gives the first entry in key order with this posting id, or end. During BilansujGrupe the answer
// comes from its index; otherwise from a hash of ids made at the first call and kept for later
// ones.
TGrupyKsg::iterator TGrupyKsg::ZnajdzKontr(int idKsg) {
    if (indeks_) {
        const auto [od, doK] = indeks_->zId(idKsg);
        return od == doK ? end() : od->second;
    }
    if (!wgIdKsg_) {
        // Walked in key order: the first entry of an id is the one kept.
        wgIdKsg_ = std::make_unique<WgIdKsg>();
        wgIdKsg_->reserve(size());
        for (auto it = begin(); it != end(); ++it) wgIdKsg_->try_emplace(it->first.ID_KSG, it);
    }
    auto it = wgIdKsg_->find(idKsg);
    return it == wgIdKsg_->end() ? end() : it->second;
}

// Keeps the lookup by id in step with a new entry. If the id is known, the entry with the earlier
// key wins, as it would had the lookup been built afresh; without a lookup there is nothing to do.
void TGrupyKsg::dopiszDoWgId(iterator it) {
    if (!wgIdKsg_) return;
    auto [w, nowy] = wgIdKsg_->try_emplace(it->first.ID_KSG, it);
    if (!nowy && TCompareKsg()(it->first, w->second->first)) w->second = it;
}

TGrupyKsg::iterator TGrupyKsg::ZnajdzKsg(int idKsg) { return ZnajdzKontr(idKsg); }

TKsiegowanie TGrupyKsg::getKsg(int idKsg) {
    auto it = ZnajdzKsg(idKsg);
    return it == end() ? TKsiegowanie() : it->second;
}

TKsiegowanie TGrupyKsg::getKontrKsg(const TKsiegowanie& ksg) {
    auto it = ZnajdzKontr(ksg.getKontrKsg());
    if (it != end()) return it->second;
    TKsiegowanie k;
    // Type '+' marks a counter-posting that was not found; getKsg returns a default posting in
    // that case instead.
    k.setTyp('+');
    return k;
}

// Amounts are compared as numbers, the other fields through PoleRowne. In an empty group the text
// is not read at all.
void TGrupyKsg::Usun(int pole, const std::string& tekst) {
    // One walk, each entry erased where it stands; an amount's text is read once, at the first
    // entry (as PoleRowne reads it).
    if (pole == 6 && !empty()) {
        const core::Currency kwota = core::StrToCurr(tekst);
        // erase returns the entry after the erased one, so the loop steps on by itself only when
        // it keeps an entry.
        for (auto it = begin(); it != end();) it = it->second.GetKwota() == kwota ? erase(it) : std::next(it);
        return;
    }
    for (auto it = begin(); it != end();)
        it = it->second.PoleRowne(pole, tekst) ? erase(it) : std::next(it);
}

// Returns the sum of the entries kept, which equals Suma, from the same walk.
core::Currency TGrupyKsg::UsunZerowe() {
    core::Currency suma;
    for (auto it = begin(); it != end();) {
        const core::Currency kwota = it->second.GetKwota();
        if (kwota.isZero()) {
            it = erase(it);
        } else {
            suma += kwota;
            ++it;
        }
    }
    return suma;
}

std::string TGrupyKsg::Wypisz(TGridCols kolumny, std::string sufiks, std::string wzorzec) const {
    std::string s;
    for (const auto& [k, v] : *this) s += v.Wiersz(kolumny, sufiks, wzorzec) + "\n";
    return s;
}

// Settles one entry against the amount of ksg: both shrink by the smaller of the two, and the
// entry keeps its sign. An entry of 20 against 30 becomes 0 and leaves 10; an entry of -50 against
// 30 becomes -20 and leaves 0.
void TGrupyKsg::Rozlicz(iterator e, TKsiegowanie& ksg, bool tenSamZob, iterator koniec) {
    // A lookup that found nothing passes end and changes nothing.
    if (e == koniec) return;
    TKsiegowanie& w = e->second;
    // With the flag set, an entry of another liability is left alone, even when it was found by
    // its posting id.
    if (tenSamZob && w.getIdKK().getId1() != ksg.getIdKK().getId1()) return;
    const bool ujemna = w.GetKwota() < core::Currency();
    core::Currency otwarte = w.GetKwota().abs();
    core::Currency kwota = ksg.GetKwota();
    // A negative amount can reopen a settled entry: 0 against -5 takes the first branch and
    // becomes 5. The index may have passed that entry as zero, so its starts go back to 0.
    if (indeks_ && kwota < core::Currency()) indeks_->zeruj();
    if (otwarte > kwota) {
        otwarte -= kwota;
        kwota = core::Currency();
    } else {
        kwota -= otwarte;
        otwarte = core::Currency();
    }
    const core::Currency nowa = ujemna ? -otwarte : otwarte;
    // The running sum follows the signed change: 50 going to 20 adds -30, while -50 going to -20
    // adds 30.
    if (zmianaSumy_) *zmianaSumy_ += nowa - w.GetKwota();
    w.SetKwota(nowa);
    ksg.SetKwota(kwota);
}

// Settles ksg in three steps, each using what the one before left: the entries of its
// counter-posting, then for a posting with the getBiezace flag those of the same sub-account and
// instalment, then the whole sub-account in key order. What cannot be settled stays as the amount
// of ksg. With an index, lists replace the walks over the group, and the order of settling stays
// the same.
TKsiegowanie& TGrupyKsg::Bilansuj(TKsiegowanie& ksg, bool tenSamZob) {
    const char* znacznik = "";
    try {
        const core::Currency zero;
        // Without a counter-posting the lookup would find nothing to use: it is skipped.
        auto kontr = ksg.getKontrKsg() > 0 ? ZnajdzKontr(ksg.getKontrKsg()) : end();
        znacznik = "1";
        if (kontr != end()) {
            znacznik = "2";
            BilansujKontr(ksg, kontr);
            znacznik = "3";
        }
        Indeks::Lista* lista = indeks_ ? indeks_->lista(ksg) : nullptr;
        // Its own instalment is paid before the others, even when earlier keys of the sub-account
        // are still open.
        if (ksg.getBiezace() && ksg.GetKwota() > zero) {
            if (indeks_) {
                if (Indeks::Lista* raty = indeks_->listaRaty(ksg)) {
                    Indeks::pominZerowe(*raty);
                    for (std::size_t i = raty->poczatek; i < raty->wpisy.size(); ++i) {
                        auto it = raty->wpisy[i];
                        if (it->second.GetKwota().isZero()) continue;
                        Rozlicz(it, ksg, true, end());
                        if (ksg.GetKwota() <= zero) break;
                    }
                }
            } else {
                for (auto it = begin(); it != end(); ++it) {
                    if (it->second.GetRata() == ksg.GetRata() && tenSamKK(it->second, ksg))
                        Rozlicz(it, ksg, true, end());
                    if (ksg.GetKwota() <= zero) break;
                }
            }
        }
        znacznik = "4";
        // The lists pass over zero entries, which is right only for a positive amount. Zero or
        // less goes on to the plain walk below.
        if (indeks_ && ksg.GetKwota() > zero) {
            znacznik = "5";
            if (lista) {
                Indeks::pominZerowe(*lista);
                for (std::size_t i = lista->poczatek; i < lista->wpisy.size(); ++i) {
                    auto it = lista->wpisy[i];
                    if (it->second.GetKwota().isZero()) continue;
                    Rozlicz(it, ksg, tenSamZob, end());
                    znacznik = "6";
                    if (ksg.GetKwota() <= zero) break;
                }
            }
            return ksg;
        }
        auto it = begin();
        znacznik = "5";
        while (it != end()) {
            if (tenSamKK(it->second, ksg)) {
                Rozlicz(it, ksg, tenSamZob, end());
                znacznik = "6";
            }
            // The amount is tested after the entry, so one of zero or less reaches just the first
            // entry of the group.
            if (ksg.GetKwota() <= zero) break;
            znacznik = "7";
            ++it;
            znacznik = "8";
        }
        return ksg;
    } catch (core::Exception& e) {
        dopisz(e, kBilansuj, znacznik);
    }
}

// Runs the counter-posting step alone; the entry is looked up in this group by the id that ksg
// names.
TKsiegowanie& TGrupyKsg::Bilansuj(TKsiegowanie& ksg, TKsiegowanie& /*kontrKsg*/) {
    return BilansujKontr(ksg, ZnajdzKontr(ksg.getKontrKsg()));
}

// The counter-posting step with the entry its lookup found.
TKsiegowanie& TGrupyKsg::BilansujKontr(TKsiegowanie& ksg, iterator znaleziony) {
    const char* znacznik = "";
    try {
        const core::Currency zero;
        const int kontr = ksg.getKontrKsg();
        // The entry found goes first, then the others with the same posting id and liability,
        // since one id can stand on several entries.
        Rozlicz(znaleziony, ksg, true, end());
        znacznik = "1";
        if (indeks_ && ksg.GetKwota() > zero) {
            znacznik = "2";
            const auto [od, doK] = indeks_->zId(kontr);
            // The entry settled above comes up again, but if anything is left of ksg, that entry
            // is already 0 and takes nothing, unless its liability differs and it is skipped.
            for (auto w = od; w != doK; ++w) {
                const iterator it = w->second;
                if (it->second.getIdKK().getId1() != ksg.getIdKK().getId1()) continue;
                Rozlicz(it, ksg, true, end());
                znacznik = "3";
                if (ksg.GetKwota() <= zero) break;
            }
            return ksg;
        }
        auto it = begin();
        znacznik = "2";
        while (it != end()) {
            if (it->first.ID_KSG == kontr && it->second.getIdKK().getId1() == ksg.getIdKK().getId1()) {
                Rozlicz(it, ksg, true, end());
                znacznik = "3";
            }
            // As in Bilansuj, an amount of zero or less ends the walk after the first entry.
            if (ksg.GetKwota() <= zero) break;
            znacznik = "4";
            ++it;
            znacznik = "5";
        }
        return ksg;
    } catch (core::Exception& e) {
        dopisz(e, kBilansujKontr, znacznik);
    }
}

TGrupyKsg& TGrupyKsg::BilansujGrupe(TGrupyKsg& inna, bool tenSamZob) { return BilansujGrupe(inna, tenSamZob, Suma()); }

// The sum passed in must be the present Suma of this group, as it decides when to stop. Take
// entries of 40 and 60 in one sub-account, so 100, and postings of 70, 50 and 20 to it: after 70
// the sum is 30, after 50 it is 0 with 20 left on that posting, and the third is not visited. The
// postings of the other group keep their remainders.
TGrupyKsg& TGrupyKsg::BilansujGrupe(TGrupyKsg& inna, bool tenSamZob, core::Currency suma) {
    const core::Currency zero;
    // The index lives only for this call; settling changes amounts and not the tree, so its
    // iterators hold through the loop.
    Indeks indeks(*this);
    zmianaSumy_ = &suma;
    indeks_ = &indeks;
    try {
        for (auto& [k, v] : inna) {
            Bilansuj(v, tenSamZob);
            // Tested after a posting, so the first one is tried even when the sum starts at 0.
            if (suma <= zero) break;
        }
    } catch (...) {
        // Both members point to locals of this call, so they must be cleared on the way out by
        // exception as well.
        zmianaSumy_ = nullptr;
        indeks_ = nullptr;
        throw;
    }
    zmianaSumy_ = nullptr;
    indeks_ = nullptr;
    return inna;
}

// Copies the entries that pass every condition and have an amount other than 0. Instalment 0, type
// '+' and liability 0 mean no condition; both date limits are included.
TGrupyKsg TGrupyKsg::Wybierz(bool biezace, int rata, TTypKsg typ, int idZob, const core::TDateTime& od,
                             const core::TDateTime& do_) const {
    TGrupyKsg w('+', true);
    w.m_DataNa = m_DataNa;
    // A limit whose day is 0 is no limit; otherwise the full value counts, time of day included.
    const bool zGornaGranica = dzien(do_) != 0;
    for (const auto& [k, v] : *this) {
        if (v.getBiezace() != biezace) continue;
        if (rata != 0 && v.GetRata() != rata) continue;
        if (typ != '+' && v.getTyp() != typ) continue;
        if (idZob != 0 && v.getIdKK().getId1() != idZob) continue;
        if (v.GetDataWyk() < od) continue;
        if (zGornaGranica && v.GetDataWyk() > do_) continue;
        if (v.GetKwota().isZero()) continue;  // what Usun(6, "0") would remove
        // The source is walked in key order, so each entry belongs at the end.
        w.emplace_hint(w.end(), k, v);
    }
    return w;
}

// Sums are signed. A sub-account with only zero amounts gets no row, as Wybierz leaves them out,
// while one with 5 and -5 gets a row of 0.
TSumyWgKK TGrupyKsg::SumyWgKK(bool biezace, int rata) const {
    TSumyWgKK sumy;
    const TGrupyKsg w = Wybierz(biezace, rata, '+', 0, 0, 0);
    for (const auto& [k, v] : w) sumy[v.getIdKK()] += v.GetKwota();
    return sumy;
}

core::Currency TGrupyKsg::Suma() const {
    core::Currency s;
    for (const auto& [k, v] : *this) s += v.GetKwota();
    return s;
}

core::Currency TGrupyKsg::SumaTyp(TTypKsg typ) const {
    core::Currency s;
    for (const auto& [k, v] : *this)
        if (v.getTyp() == typ) s += v.GetKwota();
    return s;
}

core::Currency TGrupyKsg::SumaRaty(int rata) const {
    core::Currency s;
    for (const auto& [k, v] : *this)
        if (v.GetRata() == rata) s += v.GetKwota();
    return s;
}

// Counts entries up to and including m_DataNa, which the constructor sets to the current date.
core::Currency TGrupyKsg::SumaDoDaty() const {
    core::Currency s;
    for (const auto& [k, v] : *this)
        if (v.GetDataWyk() <= m_DataNa) s += v.GetKwota();
    return s;
}

// Gives the results of Suma and SumaDoDaty from a single walk.
std::pair<core::Currency, core::Currency> TGrupyKsg::SumaIDoDaty() const {
    core::Currency s, doDaty;
    for (const auto& [k, v] : *this) {
        s += v.GetKwota();
        if (v.GetDataWyk() <= m_DataNa) doDaty += v.GetKwota();
    }
    return {s, doDaty};
}

// Adds absolute amounts: 30 and -10 give 40 here, where Suma gives 20. Instalment 0, type '+',
// liability 0 and date 0 each switch their condition off.
core::Currency TGrupyKsg::Sumuj(bool biezace, int rata, TTypKsg typ, int idZob, const core::TDateTime& data) const {
    core::Currency s;
    for (const auto& [k, v] : *this) {
        if (v.getBiezace() != biezace) continue;
        if (rata != 0 && v.GetRata() != rata) continue;
        if (typ != '+' && v.getTyp() != typ) continue;
        if (idZob != 0 && v.getIdKK().getId1() != idZob) continue;
        if (data != 0 && v.GetDataWyk() > data) continue;
        s += v.GetKwota().abs();
    }
    return s;
}

core::Currency TGrupyKsg::SumujZob(int trybRoku, int idZob, int rata) const {
    core::Currency s;
    for (const auto& [k, v] : *this) {
        // Mode 1 takes only entries with the getBiezace flag, 0 takes both kinds, and any other
        // value only those without it.
        if (trybRoku == 1 && !v.getBiezace()) continue;
        if (trybRoku != 0 && trybRoku != 1 && v.getBiezace()) continue;
        if (idZob != 0 && v.getIdKK().getId1() != idZob) continue;
        if (rata != 0 && v.GetRata() != rata) continue;
        s += v.GetKwota().abs();
    }
    return s;
}

// Adds to the two sums without clearing them, so a caller can gather several groups; the result is
// their total, including what they held before the call.
core::Currency TGrupyKsg::SumujOds(core::Currency& sumaKapitalu, core::Currency& sumaOdsetek,
                                   kalk::KalkOdsetekKsg& kalkOds, const core::TDateTime& dataDo, bool biezace, int rata,
                                   TTypKsg typ, int idZob) const {
    const double dzienDo = dzien(dataDo);
    for (const auto& [k, v] : *this) {
        if (v.getBiezace() != biezace) continue;
        if (rata != 0 && v.GetRata() != rata) continue;
        if (typ != '+' && v.getTyp() != typ) continue;
        if (idZob != 0 && v.getIdKK().getId1() != idZob) continue;
        // The entry's day must lie before the end day: with end day 11, an entry of day 10 is
        // taken and one of day 11 is not. End day 0 lifts the limit.
        if (dzienDo != 0 && dzien(v.GetDataWyk()) + 1 > dzienDo) continue;
        const core::Currency kwota = v.GetKwota().abs();
        sumaKapitalu += kwota;
        // Each selected entry counts as capital, but only those with status N and a date before
        // the end bear interest, counted from the day after that date on the absolute amount.
        if (v.getStatus() == "N" && dataDo > v.GetDataWyk())
            sumaOdsetek += kalkOds.getOdsetki(kwota, v.GetDataWyk() + 1, dataDo, v.getIdKK().getId1(), 0, false).getKwota();
    }
    return sumaKapitalu + sumaOdsetek;
}

}  // namespace konta
