#include "Obligon/KALK/KalkKK.h"

#include <algorithm>
#include <cmath>

#include "Obligon/DATA4KSG/DaneKonta.h"
#include "core/Exception.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "konta/KalkOdsetekKsg.h"
#include "konta/SLZOBDC/SlZob.h"
#include "konta/TKsiegowanie.h"
#include "manager/config/VKException.h"
#include "utils/Varia.h"
#include "utils/kyutils/TMyIni.h"

namespace kalk {

namespace {

const char* const kZrodlo = "Obligon\\KALK\\KalkKK";
const int kBrakZobow = 14;
const int kBrakIdKsg = 999999999;

// Decimals the amount needs at two places: 2, 1 or 0.
int cyfry(core::Currency c) {
    const std::int64_t grosze = std::llabs(c.raw()) / 100;
    if (grosze % 10 != 0) return 2;
    return (grosze / 10) % 10 != 0 ? 1 : 0;
}

bool pasuje(const konta::TIdKK& f, int idZobow, int idKontaK) {
    return (f.getId1() <= 0 || f.getId1() == idZobow) && (f.getId2() <= 0 || f.getId2() == idKontaK);
}

int kluczRaty(core::TDateTime dataWyk, int rata) { return core::YearOf(dataWyk) + rata * 10000; }

Data4Ksg::IDaneKonta& rodzaj(const char* nazwa) { return *Data4Ksg::DKFactory::instance().get(nazwa); }

template <class F>
auto chron(const char* function, const char* signature, int line, F&& body) -> decltype(body()) {
    return mng::guardAsDefault(kZrodlo, function, signature, line, std::forward<F>(body));
}

}  // namespace

// --- key ----------------------------------------------------------------------------

bool KalkKK::M_Key::operator==(const M_Key& o) const {
    return dataWyk_ == o.dataWyk_ && rata_ == o.rata_ && status_ == o.status_ && idZobowW_ == o.idZobowW_ &&
           idRaty_ == o.idRaty_ && stawkaVat_ == o.stawkaVat_;
}

bool KalkKK::M_Key::operator<(const M_Key& o) const {
    if (stawkaVat_ != o.stawkaVat_) return static_cast<signed char>(stawkaVat_) < static_cast<signed char>(o.stawkaVat_);
    if (idZobowW_ != o.idZobowW_) return idZobowW_ < o.idZobowW_;
    if (dataWyk_ != o.dataWyk_) return dataWyk_ < o.dataWyk_;
    if (idRaty_ != o.idRaty_) return idRaty_ < o.idRaty_;
    if (rata_ != o.rata_) return rata_ < o.rata_;
    return status_ < o.status_;
}

// --- parts and dues -----------------------------------------------------------------

void KalkKK::M_Item::M_ZobItem::setWplata(core::Currency& reszta) {
    if (kwota_ > reszta) {
        wplata_ = reszta;
        reszta = core::Currency();
    } else {
        wplata_ = kwota_;
        reszta = reszta - kwota_;
    }
}

core::Currency KalkKK::M_Item::getKwota() const {
    core::Currency s;
    for (const auto& [id, c] : czesci) s += c.getKwota();
    return s;
}

core::Currency KalkKK::M_Item::getKwota(const konta::TIdKK& f) const {
    core::Currency s;
    for (const auto& [id, c] : czesci)
        if (pasuje(f, c.getId1(), c.getId2())) s += c.getKwota();
    return s;
}

core::Currency KalkKK::M_Item::getWplata() const {
    core::Currency s;
    for (const auto& [id, c] : czesci) s += c.getWplata();
    return s;
}

core::Currency KalkKK::M_Item::getWplata(const konta::TIdKK& f) const {
    core::Currency s;
    for (const auto& [id, c] : czesci)
        if (pasuje(f, c.getId1(), c.getId2())) s += c.getWplata();
    return s;
}

bool KalkKK::M_Item::hasIdKK(const konta::TIdKK& f) const {
    return std::any_of(czesci.begin(), czesci.end(), [&](const auto& p) { return pasuje(f, p.second.getId1(), p.second.getId2()); });
}

void KalkKK::M_Item::setWplata(core::Currency& reszta) {
    if (reszta.raw() < 0) throw core::Exception("Nie można rozliczyć ujemnej kwoty na należność");
    const core::Currency t = getKwota();
    if (t <= reszta) {
        for (auto& [id, c] : czesci) c.setWplata(reszta);
        return;
    }
    core::Currency s;
    for (auto& [id, c] : czesci) {
        const core::Currency q = core::Currency::fromRaw(c.getKwota().raw() * core::Currency::kScale / t.raw());
        core::Currency udzial = varia::roundTo(q * reszta, cyfry(c.getKwota()));
        if (udzial > c.getKwota()) udzial = c.getKwota();
        s += udzial;
        c.setWplata(udzial);
    }
    reszta = reszta - s;
    if (!reszta.isZero())
        for (auto& [id, c] : czesci) {
            if (reszta.isZero()) break;
            if (c.getWplata().isZero()) c.setWplata(reszta);
        }
    if (!reszta.isZero())
        for (auto& [id, c] : czesci) {
            reszta += c.getWplata();
            c.setWplata(reszta);
            if (reszta.isZero()) break;
        }
}

core::Currency KalkKK::M_Item::getOds(KalkOdsetekKsg& kalk, const konta::TIdKK& f, core::TDateTime od,
                                      core::TDateTime do_, int kodOds) const {
    core::Currency s;
    for (const auto& [id, c] : czesci)
        if (pasuje(f, c.getId1(), c.getId2()))
            s += kalk.getOdsetki(c.getKwota(), od, do_, c.getId1(), kodOds, false).getKwota();
    return s;
}

core::Currency KalkKK::M_Item::getOdsWplaty(KalkOdsetekKsg& kalk, core::TDateTime od, core::TDateTime do_) const {
    core::Currency s;
    for (const auto& [id, c] : czesci) s += kalk.getOdsetki(c.getWplata(), od, do_, c.getId1(), 0, false).getKwota();
    return s;
}

int KalkKK::M_Item::getIdZobow() const { return czesci.empty() ? kBrakZobow : czesci.begin()->second.getId1(); }

int KalkKK::M_Item::getMinIdKsg(const konta::TIdKK& f) const {
    for (const auto& [id, c] : czesci)
        if (pasuje(f, c.getId1(), c.getId2())) return id;
    return kBrakIdKsg;
}

// --- calculator ---------------------------------------------------------------------

KalkKK::KalkKK()
    : kalk_(std::make_unique<KalkOdsetekKsg>()), ksg_(std::make_unique<konta::TKsiegowanie>()),
      ini_(std::make_unique<kyutils::TMyIni>()) {}

KalkKK::~KalkKK() = default;

void KalkKK::open(const konta::TKsiegowanie& ksg) {
    chron("KalkKK::open", "void KalkKK::open(const TKsiegowanie & _Ksg)", __LINE__, [&] {
        *ksg_ = ksg;
        for (const char* n : {"ListaNal", "K2W", "ListaZal"}) rodzaj(n).open(*ksg_, 1);
        pomijanie_ = ini_->readInteger("ZAAWANSOWANE", "Pomijanie odsetek", 0) != 0;
    });
}

void KalkKK::clear() {
    for (const char* n : {"ListaNal", "K2W", "ListaZal"}) rodzaj(n).close();
    nal_.clear();
}

void KalkKK::wczytaj(const char* nazwa, const konta::TIdKK& f, int rataOd, int rataDo, bool zal) {
    data::DataSet& ds = rodzaj(nazwa).dataSet();
    nal_.clear();
    ds.First();
    if (ds.Eof()) return;
    // The columns found once for all the rows.
    data::Field& bilansPole = ds.FieldByName("BILANS");
    data::Field& zobowPole = ds.FieldByName("ID_ZOBOW");
    data::Field& kontoKPole = ds.FieldByName("ID_KONTA_K");
    data::Field& rataPole = ds.FieldByName("RATA");
    data::Field& dataWykPole = ds.FieldByName("DATA_WYK");
    data::Field& statusPole = ds.FieldByName("STATUS");
    data::Field& zobowWPole = ds.FieldByName("ID_ZOBOW_W");
    data::Field& ratyPole = ds.FieldByName("ID_RATY");
    data::Field& vat = ds.FieldByName("STAWKA_VAT");
    data::Field& idKsgPole = ds.FieldByName("ID_KSG");
    data::Field& kwotaVatPole = ds.FieldByName("KWOTA_VAT");
    for (; !ds.Eof(); ds.Next()) {
        const core::Currency bilans = bilansPole.AsCurrency();
        if (bilans.isZero()) continue;
        const int idZobow = zobowPole.AsInteger();
        const int idKontaK = kontoKPole.AsInteger();
        const int rata = rataPole.AsInteger();
        if (!zal) {
            if ((f.getId1() > 0 && f.getId1() != idZobow) || (f.getId2() > 0 && f.getId2() != idKontaK)) continue;
            if ((rataOd != 0 && rata < rataOd) || (rataDo != 0 && rata > rataDo)) continue;
        }
        M_Key k;
        k.setDataWyk(dataWykPole.AsDateTime());
        k.setRata(rata);
        k.setStatus(statusPole.AsString());
        k.setIdZobowW(zobowWPole.AsInteger());
        k.setIdRaty(ratyPole.AsInteger());
        if (zal) {
            if (!vat.IsNull() && !vat.Value().toString().empty()) k.setStawkaVat(vat.Value().toString()[0]);
        } else {
            std::string t = vat.AsString();
            t.erase(0, t.find_first_not_of(' '));
            if (!t.empty()) k.setStawkaVat(t[0]);
        }
        M_Item::M_ZobItem& c = nal_[k].czesci[idKsgPole.AsInteger()];
        c.setIds(idZobow, idKontaK);
        c.setKwota(bilans);
        c.setKwotaVat(kwotaVatPole.AsCurrency());
    }
}

void KalkKK::load(const konta::TIdKK& f, int rataOd, int rataDo) { wczytaj("ListaNal", f, rataOd, rataDo, false); }

void KalkKK::loadZal(const konta::TIdKK& f) { wczytaj("ListaZal", f, 0, 0, true); }

void KalkKK::clearWplata() {
    for (auto& [k, item] : nal_) {
        core::Currency r;
        for (auto& [id, c] : item.czesci) c.setWplata(r);
    }
}

void KalkKK::setWplata(const core::Currency& kwota) {
    core::Currency r = kwota;
    clearWplata();
    for (auto& [k, item] : nal_) {
        if (r.raw() <= 0) break;
        item.setWplata(r);
    }
    reszta_ = r;
}

core::Currency KalkKK::getWplata() const {
    core::Currency s;
    for (const auto& [k, item] : nal_) s += item.getWplata();
    return s;
}

core::Currency KalkKK::getWplata(const konta::TIdKK& f) const {
    core::Currency s;
    for (const auto& [k, item] : nal_) s += item.getWplata(f);
    return s;
}

core::Currency KalkKK::getNal(const konta::TIdKK& f) const {
    core::Currency s;
    for (const auto& [k, item] : nal_) s += item.getKwota(f);
    return s;
}

core::Currency KalkKK::sumaKolumny(const char* nazwa, const std::string& status) {
    Data4Ksg::IDaneKonta& r = rodzaj(nazwa);
    data::DataSet& ds = r.dataSet();
    if (!ds.Active()) r.open(*ksg_, 1);
    core::Currency s;
    for (ds.First(); !ds.Eof(); ds.Next())
        if (status == "~" || ds.FieldByName("STATUS").AsString() == status) s += ds.FieldByName("BILANS").AsCurrency();
    return s;
}

core::Currency KalkKK::getCalaNal(const std::string& status) {
    return chron("KalkKK::getCalaNal", "Currency KalkKK::getCalaNal(const AnsiString & _Status)", __LINE__,
                 [&] { return sumaKolumny("ListaNal", status); });
}

core::Currency KalkKK::getCaleWinien(const std::string& status) {
    return chron("KalkKK::getCaleWinien", "Currency KalkKK::getCaleWinien(const AnsiString & _Status)", __LINE__,
                 [&] { return sumaKolumny("ListaAllWinien", status); });
}

// --- questions ----------------------------------------------------------------------

bool KalkKK::hasIdKK(const konta::TIdKK& f) const {
    data::DataSet& ds = rodzaj("K2W").dataSet();
    for (ds.First(); !ds.Eof(); ds.Next())
        if (pasuje(f, ds.FieldByName("ID_ZOBOW").AsInteger(), ds.FieldByName("ID_KONTA_K").AsInteger())) return true;
    return false;
}

konta::TIdKK KalkKK::getIdKK(int idZobow) const {
    data::DataSet& ds = rodzaj("K2W").dataSet();
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const int z = ds.FieldByName("ID_ZOBOW").AsInteger();
        if (idZobow <= 0 || z == idZobow) return konta::TIdKK(z, ds.FieldByName("ID_KONTA_K").AsInteger());
    }
    return konta::TIdKK(-1, -1);
}

int KalkKK::getIdZobow() const {
    data::DataSet& ds = rodzaj("K2W").dataSet();
    if (!ds.Active() || ds.IsEmpty()) return kBrakZobow;
    ds.First();
    return ds.FieldByName("ID_ZOBOW").AsInteger();
}

bool KalkKK::liczy(const M_Item& item, const konta::TIdKK& f) const {
    return f.getId1() < 1 || f.getId2() < 1 || item.hasIdKK(f);
}

int KalkKK::getMinRata(const konta::TIdKK& f) const {
    int r = 0;
    bool jest = false;
    for (const auto& [k, item] : nal_)
        if (liczy(item, f) && (!jest || k.getRata() < r)) r = k.getRata(), jest = true;
    return r;
}

int KalkKK::getMaxRata(const konta::TIdKK& f) const {
    int r = 0;
    bool jest = false;
    for (const auto& [k, item] : nal_)
        if (liczy(item, f) && (!jest || k.getRata() > r)) r = k.getRata(), jest = true;
    return r;
}

core::TDateTime KalkKK::getMinDataWyk(const konta::TIdKK& f) const {
    core::TDateTime d = core::EncodeDate(9999, 12, 31);
    for (const auto& [k, item] : nal_)
        if (liczy(item, f)) d = std::min(d, k.getDataWyk());
    return d;
}

core::TDateTime KalkKK::getMinDataWykRat(const std::string& status, int rataOd, int rataDo) const {
    core::TDateTime d = core::EncodeDate(9999, 12, 31);
    data::DataSet& ds = rodzaj("ListaNal").dataSet();
    if (!ds.Active()) return d;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const int rata = ds.FieldByName("RATA").AsInteger();
        if (status != "~" && ds.FieldByName("STATUS").AsString() != status) continue;
        if ((rataOd != 0 && rata < rataOd) || (rataDo != 0 && rata > rataDo)) continue;
        d = std::min(d, ds.FieldByName("DATA_WYK").AsDateTime());
    }
    return d;
}

int KalkKK::getMinIdKsg(const konta::TIdKK& f) const {
    int m = kBrakIdKsg;
    for (const auto& [k, item] : nal_) m = std::min(m, item.getMinIdKsg(f));
    return m;
}

KalkKK::Naleznosci::iterator KalkKK::getItem(const M_Key& key) {
    auto it = nal_.find(key);
    return it != nal_.end() && it->first == key ? it : nal_.end();
}

KalkKK::M_Key KalkKK::kluczWiersza(data::DataSet& wiersz) {
    M_Key k;
    k.setRata(wiersz.FieldByName("RATA").AsInteger());
    k.setIdRaty(wiersz.FieldByName("ID_RATY").AsInteger());
    k.setDataWyk(wiersz.FieldByName("DATA_WYK").AsDateTime() - 1);
    k.setStatus(wiersz.FieldByName("STATUS").AsString().substr(0, 1));
    k.setIdZobowW(wiersz.FieldByName("ID_ZOBOW_W").AsInteger());
    const std::string vat = wiersz.FieldByName("STAWKA_VAT").AsString();
    if (!vat.empty()) k.setStawkaVat(vat[0]);
    return k;
}

KalkKK::Naleznosci::iterator KalkKK::itemWiersza(data::DataSet& wiersz) {
    auto it = getItem(kluczWiersza(wiersz));
    if (it == end()) throw core::ERangeError("Błąd zakresu raty w KalkKK");
    return it;
}

int KalkKK::zobowPierwszej() const { return nal_.empty() ? kBrakZobow : nal_.begin()->second.getIdZobow(); }

// --- interest -----------------------------------------------------------------------

core::Currency KalkKK::getOdsZKonta() {
    return chron("KalkKK::getOdsZKonta", "Currency KalkKK::getOdsZKonta(void)", __LINE__, [&] {
        Data4Ksg::IDaneKonta& r = rodzaj("ListaAllNal");
        r.open(*ksg_, 1);
        data::DataSet& ds = r.dataSet();
        core::Currency s;
        for (ds.First(); !ds.Eof(); ds.Next())
            s += kalk_->getOdsetki(ds.FieldByName("BILANS").AsCurrency(), ds.FieldByName("DATA_WYK").AsDateTime(),
                                   ksg_->GetDataWyk(), ds.FieldByName("ID_ZOBOW").AsInteger(), 0, false)
                     .getKwota();
        return s;
    });
}

// Interest per instalment (year plus instalment x 10000), judged against the liability's
// minimum and rounded to its digits; filtr null: the interest on the paid part.
core::Currency KalkKK::sumaOds(const konta::TIdKK* filtr, bool wplaty) {
    struct Val {
        core::Currency nal, wpl;
    };
    std::map<int, Val> raty;
    int cyfryZaokr = 2;
    core::Currency minimum, naKoncie;
    if (nal_.empty()) return core::Currency();
    fkdict::SlZob& sl = fkdict::SlZob::instance();
    const int z = zobowPierwszej();
    cyfryZaokr = sl.getZaokr(z);
    minimum = sl.getOdsetkiOd(z);
    naKoncie = getOdsZKonta();
    const konta::TIdKK wszystkie(-1, -1);
    for (const auto& [k, item] : nal_) {
        if (k.getStatus() != "N") continue;
        const core::TDateTime od = k.getDataWyk() + 1, do_ = ksg_->GetDataWyk();
        Val& v = raty[kluczRaty(k.getDataWyk(), k.getRata())];
        v.nal += item.getOds(*kalk_, filtr ? *filtr : wszystkie, od, do_, 0);
        if (wplaty) v.wpl += item.getOdsWplaty(*kalk_, od, do_);
    }
    // One rule for the minimum: interest not above it is dropped, per instalment or,
    // with "Pomijanie odsetek", on the account total.
    if (pomijanie_ && naKoncie <= minimum) return core::Currency();
    core::Currency suma;
    for (const auto& [klucz, v] : raty) {
        if (!pomijanie_ && v.nal <= minimum) continue;
        suma += varia::roundTo(wplaty ? v.wpl : v.nal, cyfryZaokr);
    }
    return suma;
}

core::Currency KalkKK::getOds() {
    return chron("KalkKK::getOds", "Currency KalkKK::getOds(void)", __LINE__, [&] { return sumaOds(nullptr, true); });
}

core::Currency KalkKK::getNalOds(const konta::TIdKK& f) {
    return chron("KalkKK::getNalOds", "Currency KalkKK::getNalOds(const TIdKK & _IdKK)", __LINE__,
                 [&] { return sumaOds(&f, false); });
}

WplOds KalkKK::getWplOdsDist() {
    if (nal_.empty()) return {reszta_, core::Currency()};
    fkdict::SlZob& sl = fkdict::SlZob::instance();
    const int z = zobowPierwszej();
    WplOdsDist d;
    d.setPomijanie(pomijanie_ ? 1 : 0);
    const core::Currency minimum = sl.getOdsetkiOd(z);
    d.setOdsetkiOd(minimum);
    d.setZaokr(sl.getZaokr(z));
    d.setOdsZKonta(getOdsZKonta());
    const core::Currency wplata = getWplata() + reszta_;
    core::Currency r = wplata;
    for (const auto& [k, item] : nal_) {
        const core::TDateTime od = k.getDataWyk() + 1, do_ = ksg_->GetDataWyk();
        core::Currency p = item.getWplata();
        core::Currency i = item.getOdsWplaty(*kalk_, od, do_);
        if (!pomijanie_ && i < minimum) i = core::Currency();
        const core::Currency s = p + i;
        if (r <= s) {
            p = r;
            i = kalk_->getOdsetki(r, od, do_, item.getIdZobow(), 0, false).getKwota();
        }
        d.dodaj(kluczRaty(k.getDataWyk(), k.getRata()), p, i);
        r = r - s;
    }
    d.stosujMinimum();
    return d.podziel(wplata);
}

WplOds KalkKK::getWplOds(const core::Currency& kwota) {
    if (nal_.empty()) return {kwota, core::Currency()};
    fkdict::SlZob& sl = fkdict::SlZob::instance();
    const int z = zobowPierwszej();
    const core::Currency minimum = sl.getOdsetkiOd(z);
    const int cyfryZaokr = sl.getZaokr(z);
    core::Currency t;
    struct NI {
        core::Currency n, i;
    };
    std::map<M_Key, NI> zapis;
    const konta::TIdKK wszystkie(-1, -1);
    for (const auto& [k, item] : nal_) {
        NI ni{item.getKwota(), core::Currency()};
        if (k.getStatus() == "N") {
            ni.i = item.getOds(*kalk_, wszystkie, k.getDataWyk() + 1, ksg_->GetDataWyk(), 0);
            t += ni.i;
            if (!pomijanie_ && ni.i <= minimum) ni.i = core::Currency();
            ni.i = varia::roundTo(ni.i, cyfryZaokr);
        }
        zapis[k] = ni;
    }
    const bool bezOdsetek = pomijanie_ && t <= minimum;
    core::Currency r = kwota, kapital, odsetki;
    for (const auto& [k, ni] : zapis) {
        const core::Currency potrzeba = bezOdsetek ? ni.n : ni.n + ni.i;
        if (r >= potrzeba) {
            kapital += ni.n;
            if (!bezOdsetek) odsetki += ni.i;
            r = r - potrzeba;
        } else {
            const core::Currency c =
                varia::roundTo(kalk_->getOdsetki(r, k.getDataWyk() + 1, ksg_->GetDataWyk(), z, 0, false).getNaOdsetki(),
                      cyfryZaokr);
            kapital += r - c;
            odsetki += c;
            r = core::Currency();
        }
        if (r.raw() <= 0) break;
    }
    return {kapital, odsetki};
}

}  // namespace kalk
