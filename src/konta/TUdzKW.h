#pragma once
// The share of one sub-account in an assessment account (a row of OB_KONTA_W) and the
// list of shares that splits amounts over the sub-accounts.
#include <string>

#include "core/Currency.h"
#include "core/DateTime.h"
#include "core/Exception.h"
#include "konta/KQueue.h"
#include "konta/TIdK.h"

namespace konta {

class TUdzKW {
public:
    TUdzKW() = default;
    TUdzKW(const TIdKW& kw, const TIdKK& kk, int udzL, int udzM, std::string status, core::TDateTime od,
           core::TDateTime do_, int oper)
        : idKW(kw), idKK(kk), UDZ_L(udzL), UDZ_M(udzM), STATUS(std::move(status)), DATA_OD(od), DATA_DO(do_),
          OPERATOR(oper) {}

    void FromDS(const data::DataSet& ds);
    void ToDS(data::DataSet& ds) const;

    TIdKW idKW{0, 0};
    TIdKK idKK{0, 0};
    int UDZ_L = 1;
    int UDZ_M = 1;
    std::string STATUS;
    core::TDateTime DATA_OD = 0;
    core::TDateTime DATA_DO = 0;
    int OPERATOR = 2;
};

// A share whose denominator is 0 cannot split an amount.
class EZlyUdzial : public core::Exception {
public:
    explicit EZlyUdzial(const TUdzKW& u);
    std::string className() const override { return "EZlyUdzial"; }
};

class TLstUdzKW : public KQueue<TUdzKW> {
public:
    void ToDS(data::DataSet& ds, const TUdzKW& u) const override { u.ToDS(ds); }
    TUdzKW FromDS(data::DataSet& ds) override;

    // The part of the amount that falls on the sub-account at the date, to the grosz; the
    // parts of all shares in force add up to the amount.
    core::Currency KwotaNaKK(const TIdKK& kk, core::TDateTime data, core::Currency kwota) const;
    // Raises EZlyUdzial for the first share with denominator 0.
    void SprawdzUdzialy() const;
};

}  // namespace konta
