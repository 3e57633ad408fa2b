/*
 * Translates the state of the viewer's lists and edits into predicate trees and a complete query.
 * The condition functions return new predicates that the caller takes over, or null where there is
 * nothing to restrict. buildLogQuery joins the frame's condition, the operator condition, the date
 * range and the data-id range, then adds the sort order. Keys from the lists are written into the
 * SQL as numbers, while dates and data ids go in as parameters.
 */
#include "manager/logExt/LogFilter.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/DateTime.h"
#include "core/Text.h"
#include "core/Variant.h"
#include "data/Params.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/Predicate.h"

namespace mng::log {

namespace {

const char* const kOperator = "llg.kod_operatora";
const char* const kOperation = "llg.kod_operacji";
const char* const kSystem = "llg.id_systemu";
const char* const kDataId = "llg.id_danych";

// Builds the list for an SQL IN; `except` counts only when `skip` is set. Keys {0,3,7} with except
// 0 and skip give "3,7".
std::string joined(const std::vector<int>& keys, int except = -1, bool skip = false) {
    std::string out;
    for (int k : keys) {
        if (skip && k == except) continue;
        if (!out.empty()) out += ',';
        out += std::to_string(k);
    }
    return out;
}

Predicate* equals(const std::string& field, int value, int connector = Predicate::And) {
    return new ComparePredicate(field, std::to_string(value), ComparePredicate::Eq, connector);
}

// Appends `p` (may be null) to a chain that starts at `head`.
Predicate* chain(Predicate* head, Predicate* p) {
    // With no head yet, `p` itself becomes the chain, so an optional condition may stand first.
    if (!head) return p;
    if (p) head->append(p, true);
    return head;
}

}  // namespace

bool CheckState::has(int key) const { return std::find(checked.begin(), checked.end(), key) != checked.end(); }

// Key 0 has no code in the table and must be tested as NULL, since an SQL IN list never matches
// NULL. With 0 and 5 checked out of 10 the result is "is null or = 5"; with 0, 5 and 8 it is "is
// null or in (5,8)".
Predicate* operatorCondition(const CheckState& s) {
    if (s.none() || s.all()) return nullptr;
    if (s.checked.size() == 1) {
        if (s.checked[0] == 0) return new NullPredicate(kOperator);
        return equals(kOperator, s.checked[0]);
    }
    if (s.has(0)) {
        // The OR pair sits in a group of its own, because AND binds tighter in SQL and would
        // otherwise split it from the conditions that follow.
        auto* group = new ComplexPredicate(new NullPredicate(kOperator, false, Predicate::Or), Predicate::And);
        if (s.checked.size() == 2) {
            const int other = s.checked[0] == 0 ? s.checked[1] : s.checked[0];
            group->add(equals(kOperator, other, Predicate::Or));
        } else {
            group->add(new InPredicate(kOperator, joined(s.checked, 0, true), Predicate::Or));
        }
        return group;
    }
    // Exactly one left unchecked: it is the key 0.
    if (int(s.checked.size()) == s.itemCount - 1) return new NullPredicate(kOperator, true, Predicate::And);
    return new InPredicate(kOperator, joined(s.checked));
}

// Nothing checked and everything checked both give null, so neither limits the operations.
Predicate* operationCondition(const CheckState& s) {
    if (s.none() || s.all()) return nullptr;
    if (s.checked.size() == 1) return equals(kOperation, s.checked[0]);
    return new ExplicitPredicate(std::string(kOperation) + " IN (" + joined(s.checked) + ") ");
}

// A predicate's connector joins it to the one after it.
Predicate* otherSystemFilter(SysID system, const CheckState& own, const CheckState& admin) {
    const int id = system.getID();
    // With both lists empty the own part is still built, and the frame then shows every entry of
    // the system. With only admin operations checked, the own part is left out.
    const bool useOwn = !own.none() || admin.none();
    const bool useAdmin = !admin.none();
    auto* whole = new ComplexPredicate();
    if (useOwn) whole->add(new ComplexPredicate(chain(operationCondition(own), equals(kSystem, id)), Predicate::Or));
    if (useAdmin) {
        // For system 5 with admin keys 1 and 4 checked out of 6, this part reads: system = 1 and
        // ((operation = 1 and data id is null) or (data id = 5 and operation in (1,4))).
        Predicate* part = equals(kSystem, 1);
        if (!admin.has(1)) {
            // The result of chain can be ignored here because `part` is not null and stays the
            // head.
            chain(part, equals(kDataId, id));
            chain(part, operationCondition(admin));
        } else {
            // Operation 1 is matched on entries without a data id, so it can't be tied to the
            // system through that column. The connector is Or only when a second branch follows.
            auto* login = new ComplexPredicate(chain(equals(kOperation, 1), new NullPredicate(kDataId)),
                                               admin.checked.size() > 1 ? Predicate::Or : Predicate::And);
            auto* either = new ComplexPredicate(login, Predicate::And);
            if (admin.checked.size() > 1)
                either->add(new ComplexPredicate(chain(equals(kDataId, id), operationCondition(admin)), Predicate::And));
            chain(part, either);
        }
        whole->add(new ComplexPredicate(part, Predicate::And));
    }
    return whole;
}

Predicate* adminSystemFilter(SysID selected, const CheckState& operations) {
    if (!selected.isDefined()) return nullptr;
    return new ComplexPredicate(chain(equals(kSystem, selected.getID()), operationCondition(operations)),
                                Predicate::And);
}

// The whole trimmed text must be a number within int range: " 42 " gives 42, while "42a" and
// "99999999999" give -99. The catch covers text that stol can't read or hold. A typed -99 also
// counts as no bound.
int dataIdOf(const std::string& text) {
    const std::string t = core::Trim(text);
    if (t.empty()) return -99;
    try {
        std::size_t used = 0;
        const long v = std::stol(t, &used);
        if (used != t.size() || v < INT_MIN || v > INT_MAX) return -99;
        return int(v);
    } catch (...) {
        return -99;
    }
}

std::string orderByText(int sortKey, bool descending) {
    std::string text;
    switch (sortKey) {
        case 0: text = "llg.data"; break;
        case 1: text = "opr.nazwa"; break;
        case 2: text = "llg.id_danych"; break;
        case 3: text = "isr.nazwa"; break;
        case 4: text = "4"; break;
        default: return {};
    }
    // The direction must follow the first column before the second one is added: key 0 descending
    // gives "llg.data desc, llg.kod_operacji desc".
    if (descending) text += " desc";
    if (sortKey == 0) text += ", llg.kod_operacji desc";
    return text;
}

Query buildLogQuery(const LogSearch& s, const ConnectionMan* connection) {
    Query q(kLogFrom, kLogColumns, false);
    q.addWhere(new NullPredicate("lop.kod_operacji", true, Predicate::And));
    // A copy goes into the query because the search is const and keeps its own frame.
    if (s.frame) q.addWhereCopy(s.frame.get());
    if (Predicate* p = operatorCondition(s.operators)) q.addWhere(p);
    auto setDate = [&](const char* name, double day) {
        data::Param& param = q.paramByName(name);
        const core::Variant v = core::Variant::fromDateTime(core::TDateTime(day));
        if (connection)
            connection->setParamValue(fkTimeStamp, &param, v);
        else
            param.SetValue(v);
    };
    // The range is half open, so the last day counts in full. With day 45000.6 picked on both
    // sides, the bounds are >= 45000 and < 45001.
    if (s.dateFrom) {
        q.addWhere(new ComparePredicate("llg.data", ":DATA_OD", ComparePredicate::Ge));
        setDate("DATA_OD", std::floor(*s.dateFrom));
    }
    if (s.dateTo) {
        q.addWhere(new ComparePredicate("llg.data", ":DATA_DO", ComparePredicate::Lt));
        setDate("DATA_DO", std::floor(*s.dateTo) + 1);
    }
    const int from = dataIdOf(s.dataFrom);
    const int to = dataIdOf(s.dataTo);
    if (from != -99 && to != -99)
        q.addWhere(new BetweenPredicate(kDataId, ":DANE_OD", ":DANE_DO"));
    else if (from != -99)
        q.addWhere(new ComparePredicate(kDataId, ":DANE_OD", ComparePredicate::Ge));
    else if (to != -99)
        q.addWhere(new ComparePredicate(kDataId, ":DANE_DO", ComparePredicate::Le));
    // Each value is set under the same test that put its parameter into the conditions above.
    if (from != -99) q.paramByName("DANE_OD").SetValue(core::Variant(from));
    if (to != -99) q.paramByName("DANE_DO").SetValue(core::Variant(to));
    q.setOrderBy(orderByText(s.sortKey, s.descending));
    return q;
}

}  // namespace mng::log
