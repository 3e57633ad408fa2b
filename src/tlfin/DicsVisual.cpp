/*
 * Builds a SELECT from the table, condition and order it was given, and turns the rows into two
 * parallel lists: item texts in the caller's list and keys in its own. The shared index is what
 * ties them together, so a caller that reorders or edits the target after a load breaks the lookup
 * by key or position. Nothing is read until load is called.
 */
#ifndef VELMORA_REDUCED
#include "tlfin/DicsVisual.h"

#include "core/Text.h"
#include "data/Field.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/QueryDB.h"

DicsVisual::DicsVisual(std::string keyField, std::string displayFields, std::string table,
                       mng::ConnectionMan* connection)
    : keyField_(std::move(keyField)),
      displayFields_(std::move(displayFields)),
      table_(std::move(table)),
      connection_(connection),
      keys_(std::make_unique<core::StringList>()) {}

DicsVisual::~DicsVisual() = default;

std::vector<std::string> DicsVisual::displayFieldList() const {
    std::vector<std::string> names;
    std::string name;
    for (char ch : displayFields_) {
        if (ch == ';') {
            names.push_back(name);
            name.clear();
        } else {
            name += ch;
        }
    }
    // A last name without a closing ";" is added here, so "KOD;DOKZRODLO" gives two names and a
    // trailing ";" adds no empty one.
    if (!name.empty()) names.push_back(name);
    return names;
}

std::string DicsVisual::statement() const {
    std::string sql = "SELECT * FROM " + table_;
    if (!core::Trim(where_).empty()) sql += " WHERE " + where_;
    if (!core::Trim(orderBy_).empty()) sql += " ORDER BY " + orderBy_;
    return sql;
}

void DicsVisual::load(core::StringList& target) {
    target_ = &target;
    mng::ConnectionMan* man = connection_ ? connection_ : mng::ManagerDB::instance().getConnectionMan();
    std::unique_ptr<mng::QueryDB> q = man->createQuery();
    // The query is opened before either list is cleared, so a failing statement leaves the earlier
    // items and keys in place.
    q->openSQL(statement());
    const std::vector<std::string> fields = displayFieldList();
    target.clear();
    keys_->clear();
    for (; !q->isEof(); q->next()) {
        std::string item;
        for (const std::string& f : fields) item += core::Trim(q->fieldByName(f).AsString()) + " ";
        const int at = target.add(item);
        // The key goes in at the index that add returned, which keeps both lists aligned even when
        // the item did not land at the end.
        keys_->insert(at, core::Trim(q->fieldByName(keyField_).AsString()));
    }
    q->close();
}

int DicsVisual::indexOfKey(const std::string& key) const {
    // Keys were trimmed on loading, so a key passed with surrounding spaces finds nothing.
    for (int i = 0; i < keys_->count(); ++i)
        if ((*keys_)[i] == key) return i;
    return -1;
}

namespace tlfin {

std::string lookupText(const DicsVisual& dictionary, int n) {
    if (n < 0 || n >= dictionary.keys().count()) return {};
    return dictionary.keys()[n];
}

}  // namespace tlfin
#endif
