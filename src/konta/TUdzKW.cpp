#include "konta/TUdzKW.h"

#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

#include "data/Field.h"
#include "konta/PodzialKwoty.h"

namespace konta {

EZlyUdzial::EZlyUdzial(const TUdzKW& u)
    : core::Exception("Udział konta " + std::to_string(u.idKK.getId1()) + "-" + std::to_string(u.idKK.getId2()) +
                      " ma mianownik równy zero (" + std::to_string(u.UDZ_L) + "/0): nie można podzielić kwoty") {}

void TUdzKW::FromDS(const data::DataSet& ds) {
    idKW.FromDS(ds, "ID_SYSTEMU", "ID_KONTA_W");
    idKK.FromDS(ds, "ID_ZOBOW", "ID_KONTA_K");
    UDZ_L = ds.FieldByName("UDZ_L").AsInteger();
    UDZ_M = ds.FieldByName("UDZ_M").AsInteger();
    STATUS = ds.FieldByName("STATUS").AsString();
    DATA_OD = ds.FieldByName("DATA_OD").AsDateTime();
    DATA_DO = ds.FieldByName("DATA_DO").AsDateTime();
    OPERATOR = ds.FieldByName("OPERATOR").AsInteger();
}

void TUdzKW::ToDS(data::DataSet& ds) const {
    idKW.ToDS(ds);
    idKK.ToDS(ds);
    ds.FieldByName("UDZ_L").SetAsInteger(UDZ_L);
    ds.FieldByName("UDZ_M").SetAsInteger(UDZ_M);
    ds.FieldByName("STATUS").SetAsString(STATUS);
    if (std::trunc(DATA_OD) > 0) ds.FieldByName("DATA_OD").SetAsDateTime(DATA_OD);
    if (std::trunc(DATA_DO) > 0) ds.FieldByName("DATA_DO").SetAsDateTime(DATA_DO);
    ds.FieldByName("OPERATOR").SetAsInteger(OPERATOR);
}

TUdzKW TLstUdzKW::FromDS(data::DataSet& ds) {
    TUdzKW u;
    u.FromDS(ds);
    return u;
}

void TLstUdzKW::SprawdzUdzialy() const {
    for (const TUdzKW& u : *this)
        if (u.UDZ_M == 0) throw EZlyUdzial(u);
}

core::Currency TLstUdzKW::KwotaNaKK(const TIdKK& kk, core::TDateTime data, core::Currency kwota) const {
    SprawdzUdzialy();
    // Parts of the shares in force, each the exact fraction of the amount to the grosz.
    std::vector<std::size_t> wMocy;
    std::vector<core::Currency> czesci(size());
    core::Currency wydane;
    long long licz = 0, mian = 1;  // the shares in force together
    for (std::size_t i = 0; i < size(); ++i) {
        const TUdzKW& u = (*this)[i];
        if (u.DATA_OD > data) continue;
        czesci[i] = czescKwoty(kwota, u.UDZ_L, u.UDZ_M);
        wydane += czesci[i];
        wMocy.push_back(i);
        licz = licz * u.UDZ_M + static_cast<long long>(u.UDZ_L) * mian;
        mian *= u.UDZ_M;
        const long long g = std::gcd(licz, mian);
        if (g > 1) {
            licz /= g;
            mian /= g;
        }
    }
    // The grosze that rounding left over, or handed out above the exact total of the
    // shares in force, go to (come back from) the last shares first, so that the parts
    // add up to that total: the whole amount when the shares make one.
    if (!wMocy.empty()) rozdajReszte(czesci, wMocy, czescKwoty(kwota, licz, mian) - wydane);
    core::Currency wynik;
    for (std::size_t i : wMocy)
        if ((*this)[i].idKK == kk) wynik = czesci[i];
    return wynik;
}

}  // namespace konta
