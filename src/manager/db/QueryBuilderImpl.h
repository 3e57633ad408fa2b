#pragma once
// The state of a stream-style SELECT builder: its own copy of the caller's query (shared
// until first changed), the stack of open condition groups, the condition added last and a
// pending negation.
#include <memory>
#include <string>
#include <vector>

#include "core/Currency.h"
#include "core/DateTime.h"
#include "manager/db/Query.h"

namespace data {
class Param;
}

namespace mng {
class ComplexPredicate;
class ConnectionMan;
class Predicate;
}  // namespace mng

namespace qbu {

class QueryBuilderImpl {
public:
    using QueryPtr = std::unique_ptr<mng::Query>;

    QueryBuilderImpl(mng::ConnectionMan* connection, const mng::Query& query);
    ~QueryBuilderImpl();
    QueryBuilderImpl(const QueryBuilderImpl&) = delete;
    QueryBuilderImpl& operator=(const QueryBuilderImpl&) = delete;

    mng::Query& query() { return *query_; }
    mng::ConnectionMan* connection() const { return connection_; }

    void setColumns(const std::string& text);
    void setFrom(const std::string& text);
    void setOrderBy(const std::string& text);
    void setGroupBy(const std::string& text);
    void setHaving(const std::string& text);
    // Appends one item to the select list.
    void addColumn(const std::string& text);
    // "(subquery) as alias" in the select list; the subquery's parameter values come along.
    void addSubSelect(const mng::Query& sub, const std::string& alias);
    void addFrom(const std::string& text);
    // A condition given as SQL text.
    void where(const std::string& text);
    void addExists(const mng::Query& sub);
    // Takes ownership and places the condition: in the innermost open group, else in WHERE.
    void addCondition(mng::Predicate* predicate);

    // Groups: "(" opens one, ")" closes the innermost and adds it as one condition.
    void startComplex();
    void finishComplex();
    // Connector (AND 1, OR 2) between the condition added last and the next one.
    void setOperator(int connector);
    // The next condition is negated.
    void setNot();

    // A leading ":" is ignored.
    data::Param& paramByName(const std::string& name);
    void setParam(const std::string& name, int value);
    void setParam(const std::string& name, double value);
    void setParam(const std::string& name, core::Currency value);
    void setParam(const std::string& name, const std::string& value);
    void setParam(const std::string& name, const char* value) { setParam(name, std::string(value)); }
    void setParamDate(const std::string& name, core::TDateTime value);

private:
    void carryParams(const mng::Query& sub);

    mng::ConnectionMan* connection_;
    QueryPtr query_;
    std::vector<mng::ComplexPredicate*> groups_;  // owned, innermost last
    mng::Predicate* last_ = nullptr;
    bool negate_ = false;
};

}  // namespace qbu
