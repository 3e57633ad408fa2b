/*
 * Assembles a SELECT from separately held clauses and keeps a parameter list that follows its
 * text. Setters go through write(), which gives this handle its own statement when others share
 * it; those that can alter the parameters also mark the list stale. paramByName and params()
 * rebuild a stale list, carrying values over by name. Rendering works from the clauses alone and
 * needs no parameter list.
 */
#include "manager/db/Query.h"

#include "core/CodePage.h"
#include "core/Text.h"
#include "core/Variant.h"
#include "data/Params.h"
#include "manager/db/Predicate.h"
#include "manager/db/QueryDB.h"
#include "sql/ParamParser.h"

namespace mng {

// One statement in parts; the parameter list is a cache of the text, rebuilt on first use
// after a change.
class QueryImpl {
public:
    QueryImpl() = default;
    // Starts stale because the FROM text or the columns may already name parameters. Unlike the
    // setters, it does not trim the texts.
    QueryImpl(std::string from, std::string columns, bool procedureSource)
        : columns(std::move(columns)), from(std::move(from)), procedureSource(procedureSource ? 1 : 0), stale(true) {}
    // The WHERE chain is cloned because each statement deletes its own predicates; two statements
    // must never point at one chain.
    QueryImpl(const QueryImpl& o)
        : columns(o.columns), from(o.from), groupBy(o.groupBy), having(o.having), orderBy(o.orderBy),
          tail(o.tail), sourceOrder(o.sourceOrder), countFrom(o.countFrom), distinct(o.distinct), procedureSource(o.procedureSource),
          where(o.where ? o.where->clone() : nullptr), params(o.params), stale(o.stale) {}
    QueryImpl& operator=(const QueryImpl&) = delete;
    ~QueryImpl() { delete where; }

    std::string wherePart() const { return where ? " WHERE " + where->chainSQL() : std::string(); }

    std::string sql(bool upper) const {
        std::string s = "SELECT ";
        if (distinct == 1) s += "DISTINCT ";
        s += columns.empty() ? std::string("*") : columns;
        s += " FROM " + from;
        s += wherePart();
        if (!groupBy.empty()) s += " GROUP BY " + groupBy;
        if (!having.empty()) s += " HAVING " + having;
        // The texts are compared exactly: "A,B" against a source order of "A, B" still gets its
        // ORDER BY.
        if (!orderBy.empty() && orderBy != sourceOrder) s += " ORDER BY " + orderBy;
        if (!tail.empty()) s += " " + tail;
        return upper ? core::AnsiUpperCase(s) : s;
    }

    // A value survives a text change when its name is still in the new text. With ID set to 5 and
    // a new condition naming :NR, the list becomes ID and NR, and ID keeps its 5.
    void rebuildParams() {
        if (!stale) return;
        data::Params old = params;
        std::string text = sql(false);
        params.Clear();
        if (text.find(':') != std::string::npos) params.SetNames(sql::parseParams(text).names);
        for (int i = 0; i < old.Count(); ++i) {
            const data::Param& o = old.Items(i);
            bool seenBefore = false;
            // Only the first old entry of a name hands on its value, so a later entry of the same
            // name cannot overwrite it.
            for (int j = 0; j < i && !seenBefore; ++j) seenBefore = core::SameText(old.Items(j).Name(), o.Name());
            if (seenBefore) continue;
            if (data::Param* n = params.FindParam(o.Name())) {
                n->SetDataType(o.DataType());
                n->SetValue(o.Value());
                n->SetBound(o.Bound());
            }
        }
        stale = false;
    }

    std::string columns;
    std::string from;
    std::string groupBy;
    std::string having;
    std::string orderBy;
    std::string tail;
    std::string sourceOrder;
    std::string countFrom;
    unsigned char distinct = 0;
    unsigned char procedureSource = 0;
    Predicate* where = nullptr;
    data::Params params;
    bool stale = false;
};

Query::Wrapper::Wrapper() : impl(std::make_unique<QueryImpl>()) {}
Query::Wrapper::Wrapper(std::string from, std::string columns, bool procedureSource)
    : impl(std::make_unique<QueryImpl>(std::move(from), std::move(columns), procedureSource)) {}
Query::Wrapper::Wrapper(const Wrapper& o) : impl(std::make_unique<QueryImpl>(*o.impl)) {}
// Defined here, where QueryImpl is complete: unique_ptr needs the full type to delete it.
Query::Wrapper::~Wrapper() = default;

Query::Query() : handle_() {}

Query::Query(std::string from, std::string columns, bool procedureSource)
    : handle_(std::move(from), std::move(columns), procedureSource) {}

Query::~Query() = default;

QueryImpl& Query::read() const { return *handle_->impl; }

// Every change must start here. A shared statement is replaced by a copy first; a change made
// through read() would reach the other handles as well.
QueryImpl& Query::write() {
    if (handle_.useCount() > 1) handle_ = RefHandle<Wrapper>(static_cast<const Wrapper&>(*handle_));
    return *handle_->impl;
}

void Query::setColumns(const std::string& s) { auto& q = write(); q.columns = core::Trim(s); q.stale = true; }
// The source order and the count FROM describe the old FROM, so they go with it. setSourceOrder
// therefore has to follow setFrom.
void Query::setFrom(const std::string& s) {
    auto& q = write();
    q.from = core::Trim(s);
    q.sourceOrder.clear();
    q.countFrom.clear();
    q.stale = true;
}
// The list becomes stale because leaving out or restoring the ORDER BY can change which parameters
// the text names.
void Query::setSourceOrder(const std::string& orderBy, const std::string& countFrom) {
    auto& q = write();
    q.sourceOrder = core::Trim(orderBy);
    q.countFrom = core::Trim(countFrom);
    q.stale = true;
}
const std::string& Query::getSourceOrder() const { return read().sourceOrder; }
const std::string& Query::getCountFrom() const { return read().countFrom; }
void Query::setGroupBy(const std::string& s) { auto& q = write(); q.groupBy = core::Trim(s); q.stale = true; }
void Query::setOrderBy(const std::string& s) { auto& q = write(); q.orderBy = core::Trim(s); q.stale = true; }
void Query::setHaving(const std::string& s) { auto& q = write(); q.having = core::Trim(s); q.stale = true; }
void Query::setTail(const std::string& s) { auto& q = write(); q.tail = core::Trim(s); q.stale = true; }
// DISTINCT brings no parameter, so the list stays valid.
void Query::setDistinct(unsigned char d) { write().distinct = d; }
void Query::setProcedureSource(bool p) { write().procedureSource = p ? 1 : 0; }
bool Query::isProcedureSource() const { return read().procedureSource != 0; }
std::string Query::getColumns() const { return read().columns.empty() ? "*" : read().columns; }
const std::string& Query::getColumnList() const { return read().columns; }
const std::string& Query::getFrom() const { return read().from; }
const std::string& Query::getOrderBy() const { return read().orderBy; }
const std::string& Query::getGroupBy() const { return read().groupBy; }
const std::string& Query::getHaving() const { return read().having; }
bool Query::isDistinct() const { return read().distinct == 1; }
Predicate* Query::getWhere() { return write().where; }
const Predicate* Query::getWhere() const { return read().where; }

// Values set for the old conditions are dropped, even for a name that returns in the new chain, so
// parameters are to be set afterwards.
void Query::setWhere(Predicate* p) {
    auto& q = write();
    // Handing back the chain already held must not free it.
    if (p != q.where) delete q.where;
    q.where = p;
    q.params.Clear();
    q.stale = true;
}

// Unlike setWhere, this keeps the values already set. The new predicate is joined by the connector
// of the one that was last before it.
void Query::addWhere(Predicate* p) {
    if (!p) return;
    auto& q = write();
    if (!q.where)
        q.where = p;
    else
        q.where->append(p, true);
    q.stale = true;
}

void Query::addWhereCopy(const Predicate* p) {
    if (p) addWhere(p->clone());
}

void Query::clearWhere() { setWhere(nullptr); }

void Query::clear() {
    auto& q = write();
    q.columns.clear();
    q.from.clear();
    q.groupBy.clear();
    q.having.clear();
    q.orderBy.clear();
    q.tail.clear();
    q.sourceOrder.clear();
    q.countFrom.clear();
    q.distinct = 0;
    // The statement is private by now, so this works on the same one; it also empties the
    // parameters and marks the list stale.
    clearWhere();
}

std::string Query::getSQL(bool upperCase) const { return read().sql(upperCase); }

// With a FROM of T and the condition A = 1 this gives "SELECT COUNT(*) AS LICZBA  FROM T WHERE  (A
// = 1) ".
std::string Query::getCountSQL(bool upperCase) const {
    const QueryImpl& q = read();
    std::string s = "SELECT COUNT(*) AS LICZBA  FROM " + (q.countFrom.empty() ? q.from : q.countFrom);
    s += q.wherePart();
    if (!q.tail.empty()) s += " " + q.tail;
    return upperCase ? core::AnsiUpperCase(s) : s;
}

// Goes through read() because the rebuild touches only a cache and the value is meant for all
// sharing handles. After a change of the text the list is emptied and refilled, so fetch the
// parameter again instead of keeping the reference.
data::Param& Query::paramByName(const std::string& name) {
    read().rebuildParams();
    return read().params.ParamByName(name);
}

data::Params& Query::params() {
    read().rebuildParams();
    return read().params;
}

void Query::assignParams(data::Params& target) const {
    QueryImpl copy(read());
    copy.rebuildParams();
    target = copy.params;
}

// Text and parameters come from the same copy, so the dumped list matches the dumped text.
void Query::saveToFile(const std::string& fileName) const {
    QueryImpl copy(read());
    copy.rebuildParams();
    dumpSQL(copy.sql(false), copy.params, fileName);
}

}  // namespace mng
