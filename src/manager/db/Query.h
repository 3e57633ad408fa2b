#pragma once
// SELECT builder: clauses kept apart, a chain of WHERE predicates, and the list of named
// parameters kept in step with the text. Values travel as parameters (":NAME" in the
// predicates, set through paramByName), never pasted into the text.
#include <memory>
#include <string>

namespace data {
class Param;
class Params;
}  // namespace data

namespace mng {

class Predicate;

class Query {
public:
    Query();
    Query(std::string from, std::string columns, bool procedureSource);
    Query(const Query& other);
    Query& operator=(const Query& other);
    ~Query();

    void setColumns(const std::string& s);
    void setFrom(const std::string& s);
    void setGroupBy(const std::string& s);
    void setOrderBy(const std::string& s);
    void setHaving(const std::string& s);
    void setTail(const std::string& s);
    void setDistinct(unsigned char d) { distinct_ = d; }
    void setProcedureSource(bool p) { procedureSource_ = p ? 1 : 0; }
    bool isProcedureSource() const { return procedureSource_ != 0; }
    std::string getColumns() const { return columns_.empty() ? "*" : columns_; }
    const std::string& getFrom() const { return from_; }
    const std::string& getOrderBy() const { return orderBy_; }
    Predicate* getWhere() const { return where_; }

    // Takes ownership; empties the parameter list.
    void setWhere(Predicate* p);
    void addWhere(Predicate* p);
    void addWhereCopy(const Predicate* p);
    void clearWhere();
    void clear();

    std::string getSQL(bool upperCase = false) const;
    std::string getCountSQL(bool upperCase = false) const;

    data::Param& paramByName(const std::string& name);
    data::Params& params();
    void assignParamsTo(data::Params& target) const;
    void saveToFile(const std::string& fileName) const;

private:
    void rebuildParams() const;
    std::string wherePart() const;

    std::string columns_;
    std::string from_;
    std::string groupBy_;
    std::string having_;
    std::string orderBy_;
    std::string tail_;
    unsigned char distinct_ = 0;
    unsigned char procedureSource_ = 0;
    Predicate* where_ = nullptr;
    std::unique_ptr<data::Params> params_;
    mutable bool stale_ = false;
};

}  // namespace mng
