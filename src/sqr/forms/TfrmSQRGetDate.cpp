/*
 * Wraps a month calendar that starts on today's date and passes the selected date in and out.
 */
#include "sqr/forms/TfrmSQRGetDate.h"

#include "print/CalendarDialog.h"
#include "ui/FormLoader.h"

VELMORA_FORM(TfrmSQRGetDate);

namespace sqr {

TfrmSQRGetDate::TfrmSQRGetDate(ui::Component* owner) : ui::Frame(owner)
{
    // The calendar kind is registered before LoadForm has to create one, and the static makes this
    // happen once for all frames.
    static const bool registered = (prn::MonthCalendar::RegisterKind(), true);
    (void)registered;
    ui::FormBinder b;
    b.member(mcKalendarz, "mcKalendarz");
    ui::LoadForm(*this, velmora_forms::TfrmSQRGetDate, b);
    mcKalendarz->SetDate(core::Date());
}

core::TDateTime TfrmSQRGetDate::date() const { return mcKalendarz->Date(); }
void TfrmSQRGetDate::setDate(core::TDateTime d) { mcKalendarz->SetDate(d); }

}  // namespace sqr
