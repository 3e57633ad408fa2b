/*
 * Builds a query from items streamed into a QueryBuilder, which turns them into calls on
 * QueryBuilderImpl in the order given. Conditions go to the innermost open group, or to the WHERE
 * chain when none is open, and a group joins its surroundings only when its bracket closes. AND
 * and OR act on the condition added last, NOT on the next one added. The work is done on a
 * separate Query handle, so changed clauses leave the caller's query alone.
 */
#include "manager/db/QueryBuilder.h"

#include "data/Field.h"
#include "data/Params.h"
#include "manager/config/VKException.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/DbUtils.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/Predicate.h"
#include "manager/db/QueryBuilderImpl.h"
#include "manager/db/QueryDB.h"

namespace qbu {

// --- QueryBuilderImpl ---------------------------------------------------------------------

QueryBuilderImpl::QueryBuilderImpl(mng::ConnectionMan* connection, const mng::Query& query)
    : connection_(connection), query_(std::make_unique<mng::Query>(query)) {}

// Groups left open were never handed on, so they are still owned here; a closed one belongs to the
// query or to an outer group.
QueryBuilderImpl::~QueryBuilderImpl() {
    for (mng::ComplexPredicate* g : groups_) delete g;
}

void QueryBuilderImpl::setColumns(const std::string& t) { query_->setColumns(t); }
void QueryBuilderImpl::setFrom(const std::string& t) { query_->setFrom(t); }
void QueryBuilderImpl::setOrderBy(const std::string& t) { query_->setOrderBy(t); }
void QueryBuilderImpl::setGroupBy(const std::string& t) { query_->setGroupBy(t); }
void QueryBuilderImpl::setHaving(const std::string& t) { query_->setHaving(t); }

void QueryBuilderImpl::addColumn(const std::string& text) {
    // getColumnList is empty for all columns where getColumns would give "*", so a first column A
    // gives "A" and not "*, A".
    const std::string& current = query_->getColumnList();
    query_->setColumns(current.empty() ? text : current + ", " + text);
}

void QueryBuilderImpl::carryParams(const mng::Query& sub) {
    mng::Query source(sub);  // reading its parameters leaves the caller's handle alone
    mng::copyParams(query_->params(), source.params(), false);
}

void QueryBuilderImpl::addSubSelect(const mng::Query& sub, const std::string& alias) {
    std::string item = "(";
    item += sub.getSQL(false);
    item += ") as ";
    item += alias;
    // The column goes in first: the parameter list is rebuilt from the text, so only then can it
    // hold the subquery's names when carryParams copies the values.
    addColumn(item);
    carryParams(sub);
}

// Only a blank is put between, so the text brings its own comma or JOIN. setFrom also forgets a
// source order set for the shorter FROM.
void QueryBuilderImpl::addFrom(const std::string& text) { query_->setFrom(query_->getFrom() + " " + text); }

void QueryBuilderImpl::where(const std::string& text) { addCondition(new mng::ExplicitPredicate(text, mng::Predicate::And)); }

void QueryBuilderImpl::addExists(const mng::Query& sub) {
    addCondition(new mng::ExistsPredicate(sub.getSQL(false), false, mng::Predicate::And));
    carryParams(sub);
}

// Takes ownership of p. The caller must not use the pointer afterwards, since a negated condition
// may have been replaced by another object.
void QueryBuilderImpl::addCondition(mng::Predicate* p) {
    if (!p) return;
    if (negate_) {
        // One NOT is used up by one condition.
        negate_ = false;
        if (auto* l = dynamic_cast<mng::LikePredicate*>(p))
            l->setNot(true);
        else if (auto* i = dynamic_cast<mng::InPredicate*>(p))
            i->setNot(true);
        else if (auto* b = dynamic_cast<mng::BetweenPredicate*>(p))
            b->setNot(true);
        else if (auto* e = dynamic_cast<mng::ExistsPredicate*>(p))
            e->setNot(true);
        else if (auto* n = dynamic_cast<mng::NullPredicate*>(p))
            n->setNot(true);
        else {
            // A kind without a NOT form of its own is rendered and replaced by text: a comparison
            // A = 1 becomes "NOT  (A = 1) ". `given` deletes the original at the end of the block.
            std::unique_ptr<mng::Predicate> given(p);
            p = new mng::ExplicitPredicate("NOT " + given->chainSQL(), mng::Predicate::And);
        }
    }
    if (!groups_.empty())
        groups_.back()->add(p);
    else
        query_->addWhere(p);
    // Kept for setOperator, and set to the object really linked, which after a negation can differ
    // from the one passed in.
    last_ = p;
}

void QueryBuilderImpl::startComplex() { groups_.push_back(new mng::ComplexPredicate(mng::Predicate::And)); }

void QueryBuilderImpl::finishComplex() {
    if (groups_.empty())
        throw mng::VKEDefault("Próba zamknięcia nawiasu, który nie został otwarty", "", "source\\vk_query_builder_impl",
                              "QueryBuilderImpl::finishComplex", __LINE__);
    mng::ComplexPredicate* g = groups_.back();
    // Popped before addCondition, which would otherwise add the group to itself. It lands in the
    // enclosing group or in the WHERE chain.
    groups_.pop_back();
    addCondition(g);
}

// Decides how the last condition joins the one that follows: a, OR, b sets the connector of a and
// renders " (a) OR (b) ". After a closing bracket the last condition is the whole group.
void QueryBuilderImpl::setOperator(int connector) {
    if (!last_)
        throw mng::VKEDefault("Próba użycia operatora AND/OR przy nieokreślonym predykacie", "",
                              "source\\vk_query_builder_impl", "QueryBuilderImpl::setOperator", __LINE__);
    last_->setConnector(connector);
}

void QueryBuilderImpl::setNot() { negate_ = true; }

// Takes "ID" as well as ":ID". The name must already stand in the statement, and a condition
// inside an open group counts only after the outermost bracket has closed.
data::Param& QueryBuilderImpl::paramByName(const std::string& name) {
    return query_->paramByName(!name.empty() && name[0] == ':' ? name.substr(1) : name);
}

// Setting a value takes no private copy: as long as the builder has changed no clause, the query
// it was made from sees the value too.
void QueryBuilderImpl::setParam(const std::string& n, int v) { mng::setParamInt(connection_, &paramByName(n), v); }
void QueryBuilderImpl::setParam(const std::string& n, double v) { mng::setParamDouble(connection_, &paramByName(n), v); }
void QueryBuilderImpl::setParam(const std::string& n, core::Currency v) {
    mng::setParamCurrency(connection_, &paramByName(n), v);
}
void QueryBuilderImpl::setParam(const std::string& n, const std::string& v) {
    mng::setParamString(connection_, &paramByName(n), v);
}
void QueryBuilderImpl::setParamDate(const std::string& n, core::TDateTime v) {
    mng::setParamDate(connection_, &paramByName(n), v);
}

// --- QueryBuilder -------------------------------------------------------------------------

TextManipulator select(const std::string& t) { return {&QueryBuilderImpl::setColumns, t}; }
TextManipulator addColumn(const std::string& t) { return {&QueryBuilderImpl::addColumn, t}; }
TextManipulator from(const std::string& t) { return {&QueryBuilderImpl::setFrom, t}; }
TextManipulator addFrom(const std::string& t) { return {&QueryBuilderImpl::addFrom, t}; }
TextManipulator where(const std::string& t) { return {&QueryBuilderImpl::where, t}; }
TextManipulator orderBy(const std::string& t) { return {&QueryBuilderImpl::setOrderBy, t}; }
TextManipulator groupBy(const std::string& t) { return {&QueryBuilderImpl::setGroupBy, t}; }
TextManipulator having(const std::string& t) { return {&QueryBuilderImpl::setHaving, t}; }

QueryBuilder::QueryBuilder(const mng::Query& query)
    : impl_(std::make_unique<QueryBuilderImpl>(mng::ManagerDB::instance().getConnectionMan(), query)) {}

QueryBuilder::~QueryBuilder() = default;

// A manipulator pairs a QueryBuilderImpl method with its text: from("T") carries setFrom and "T",
// and nothing happens until it is streamed in here.
QueryBuilder& QueryBuilder::operator<<(const TextManipulator& m) {
    ((*impl_).*(m.operation))(m.argument);
    return *this;
}

QueryBuilder& QueryBuilder::operator<<(char c) {
    if (c == '(')
        impl_->startComplex();
    else if (c == ')')
        impl_->finishComplex();
    else
        throw mng::VKEDefault("Błąd podczas wstawiania do zapytania pojedynczego znaku",
                              std::string("Dopuszczalne są tylko nawiasy okrągłe (wstawiany znak: ") + c + ")",
                              "source\\vk_query_builder", "QueryBuilder::operator<<", __LINE__);
    return *this;
}

// Values other than NOT are passed on as connectors, so their numbers have to agree with
// Predicate's And = 1 and Or = 2.
QueryBuilder& QueryBuilder::operator<<(Operator op) {
    if (op == NOT)
        impl_->setNot();
    else
        impl_->setOperator(op);
    return *this;
}

const mng::Query& QueryBuilder::query() const { return impl_->query(); }

void QueryBuilder::open(mng::QueryDB& q) { q.openQuery(impl_->query()); }

// The result -1 means there is no connection, which keeps it apart from a count of 0. The first
// change made through b takes a private copy, so the caller's query keeps its clauses.
int recordCount(const mng::Query& query) {
    if (!mng::ManagerDB::instance().isConnected()) return -1;
    QueryBuilder b(query);
    // An empty text removes a clause. A GROUP BY left in place would give one row per group, and
    // only one row is read below.
    b << select("count(*) as liczba") << orderBy("") << groupBy("") << having("");
    auto q = mng::ManagerDB::instance().createQuery();
    b.open(*q);
    const int n = q->fieldByName("LICZBA").AsInteger();
    q->close();
    return n;
}

}  // namespace qbu
