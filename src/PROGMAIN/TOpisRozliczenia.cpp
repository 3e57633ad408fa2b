#include "TOpisRozliczenia.h"

#include "core/NumberFormat.h"
#include "ui/DateTimePicker.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"

VELMORA_FORM(TOpisRozliczenia);

TOpisRozliczenia::TOpisRozliczenia(ui::Component* owner) : T_FEDITONE(owner)
{
    ui::FormBinder b;
    b.member(lbIle, "lbIle")
        .member(lbKwota, "lbKwota")
        .member(edOpis, "edOpis")
        .member(dtData, "dtData")
        .handler("FormShow", this, &TOpisRozliczenia::FormShow);
    ui::LoadForm(*this, velmora_forms::TOpisRozliczenia, b);
}

void TOpisRozliczenia::setData(int count, core::Currency total, const std::string& description, core::TDateTime date)
{
    count_ = count;
    total_ = total;
    description_ = description;
    date_ = date;
}

core::TDateTime TOpisRozliczenia::date() const { return core::DateOf(dtData->Date()); }

void TOpisRozliczenia::FormShow(ui::Component*)
{
    lbIle->SetCaption(std::to_string(count_));
    // As the register shows amounts everywhere: 25,00 and 0,50.
    lbKwota->SetCaption(core::FormatCurr("###,###,##0.00", total_));
    dtData->SetDate(date_ == 0 ? core::Date() : date_);
    edOpis->SetCaption(description_);
    SetActiveControl(edOpis);
}

bool TOpisRozliczenia::save()
{
    description_ = edOpis->Caption();
    return true;
}
