#include "swm/forms/TSWMFrmListaKontPU.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "swm/forms/SwmListColumns.h"

VELMORA_FORM(TSWMFrmListaKontPU);
VELMORA_FORM(TSWMFrmListaKontFktPU);
VELMORA_FORM(TSWMFrmListaKontDzkPU);

namespace swm {

TSWMFrmListaKontPU::TSWMFrmListaKontPU(ui::Component* owner) : TSWMFrmListaKont(owner) {
    loadListColumns(*this, dbgKonta, velmora_forms::TSWMFrmListaKontPU);
}

void TSWMFrmListaKontPU::afterOpen() { setMoneyFormat("OPL_ROCZNA_B", "###,###,##0.00"); }

bool TSWMFrmListaKontPU::getCalcText(const std::string& column, std::string& text) {
    if (column == "NAZWA") {
        text = nazwaZAdresem();
        return true;
    }
    if (column == "NIER_ULICA") {
        text = adresText("NIER_ULICA", "NIER_DOM", "NIER_LOKAL");
        return true;
    }
    if (column == "ARCHIWUM") {
        const data::Field* f = dataSet().FindField("ARCHIWUM");
        text = !f ? "" : f->AsString() == "T" ? "TAK" : "NIE";
        return true;
    }
    return TSWMFrmListaKont::getCalcText(column, text);
}

TSWMFrmListaKontFktPU::TSWMFrmListaKontFktPU(ui::Component* owner) : TSWMFrmListaKontPU(owner) {
    loadListColumns(*this, dbgKonta, velmora_forms::TSWMFrmListaKontFktPU);
}

TSWMFrmListaKontDzkPU::TSWMFrmListaKontDzkPU(ui::Component* owner) : TSWMFrmListaKontPU(owner) {
    loadListColumns(*this, dbgKonta, velmora_forms::TSWMFrmListaKontDzkPU);
}

bool TSWMFrmListaKontDzkPU::getCalcText(const std::string& column, std::string& text) {
    if (column == "ULICA_DZK") {
        text = adresText("ULICA_DZK", "NR_PORZADKOWY", "");
        return true;
    }
    return TSWMFrmListaKontPU::getCalcText(column, text);
}

}  // namespace swm
