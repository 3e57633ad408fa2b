#pragma once
// The sub-accounts page of the account editor: the stored links of the account, new ones
// added through the new sub-account dialog with a number reserved from the liability's
// counter ("OBIZ" + liability), written together and their numbers confirmed, or given
// back when the editor closes without saving.
#include <memory>
#include <set>
#include <utility>

#include "konta/DBCounter.h"
#include "konta/TIdK.h"

namespace data {
class DataSet;
}

namespace obgui {

class PrzKontaKCtrl {
public:
    PrzKontaKCtrl();
    ~PrzKontaKCtrl();
    PrzKontaKCtrl(const PrzKontaKCtrl&) = delete;
    PrzKontaKCtrl& operator=(const PrzKontaKCtrl&) = delete;

    void setDataSets(data::DataSet* kontoW, data::DataSet* kontaK);
    // Appends the stored links of the account (the list is not emptied first).
    void fillCD(data::DataSet& zobDS);
    void add();
    // Writes the new rows not yet stored and confirms the reserved numbers.
    void commit();
    void cancelCounters();
    void applyCounters();

    // The reserved numbers not yet confirmed or given back.
    const konta::TLstIdKK& zarezerwowane() const { return zarezerwowane_; }
    hvtools::DBCounter& licznik() { return licznik_; }

private:
    void acCounter(bool zatwierdz);

    konta::TLstIdKK zarezerwowane_;
    hvtools::DBCounter licznik_;
    data::DataSet* kontoW_ = nullptr;
    data::DataSet* kontaK_ = nullptr;
    // New rows a save has stored (liability, number): never inserted again.
    std::set<std::pair<int, int>> zapisane_;
};

// Writes the new rows of the sub-account list (STAN not "ED", not in `zapisane`) as one
// OB_KONTA_K and one OB_KONTA_W row each, in one transaction; adds the written ones to
// `zapisane` once the transaction is committed.
class PrzKontaKCommit {
public:
    PrzKontaKCommit();
    ~PrzKontaKCommit();
    PrzKontaKCommit(const PrzKontaKCommit&) = delete;
    PrzKontaKCommit& operator=(const PrzKontaKCommit&) = delete;

    bool commit(data::DataSet& kontaK, std::set<std::pair<int, int>>* zapisane = nullptr);

private:
    void commitKontoK(data::DataSet& kontaK);
    void dodajKontoW(data::DataSet& kontaK);
    void kontoWBody(data::DataSet& kontaK);

    struct Dane;
    std::unique_ptr<Dane> d_;
};

}  // namespace obgui
