/*
 * Builds parameterised INSERT, UPDATE, DELETE and row-count statements for one table from column
 * information read out of the database. Loading a table runs a structure query and records its
 * columns in fields_, with flags telling which belong to the key and which may appear in a WHERE
 * clause. The SQL builders then walk that shared list, so a table has to be loaded before a write
 * statement can be produced. New values travel in parameters named after the column and previous
 * values in parameters with an OLD_ prefix. newQuery joins the steps: it generates the text,
 * creates the query and types its parameters from the same list.
 */
#include "manager/db/TableMan.h"

#include "core/Text.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/config/VKException.h"
#include "manager/db/ConnectionDB.h"
#include "manager/db/DbUtils.h"
#include "manager/db/Predicate.h"
#include "manager/db/Query.h"
#include "manager/db/QueryDB.h"
#include "manager/db/TransactionDB.h"

namespace mng {

TableMan::TableMan(ConnectionDB* connection) : connection_(connection) {}

TableMan::~TableMan() = default;

void TableMan::setTable(const std::string& table, const std::string& keyColumns, const std::string& excludedColumns) {
    // A name differing only in case keeps the spelling stored earlier, but the columns are
    // reloaded either way.
    if (!core::SameText(table, table_)) {
        clearFields();
        table_ = table;
    }
    loadFields(keyColumns, excludedColumns);
}

void TableMan::loadFields(const std::string& keyColumns, const std::string& excludedColumns) {
    clearFields();
    const std::vector<std::string> keys = splitNames(keyColumns);
    const std::vector<std::string> excluded = splitNames(excludedColumns);
    Query structure(table_, "*");
    for (const std::string& k : keys) structure.addWhere(new NullPredicate(k, false, Predicate::And));
    // only the column information is wanted: without key columns no row is fetched either
    if (keys.empty()) structure.addWhere(new ExplicitPredicate("1=0"));
    const std::string text = structure.getSQL(false);
    std::unique_ptr<QueryDB> q = connection_ ? connection_->createQueryFor(text, nullptr)
                                             : std::make_unique<QueryDB>(text, nullptr);
    q->open();
    // A failure midway must not leave a partial column list, because statements built from it
    // would silently omit columns.
    try {
        data::DataSet& ds = q->dataSet();
        for (int i = 0; i < ds.FieldCount(); ++i) {
            const data::Field& f = ds.Fields(i);
            // Exclusion is tested before the key, so a column named in both lists takes no part in
            // the key condition either.
            if (inNameList(f.FieldName(), excluded)) continue;
            addField(f.FieldName(), f.DataType(), f.Size(), inNameList(f.FieldName(), keys), true);
        }
    } catch (...) {
        clearFields();
        q->close();
        throw;
    }
    q->close();
}

void TableMan::addField(const std::string& name, data::FieldType dataType, int size, bool inKey, bool inWhere) {
    // The first entry for a name wins; a later duplicate, compared without case, is dropped so
    // that no statement lists a column twice.
    for (const Field& f : fields_)
        if (core::SameText(f.name, name)) return;
    fields_.push_back(Field{name, dataType, size < 0 ? 0 : size, inKey, inWhere});
}

// Maps a parameter name back to its column: ":OLD_ID", "OLD_ID", ":ID" and "id" all find ID. The
// longest prefix is tested first, since stripping only ":" from ":OLD_ID" would leave "OLD_ID".
// The result points into fields_, so don't keep it across a reload.
const TableMan::Field* TableMan::findField(const std::string& paramName) const {
    std::string n = core::UpperCase(paramName);
    if (n.starts_with(":OLD_"))
        n.erase(0, 5);
    else if (n.starts_with(":"))
        n.erase(0, 1);
    else if (n.starts_with("OLD_"))
        n.erase(0, 4);
    for (const Field& f : fields_)
        if (core::SameText(f.name, n)) return &f;
    return nullptr;
}

// Parameters that match no column keep the type they already had.
void TableMan::setParamTypes(QueryDB& query) const {
    data::Params& ps = query.params();
    for (int i = 0; i < ps.Count(); ++i)
        if (const Field* f = findField(ps.Items(i).Name())) ps.Items(i).SetDataType(f->dataType);
}

// Both lists grow in the same pass, which keeps names and parameters aligned: ID and NAME give
// "ID,NAME" and ":ID,:NAME".
InsertValues TableMan::insertValues() const {
    InsertValues v;
    for (const Field& f : fields_) {
        if (!v.columns.empty()) {
            v.columns += ",";
            v.params += ",";
        }
        v.columns += f.name;
        v.params += ":" + f.name;
    }
    return v;
}

UpdateValues TableMan::updateValues() const {
    UpdateValues v;
    for (const Field& f : fields_) {
        if (!v.set.empty()) v.set += ", ";
        v.set += f.name + " = :" + f.name;
    }
    return v;
}

WhereClause TableMan::whereClause(bool keyOnly) const {
    WhereClause w{keyOnly, {}};
    std::string c;
    for (const Field& f : fields_)
        if (keyOnly ? f.inKey : f.inWhere) c += f.name + " = :OLD_" + f.name + " AND ";
    // Cuts the trailing " AND ", five characters: "ID = :OLD_ID AND " becomes " WHERE ID =
    // :OLD_ID". With no matching column the text stays empty, which getSQL checks for.
    if (!c.empty()) w.text = " WHERE " + c.substr(0, c.size() - 5);
    return w;
}

void TableMan::fail(const std::string& details, int line) const {
    throw VKEDefault("Błąd podczas tworzenia zapytania dla tabeli " + table_, details, "source\\table_updater",
                     "TableMan::getSQL", line);
}

std::string TableMan::getSQL(int kind, bool count, bool keyOnly) const {
    // A count request overrides kind, which is then ignored.
    const bool writes = !count && (kind == ukModify || kind == ukInsert || kind == ukDelete);
    if ((writes || (count && keyOnly)) && fields_.empty())
        fail("Tabela nie ma żadnej kolumny do zapisania (wszystkie zostały pominięte lub tabela nie została określona)",
             __LINE__);
    if (count) {
        const WhereClause w = whereClause(keyOnly);
        // Only a key count insists on a condition; a plain count with no columns loaded covers the
        // whole table.
        if (keyOnly && w.text.empty())
            fail("Żadna z kolumn tabeli nie należy do klucza: zapytanie dotyczyłoby wszystkich wierszy", __LINE__);
        return "SELECT COUNT(*) AS LICZBA FROM " + table_ + w.text;
    }
    switch (kind) {
        case ukInsert: {
            const InsertValues v = insertValues();
            return "INSERT INTO " + table_ + "(" + v.columns + ") VALUES (" + v.params + ")";
        }
        case ukModify:
        case ukDelete: {
            const WhereClause w = whereClause(keyOnly);
            if (w.text.empty())
                fail(keyOnly ? "Żadna z kolumn tabeli nie należy do klucza: zapytanie dotyczyłoby wszystkich wierszy"
                             : "Brak kolumn warunku: zapytanie dotyczyłoby wszystkich wierszy",
                     __LINE__);
            if (kind == ukDelete) return "DELETE FROM " + table_ + w.text;
            return "UPDATE " + table_ + " SET " + updateValues().set + w.text;
        }
        // An unrecognised kind yields empty text rather than an exception.
        default: return {};
    }
}

// The caller owns the result. A given transaction takes precedence over connection_, and the text
// is generated first, so a refused statement throws before any query is created.
std::unique_ptr<QueryDB> TableMan::newQuery(TransactionDB* transaction, int kind, bool count, bool keyOnly) const {
    const std::string text = getSQL(kind, count, keyOnly);
    std::unique_ptr<QueryDB> q;
    if (transaction)
        q = transaction->newQuery(text, nullptr);
    else if (connection_)
        q = connection_->createQueryFor(text, nullptr);
    else
        q = std::make_unique<QueryDB>(text, nullptr);
    setParamTypes(*q);
    return q;
}

}  // namespace mng
