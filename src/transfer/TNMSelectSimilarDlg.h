#pragma once
// The operator's choice among the similar entities of the target: the reference at the
// top, the candidates with their percent in a grid (ordered by person id).
#include <memory>

#include "data/ClientDataSet.h"
#include "data/DataSource.h"
#include "transfer/SimilarPdm.h"
#include "ui/Form.h"

namespace ui {
class Button;
class DBGrid;
class Edit;
class SpeedButton;
}  // namespace ui

namespace nms {

class TNMPodmiotInfoDlg;

class TNMSelectSimilarDlg : public ui::Form {
public:
    explicit TNMSelectSimilarDlg(ui::Component* owner);
    ~TNMSelectSimilarDlg() override;

    SimilarPdm::SelectResult select(SimilarPdm& similar, const mng::PodmiotID& preselected);
    TNMPodmiotInfoDlg& infoDialog() { return *info_; }

    ui::Edit* edNazwa = nullptr;
    ui::Edit* edAdres = nullptr;
    ui::SpeedButton* sbPodmiotRef = nullptr;
    ui::DBGrid* dgrData = nullptr;
    ui::Button* bbSelect = nullptr;
    ui::Button* bbCancel = nullptr;
    ui::Button* bbNone = nullptr;
    ui::Button* bbInfo = nullptr;
    data::ClientDataSet cdsData;
    data::DataSource dsData{"dsData", &cdsData};

private:
    void FormShow(ui::Component*);
    void FormCloseQuery(ui::Component*, bool& canClose) { canClose = true; }
    void FormKeyPress(ui::Component* sender, char32_t& key);
    void bbSelectClick(ui::Component*) { SetModalResult(ui::mrOk); }
    void bbCancelClick(ui::Component*) { SetModalResult(ui::mrCancel); }
    void bbNoneClick(ui::Component*) { SetModalResult(ui::mrNo); }
    void bbInfoClick(ui::Component*);
    void sbPodmiotRefClick(ui::Component*);
    mng::PodmiotID currentPair();

    SimilarPdm* similar_ = nullptr;
    std::unique_ptr<TNMPodmiotInfoDlg> info_;
};

}  // namespace nms
