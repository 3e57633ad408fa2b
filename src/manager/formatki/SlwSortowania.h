#pragma once
// The sort orders of the change-log viewer in a combo box: an empty first line (no order),
// then "Data wpisu", "Rodzaj operacji", "Nazwa operatora", "Identyfikator danych",
// "Nazwa systemu".
#include "manager/formatki/Dictionary.h"
#include "manager/formatki/LogDefines.h"

namespace mng::log::SlwSortowania {

Dictionary<Defines::SortKind> makeDictionary();

class Combo : public DictionaryCombo<Defines::SortKind> {
public:
    explicit Combo(ui::ComboBox* combo);
};

}  // namespace mng::log::SlwSortowania
