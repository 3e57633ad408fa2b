#pragma once
// The write of a deferral: the chosen dues written off ("O") or remitted ("M"), one row per
// sub-account part naming the charge it settles, and the new charges ("P") that replace
// them, all in one transaction and without a payment number. After the commit only the
// write-offs go to the register.
#include "Obligon/KSIEGOWY/KSG_WPLAT/KsgZapis.h"
#include "konta/TKsiegowanie.h"

namespace data {
class ClientDataSet;
class DataSet;
}
namespace kalk {
class KalkKK;
}

namespace ksiegowy {

class UOdrNalCommit : public KsgZapis {
public:
    UOdrNalCommit();
    ~UOdrNalCommit() override;

    // `odpis` carries the write-off's type and kind, `przypis` the header of the new
    // charges (each row sets its own kind). True once committed, even when the hand-off or
    // the confirmation after the commit failed (those are reported on their own); raises
    // otherwise, with nothing written and every reserved id given back.
    bool commit(const konta::TKsiegowanie& odpis, data::DataSet& lista, kalk::KalkKK& kalkKK,
                const konta::TKsiegowanie& przypis, data::DataSet& nowe);

    // An empty in-memory table of new charges (its data fields; fields the caller added
    // before, calculated ones, stay).
    static void utworzPrzypisy(data::ClientDataSet& t);

private:
    void prepareSP(const konta::TKsiegowanie& ksg);
    void ksiegujRate(data::DataSet& lista);
    void ksiegujRate2(data::DataSet& nowe);

    kalk::KalkKK* kalkKK_ = nullptr;
};

}  // namespace ksiegowy
