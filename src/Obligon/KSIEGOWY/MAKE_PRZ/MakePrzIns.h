#pragma once
// The record of a printed transfer slip: a header in OB_PRZELEWY with the slip's amounts,
// title, payer and payee, and one row in OB_PRZELEWYDET per part of each chosen due, naming
// the charge the part comes from and the amount expected for it. Header and rows are stored
// in one transaction: a failure (a detail id the counter did not reserve included) stores
// none of them and gives the reserved ids back.
// MakePrzIns records a slip for whole dues; MakePrzRozIns one for a distributed amount,
// each due's principal paid (NALR) spread over its parts in steps of 0.01.
#include <memory>
#include <vector>

#include "core/Currency.h"

namespace data {
class DataSet;
}
namespace hvtools {
class DBCounter;
}
namespace kalk {
class KalkKK;
}
namespace konta {
class TKsiegowanie;
}
namespace mng {
class QueryDB;
class TransactionDB;
}  // namespace mng
namespace przelewy {
class TPrzelew;
}

namespace ksiegowy {

class MakePrzIns {
public:
    MakePrzIns();
    virtual ~MakePrzIns();
    MakePrzIns(const MakePrzIns&) = delete;
    MakePrzIns& operator=(const MakePrzIns&) = delete;

    void setNrPrz(int v) { nrPrz_ = v; }
    int getNrPrz() const { return nrPrz_; }
    void setKoszty(core::Currency v) { koszty_ = v; }
    core::Currency getKoszty() const { return koszty_; }
    void setNal(core::Currency v) { nal_ = v; }
    core::Currency getNal() const { return nal_; }
    void setOds(core::Currency v) { ods_ = v; }
    core::Currency getOds() const { return ods_; }

    // Stores the header and the rows of the chosen dues of the table. On failure nothing
    // stays stored and the error says that the printed slip is not recorded.
    void insert(data::DataSet& tabela, const przelewy::TPrzelew& przelew, kalk::KalkKK& kalk,
                const konta::TKsiegowanie& ksg);

    // The amounts of a due's parts when `nalr` is spread over them in steps of 0.01, each
    // part in turn, none above its own amount; stops when nothing is left or every part is
    // full (what cannot be placed stays unplaced).
    static std::vector<core::Currency> rozloz(core::Currency nalr, const std::vector<core::Currency>& wlasne);

protected:
    // The amounts recorded for the parts of the due at the table's current row.
    virtual std::vector<core::Currency> kwotyCzesci(data::DataSet& wiersz, const std::vector<core::Currency>& wlasne);

private:
    void insertPrz(const przelewy::TPrzelew& przelew);
    void insertPrzDet(data::DataSet& tabela, kalk::KalkKK& kalk, const konta::TKsiegowanie& ksg);
    void getIdKsg(data::DataSet& wiersz, kalk::KalkKK& kalk, const konta::TKsiegowanie& ksg);

    int nrPrz_ = 0;
    core::Currency koszty_;
    core::Currency nal_;
    core::Currency ods_;
    std::unique_ptr<mng::TransactionDB> transakcja_;
    std::unique_ptr<mng::QueryDB> przQ_;
    std::unique_ptr<mng::QueryDB> detQ_;
    std::unique_ptr<hvtools::DBCounter> licznik_;
    std::vector<int> ids_;
};

class MakePrzRozIns : public MakePrzIns {
protected:
    std::vector<core::Currency> kwotyCzesci(data::DataSet& wiersz, const std::vector<core::Currency>& wlasne) override;
};

}  // namespace ksiegowy
