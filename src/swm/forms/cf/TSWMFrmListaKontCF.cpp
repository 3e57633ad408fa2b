#include "swm/forms/cf/TSWMFrmListaKontCF.h"

#include "core/Text.h"
#include "swm/forms/ListaKontColumns.h"
#include "ui/FormLoader.h"

VELMORA_FORM(TSWMFrmListaKontCF);

namespace swm {

TSWMFrmListaKontCF::TSWMFrmListaKontCF(ui::Component* owner) : TSWMFrmListaKont(owner)
{
    dbgKonta->ClearColumns();
    ui::FormBinder b;
    ui::LoadForm(*this, velmora_forms::TSWMFrmListaKontCF, b);
    listaKontColumnsLoaded(*dbgKonta);
}

bool TSWMFrmListaKontCF::getCalcText(const std::string& column, std::string& text)
{
    if (core::AnsiSameText(column, "NAZWA"))
    {
        text = nazwaZAdresem();
        return true;
    }
    return TSWMFrmListaKont::getCalcText(column, text);
}

}  // namespace swm
