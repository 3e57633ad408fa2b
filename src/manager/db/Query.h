#pragma once
// SELECT builder: clauses kept apart, a chain of WHERE predicates, and the list of named
// parameters kept in step with the text. Values travel as parameters (":NAME" in the
// predicates, set through paramByName), never pasted into the text.
// A Query is a small handle: copies share one statement until one of them is changed, which
// then takes a private copy first. Parameter objects are reached without copying, so a value
// set through one sharing handle is seen by all of them.
#include <memory>
#include <string>

#include "manager/db/RefHandle.h"

namespace data {
class Param;
class Params;
}  // namespace data

namespace mng {

class Predicate;

class QueryImpl;

class Query {
public:
    Query();
    Query(std::string from, std::string columns, bool procedureSource = false);
    Query(const Query& other) = default;
    Query& operator=(const Query& other) = default;
    ~Query();

    void setColumns(const std::string& s);
    void setFrom(const std::string& s);
    void setGroupBy(const std::string& s);
    void setOrderBy(const std::string& s);
    void setHaving(const std::string& s);
    void setTail(const std::string& s);
    void setDistinct(unsigned char d);
    void setProcedureSource(bool p);
    bool isProcedureSource() const;
    // The FROM gives its rows in the order orderBy (a selectable procedure driving the joins):
    // an ORDER BY of the same text is left out of the SQL, where the server would only sort
    // the rows again. countFrom gives the same rows under the same conditions in any order,
    // for the count form (empty: the FROM itself). setFrom and clear forget both.
    void setSourceOrder(const std::string& orderBy, const std::string& countFrom = {});
    const std::string& getSourceOrder() const;
    const std::string& getCountFrom() const;
    // The select list ("*" when empty) and the FROM text.
    std::string getColumns() const;
    const std::string& getFrom() const;
    std::string columns() const { return getColumns(); }
    // The select list as set (empty for all columns).
    const std::string& getColumnList() const;
    const std::string& from() const { return getFrom(); }
    const std::string& getOrderBy() const;
    const std::string& getGroupBy() const;
    const std::string& getHaving() const;
    bool isDistinct() const;
    // The chain itself; the non-const form takes a private copy first.
    Predicate* getWhere();
    const Predicate* getWhere() const;

    // Takes ownership; empties the parameter list.
    void setWhere(Predicate* p);
    // Takes ownership of the predicate (with its chain) and appends it to the WHERE chain.
    void addWhere(Predicate* p);
    void addWhereCopy(const Predicate* p);
    void addWhereCopy(const Predicate& p) { addWhereCopy(&p); }
    void clearWhere();
    void clear();

    std::string getSQL(bool upperCase = false) const;
    // Without select list, DISTINCT, GROUP BY, HAVING and ORDER BY; two blanks before FROM.
    std::string getCountSQL(bool upperCase = false) const;

    data::Param& paramByName(const std::string& name);
    data::Params& params();
    // The target takes over names, types and values of the parameters, rebuilt on a private
    // copy: this query is not touched.
    void assignParams(data::Params& target) const;
    void assignParamsTo(data::Params& target) const { assignParams(target); }
    void saveToFile(const std::string& fileName) const;
    // Handles sharing this statement (for tests).
    int useCount() const { return handle_.useCount(); }

private:
    struct Wrapper {
        Wrapper();
        Wrapper(std::string from, std::string columns, bool procedureSource);
        Wrapper(const Wrapper& other);
        Wrapper& operator=(const Wrapper&) = delete;
        ~Wrapper();
        std::unique_ptr<QueryImpl> impl;
    };
    QueryImpl& write();
    QueryImpl& read() const;

    RefHandle<Wrapper> handle_;
};

}  // namespace mng
