/*
 * Builds SQL text for searches in the register tables and supplies the parameter values. Making a
 * QueryUtl first loads the column widths; buildQuery then gives the joined tables, addCondition
 * and addIdCondition add to the WHERE part, and a text value goes through deferValue, which sets
 * it at once or queues it. With deferring on, the order is deferValues(true), the conditions, then
 * applyValues, which needs the finished text because it looks the parameters up by name.
 */
#include "transfer/QueryUtl.h"

#include "NOMARIS/NmDefs.h"
#include "core/Text.h"
#include "core/Variant.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/DbUtils.h"
#include "manager/db/Predicate.h"
#include "manager/db/QueryDB.h"

namespace nms {

// --- TablesInfo ---------------------------------------------------------------------------

TablesInfo::TablesInfo(mng::ConnectionMan& connection) : connection_(connection) { load(); }

void TablesInfo::load() {
    tables_.clear();
    // Tables go in by index, so a table's position equals its number; getFieldSize relies on that.
    for (int i = 0; i < Defines::kTableCount; ++i) tables_.push_back(Table{i, {}});
    auto q = connection_.createQuery();
    for (Table& t : tables_) {
        // every key column null: no row, only the columns
        mng::Query structure(Defines::tableDef(t.index).table, "*");
        for (const std::string& k : mng::splitNames(Defines::keyText(t.index)))
            structure.addWhere(new mng::NullPredicate(k, false, mng::Predicate::And));
        q->setSQL(structure.getSQL(false));
        q->open();
        data::DataSet& ds = q->dataSet();
        for (int f = 0; f < ds.FieldCount(); ++f) {
            // A negative size is stored as 0, the same answer as for an unknown column.
            const int size = ds.Fields(f).Size();
            t.fields.push_back(Field{ds.Fields(f).FieldName(), size < 0 ? 0 : size});
        }
        q->close();
    }
}

int TablesInfo::getFieldSize(int table, const std::string& column) const {
    if (table < 0 || table >= int(tables_.size())) return 0;
    for (const Field& f : tables_[std::size_t(table)].fields)
        if (data::SameName(f.name, column)) return f.size;
    return 0;
}

// --- QueryUtl -----------------------------------------------------------------------------

class QueryUtlImpl {
public:
    explicit QueryUtlImpl(mng::ConnectionMan& c) : connection(c), info(c) {}
    mng::ConnectionMan& connection;
    TablesInfo info;
    struct Pending {
        std::string name;
        int kind;
        core::Variant value;
    };
    bool defer = false;
    // The list does not note which query a value belongs to, so values for one query should be
    // applied before another's are queued.
    std::vector<Pending> pending;
};

QueryUtl::QueryUtl(mng::ConnectionMan& connection) : impl_(std::make_unique<QueryUtlImpl>(connection)) {}

QueryUtl::~QueryUtl() = default;

int QueryUtl::getFieldSize(int table, const std::string& column) const { return impl_->info.getFieldSize(table, column); }

std::string QueryUtl::tableRef(int table) {
    if (table < 0 || table >= Defines::kTableCount) return {};
    return Defines::tableText(table, true);
}

std::string QueryUtl::column(int table, const std::string& column) {
    if (table < 0 || table >= Defines::kTableCount) return column;
    return std::string(Defines::tableDef(table).alias) + "." + column;
}

std::string QueryUtl::paramName(int table, const std::string& column) {
    if (table < 0 || table >= Defines::kTableCount) return core::UpperCase(column);
    return core::UpperCase(std::string(Defines::tableDef(table).alias) + "_" + column);
}

bool QueryUtl::addCondition(mng::Query& query, int table, const std::string& col, const std::string& value,
                            bool upper) {
    const int size = getFieldSize(table, col);
    std::string v = core::Trim(value);
    if (v.empty()) return false;
    // A stored text cannot exceed the column's width, so a longer value could not match uncut:
    // with a width of 5, "Warszawa" is compared as "Warsz". Width 0 means unknown and nothing is
    // cut.
    if (size > 0) v = core::charLeft(v, size);
    if (upper) v = core::AnsiUpperCase(v);
    const std::string left = upper ? "UPPER(" + column(table, col) + ")" : column(table, col);
    const std::string name = paramName(table, col);
    // The condition goes in first: the parameter exists only once its name is in the query's text.
    query.addWhere(new mng::ComparePredicate(left, ":" + name, mng::ComparePredicate::Eq, mng::Predicate::And));
    deferValue(query, name, mng::fkString, core::Variant(v));
    return true;
}

void QueryUtl::deferValues(bool on) {
    // Turning it off keeps the waiting values; later ones are set directly.
    impl_->defer = on;
    if (on) impl_->pending.clear();
}

void QueryUtl::deferValue(mng::Query& query, const std::string& name, int kind, const core::Variant& value) {
    if (impl_->defer)
        impl_->pending.push_back(QueryUtlImpl::Pending{name, kind, value});
    else
        impl_->connection.setParamValue(kind, &query.paramByName(name), value);
}

void QueryUtl::applyValues(mng::Query& query) {
    for (const QueryUtlImpl::Pending& p : impl_->pending)
        impl_->connection.setParamValue(p.kind, &query.paramByName(p.name), p.value);
    // Reached only when the values were set; deferring itself stays as it was.
    impl_->pending.clear();
}

void QueryUtl::applyValues(data::Params& params) {
    for (const QueryUtlImpl::Pending& p : impl_->pending)
        impl_->connection.setParamValue(p.kind, &params.ParamByName(p.name), p.value);
    impl_->pending.clear();
}

bool QueryUtl::addIdCondition(mng::Query& query, int table, const std::string& col, int id) {
    if (id < 1) return false;
    // The id is an int, so its text can hold nothing but a number and needs no parameter.
    query.addWhere(new mng::ComparePredicate(column(table, col), std::to_string(id), mng::ComparePredicate::Eq,
                                             mng::Predicate::And));
    return true;
}

mng::Query QueryUtl::buildQuery(char kind, bool withAddress) const {
    int index = kNoTable;
    switch (kind) {
        case 'F': index = 2; break;
        case 'M': index = 4; break;
        case 'N': index = 0; break;
        case 'P': index = 3; break;
        default: break;
    }
    std::string from = tableRef(index);
    std::string columns = index == kNoTable ? std::string("*") : column(index, "*");
    // Kind N is the main table itself (index 0), so joining it again would repeat it. For F the
    // text reads from table 2 joined with table 0 on id_osoby.
    if (kind != 'N') {
        from += " inner join " + tableRef(0) + " on " + column(0, "id_osoby") + "=" + column(index, "id_osoby");
        columns += ", " + column(0, "*");
    }
    if (withAddress) {
        // The outer join keeps a person without an address; one with several addresses comes back
        // once for each.
        from += " left outer join " + tableRef(1) + " on " + column(1, "id_osoby") + "=" + column(index, "id_osoby");
        columns += ", " + column(1, "*");
    }
    return mng::Query(from, columns);
}

}  // namespace nms
