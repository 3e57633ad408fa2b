#pragma once
// A deferral of chosen dues of one account: the window, the list of dues filled for the
// posting, the new charges entered in their dialog, and the write of "&Księguj", allowed
// while the chosen dues and the new charges have equal sums above 0, and only once.
#include <memory>

#include "konta/TKsiegowanie.h"
#include "utils/kyutils/TMyIni.h"

namespace data {
class DataSet;
}

namespace ksiegowy {

class UOdrNalCommit;
class T_UOdrNalFRM;

class UOdrNalCtrl {
public:
    UOdrNalCtrl();
    ~UOdrNalCtrl();
    UOdrNalCtrl(const UOdrNalCtrl&) = delete;
    UOdrNalCtrl& operator=(const UOdrNalCtrl&) = delete;

    void setKsg(const konta::TKsiegowanie& ksg) { ksg_ = ksg; }
    // The window's modal result: 1 after the write, 2 on cancel.
    int run();
    // "&Księguj": both steps in one write; the window closes with 1.
    void commit();
    void m_DodajBBClick();
    void m_EdytujBBClick();
    void m_UsunBBClick();
    void m_WplCDAfterPost(data::DataSet& ds);
    void m_OdrCDAfterPost(data::DataSet& ds);
    void checkKwoty();

    T_UOdrNalFRM& okno() { return *okno_; }
    UOdrNalCommit& zapis() { return *commit_; }

private:
    void edytuj(bool nowy);

    std::unique_ptr<T_UOdrNalFRM> okno_;
    std::unique_ptr<UOdrNalCommit> commit_;
    konta::TKsiegowanie ksg_;
    kyutils::TMyIni ini_;
    bool zapisano_ = false;
};

}  // namespace ksiegowy
