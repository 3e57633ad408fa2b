#pragma once
// A posting group: copies of postings of one kind ordered by due date, instalment,
// booking date and id; balancing lowers the copies' amounts to what is still open.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "konta/PulaKsg.h"
#include "konta/TKsiegowanie.h"

namespace kalk {
class KalkOdsetekKsg;
}

namespace konta {

struct TKeyGrupyKsg {
    int ID_KSG = -1;
    int RATA = 0;
    core::TDateTime DATA_KSG = 0;
    core::TDateTime DATA_WYK = 0;

    TKeyGrupyKsg() = default;
    explicit TKeyGrupyKsg(const TKsiegowanie& k)
        : ID_KSG(k.getIdKsg()), RATA(k.GetRata()), DATA_KSG(k.GetDataKsg()), DATA_WYK(k.GetDataWyk()) {}
    bool operator==(const TKeyGrupyKsg&) const = default;
};

struct TCompareKsg {
    bool operator()(const TKeyGrupyKsg& a, const TKeyGrupyKsg& b) const {
        if (a.DATA_WYK != b.DATA_WYK) return a.DATA_WYK < b.DATA_WYK;
        if (a.RATA != b.RATA) return a.RATA < b.RATA;
        if (a.DATA_KSG != b.DATA_KSG) return a.DATA_KSG < b.DATA_KSG;
        return a.ID_KSG < b.ID_KSG;
    }
};

using TMapaKsg = std::map<TKeyGrupyKsg, TKsiegowanie, TCompareKsg,
                         TAlokatorKsg<std::pair<const TKeyGrupyKsg, TKsiegowanie>>>;
using TSumyWgKK = std::map<TIdKK, core::Currency>;

class TGrupyKsg : public TMapaKsg {
public:
    TGrupyKsg(TTypKsg typ, bool biezace);
    // A copy or a move takes the postings and the group's own settings, not its lookup by
    // posting id nor a balancing in progress.
    TGrupyKsg(const TGrupyKsg& o)
        : TMapaKsg(o), m_Typ(o.m_Typ), m_Biezace(o.m_Biezace), m_DataNa(o.m_DataNa), m_DataUtw(o.m_DataUtw),
          m_Znacznik(o.m_Znacznik) {}
    TGrupyKsg& operator=(const TGrupyKsg& o) {
        if (&o == this) return *this;
        wgIdKsg_.reset();
        TMapaKsg::operator=(o);
        ustawienia(o);
        return *this;
    }
    TGrupyKsg(TGrupyKsg&& o) noexcept
        : TMapaKsg(std::move(o)), m_Typ(o.m_Typ), m_Biezace(o.m_Biezace), m_DataNa(o.m_DataNa), m_DataUtw(o.m_DataUtw),
          m_Znacznik(o.m_Znacznik) {
        o.wgIdKsg_.reset();
    }
    TGrupyKsg& operator=(TGrupyKsg&& o) noexcept {
        if (&o == this) return *this;
        wgIdKsg_.reset();
        o.wgIdKsg_.reset();
        TMapaKsg::operator=(std::move(o));
        ustawienia(o);
        return *this;
    }
    virtual ~TGrupyKsg() = default;

    // The map's own changes, so that the lookup by posting id follows them: a new entry is
    // added to it, any removal drops it (it is made again at the next lookup).
    template <class... A>
    std::pair<iterator, bool> emplace(A&&... a) {
        auto r = TMapaKsg::emplace(std::forward<A>(a)...);
        if (r.second) dopiszDoWgId(r.first);
        return r;
    }
    template <class... A>
    iterator emplace_hint(const_iterator hint, A&&... a) {
        const size_type n = size();
        auto it = TMapaKsg::emplace_hint(hint, std::forward<A>(a)...);
        if (size() != n) dopiszDoWgId(it);
        return it;
    }
    template <class... A>
    auto insert(A&&... a) {
        wgIdKsg_.reset();
        return TMapaKsg::insert(std::forward<A>(a)...);
    }
    template <class... A>
    auto try_emplace(A&&... a) {
        wgIdKsg_.reset();
        return TMapaKsg::try_emplace(std::forward<A>(a)...);
    }
    template <class... A>
    auto insert_or_assign(A&&... a) {
        wgIdKsg_.reset();
        return TMapaKsg::insert_or_assign(std::forward<A>(a)...);
    }
    template <class K>
    mapped_type& operator[](K&& k) {
        wgIdKsg_.reset();
        return TMapaKsg::operator[](std::forward<K>(k));
    }
    template <class... A>
    auto erase(A&&... a) {
        wgIdKsg_.reset();
        return TMapaKsg::erase(std::forward<A>(a)...);
    }
    template <class... A>
    auto extract(A&&... a) {
        wgIdKsg_.reset();
        return TMapaKsg::extract(std::forward<A>(a)...);
    }
    template <class M>
    void merge(M&& m) {
        wgIdKsg_.reset();
        TMapaKsg::merge(std::forward<M>(m));
    }
    void swap(TGrupyKsg& o) {
        wgIdKsg_.reset();
        o.wgIdKsg_.reset();
        TMapaKsg::swap(o);
        std::swap(m_Typ, o.m_Typ);
        std::swap(m_Biezace, o.m_Biezace);
        std::swap(m_DataNa, o.m_DataNa);
        std::swap(m_DataUtw, o.m_DataUtw);
        std::swap(m_Znacznik, o.m_Znacznik);
    }
    void clear() noexcept {
        wgIdKsg_.reset();
        TMapaKsg::clear();
    }

    TGrupyKsg& operator+=(const TGrupyKsg& inna);
    // The same, giving the sum of the postings taken in; without the other's postings of
    // amount 0 when bezZerowych.
    core::Currency Dolacz(const TGrupyKsg& inna, bool bezZerowych);
    TGrupyKsg operator+(const TGrupyKsg& inna) const;

    virtual TKsiegowanie Dodaj(const TKsiegowanie& ksg);
    virtual TKsiegowanie Wstaw(const TKsiegowanie& ksg) { return Dodaj(ksg); }
    // Files as Dodaj does, without the copy Dodaj returns (a loaded account's filing).
    virtual void Dopisz(const TKsiegowanie& ksg);
    virtual void ZmienTyp(TTypKsg typ, bool neguj);
    virtual iterator Znajdz(int pole, const core::Variant& wartosc);
    virtual TGrupyKsg Wybierz(bool biezace, int rata, TTypKsg typ, int idZob, const core::TDateTime& od,
                              const core::TDateTime& do_) const;
    virtual iterator ZnajdzRozliczone(int pole, const core::Variant& wartosc);
    virtual iterator ZnajdzKontr(int idKsg);
    virtual iterator ZnajdzKsg(int idKsg);
    virtual TSumyWgKK SumyWgKK(bool biezace, int rata) const;

    TKsiegowanie getKsg(int idKsg);
    TKsiegowanie getKontrKsg(const TKsiegowanie& ksg);
    void Usun(int pole, const std::string& tekst);
    // Usun(6, "0"), giving the sum of the postings left.
    core::Currency UsunZerowe();
    std::string Wypisz(TGridCols kolumny, std::string sufiks, std::string wzorzec) const;

    TKsiegowanie& Bilansuj(TKsiegowanie& ksg, bool tenSamZob);
    TKsiegowanie& Bilansuj(TKsiegowanie& ksg, TKsiegowanie& kontrKsg);
    TGrupyKsg& BilansujGrupe(TGrupyKsg& inna, bool tenSamZob);
    // The same with this group's Suma already known.
    TGrupyKsg& BilansujGrupe(TGrupyKsg& inna, bool tenSamZob, core::Currency suma);

    core::Currency Suma() const;
    core::Currency SumaTyp(TTypKsg typ) const;
    core::Currency SumaRaty(int rata) const;
    core::Currency SumaDoDaty() const;
    // Suma and SumaDoDaty in one walk.
    std::pair<core::Currency, core::Currency> SumaIDoDaty() const;
    core::Currency Sumuj(bool biezace, int rata, TTypKsg typ, int idZob, const core::TDateTime& data) const;
    core::Currency SumujZob(int trybRoku, int idZob, int rata) const;
    core::Currency SumujOds(core::Currency& sumaKapitalu, core::Currency& sumaOdsetek, kalk::KalkOdsetekKsg& kalkOds,
                            const core::TDateTime& dataDo, bool biezace, int rata, TTypKsg typ, int idZob) const;

    TTypKsg m_Typ;
    bool m_Biezace;
    core::TDateTime m_DataNa;
    core::TDateTime m_DataUtw;
    int m_Znacznik = 0;

protected:
    // Lets ksg settle entry e (the step every balancing operation uses).
    void Rozlicz(iterator e, TKsiegowanie& ksg, bool tenSamZob, iterator koniec);
    // Stores a posting under its key unless the key is there.
    template <class K>
    void zapisz(const TKeyGrupyKsg& klucz, K&& ksg);

private:
    void dodaj(const TKsiegowanie& ksg, TKsiegowanie* kopia);
    struct Indeks;
    TKsiegowanie& BilansujKontr(TKsiegowanie& ksg, iterator znaleziony);
    // While a group settlement runs the entries keep their places: positions by sub-account
    // and by posting id spare the walks over entries a posting cannot touch.
    Indeks* indeks_ = nullptr;
    // The first entry (in key order) of each posting id, made at the first lookup by id and
    // kept while entries are only added.
    using WgIdKsg = std::unordered_map<int, iterator>;
    std::unique_ptr<WgIdKsg> wgIdKsg_;
    void dopiszDoWgId(iterator it);
    void ustawienia(const TGrupyKsg& o) {
        m_Typ = o.m_Typ;
        m_Biezace = o.m_Biezace;
        m_DataNa = o.m_DataNa;
        m_DataUtw = o.m_DataUtw;
        m_Znacznik = o.m_Znacznik;
    }
    // While a group settlement runs: the change of the group's sum, kept as entries change
    // so that the stop test needs no walk over the group.
    core::Currency* zmianaSumy_ = nullptr;
};

// Previous-years balance postings with their signs.
class TSalda : public TGrupyKsg {
public:
    TSalda(TTypKsg typ, bool biezace) : TGrupyKsg(typ, biezace) {}
    TKsiegowanie Dodaj(const TKsiegowanie& ksg) override;
    TKsiegowanie Wstaw(const TKsiegowanie& ksg) override { return Dodaj(ksg); }
    void Dopisz(const TKsiegowanie& ksg) override;

private:
    // The postings the balances take, and those they take with the sign turned.
    static bool bierze(const TKsiegowanie& ksg);
    static bool odwraca(TTypKsg typ) { return typ == 'P' || typ == 'R' || typ == 'Z'; }
};

}  // namespace konta
