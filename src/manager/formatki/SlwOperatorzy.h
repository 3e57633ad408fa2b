#pragma once
// The operators in a check list: key 0 "Bez określonego operatora" first, then every
// active operator (status 'A' or 'T') ordered by name, keyed by KOD_OPER.
#include "manager/formatki/Dictionary.h"

namespace mng {
class ConnectionMan;
}

namespace mng::log::SlwOperatorzy {

// Reads the operators once; database errors reach the caller.
Dictionary<int> makeDictionary(ConnectionMan& connection);

class CheckList : public DictionaryChecks<int> {
public:
    CheckList(ui::ListBox* checkList, ConnectionMan& connection, bool skipFirst);
};

}  // namespace mng::log::SlwOperatorzy
