#pragma once
// The operation kinds of one system (LZ_OPERACJE, ordered by description) in a check
// list, keyed by KOD_OPERACJI. An undefined system gives an empty list without a query.
#include "manager/formatki/Dictionary.h"

namespace mng {
class ConnectionMan;
}

namespace mng::log::SlwOperacje {

Dictionary<int> makeDictionary(ConnectionMan& connection, SysID system);

class CheckList : public DictionaryChecks<int> {
public:
    CheckList(ui::ListBox* checkList, ConnectionMan& connection, SysID system);
    // Rebuilds the list (all unchecked) when the system differs from the current one.
    void setSystem(ConnectionMan& connection, SysID system);
    SysID system() const { return system_; }

private:
    SysID system_;
};

}  // namespace mng::log::SlwOperacje
