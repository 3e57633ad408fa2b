#pragma once
// The systems of VK_REJESTR in a list box, ordered by name: key 0 "Wszystkie systemy"
// first, then every defined system with its OPIS (or its dictionary name when OPIS is
// empty).
#include "manager/formatki/Dictionary.h"

namespace mng {
class ConnectionMan;
}

namespace mng::log::SlwSystemy {

Dictionary<SysID> makeDictionary(ConnectionMan& connection);

class ListBox : public DictionaryListBox<SysID> {
public:
    ListBox(ui::ListBox* listBox, ConnectionMan& connection);
};

}  // namespace mng::log::SlwSystemy
