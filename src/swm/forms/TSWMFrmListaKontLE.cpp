#include "swm/forms/TSWMFrmListaKontLE.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "swm/forms/SwmListColumns.h"

VELMORA_FORM(TSWMFrmListaKontLE);
VELMORA_FORM(TSWMFrmListaKontFktLE);
VELMORA_FORM(TSWMFrmListaKontDzkLE);

namespace swm {

TSWMFrmListaKontLE::TSWMFrmListaKontLE(ui::Component* owner) : TSWMFrmListaKont(owner) {
    loadListColumns(*this, dbgKonta, velmora_forms::TSWMFrmListaKontLE);
}

bool TSWMFrmListaKontLE::getCalcText(const std::string& column, std::string& text) {
    if (column == "NAZWA") {
        text = nazwaZAdresem();
        return true;
    }
    if (column == "NIER_ULICA") {
        text = adresText("NIER_ULICA", "NIER_DOM", "");
        return true;
    }
    if (column == "ARCHIWUM") {
        text = dataSet().FieldByName("ARCHIWUM").AsString() == "T" ? "TAK" : "NIE";
        return true;
    }
    return TSWMFrmListaKont::getCalcText(column, text);
}

TSWMFrmListaKontFktLE::TSWMFrmListaKontFktLE(ui::Component* owner) : TSWMFrmListaKontLE(owner) {
    loadListColumns(*this, dbgKonta, velmora_forms::TSWMFrmListaKontFktLE);
}

TSWMFrmListaKontDzkLE::TSWMFrmListaKontDzkLE(ui::Component* owner) : TSWMFrmListaKontLE(owner) {
    loadListColumns(*this, dbgKonta, velmora_forms::TSWMFrmListaKontDzkLE);
}

bool TSWMFrmListaKontDzkLE::getCalcText(const std::string& column, std::string& text) {
    if (column == "ULICA_DZK") {
        text = adresText("ULICA_DZK", "NR_PORZADKOWY", "");
        return true;
    }
    return TSWMFrmListaKontLE::getCalcText(column, text);
}

}  // namespace swm
