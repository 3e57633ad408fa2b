#pragma once
// Reads a query's rows into client datasets (all at once or in packets, with the rows of
// linked detail queries as nested rows) and resolves their changes back into the table:
// INSERT, UPDATE and DELETE statements with every value a parameter, all in one
// transaction, with hooks that may rewrite each row before it is written.
#include "data/ClientDataSet.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sql {
class Statement;
}

namespace data {

class Query;

enum ProviderOption : unsigned {
    poCascadeDeletes = 1u, poCascadeUpdates = 2u, poAutoRefresh = 4u, poPropogateChanges = 8u,
    poReadOnly = 16u
};
using ProviderOptions = unsigned;

// Which old values identify the row in UPDATE and DELETE.
enum class UpdateMode { upWhereAll, upWhereChanged, upWhereKeyOnly };

enum class ResolverResponse { rrSkip, rrAbort, rrMerge, rrApply, rrIgnore };

// source: the query the row came from (the master's or a detail's); delta: a dataset
// positioned on the row being written, with old and new values; the handler may edit it
// (the change goes back to the client) or set applied to skip the generated statement.
using BeforeUpdateRecordEvent = std::function<void(DataSet* source, DataSet& delta, UpdateKind kind, bool& applied)>;
using AfterUpdateRecordEvent = std::function<void(DataSet* source, DataSet& delta, UpdateKind kind)>;
using GetTableNameEvent = std::function<void(DataSet* source, std::string& tableName)>;
using UpdateDataEvent = std::function<void(DataSet& delta)>;
using UpdateErrorEvent = std::function<void(DataSet& delta, EUpdateError& error, UpdateKind kind, ResolverResponse& response)>;

// Statements written by hand in place of the generated ones, for the root table: ":NAME"
// takes the row's new value, ":OLD_NAME" its old value. The refresh statement, when given,
// is read after each insert or change and its columns written back into the row.
struct UpdateSQL {
    std::string insertSQL;
    std::string modifySQL;
    std::string deleteSQL;
    std::string refreshSQL;
};

class DataSetProvider {
public:
    explicit DataSetProvider(std::string name = {});
    ~DataSetProvider();
    DataSetProvider(const DataSetProvider&) = delete;
    DataSetProvider& operator=(const DataSetProvider&) = delete;

    const std::string& Name() const { return name_; }
    void SetDataSet(Query* query);
    Query* GetDataSet() const { return query_; }
    ProviderOptions Options() const { return options_; }
    void SetOptions(ProviderOptions o) { options_ = o; }
    data::UpdateMode GetUpdateMode() const { return updateMode_; }
    void SetUpdateMode(data::UpdateMode m) { updateMode_ = m; }
    const data::UpdateSQL& GetUpdateSQL() const { return updateSQL_; }
    void SetUpdateSQL(data::UpdateSQL u) { updateSQL_ = std::move(u); }

    BeforeUpdateRecordEvent BeforeUpdateRecord;
    AfterUpdateRecordEvent AfterUpdateRecord;
    GetTableNameEvent OnGetTableName;
    UpdateDataEvent OnUpdateData;
    UpdateErrorEvent OnUpdateError;

    // --- used by ClientDataSet -------------------------------------------------------------
    std::shared_ptr<RowStore> openData(Params& clientParams, int packetRecords);
    // Reads up to count rows (-1: all that remain) of the open cursor; the number read.
    int fetchPacket(int count);
    bool hasMore() const { return cursorOpen_; }
    void closeData();
    // merge false: the rows written keep their cached changes (the caller merges them once
    // its own transaction has committed).
    int applyUpdates(ClientDataSet& client, int maxErrors, std::vector<EUpdateError>& errors, bool merge = true);

    // The statements of the last apply, as sent (for tests and diagnosis).
    const std::vector<std::string>& LastStatements() const { return lastStatements_; }

private:
    struct Level;
    class Delta;
    void buildLevels(Level& level);
    void collectDetails(Level& level, RowId parentRow);
    std::vector<FieldDef> sourceDefs(Query& q);
    void resolveRow(Level& level, Delta& delta, RowId id);
    bool resolveWithUpdateSQL(Level& level, RowId id);
    void refreshRow(Level& level, RowId id, const std::vector<int>& cols,
                    const std::function<std::string(int)>& colName,
                    const std::function<ProviderFlags(int)>& flags);

    std::string name_;
    Query* query_ = nullptr;
    ProviderOptions options_ = 0;
    data::UpdateMode updateMode_ = data::UpdateMode::upWhereAll;
    data::UpdateSQL updateSQL_;
    std::unique_ptr<Level> root_;
    std::weak_ptr<RowStore> store_;
    bool cursorOpen_ = false;
    std::vector<std::string> lastStatements_;
    // Statements prepared during one apply, by text: rows of one shape reuse theirs.
    std::map<std::string, std::unique_ptr<sql::Statement>>* prepared_ = nullptr;
};

} // namespace data
