#pragma once
// Pieces of the similar-entity finder's queries over the target's register tables: the FROM
// part joining a kind's detail table with the main and address tables, and equality
// conditions whose values are trimmed, cut to the column's width and, on request, compared
// in upper case. The widths are read from the database once, when the utilities are made.
#include <memory>
#include <string>
#include <vector>

#include "manager/db/Query.h"

namespace core {
class Variant;
}
namespace data {
class Params;
}

namespace mng {
class ConnectionMan;
}

namespace nms {

// Column names and sizes of the register tables (indexes 0 to 8 of the table list).
class TablesInfo {
public:
    struct Field {
        std::string name;
        int size = 0;
    };
    using Fields = std::vector<Field>;
    struct Table {
        int index = 0;
        Fields fields;
    };

    explicit TablesInfo(mng::ConnectionMan& connection);
    // 0 for table 9 (none) or a column the table does not have; names without regard to case.
    int getFieldSize(int table, const std::string& column) const;

private:
    void load();

    mng::ConnectionMan& connection_;
    std::vector<Table> tables_;
};

class QueryUtlImpl;

class QueryUtl {
public:
    // Table index of no table.
    static constexpr int kNoTable = 9;

    explicit QueryUtl(mng::ConnectionMan& connection);
    ~QueryUtl();
    QueryUtl(const QueryUtl&) = delete;
    QueryUtl& operator=(const QueryUtl&) = delete;

    // column = :PARAM with the value set; false (nothing added) for a blank value.
    bool addCondition(mng::Query& query, int table, const std::string& column, const std::string& value, bool upper);
    // column = id written into the text; false for an id below 1.
    bool addIdCondition(mng::Query& query, int table, const std::string& column, int id);
    // While on, the values of the conditions added wait and applyValues sets them all at
    // once (a query reads its parameters anew after every change of its text): on the
    // query, or on the parameters of a statement prepared from its text. Turning it on
    // forgets the values waiting.
    void deferValues(bool on);
    void deferValue(mng::Query& query, const std::string& name, int kind, const core::Variant& value);
    void applyValues(mng::Query& query);
    void applyValues(data::Params& params);
    // FROM and select list for a kind letter (F, M, N, P), optionally with the address.
    mng::Query buildQuery(char kind, bool withAddress) const;
    int getFieldSize(int table, const std::string& column) const;

    // Names formed from the table list: "TABLE alias", "alias.column", "ALIAS_COLUMN".
    static std::string tableRef(int table);
    static std::string column(int table, const std::string& column);
    static std::string paramName(int table, const std::string& column);

private:
    std::unique_ptr<QueryUtlImpl> impl_;
};

}  // namespace nms
