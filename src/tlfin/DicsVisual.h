#pragma once
// A dictionary table of the budget ledger loaded into a list of item texts, with the key
// of every item kept index for index beside it.
#include <memory>
#include <string>
#include <vector>

#include "core/StringList.h"

namespace mng {
class ConnectionMan;
}

class DicsVisual {
public:
    // `displayFields`: field names separated by ";". No connection: the application's.
    DicsVisual(std::string keyField, std::string displayFields, std::string table,
               mng::ConnectionMan* connection = nullptr);
    ~DicsVisual();
    DicsVisual(const DicsVisual&) = delete;
    DicsVisual& operator=(const DicsVisual&) = delete;

    void setWhere(std::string where) { where_ = std::move(where); }
    void setOrderBy(std::string orderBy) { orderBy_ = std::move(orderBy); }
    // Replaces the target's items and the keys with the table's rows.
    void load(core::StringList& target);
    // The first item whose key equals `key` exactly, or -1.
    int indexOfKey(const std::string& key) const;
    std::vector<std::string> displayFieldList() const;
    // The SELECT a load runs.
    std::string statement() const;

    const core::StringList& keys() const { return *keys_; }
    core::StringList* target() const { return target_; }
    const std::string& table() const { return table_; }
    const std::string& keyField() const { return keyField_; }

private:
    std::string keyField_;
    std::string displayFields_;
    std::string table_;
    std::string where_;
    std::string orderBy_;
    mng::ConnectionMan* connection_;
    std::unique_ptr<core::StringList> keys_;
    core::StringList* target_ = nullptr;
};

namespace tlfin {
// The key of item `n`; empty when `n` is outside the loaded items.
std::string lookupText(const DicsVisual& dictionary, int n);
}  // namespace tlfin
