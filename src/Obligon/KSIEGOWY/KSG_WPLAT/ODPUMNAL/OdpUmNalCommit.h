#pragma once
// The write of a write-off ("O") or remission ("M"): one row per sub-account part of every
// chosen due, each for the part's whole amount and naming the charge it settles, without a
// payment number or a form, in one transaction; the rows go to the register after it.
#include "Obligon/KSIEGOWY/KSG_WPLAT/KsgZapis.h"
#include "konta/TKsiegowanie.h"

namespace data {
class DataSet;
}
namespace kalk {
class KalkKK;
}

namespace ksiegowy {

class OdpUmNalCommit : public KsgZapis {
public:
    OdpUmNalCommit();
    ~OdpUmNalCommit() override;

    // True when done (also with no due chosen); raises on failure, nothing written.
    bool commit(const konta::TKsiegowanie& ksg, data::DataSet& lista, kalk::KalkKK& kalkKK);

private:
    void prepareSP();
    void ksiegujRate(data::DataSet& lista);

    konta::TKsiegowanie naglowek_;
    kalk::KalkKK* kalkKK_ = nullptr;
};

}  // namespace ksiegowy
