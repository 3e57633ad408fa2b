#pragma once
// The booking of a statement line against a printed transfer form: the commit over the
// form's dues, or the ledger's posting window preset with the line's amount, whose register
// links are then tied to the line's split in VXL_PRZELEW2RDK.
#include <memory>
#include <string>

#include "core/DateTime.h"

namespace data {
class DataSet;
}
namespace konta {
class TKsiegowanie;
}
namespace ksg {
class KsgFrm;
}
namespace mng {
class CounterDB;
class QueryDB;
}  // namespace mng

namespace vxl {

class KsiegPrzOBLIGCommit;
class Przelew;
class T_PrzelewDet;

class KsiegPrzOBLIGCtrl {
public:
    static const char* const kSqlLink;

    KsiegPrzOBLIGCtrl();
    ~KsiegPrzOBLIGCtrl();
    KsiegPrzOBLIGCtrl(const KsiegPrzOBLIGCtrl&) = delete;
    KsiegPrzOBLIGCtrl& operator=(const KsiegPrzOBLIGCtrl&) = delete;

    void setId(int id) { id_ = id; }
    int getId() const { return id_; }
    // The line (not owned); its value date and booking date become the controller's dates.
    void setPrzelew(const Przelew* line);
    const Przelew* getPrzelew() const { return przelew_; }
    // The posting the booking manager prepared (not owned).
    void setKsg(konta::TKsiegowanie* ksg) { ksg_ = ksg; }
    konta::TKsiegowanie* getKsg() const { return ksg_; }
    void setBiezace(const std::string& biezace) { biezace_ = biezace; }
    const std::string& getBiezace() const { return biezace_; }
    void setDataWyk(core::TDateTime d) { dataWyk_ = d; }
    core::TDateTime getDataWyk() const { return dataWyk_; }
    void setDataKsg(core::TDateTime d) { dataKsg_ = d; }
    core::TDateTime getDataKsg() const { return dataKsg_; }

    void setIdSystemu(int id);
    void setIdKontaW(int id);
    void setRok(int rok);

    // The payment over the dues at the booking date (BIEZACE from the mark "T").
    bool commit(data::DataSet& dues);
    // The posting window preset with the line's system-8 amount; each register link the
    // postings made there produced is tied to that split.
    // The postings the preset posting window wrote (0: none).
    int ksiegujRecznie();

    KsiegPrzOBLIGCommit& getCommit() { return *commit_; }
    ksg::KsgFrm& oknoKsiegowania() { return *okno_; }
    T_PrzelewDet& detale() { return *detale_; }

private:
    int id_ = 0;
    std::string biezace_;
    core::TDateTime dataWyk_ = 0;
    core::TDateTime dataKsg_ = 0;
    const Przelew* przelew_ = nullptr;
    std::unique_ptr<KsiegPrzOBLIGCommit> commit_;
    std::unique_ptr<mng::CounterDB> licznik_;
    konta::TKsiegowanie* ksg_ = nullptr;
    std::unique_ptr<ksg::KsgFrm> okno_;
    std::unique_ptr<mng::QueryDB> link_;
    std::unique_ptr<T_PrzelewDet> detale_;
};

}  // namespace vxl
