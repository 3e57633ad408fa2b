#include "manager/formatki/SlwSortowania.h"

namespace mng::log {

std::string Defines::sortText(SortKind kind)
{
    switch (kind)
    {
    case skDate: return "Data wpisu";
    case skOperator: return "Nazwa operatora";
    case skDataId: return "Identyfikator danych";
    case skSystem: return "Nazwa systemu";
    case skOperation: return "Rodzaj operacji";
    default: return {};
    }
}

namespace SlwSortowania {

Dictionary<Defines::SortKind> makeDictionary()
{
    Dictionary<Defines::SortKind> d(Defines::skNone);
    for (Defines::SortKind k : {Defines::skNone, Defines::skDate, Defines::skOperation, Defines::skOperator,
                                Defines::skDataId, Defines::skSystem})
        d.add(k, Defines::sortText(k));
    return d;
}

Combo::Combo(ui::ComboBox* combo) : DictionaryCombo<Defines::SortKind>(combo, makeDictionary(), false) {}

}  // namespace SlwSortowania
}  // namespace mng::log
