/*
 * Asks for one date with a calendar. The frame holds the live selection, and acceptValue copies it
 * to date_ and, as text, to value_, so a cancel leaves both as they were. A double click on a day
 * takes the same path as the accept button.
 */
#include "sqr/forms/TfmSQRParamGetDate.h"

#include "core/DateTimeFormat.h"
#include "print/CalendarDialog.h"
#include "sqr/forms/TfrmSQRGetDate.h"
#include "ui/FormLoader.h"
#include "ui/Panel.h"

VELMORA_FORM(TfmSQRParamGetDate);

namespace sqr {

TfmSQRParamGetDate::TfmSQRParamGetDate(ui::Component* owner) : TfmSQRParamGet(owner)
{
    ui::FormBinder b;
    ui::LoadForm(*this, velmora_forms::TfmSQRParamGetDate, b);
    frmSQRGetDate1 = new TfrmSQRGetDate(this);
    frmSQRGetDate1->SetName("frmSQRGetDate1");
    frmSQRGetDate1->PlaceInto(Panel2);
    frmSQRGetDate1->mcKalendarz->OnDayChosen = [this](ui::Component* s) { frmSQRGetDate1mcKalendarzDblClick(s); };
    // Gives date() a usable result before anything is accepted.
    date_ = frmSQRGetDate1->date();
}

void TfmSQRParamGetDate::setDate(core::TDateTime d)
{
    date_ = d;
    frmSQRGetDate1->setDate(d);
}

bool TfmSQRParamGetDate::acceptValue()
{
    date_ = frmSQRGetDate1->date();
    value_ = core::DateToStr(date_);
    return true;
}

void TfmSQRParamGetDate::frmSQRGetDate1mcKalendarzDblClick(ui::Component* s) { bbWriteClick(s); }

}  // namespace sqr
