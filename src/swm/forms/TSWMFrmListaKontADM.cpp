#include "swm/forms/TSWMFrmListaKontADM.h"

#include "core/Text.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "swm/InterfacesMan.h"
#include "ui/FormLoader.h"

VELMORA_FORM(TSWMFrmListaKontADM);

namespace swm {

TSWMFrmListaKontADM::TSWMFrmListaKontADM(ui::Component* owner)
    : TSWMFrmListaKont(owner), names_(dictionarySysID())
{
    // The system's columns in place of the base's.
    dbgKonta->ClearColumns();
    ui::FormBinder b;
    ui::LoadForm(*this, velmora_forms::TSWMFrmListaKontADM, b);
    if (ui::Column* c = dbgKonta->FindColumn("PRZYPISY_OCZ"))
    {
        c->FontColor = ui::clGreen;
        dbgKonta->ColumnsChanged();
    }
}

bool TSWMFrmListaKontADM::getCalcText(const std::string& column, std::string& text)
{
    if (core::AnsiSameText(column, "NAZWA"))
    {
        text = nazwaZAdresem();
        return true;
    }
    if (core::AnsiSameText(column, "ID_SYSTEMU"))
    {
        const mng::SysID sys(dataSet().FieldByName("ID_SYSTEMU").AsInteger());
        text = names_.textAt(names_.indexOf(sys));
        return true;
    }
    return TSWMFrmListaKont::getCalcText(column, text);
}

}  // namespace swm
