#pragma once
// The list of dues of one account: the in-memory table of the open dues with the interest
// each has earned by the payment's execution date, filled from the account's dues.
#include <memory>

#include "Obligon/KALK/KalkKK.h"

namespace data {
class ClientDataSet;
}
namespace konta {
class TKsiegowanie;
}

namespace ksiegowy {

class ListaNalCtrl {
public:
    ListaNalCtrl();
    ~ListaNalCtrl();

    // An empty table with the list's columns, read in "DATA_WYK; RATA" order.
    static void utworzTabele(data::ClientDataSet& tabela);
    // fillKalk then fillClient; the liability whose rules govern the interest.
    int fill(const konta::TKsiegowanie& ksg, data::ClientDataSet& tabela, int kodOds);
    void fillKalk(const konta::TKsiegowanie& ksg);
    void fillClient(const konta::TKsiegowanie& ksg, data::ClientDataSet& tabela, int kodOds);
    kalk::KalkKK& getKalkKK() { return kalk_; }
    // The lowest rate-dictionary code of the account's liabilities (at least 1).
    static int najnizszyKodOds(const konta::TKsiegowanie& ksg);
    // Chooses the dues of one instalment number, or all of them for 9999.
    static void selectRata(data::ClientDataSet& tabela, int rata);

private:
    kalk::KalkKK kalk_;
    std::unique_ptr<kalk::KalkOdsetekKsg> odsetki_;
};

}  // namespace ksiegowy
