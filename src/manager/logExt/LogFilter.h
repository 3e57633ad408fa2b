#pragma once
// The change-log viewer's search: the WHERE conditions its filters give and the SELECT
// over LZ_LOG with its joins and sort order. Free of the user interface: the viewer hands
// over what its lists and edits hold.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "manager/config/SysID.h"
#include "manager/db/Predicate.h"
#include "manager/db/Query.h"

namespace mng {
class ConnectionMan;
}  // namespace mng

namespace mng::log {

// The checked keys of one check list (in list order) and how many items it holds.
struct CheckState {
    std::vector<int> checked;
    int itemCount = 0;
    bool none() const { return checked.empty(); }
    bool all() const { return int(checked.size()) >= itemCount; }
    bool has(int key) const;
};

// Conditions of the lists; null when the list gives none (nothing or everything checked).
// Operators: the key 0 stands for entries without an operator.
Predicate* operatorCondition(const CheckState& operators);
Predicate* operationCondition(const CheckState& operations);
// The frame of a system other than 1: its own operations and system 1's operations that
// concern it. Always a group.
Predicate* otherSystemFilter(SysID system, const CheckState& own, const CheckState& admin);
// The frame of system 1: the selected system with its operations; null for "Wszystkie
// systemy" (key 0) or nothing selected.
Predicate* adminSystemFilter(SysID selected, const CheckState& operations);

// A data-id edit's number: -99 for an empty or invalid text.
int dataIdOf(const std::string& text);
// ORDER BY of a sort key (0 date, 1 operator, 2 data id, 3 system, 4 the fourth column,
// anything else none).
std::string orderByText(int sortKey, bool descending);

struct LogSearch {
    std::unique_ptr<Predicate> frame;  // the system/operation frame's condition
    CheckState operators;
    std::optional<double> dateFrom;  // picked days (TDateTime); the time of day is dropped
    std::optional<double> dateTo;
    std::string dataFrom;  // texts of the data-id edits
    std::string dataTo;
    int sortKey = 0;
    bool descending = true;
};

// LZ_OPERACJE is joined outer and its row required by the WHERE clause: the rows are those
// of an inner join, but LZ_LOG stays the first stream, so that the server can walk the
// date index for the newest entries instead of sorting the whole log.
inline constexpr const char* kLogFrom =
    "LZ_LOG llg left outer join LZ_OPERACJE lop on (lop.id_systemu=llg.id_systemu and "
    "lop.kod_operacji=llg.kod_operacji) left outer join VK_REJESTR isr on (isr.id_systemu=llg.id_systemu) "
    "left outer join OP_OPER opr on (opr.kod_oper=llg.kod_operatora)";
inline constexpr const char* kLogColumns =
    "llg.id_log, llg.data, llg.kod_operacji, opr.nazwa as op_nazwa, lop.opis as oper_opis, llg.opis, "
    "llg.id_danych, isr.nazwa as sys_nazwa";

// The search as a query; values typed by the operator travel as parameters (dates typed
// through the connection's probe when one is given).
Query buildLogQuery(const LogSearch& search, const ConnectionMan* connection = nullptr);

}  // namespace mng::log
