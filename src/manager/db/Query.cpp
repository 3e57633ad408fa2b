#include "manager/db/Query.h"

#include <fstream>

#include "core/CodePage.h"
#include "core/Exception.h"
#include "core/Text.h"
#include "core/Variant.h"
#include "data/Params.h"
#include "manager/db/Predicate.h"
#include "manager/db/QueryDB.h"
#include "sql/ParamParser.h"

namespace mng {

Query::Query() : params_(std::make_unique<data::Params>()) {}

Query::Query(std::string from, std::string columns, bool procedureSource)
    : columns_(std::move(columns)),
      from_(std::move(from)),
      procedureSource_(procedureSource ? 1 : 0),
      params_(std::make_unique<data::Params>()),
      stale_(true) {}

Query::Query(const Query& o)
    : columns_(o.columns_),
      from_(o.from_),
      groupBy_(o.groupBy_),
      having_(o.having_),
      orderBy_(o.orderBy_),
      tail_(o.tail_),
      distinct_(o.distinct_),
      procedureSource_(o.procedureSource_),
      where_(o.where_ ? o.where_->clone() : nullptr),
      params_(std::make_unique<data::Params>()),
      stale_(o.stale_) {
    *params_ = *o.params_;
}

Query& Query::operator=(const Query& o) {
    if (this == &o) return *this;
    columns_ = o.columns_;
    from_ = o.from_;
    groupBy_ = o.groupBy_;
    having_ = o.having_;
    orderBy_ = o.orderBy_;
    tail_ = o.tail_;
    distinct_ = o.distinct_;
    procedureSource_ = o.procedureSource_;
    setWhere(o.where_ ? o.where_->clone() : nullptr);
    *params_ = *o.params_;
    return *this;
}

Query::~Query() { delete where_; }

void Query::setColumns(const std::string& s) { columns_ = core::Trim(s); stale_ = true; }
void Query::setFrom(const std::string& s) { from_ = core::Trim(s); stale_ = true; }
void Query::setGroupBy(const std::string& s) { groupBy_ = core::Trim(s); stale_ = true; }
void Query::setOrderBy(const std::string& s) { orderBy_ = core::Trim(s); stale_ = true; }
void Query::setHaving(const std::string& s) { having_ = core::Trim(s); stale_ = true; }
void Query::setTail(const std::string& s) { tail_ = core::Trim(s); stale_ = true; }

void Query::setWhere(Predicate* p) {
    if (p != where_) delete where_;
    where_ = p;
    params_->Clear();
    stale_ = true;
}

void Query::addWhere(Predicate* p) {
    if (!p) return;
    if (!where_)
        where_ = p;
    else
        where_->append(p, true);
    stale_ = true;
}

void Query::addWhereCopy(const Predicate* p) {
    if (p) addWhere(p->clone());
}

void Query::clearWhere() { setWhere(nullptr); }

void Query::clear() {
    columns_.clear();
    from_.clear();
    groupBy_.clear();
    having_.clear();
    orderBy_.clear();
    tail_.clear();
    distinct_ = 0;
    clearWhere();
}

std::string Query::wherePart() const { return where_ ? " WHERE " + where_->chainSQL() : std::string(); }

std::string Query::getSQL(bool upperCase) const {
    std::string s = "SELECT ";
    if (distinct_ == 1) s += "DISTINCT ";
    s += getColumns();
    s += " FROM " + from_;
    s += wherePart();
    if (!groupBy_.empty()) s += " GROUP BY " + groupBy_;
    if (!having_.empty()) s += " HAVING " + having_;
    if (!orderBy_.empty()) s += " ORDER BY " + orderBy_;
    if (!tail_.empty()) s += " " + tail_;
    return upperCase ? core::AnsiUpperCase(s) : s;
}

std::string Query::getCountSQL(bool upperCase) const {
    std::string s = "SELECT COUNT(*) AS LICZBA  FROM " + from_;
    s += wherePart();
    if (!tail_.empty()) s += " " + tail_;
    return upperCase ? core::AnsiUpperCase(s) : s;
}

void Query::rebuildParams() const {
    if (!stale_) return;
    data::Params old = *params_;
    std::string text = getSQL(false);
    params_->Clear();
    if (text.find(':') != std::string::npos) params_->SetNames(sql::parseParams(text).names);
    for (int i = 0; i < old.Count(); ++i) {
        const data::Param& o = old.Items(i);
        bool seenBefore = false;
        for (int j = 0; j < i; ++j)
            if (core::SameText(old.Items(j).Name(), o.Name())) seenBefore = true;
        if (seenBefore) continue;
        if (data::Param* n = params_->FindParam(o.Name())) {
            n->SetDataType(o.DataType());
            n->SetValue(o.Value());
            n->SetBound(o.Bound());
        }
    }
    stale_ = false;
}

data::Param& Query::paramByName(const std::string& name) {
    rebuildParams();
    return params_->ParamByName(name);
}

data::Params& Query::params() {
    rebuildParams();
    return *params_;
}

void Query::assignParamsTo(data::Params& target) const {
    rebuildParams();
    target = *params_;
}

void Query::saveToFile(const std::string& fileName) const {
    Query copy(*this);
    dumpSQL(copy.getSQL(false), *params_, fileName);
}

}  // namespace mng
