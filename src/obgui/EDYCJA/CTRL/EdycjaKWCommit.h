#pragma once
// Writes an edited assessment account (VK_KONTA_W; a new one inserted) and its owners
// (OB_WL2KW) in one transaction: new owners inserted, changed ones updated on the row of
// their old person and address, removed ones marked 'US'. Nothing is written when a step
// fails.
#include <memory>

namespace data {
class DataSet;
}

namespace obgui {

class EdycjaKWCommit {
public:
    EdycjaKWCommit();
    ~EdycjaKWCommit();
    EdycjaKWCommit(const EdycjaKWCommit&) = delete;
    EdycjaKWCommit& operator=(const EdycjaKWCommit&) = delete;

    // The account is registered now (its row inserted) instead of changed.
    void setNowe(bool nowe) { nowe_ = nowe; }
    bool editZWL(data::DataSet& konto, data::DataSet& wlasciciele);
    bool editBezWL(data::DataSet& konto);

private:
    void editKonto(data::DataSet& konto);
    void kontoBody(data::DataSet& konto);
    void dodajWlasc(data::DataSet& konto, data::DataSet& wl);
    void edytujWlasc(data::DataSet& konto, data::DataSet& wl);
    void delWlasc(data::DataSet& konto, data::DataSet& wl);
    void wlascBody(data::DataSet& konto, data::DataSet& wl);

    struct Dane;
    std::unique_ptr<Dane> d_;
    bool nowe_ = false;
};

}  // namespace obgui
