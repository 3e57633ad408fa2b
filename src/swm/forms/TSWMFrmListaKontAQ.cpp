#include "swm/forms/TSWMFrmListaKontAQ.h"

#include "swm/forms/SwmListColumns.h"

VELMORA_FORM(TSWMFrmListaKontAQ);
VELMORA_FORM(TSWMFrmListaKontFktAQ);

namespace swm {

TSWMFrmListaKontAQ::TSWMFrmListaKontAQ(ui::Component* owner) : TSWMFrmListaKont(owner) {
    loadListColumns(*this, dbgKonta, velmora_forms::TSWMFrmListaKontAQ);
}

bool TSWMFrmListaKontAQ::getCalcText(const std::string& column, std::string& text) {
    if (column == "NAZWA") {
        text = nazwaZAdresem();
        return true;
    }
    return TSWMFrmListaKont::getCalcText(column, text);
}

TSWMFrmListaKontFktAQ::TSWMFrmListaKontFktAQ(ui::Component* owner) : TSWMFrmListaKontAQ(owner) {
    loadListColumns(*this, dbgKonta, velmora_forms::TSWMFrmListaKontFktAQ);
}

void TSWMFrmListaKontFktAQ::afterOpen() { setMoneyFormat("BRUTTO", "###,###,##0.00"); }

}  // namespace swm
