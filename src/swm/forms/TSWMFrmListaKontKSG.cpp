#include "swm/forms/TSWMFrmListaKontKSG.h"

#include "core/Text.h"
#include "ui/FormLoader.h"

VELMORA_FORM(TSWMFrmListaKontKSG);

namespace swm {

TSWMFrmListaKontKSG::TSWMFrmListaKontKSG(ui::Component* owner) : TSWMFrmListaKont(owner)
{
    // The system's columns in place of the base's.
    dbgKonta->ClearColumns();
    ui::FormBinder b;
    ui::LoadForm(*this, velmora_forms::TSWMFrmListaKontKSG, b);
    if (ui::Column* c = dbgKonta->FindColumn("PRZYPISY_OCZ"))
    {
        c->FontColor = ui::clGreen;
        dbgKonta->ColumnsChanged();
    }
}

bool TSWMFrmListaKontKSG::getCalcText(const std::string& column, std::string& text)
{
    if (core::AnsiSameText(column, "NAZWA"))
    {
        text = nazwaZAdresem();
        return true;
    }
    return TSWMFrmListaKont::getCalcText(column, text);
}

}  // namespace swm
