#pragma once
// Stream-style SELECT builder: derives a new statement from a caller's query (which it never
// changes) and runs it.
//   qbu::QueryBuilder b(query);
//   b << qbu::select("count(*) as liczba") << qbu::orderBy("");
//   b.open(queryDB);
// A single "(" or ")" opens or closes a group of conditions; qbu::AND, qbu::OR set the
// connector after the condition added last, qbu::NOT negates the next one.
#include <memory>
#include <string>

namespace mng {
class Query;
class QueryDB;
}  // namespace mng

namespace qbu {

class QueryBuilderImpl;

// One builder operation with its argument.
template <class T>
struct Manipulator1 {
    void (QueryBuilderImpl::*operation)(const T&);
    T argument;
};
using TextManipulator = Manipulator1<std::string>;

TextManipulator select(const std::string& columns);
TextManipulator addColumn(const std::string& column);
TextManipulator from(const std::string& from);
TextManipulator addFrom(const std::string& from);
TextManipulator where(const std::string& condition);
TextManipulator orderBy(const std::string& orderBy);
TextManipulator groupBy(const std::string& groupBy);
TextManipulator having(const std::string& having);

enum Operator { AND = 1, OR = 2, NOT = 3 };

class QueryBuilder {
public:
    // On the application connection, with a copy of the query.
    explicit QueryBuilder(const mng::Query& query);
    ~QueryBuilder();
    QueryBuilder(const QueryBuilder&) = delete;
    QueryBuilder& operator=(const QueryBuilder&) = delete;

    QueryBuilder& operator<<(const TextManipulator& m);
    QueryBuilder& operator<<(char bracket);
    QueryBuilder& operator<<(Operator op);

    QueryBuilderImpl& impl() { return *impl_; }
    const mng::Query& query() const;
    // Sets the query object from the builder's statement (text and parameters) and opens it.
    void open(mng::QueryDB& query);

private:
    std::unique_ptr<QueryBuilderImpl> impl_;
};

// Rows of the query, counted through the builder ("count(*) as liczba", no ORDER BY, GROUP
// BY or HAVING, DISTINCT and parameters kept); -1 when the application is not connected.
int recordCount(const mng::Query& query);

}  // namespace qbu
