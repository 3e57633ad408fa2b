#pragma once
// Check-list prompt: the checked rows' keys, quoted and joined by commas, are the value.
#include "sqr/forms/TfmSQRParamGet.h"

namespace sqr {

class TfrmSQRGetCheckList;

class TfmSQRParamGetCheckList : public TfmSQRParamGet {
public:
    explicit TfmSQRParamGetCheckList(ui::Component* owner, bool fixedLists = true);
    bool execute(const SQRScriptParam& definition) override;
    bool acceptValue() override;

    TfrmSQRGetCheckList* frmSQRGetCheckList = nullptr;
    ui::Button* BitBtn1 = nullptr;
    ui::Button* BitBtn2 = nullptr;
    ui::Button* BitBtn3 = nullptr;

private:
    void BitBtn1Click(ui::Component*);
    void BitBtn2Click(ui::Component*);
    void BitBtn3Click(ui::Component*);
};

}  // namespace sqr
