#pragma once
// In-memory dataset: made from field definitions, or filled by a provider (all rows at
// once or in packets fetched on demand). Keeps a log of changes that ApplyUpdates sends
// back through the provider; nested detail datasets bind to its dataset fields; clones
// share its rows with their own position, filter and order.
#include "data/DataSet.h"
#include "data/Params.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace data {

class DataSetProvider;
class ClientDataSet;

// One row the database refused while applying: the server's message and where it came from.
class EUpdateError : public core::EDatabaseError {
public:
    EUpdateError(std::string message, std::string context, int errorCode, UpdateKind kind, RowId row,
                 RowStore* store)
        : core::EDatabaseError(std::move(message)), context_(std::move(context)), errorCode_(errorCode),
          kind_(kind), row_(row), store_(store) {}
    std::string className() const override { return "EUpdateError"; }
    const std::string& Context() const { return context_; }
    int ErrorCode() const { return errorCode_; }
    UpdateKind Kind() const { return kind_; }
    RowId row() const { return row_; }
    RowStore* store() const { return store_; }

private:
    std::string context_;
    int errorCode_;
    UpdateKind kind_;
    RowId row_;
    RowStore* store_;
};

enum class ReconcileAction { raSkip, raAbort, raMerge, raCorrect, raCancel, raRefresh };
using ReconcileErrorEvent = std::function<void(ClientDataSet&, EUpdateError&, UpdateKind, ReconcileAction&)>;

class ClientDataSet : public DataSet {
public:
    explicit ClientDataSet(std::string name = {});
    ~ClientDataSet() override;

    // Empty dataset from FieldDefs (or from the data fields added with AddField).
    void CreateDataSet();
    // Drops every row; the definitions stay.
    void EmptyDataSet();
    // Opens on the given rows in place of the provider's (rows read before, copied).
    void OpenRows(std::shared_ptr<RowStore> rows);

    void SetProvider(DataSetProvider* provider) { provider_ = provider; }
    DataSetProvider* Provider() const { return provider_; }
    int PacketRecords() const { return packetRecords_; }
    void SetPacketRecords(int n) { packetRecords_ = n; }   // -1: all rows at once
    bool FetchOnDemand() const { return fetchOnDemand_; }
    void SetFetchOnDemand(bool f) { fetchOnDemand_ = f; }
    // Fetches the next packet; the number of rows that came.
    int GetNextPacket();
    // Parameters handed to the provider's query on open (by name).
    data::Params& Params() { return params_; }

    // --- cached changes ---------------------------------------------------------------
    int ChangeCount() const;
    bool LogChanges() const { return logChanges_; }
    void SetLogChanges(bool l) { logChanges_ = l; }
    // Sends the changes through the provider in one transaction. maxErrors: 0 stops at
    // the first refused row, -1 tolerates all. Returns the number of refused rows; those
    // keep their changes, the others are merged (with merge false: kept too, for a caller
    // whose transaction is still open to merge after its commit).
    int ApplyUpdates(int maxErrors, bool merge = true);
    void CancelUpdates();
    void RevertRecord();
    void MergeChangeLog();
    // Reads the rows again; refused while editing or with changes not applied.
    void Refresh();
    const std::vector<std::string>& LastApplyErrors() const { return lastErrors_; }

    // --- clones and nested details -------------------------------------------------------
    // Shares the rows of source. reset: no filter or order; otherwise those of source,
    // unless keepSettings keeps this dataset's own.
    void CloneCursor(ClientDataSet& source, bool reset, bool keepSettings = false);
    // Binds this dataset to a nested dataset field of a master; it opens with the master
    // and shows the rows of the master's current row.
    void SetDataSetField(Field* field);
    Field* DataSetField() const { return dataSetField_; }
    ClientDataSet* MasterDataSet() const { return master_; }

    ReconcileErrorEvent OnReconcileError;
    DataSetNotifyEvent BeforeApplyUpdates, AfterApplyUpdates;

protected:
    void openData() override;
    void closeData() override;
    bool fetchMore() override;
    bool logChanges() const override { return logChanges_; }
    RowId masterRow() const override;
    bool isNested() const override { return master_ != nullptr; }
    void prepareNewRow(std::vector<core::Variant>& values) override;
    RowId storeInsert(const std::vector<core::Variant>& values, RowId before) override;

private:
    class MasterLink;
    ClientDataSet& root();
    std::vector<FieldDef> definitions() const;

    DataSetProvider* provider_ = nullptr;
    int packetRecords_ = -1;
    bool fetchOnDemand_ = true;
    bool logChanges_ = true;
    data::Params params_;
    std::shared_ptr<RowStore> pendingStore_;
    // A clone keeps the shared rows, not its source, which may go first.
    bool isClone_ = false;
    std::weak_ptr<RowStore> cloneStore_;
    DataSetProvider* cloneProvider_ = nullptr;
    Field* dataSetField_ = nullptr;
    std::string nestedName_;
    ClientDataSet* master_ = nullptr;
    std::unique_ptr<MasterLink> masterLink_;
    std::vector<std::string> lastErrors_;
    RowId editingMaster_ = kNoRow;
};

} // namespace data
