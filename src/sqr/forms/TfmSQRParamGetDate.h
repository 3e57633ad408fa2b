#pragma once
// Date prompt: a calendar; accepting keeps the chosen date and its short-date text.
#include "core/DateTime.h"
#include "sqr/forms/TfmSQRParamGet.h"

namespace sqr {

class TfrmSQRGetDate;

class TfmSQRParamGetDate : public TfmSQRParamGet {
public:
    explicit TfmSQRParamGetDate(ui::Component* owner);

    void setDate(core::TDateTime d);
    core::TDateTime date() const { return date_; }
    bool acceptValue() override;

    TfrmSQRGetDate* frmSQRGetDate1 = nullptr;

private:
    void frmSQRGetDate1mcKalendarzDblClick(ui::Component*);
    core::TDateTime date_ = 0;
};

}  // namespace sqr
