/*
 * Moves the two-part ids between datasets, query parameters and plain values, finds display names
 * for them, and reserves numbers for new sub-accounts. Liability names go through one process-wide
 * cache, filled from a replaceable source on first use. Reserved numbers collect in the TLstIdKK
 * list; the caller must later finish with either ApplyCounter or CancelCounter, and both empty the
 * list.
 */
#include "konta/TIdK.h"

#include <map>
#include <memory>

#include "core/Exception.h"
#include "core/Format.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "konta/DBCounter.h"
#include "manager/config/SysID.h"
#include "manager/db/QueryDB.h"
#include "manager/db/VirtAccountNum.h"

namespace konta {

namespace {

// Gives an empty string when the liability has no row.
std::string nazwaZBazy(int idZobow) {
    mng::QueryDB q;
    q.openSQL("SELECT * FROM VK_ZOBOW WHERE ID_ZOBOW = " + std::to_string(idZobow));
    std::string nazwa = q.isEmpty() ? std::string() : q.fieldByName("NAZWA").AsString();
    q.close();
    return nazwa;
}

struct NazwyZobow {
    std::map<int, std::string> cache;
    ZrodloNazwZobow zrodlo = nazwaZBazy;
};

NazwyZobow& nazwy() {
    static NazwyZobow n;
    return n;
}

}  // namespace

// An empty function brings the database source back. The cache is cleared with the change, or
// names from the previous source would still be served.
void ustawZrodloNazwZobow(ZrodloNazwZobow zrodlo) {
    nazwy().zrodlo = zrodlo ? std::move(zrodlo) : ZrodloNazwZobow(nazwaZBazy);
    nazwy().cache.clear();
}

void wyczyscNazwyZobow() { nazwy().cache.clear(); }

// A negative system id, such as the undefined -1, is looked up as system 0.
std::string TIdKW::Nazwa() const { return mng::SysID::codeOf(getId1() < 0 ? 0 : getId1()); }

void TIdKW::FromDS(const data::DataSet& ds, const std::string& f1, const std::string& f2) {
    setId1(ds.FieldByName(f1).AsInteger());
    setId2(ds.FieldByName(f2).AsInteger());
}

void TIdKW::FromPars(data::Params& p) {
    setId1(p.ParamByName("ID_SYSTEMU").AsInteger());
    setId2(p.ParamByName("ID_KONTA_W").AsInteger());
}

void TIdKW::ToDS(data::DataSet& ds) const {
    ds.FieldByName("ID_SYSTEMU").SetAsInteger(getId1());
    ds.FieldByName("ID_KONTA_W").SetAsInteger(getId2());
}

mng::EntityID TIdKW::toEntityId() const { return mng::EntityID(mng::SysID(getId1()), getId2()); }

std::string TIdKK::Nazwa() const {
    NazwyZobow& n = nazwy();
    // The lookup creates the cache entry, and an empty name counts as not yet found, so a
    // liability without a name is asked for again at each call.
    std::string& nazwa = n.cache[getId1()];
    if (nazwa.empty()) nazwa = n.zrodlo(getId1());
    return nazwa;
}

void TIdKK::FromDS(const data::DataSet& ds, const std::string& f1, const std::string& f2) {
    setId1(ds.FieldByName(f1).AsInteger());
    setId2(ds.FieldByName(f2).AsInteger());
}

void TIdKK::FromPars(data::Params& p) {
    setId1(p.ParamByName("ID_ZOBOW").AsInteger());
    setId2(p.ParamByName("ID_KONTA_K").AsInteger());
}

void TIdKK::ToDS(data::DataSet& ds) const {
    ds.FieldByName("ID_ZOBOW").SetAsInteger(getId1());
    ds.FieldByName("ID_KONTA_K").SetAsInteger(getId2());
}

std::string kodLicznikaKonta(int idZobow) { return "OBIZ" + std::to_string(idZobow); }

// Draws numbers until one is free in OB_KONTA_K. A number found there is applied to the counter
// before the next is drawn: if 12 is taken, 12 is applied and a new value tested. The free number
// is not applied here; it waits in the list.
TIdKK TLstIdKK::NowyIdKonta(hvtools::DBCounter& licznik, int idZobow) {
    const std::string kod = kodLicznikaKonta(idZobow);
    licznik.addCode(1, mng::SysID(8), kod, "Konto k dla " + std::to_string(idZobow), 100000);
    int v = licznik.getValue();
    mng::QueryDB q;
    q.setSQL("SELECT ID_KONTA_K FROM OB_KONTA_K WHERE ID_ZOBOW=:ID_ZOBOW AND ID_KONTA_K =:ID_KONTA_K");
    q.prepare();
    for (;;) {
        q.paramByName("ID_ZOBOW").SetAsInteger(idZobow);
        q.paramByName("ID_KONTA_K").SetAsInteger(v);
        q.open();
        const bool zajety = !q.isEmpty();
        q.close();
        if (!zajety) break;
        licznik.apply(v);
        v = licznik.getValue();
    }
    push_back(TIdKK(idZobow, v));
    return back();
}

void TLstIdKK::ApplyCounter(hvtools::DBCounter& licznik) {
    while (!empty()) {
        const TIdKK id = front();
        // A failure on one id is swallowed so that the remaining ids are still confirmed. The id
        // leaves the list either way, which also guarantees that the loop ends.
        try {
            licznik.setCode(1, mng::SysID(8), kodLicznikaKonta(id.getId1()));
            licznik.apply(id.getId2());
        } catch (...) {
        }
        pop_front();
    }
}

void TLstIdKK::CancelCounter(hvtools::DBCounter& licznik) {
    while (!empty()) {
        const TIdKK id = front();
        try {
            licznik.setCode(1, mng::SysID(8), kodLicznikaKonta(id.getId1()));
            licznik.cancel(id.getId2());
        } catch (...) {
        }
        pop_front();
    }
}

// Gives the number reserved earliest for the liability, or -1 when none is waiting.
int TLstIdKK::FindKontaK(int idZobow) const {
    for (const TIdKK& id : *this)
        if (id.getId1() == idZobow) return id.getId2();
    return -1;
}

}  // namespace konta
