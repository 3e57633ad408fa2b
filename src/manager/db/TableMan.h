#pragma once
// Describes one table by the columns the database reports and makes the statements that
// write it: INSERT of every column, UPDATE of every column and DELETE that find their row
// through "OLD_" parameters of chosen columns, and a row count with the same condition.
// Every parameter of a statement handed out has its column's type, so an unset one writes
// a typed null.
#include <memory>
#include <string>
#include <vector>

#include "data/FieldType.h"

namespace mng {

class ConnectionDB;
class QueryDB;
class TransactionDB;

// The INSERT's column list and parameter list.
struct InsertValues {
    std::string columns;
    std::string params;
};
// The UPDATE's SET list.
struct UpdateValues {
    std::string set;
};
// The condition of an UPDATE, DELETE or count; empty when no column qualifies.
struct WhereClause {
    bool keyOnly = true;
    std::string text;
};

class TableMan {
public:
    // Statement kinds, numbered as dataset updates number them.
    enum Kind { ukModify = 0, ukInsert = 1, ukDelete = 2 };

    struct Field {
        std::string name;  // as the database reports it
        data::FieldType dataType = data::FieldType::ftUnknown;
        int size = 0;      // declared length of a text column
        bool inKey = false;
        bool inWhere = true;
    };

    // On that connection; none: the application connection.
    explicit TableMan(ConnectionDB* connection = nullptr);
    ~TableMan();
    TableMan(const TableMan&) = delete;
    TableMan& operator=(const TableMan&) = delete;

    // Reads the table's columns (";"-separated lists; an excluded column is in no statement).
    void setTable(const std::string& table, const std::string& keyColumns, const std::string& excludedColumns);
    // Raises when the statement cannot be built safely: no columns for an INSERT or UPDATE,
    // or no condition column for an UPDATE, DELETE or key-only count (it would reach every row).
    std::string getSQL(int kind, bool count, bool keyOnly) const;
    // A new statement owned by the caller: the transaction's own query, else a query on the
    // manager's connection; every parameter typed like its column.
    std::unique_ptr<QueryDB> newQuery(TransactionDB* transaction, int kind, bool count, bool keyOnly) const;

    const std::string& table() const { return table_; }
    const std::vector<Field>& fields() const { return fields_; }
    // The column of a parameter name (":OLD_X", ":X", "OLD_X" or "X"), none when unknown.
    const Field* findField(const std::string& paramName) const;
    void setParamTypes(QueryDB& query) const;

    InsertValues insertValues() const;
    UpdateValues updateValues() const;
    WhereClause whereClause(bool keyOnly) const;

private:
    void loadFields(const std::string& keyColumns, const std::string& excludedColumns);
    void addField(const std::string& name, data::FieldType dataType, int size, bool inKey, bool inWhere);
    void clearFields() { fields_.clear(); }
    [[noreturn]] void fail(const std::string& details, int line) const;

    ConnectionDB* connection_;
    std::string table_;
    std::vector<Field> fields_;
};

}  // namespace mng
