#pragma once
// A write-off or remission of the chosen dues of one account: the window, the list of
// dues filled for the posting, and the commit of "&Księguj".
#include <memory>

#include "konta/TKsiegowanie.h"

namespace data {
class DataSet;
}

namespace ksiegowy {

class OdpUmNalCommit;
class T_OdpUmNalFRM;

class OdpUmNalCtrl {
public:
    OdpUmNalCtrl();
    ~OdpUmNalCtrl();
    OdpUmNalCtrl(const OdpUmNalCtrl&) = delete;
    OdpUmNalCtrl& operator=(const OdpUmNalCtrl&) = delete;

    void setKsg(const konta::TKsiegowanie& ksg) { ksg_ = ksg; }
    const konta::TKsiegowanie& getKsg() const { return ksg_; }
    // Shown also without open dues; 1 after a write.
    int execute();
    // The click of "&Księguj".
    void write();
    void m_WplCDAfterPost(data::DataSet& ds);
    T_OdpUmNalFRM& okno() { return *okno_; }

private:
    konta::TKsiegowanie ksg_;
    std::unique_ptr<T_OdpUmNalFRM> okno_;
    std::unique_ptr<OdpUmNalCommit> commit_;
};

}  // namespace ksiegowy
