#include "konta/TUdzKW.h"

#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

#include "data/Field.h"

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

namespace {

// n / d rounded to the nearest whole, halves away from zero; d above 0.
__int128 podzielZaokr(__int128 n, __int128 d) { return n >= 0 ? (2 * n + d) / (2 * d) : -((-2 * n + d) / (2 * d)); }

// UDZ_L/UDZ_M of the amount, exactly, rounded to the grosz.
core::Currency udzialKwoty(core::Currency kwota, long long licz, long long mian) {
    if (mian < 0) {
        licz = -licz;
        mian = -mian;
    }
    const __int128 grosze = podzielZaokr(__int128(kwota.raw()) * licz, __int128(mian) * 100);
    return core::Currency::fromRaw(static_cast<std::int64_t>(grosze * 100));
}

}  // namespace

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
        czesci[i] = udzialKwoty(kwota, u.UDZ_L, u.UDZ_M);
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
    if (!wMocy.empty()) {
        const core::Currency grosz = core::Currency::fromRaw(100);
        core::Currency reszta = udzialKwoty(kwota, licz, mian) - wydane;
        const core::Currency krok = reszta > core::Currency() ? grosz : -grosz;
        std::size_t j = wMocy.size();
        while (reszta.abs() >= grosz) {
            if (j == 0) j = wMocy.size();
            --j;
            czesci[wMocy[j]] += krok;
            reszta -= krok;
        }
    }
    core::Currency wynik;
    for (std::size_t i : wMocy)
        if ((*this)[i].idKK == kk) wynik = czesci[i];
    return wynik;
}

}  // namespace konta
