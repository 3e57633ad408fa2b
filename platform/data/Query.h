#pragma once
// A read-only dataset over one SQL statement of the database driver: parameters from
// ":NAME" markers, values of a master data source for parameters not set, rows read from
// the server as navigation needs them, and the columns' metadata also for an empty result.
#include "data/DataLink.h"
#include "data/DataSet.h"
#include "data/Params.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sql {
class Database;
struct DatabaseImpl;
class Transaction;
class Statement;
}

namespace data {

class DataSource;

// An unprepared SELECT keeps its server statement aside for a re-open of the same text (no
// second preparing) until it has been idle for kStatementIdle, or a DDL statement is about
// to run; until then it holds the engine's existence locks on its tables.
constexpr std::chrono::milliseconds kStatementIdle{1000};
// Lets go of the statements kept aside longer than `idle`; the time until the next one is
// due, zero when none is left.
std::chrono::milliseconds ReleaseIdleStatements(std::chrono::milliseconds idle = kStatementIdle);
// Lets go of every statement kept aside.
void ReleaseKeptStatements();
// Called when a statement is put aside (to arm the idle release).
void SetStatementKeptHook(std::function<void()> hook);

class Query : public DataSet, private DataLink {
public:
    explicit Query(std::string name = {});
    Query(sql::Database& database, sql::Transaction& transaction, std::string name = {});
    ~Query() override;

    void SetDatabase(sql::Database* db);
    sql::Database* GetDatabase() const { return database_; }
    void SetTransaction(sql::Transaction* tr);
    sql::Transaction* GetTransaction() const { return transaction_; }

    const std::string& SQL() const { return sql_; }
    // Closes the query; parameters follow the markers of the new text (values of names
    // that stay are kept).
    void SetSQL(std::string text);
    bool ParamCheck() const { return paramCheck_; }
    void SetParamCheck(bool on);
    data::Params& Params() { return params_; }
    Param& ParamByName(std::string_view name) { return params_.ParamByName(name); }

    // Master: parameters without a value of their own take the master's field of the
    // same name, and the query reopens when the master moves.
    void SetDataSource(DataSource* master);
    DataSource* GetDataSource() const { return master_; }

    void Prepare();
    void UnPrepare();
    bool Prepared() const;
    // Runs a statement that returns no rows.
    void ExecSQL();
    // Of the last ExecSQL; asked of the server only when wanted.
    int64_t RowsAffected() const;

    // Rows read from the server since the query was opened.
    int64_t RowsFetched() const { return rowsFetched_; }
    // Table the result's columns come from (the first one named), for writing back.
    std::string TableName();

    bool CanModify() const override { return false; }

    // --- for the provider: the query's rows read one by one from its cursor ---------------
    // Opens the cursor without buffering rows in the dataset.
    void openCursor();
    bool fetchRow(std::vector<core::Variant>& values);
    bool cursorOpen() const;
    std::vector<FieldDef> columnDefs();
    // Shows one row as the query's current record (so its detail queries follow it).
    void showRow(const std::vector<core::Variant>& values);

protected:
    void openData() override;
    void closeData() override;
    bool fetchMore() override;

private:
    void recordChanged(Field* field) override;
    void dataSetChanged() override;
    void activeChanged(bool active) override;
    void sourceDestroyed(DataSource& source) override;
    DataSet* detailDataSet() override { return this; }

    sql::Statement& statement();
    void keepStatement();
    friend std::chrono::milliseconds ReleaseIdleStatements(std::chrono::milliseconds);
    friend void ReleaseKeptStatements();
    friend void releaseKeptBeforeDdl(const sql::DatabaseImpl*);
    void releaseKept();
    void bindParams();
    void beginRead();
    void endRead(bool commit);
    void masterMoved();

    sql::Database* database_ = nullptr;
    sql::Transaction* transaction_ = nullptr;
    std::unique_ptr<sql::Statement> stmt_;
    // Prepared, put aside by UnPrepare.
    std::unique_ptr<sql::Statement> kept_;
    std::chrono::steady_clock::time_point keptAt_;
    std::string sql_;
    bool paramCheck_ = true;
    data::Params params_;
    DataSource* master_ = nullptr;
    bool startedByOpen_ = false;
    bool cursorDone_ = true;
    bool streaming_ = false;
    bool closedByMaster_ = false;
    int64_t rowsFetched_ = 0;
    // Read from the statement before it runs again or changes.
    void settleAffected() const;
    // The cursor's next row made current (false at its end), counted.
    bool nextRow();
    mutable int64_t rowsAffected_ = 0;
    mutable bool affectedPending_ = false;
};

} // namespace data
