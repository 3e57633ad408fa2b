#pragma once
// The small local SQL over dBase tables, with the table named by its path in quotes:
//   SELECT * FROM '<path>' [WHERE <condition>]          rows of the table, editable
//   SELECT COUNT(*) [AS <name>] FROM '<path>' [WHERE ...] one row, one integer column
//   INSERT INTO '<path>' [(<columns>)] VALUES (<values>)  ExecSQL; one record appended
// Conditions and values go through the expression engine of the datasets (=, <>, <, >,
// LIKE, NOT, AND, OR, UPPER, ...), case-sensitive as SQL is; date literals are written
// 'mm/dd/yyyy'; ":NAME" markers are parameters.
#include "data/Params.h"
#include "dbf/Table.h"

#include <string>

namespace dbf {

class Query : public Table {
public:
    explicit Query(std::string name = {});
    ~Query() override;

    const std::string& SQL() const { return sql_; }
    // Closes the query; parameters follow the markers of the new text (values of names
    // that stay are kept).
    void SetSQL(std::string text);
    data::Params& Params() { return params_; }
    data::Param& ParamByName(std::string_view name) { return params_.ParamByName(name); }

    // Checks the statement and that its table can be opened; raises EDBEngineError.
    void Prepare();
    bool Prepared() const { return prepared_; }
    void UnPrepare() { prepared_ = false; }
    // Runs an INSERT; RowsAffected is then 1.
    void ExecSQL();
    int RowsAffected() const { return rowsAffected_; }
    // An INSERT writes text values as bytes already in the table's code page.
    void SetRawText(bool raw) { rawText_ = raw; }

    bool CanModify() const override;

protected:
    void openData() override;

private:
    struct Statement;
    Statement parse() const;

    std::string sql_;
    data::Params params_;
    bool prepared_ = false;
    bool countOnly_ = false;
    int rowsAffected_ = 0;
    bool rawText_ = false;
};

} // namespace dbf
