#pragma once
// A cursor over rows: fields, states, navigation, editing with events, locate and lookup,
// bookmarks, filters, client-side indexes, calculated, lookup and aggregate fields.
// Rows live in a RowStore that clones share; each dataset keeps its own view of it
// (order, filter, position). Subclasses decide where rows come from.
#include "core/Exception.h"
#include "core/Variant.h"
#include "data/DataSetState.h"
#include "data/Expression.h"
#include "data/Field.h"
#include "data/RowStore.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace data {

class DataLink;

// Silent end of an operation that a handler chose to abort; the application's error
// handler shows nothing for it.
class EAbort : public core::Exception {
public:
    EAbort() : core::Exception("Operacja przerwana") {}
    std::string className() const override { return "EAbort"; }
};

enum LocateOption : unsigned { loCaseInsensitive = 1u, loPartialKey = 2u };
using LocateOptions = unsigned;
enum FilterOption : unsigned { foCaseInsensitive = 1u, foNoPartialCompare = 2u };
using FilterOptions = unsigned;
enum IndexOption : unsigned { ixPrimary = 1u, ixUnique = 2u, ixDescending = 4u, ixCaseInsensitive = 8u };
using IndexOptions = unsigned;

struct IndexDef {
    std::string name;
    std::string fields;      // ";" separated
    IndexOptions options = 0;
    std::string descFields;  // fields sorted descending (all of them with ixDescending)
    std::string caseInsFields;
};

struct Bookmark {
    RowId row = kNoRow;
    bool valid() const { return row != kNoRow; }
    bool operator==(const Bookmark&) const = default;
};

class DataSet;
using DataSetNotifyEvent = std::function<void(DataSet&)>;
using DataSetErrorEvent = std::function<void(DataSet&, core::EDatabaseError&, DataAction&)>;
using FilterRecordEvent = std::function<void(DataSet&, bool& accept)>;

class DataSet : private RowStoreObserver {
public:
    explicit DataSet(std::string name = {});
    virtual ~DataSet();
    DataSet(const DataSet&) = delete;
    DataSet& operator=(const DataSet&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    int Tag = 0;

    // --- fields ---------------------------------------------------------------------
    std::vector<FieldDef>& FieldDefs() { return fieldDefs_; }
    const std::vector<FieldDef>& FieldDefs() const { return fieldDefs_; }
    // Adds a field that lives with the dataset across Close/Open: data fields restrict
    // and order the columns; calculated, lookup and aggregate fields come on top.
    Field& AddField(const std::string& name, FieldType type, int size = 0, FieldKind kind = FieldKind::fkData);
    void RemoveField(Field& f);
    int FieldCount() const { return int(fields_.size()); }
    Field& Fields(int i) const { return *fields_.at(std::size_t(i)); }
    std::vector<Field*> FieldList() const;
    Field& FieldByName(std::string_view name) const;   // EDatabaseError when absent
    Field* FindField(std::string_view name) const;     // case-insensitive
    core::Variant FieldValues(std::string_view name) const { return FieldByName(name).Value(); }
    void SetFieldValues(std::string_view name, const core::Variant& v) { FieldByName(name).SetValue(v); }
    // Fields named in a ";" list, in that order; EDatabaseError for an unknown one.
    std::vector<Field*> GetFieldList(std::string_view names) const;

    // --- open and close -------------------------------------------------------------
    void Open();
    void Close();
    bool Active() const { return state_ != DataSetState::dsInactive; }
    void SetActive(bool a) { a ? Open() : Close(); }
    DataSetState State() const { return state_; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool r) { readOnly_ = r; }
    virtual bool CanModify() const { return !readOnly_; }

    // --- navigation -----------------------------------------------------------------
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance);
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    bool IsEmpty();
    int RecordCount();
    int RecNo() const;            // 1-based; 0 when empty or inserting
    void SetRecNo(int recNo);
    // For grids: rows in the view so far (no fetching), fetching the next rows on demand,
    // and reading the row at a 0-based view index without moving the cursor (fields
    // show that row while fn runs; the current row in edit shows its edit values).
    int ViewCount() const { return Active() ? int(view_.size()) : 0; }
    bool FetchMoreRows();
    void ReadRowAt(int index, const std::function<void()>& fn) const;
    // For reading many rows straight from store(): the rows First and Next would walk, all
    // fetched, in the cursor's order (filter, range and index applied); the cursor is left
    // where such a walk leaves it (on the last row, at Eof). Null, and nothing moved, where
    // the walk does more than read rows: an edit pending, scroll handlers, linked details.
    const std::vector<RowId>* RowsToWalk();

    // --- editing --------------------------------------------------------------------
    void Append();
    void Insert();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    void CheckBrowseMode();       // posts a pending edit
    bool Modified() const { return modified_; }
    void AppendRecord(const std::vector<core::Variant>& values);
    void InsertRecord(const std::vector<core::Variant>& values);
    UpdateStatus GetUpdateStatus() const;

    // --- searching ------------------------------------------------------------------
    // Key fields joined by ";", a value (or a variant array for several fields).
    // Without options: exact and case-sensitive. Not found: false, position kept.
    bool Locate(std::string_view keyFields, const core::Variant& keyValues, LocateOptions options = 0);
    // Value of resultFields (array for several) at the first row matching, without moving.
    core::Variant Lookup(std::string_view keyFields, const core::Variant& keyValues, std::string_view resultFields);

    // --- bookmarks ------------------------------------------------------------------
    Bookmark GetBookmark() const;
    void GotoBookmark(const Bookmark& b);
    bool BookmarkValid(const Bookmark& b) const;
    void FreeBookmark(Bookmark& b) { b = Bookmark(); }
    int CompareBookmarks(const Bookmark& a, const Bookmark& b) const;

    // --- filter ---------------------------------------------------------------------
    const std::string& Filter() const { return filterText_; }
    void SetFilter(std::string text);
    bool Filtered() const { return filtered_; }
    void SetFiltered(bool f);
    FilterOptions GetFilterOptions() const { return filterOptions_; }
    void SetFilterOptions(FilterOptions o);
    // Re-applies filter and order, e.g. after OnFilterRecord's conditions changed.
    void Resync();

    // --- indexes --------------------------------------------------------------------
    const std::string& IndexFieldNames() const { return indexFieldNames_; }
    void SetIndexFieldNames(std::string names);
    std::vector<IndexDef>& IndexDefs() { return indexDefs_; }
    void AddIndex(const std::string& name, const std::string& fields, IndexOptions options = 0,
                  const std::string& descFields = {}, const std::string& caseInsFields = {});
    void DeleteIndex(const std::string& name);
    const std::string& IndexName() const { return indexName_; }
    void SetIndexName(std::string name);

    // --- aggregates -----------------------------------------------------------------
    bool AggregatesActive() const { return aggregatesActive_; }
    void SetAggregatesActive(bool a);

    // --- controls -------------------------------------------------------------------
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return disableCount_ > 0; }
    void AddDataLink(DataLink* link, bool internal = false);
    void RemoveDataLink(DataLink* link);
    const std::vector<DataLink*>& DataLinks() const { return linkList_; }

    // --- events ---------------------------------------------------------------------
    DataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    DataSetNotifyEvent BeforeScroll, AfterScroll, BeforeRefresh, AfterRefresh;
    DataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    DataSetNotifyEvent BeforeDelete, AfterDelete, BeforePost, AfterPost;
    DataSetNotifyEvent BeforeCancel, AfterCancel;
    DataSetNotifyEvent OnCalcFields, OnNewRecord;
    DataSetErrorEvent OnEditError, OnDeleteError, OnPostError;
    FilterRecordEvent OnFilterRecord;

    // --- for fields, links and the layer's own classes ------------------------------
    core::Variant readField(const Field& f) const;
    // The stored bytes readField would read a plain data field's value from (the current
    // row, or the one read aside), or null where the value comes from elsewhere (the edit
    // buffer, a calculation) or there is no row: the typed getters read them in place.
    const uint8_t* storedRowOf(const Field& f) const
    {
        if (f.Kind() != FieldKind::fkData || f.storeIndex() < 0 || f.DataType() == FieldType::ftDataSet || !store_)
            return nullptr;
        if (tempRow_)
            return tempRow_;
        if (state_ == DataSetState::dsEdit || state_ == DataSetState::dsInsert ||
            (state_ == DataSetState::dsCalcFields && !editBuf_.empty()) || pos_ < 0 || pos_ >= int(view_.size()))
            return nullptr;
        return store_->data(view_[std::size_t(pos_)]);
    }
    core::Variant readOldField(const Field& f) const;
    void writeField(Field& f, core::Variant&& v);
    // The edit buffer's place of a plain data field that a value of its own kind may be
    // written into directly (no validation handler to undo it); null otherwise. After
    // writing, call directWritten.
    core::Variant* directSlot(const Field& f)
    {
        if (f.Kind() != FieldKind::fkData || f.DataType() == FieldType::ftDataSet || f.ReadOnly() ||
            f.OnValidate || f.storeIndex() < 0 ||
            (state_ != DataSetState::dsEdit && state_ != DataSetState::dsInsert))
            return nullptr;
        return &editBuf_[std::size_t(f.storeIndex())];
    }
    void directWritten(Field& f)
    {
        modified_ = true;
        calcValid_ = false;
        if (f.OnChange)
            f.OnChange(f);
        notifyRecordChanged(&f);
    }
    void fieldLayoutChanged();
    void aggregatesChanged();
    RowId currentRow() const;     // kNoRow when none (empty, or inserting)
    const std::shared_ptr<RowStore>& store() const { return store_; }

protected:
    // Builds store_ (and fieldDefs_) for Open; rows may be fetched now or on demand.
    virtual void openData() = 0;
    virtual void closeData() {}
    // Fetches more rows on demand; true when some arrived.
    virtual bool fetchMore() { return false; }
    virtual void fetchAll() { while (fetchMore()) {} }
    virtual bool logChanges() const { return false; }
    // Parent row of a nested detail cursor (kNoRow: not nested).
    virtual RowId masterRow() const { return kNoRow; }
    virtual bool isNested() const { return false; }
    // Rows a view is built from, and whether a row belongs in it (before the filter).
    virtual const std::vector<RowId>* viewSource() const;
    virtual bool includeRow(RowId id) const;
    // Before a new row of a nested cursor is made; fills link fields of the new row.
    virtual void prepareNewRow(std::vector<core::Variant>& /*values*/) {}
    // How a posted edit reaches the store (the resolver's delta writes in place).
    virtual void storeUpdate(RowId id, const std::vector<core::Variant>& values);
    virtual RowId storeInsert(const std::vector<core::Variant>& values, RowId before);
    virtual void storeRemove(RowId id);

    // Set by cursors whose includeRow is not the usual one.
    bool customView_ = false;

    void createFields();
    void destroyDefaultFields();
    void rebuildView(bool keepPosition);
    void setStore(std::shared_ptr<RowStore> s);
    void notifyDataSetChanged() { if (!linkList_.empty()) tellDataSetChanged(); }
    void notifyRecordChanged(Field* f) { if (!linkList_.empty()) tellRecordChanged(f); }
    void notifyState() { if (!linkList_.empty()) tellState(); }
    void tellDataSetChanged();
    void tellRecordChanged(Field* f);
    void tellState();
    void notifyActive(bool a);
    void gotoRow(RowId id);
    void resetPosition();
    void fireScrollEvents(const std::function<void()>& move);
    void copySettingsFrom(const DataSet& other);

    std::shared_ptr<RowStore> store_;
    std::vector<FieldDef> fieldDefs_;
    std::vector<std::unique_ptr<Field>> fields_;
    bool defaultFields_ = false;
    DataSetState state_ = DataSetState::dsInactive;

private:
    struct SortKey { int column; bool desc; bool ci; };
    struct Agg;

    // RowStoreObserver
    void rowInserted(RowId id, RowId before) override;
    void rowChanged(RowId id) override;
    void rowRemoved(RowId id) override;
    void rowRestored(RowId id) override;
    void storeReset() override;

    bool passes(RowId id);
    bool inMasterRange(RowId id) const;
    bool rowLess(RowId a, RowId b) const;
    void sortView();
    std::size_t sortedPosition(RowId id) const;
    void placeInView(RowId id, RowId before);
    int findInView(RowId id) const;
    void buildSortKeys();
    void applyIndex(std::string fieldNames, std::string indexName);
    void buildFilter();
    void computeCalcFields() const;
    void ensureCalc() const;
    core::Variant aggregateValue(const Field& f) const;
    core::Variant rowValue(RowId id, const Field& f) const;
    void checkActive() const;
    void checkCanModify() const;
    template <class Op>
    void checkOperation(const Op& op, const DataSetErrorEvent& handler);
    void setState(DataSetState s);
    void updateLinksData();
    void startEditBuffer(bool insert);
    void clearEdit();
    void positionChanged();
    bool matchRow(RowId id, const std::vector<Field*>& fields, const std::vector<core::Variant>& values,
                  LocateOptions options);
    RowId findRow(std::string_view keyFields, const core::Variant& keyValues, LocateOptions options);
    void runNotify(const DataSetNotifyEvent& e) { if (e) e(*this); }

    std::string name_;
    bool readOnly_ = false;

    std::vector<RowId> view_;
    // The view's ids ascend (the natural order of rows appended), so a row is found by halving.
    bool viewAscending_ = true;
    void noteViewInsert(std::size_t idx);
    int pos_ = -1;
    bool bof_ = true;
    bool eof_ = true;
    RowId placedRow_ = kNoRow;
    int placedAt_ = -1;

    std::vector<core::Variant> editBuf_;   // empty when not editing
    std::vector<core::Variant> spareBuf_;  // the last edit's buffer, kept for the next insert
    RowId editRow_ = kNoRow;
    RowId insertBefore_ = kNoRow;
    bool modified_ = false;
    bool posting_ = false;

    mutable std::vector<core::Variant> calcBuf_;
    mutable bool calcValid_ = false;
    mutable bool calculating_ = false;
    int calcCount_ = 0;
    const uint8_t* tempRow_ = nullptr;   // row read while filtering, sorting or summing
    RowId tempRowId_ = kNoRow;

    std::string filterText_;
    bool filtered_ = false;
    FilterOptions filterOptions_ = 0;
    Expression filterExpr_;
    std::vector<int> filterCols_;
    std::unique_ptr<Expression::RowPredicate> filterPred_;
    std::vector<std::string> wantText_;   // Locate's keys, prepared once per search
    std::vector<int64_t> wantInt_;
    std::vector<double> wantDouble_;   // field index -> store column, for direct reads

    std::string indexFieldNames_;
    std::string indexName_;
    std::vector<IndexDef> indexDefs_;
    std::vector<SortKey> sortKeys_;

    bool aggregatesActive_ = false;
    mutable std::vector<std::unique_ptr<Agg>> aggs_;
    mutable bool aggsValid_ = false;

    int disableCount_ = 0;
    bool changedWhileDisabled_ = false;
    std::vector<DataLink*> linkList_;
    std::vector<DataLink*> internalLinks_;

    friend class ClientDataSet;
    friend class DataSetProvider;
};

} // namespace data
