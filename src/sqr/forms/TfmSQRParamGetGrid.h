#pragma once
// Table prompt: the rows of the parameter's query; the chosen row's key is the value.
#include "sqr/forms/TfmSQRParamGet.h"

namespace sqr {

class TfrmSQRGetGrid;

class TfmSQRParamGetGrid : public TfmSQRParamGet {
public:
    explicit TfmSQRParamGetGrid(ui::Component* owner, bool fixedLists = true);
    bool execute(const SQRScriptParam& definition) override;
    bool acceptValue() override;

    TfrmSQRGetGrid* frmSQRGetGrid = nullptr;

private:
    void frmSQRGetGriddgrDataDblClick(ui::Component*);
};

}  // namespace sqr
