#pragma once
// Rows of a dataset kept compactly: each row is one run of bytes in an arena (null bits,
// fixed-width values, then the text of the string fields), with its original run kept
// while the row has unapplied changes. Cursors (datasets and their clones) observe one
// store; nested detail rows live in child stores and point at their master row.
#include "core/Variant.h"
#include "data/Field.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace data {

using RowId = uint32_t;
constexpr RowId kNoRow = 0xFFFFFFFFu;

enum class UpdateStatus : uint8_t { usUnmodified, usModified, usInserted, usDeleted };

class RowStore;

class RowStoreObserver {
public:
    virtual ~RowStoreObserver() = default;
    virtual void rowInserted(RowId id, RowId before) = 0;  // before = kNoRow: appended
    virtual void rowChanged(RowId id) = 0;
    virtual void rowRemoved(RowId id) = 0;   // deleted or dropped from view
    virtual void rowRestored(RowId id) = 0;  // a deletion or change was undone
    virtual void storeReset() = 0;           // emptied or reloaded wholesale
};

class RowStore {
public:
    enum class Kind : uint8_t { Bool, Int16, Int32, Int64, Double, Currency, DateTime, String };
    struct Column {
        FieldType type;
        Kind kind;
        uint32_t offset;   // in the fixed area
        int size;          // characters of a string field
    };

    explicit RowStore(std::vector<FieldDef> defs, std::string name = {});
    ~RowStore();
    RowStore(const RowStore&) = delete;
    RowStore& operator=(const RowStore&) = delete;

    std::size_t columnCount() const { return columns_.size(); }
    const std::vector<FieldDef>& defs() const { return defs_; }
    std::vector<FieldDef>& defs() { return defs_; }
    const std::string& name() const { return name_; }   // nested: the dataset field's name
    int columnIndex(std::string_view name) const;      // case-insensitive, -1 when none
    const Column& column(int c) const { return columns_[c]; }

    // --- reading --------------------------------------------------------------------
    std::size_t rowCapacity() const { return rows_.size(); }
    const uint8_t* data(RowId id) const { return rows_[id].data; }
    const uint8_t* original(RowId id) const;   // null when the row has no pending change
    UpdateStatus status(RowId id) const { return static_cast<UpdateStatus>(rows_[id].status); }
    bool isLive(RowId id) const { return rows_[id].status != kGone && rows_[id].status != uint8_t(UpdateStatus::usDeleted); }
    bool isGone(RowId id) const { return rows_[id].status == kGone; }
    RowId parent(RowId id) const { return rows_[id].parent; }

    bool isNull(const uint8_t* row, int c) const { return (row[c >> 3] >> (c & 7)) & 1; }
    core::Variant get(const uint8_t* row, int c) const;
    std::string_view getString(const uint8_t* row, int c) const;
    // Where a string column sits, for loops that read one column of many rows.
    struct StringAccess {
        uint32_t endAt;     // offset of its end offset
        int32_t beginAt;    // offset of the previous column's end offset, -1 for the first
        uint32_t tail;      // start of the text area
    };
    StringAccess stringAccess(int c) const;
    static std::string_view readString(const uint8_t* row, const StringAccess& a)
    {
        uint32_t end, begin = 0;
        std::memcpy(&end, row + a.endAt, 4);
        if (a.beginAt >= 0)
            std::memcpy(&begin, row + a.beginAt, 4);
        return std::string_view(reinterpret_cast<const char*>(row + a.tail + begin), end - begin);
    }
    int64_t getInt(const uint8_t* row, int c) const;      // integer and currency raw kinds
    double getDouble(const uint8_t* row, int c) const;    // double and date-time kinds
    // Orders two rows by one column: nulls first; strings in Polish alphabetical order.
    int compare(const uint8_t* a, const uint8_t* b, int c, bool caseInsensitive) const;
    // Appends the column's sort key: keys compared bytewise order rows as compare() does
    // (descending: every byte inverted). No key is a prefix of another, so keys of several
    // columns can be joined.
    void appendSortKey(std::string& out, const uint8_t* row, int c, bool caseInsensitive, bool descending) const;

    // Natural order of rows (appends at the end, inserts before a given row); deleted
    // rows keep their place so that undoing the deletion restores it.
    const std::vector<RowId>& order() const { return order_; }
    std::size_t liveCount() const { return liveCount_; }

    // --- writing --------------------------------------------------------------------
    // A row fetched from the source: no change is logged.
    RowId addFetched(const std::vector<core::Variant>& values, RowId parent = kNoRow);
    // A fetched row written value by value: beginRow, one put for every column in column
    // order (each stores what addFetched stores of a Variant of that kind), then addBuilt.
    void beginRow();
    void putNull(int c);
    void putInt(int c, int v);
    void putInt64(int c, int64_t v);
    void putCurrency(int c, core::Currency v);
    void putDouble(int c, double v);
    void putDateTime(int c, core::TDateTime v);
    void putBool(int c, bool v);
    void putText(int c, std::string_view text);
    RowId addBuilt(RowId parent = kNoRow);
    // The current values of a row of another store of the same columns, appended as fetched.
    RowId addFetchedCopy(const RowStore& from, RowId id);
    // A row the user inserted (before = kNoRow appends); logged when logChanges.
    RowId insert(const std::vector<core::Variant>& values, RowId before, RowId parent, bool logChanges);
    void update(RowId id, const std::vector<core::Variant>& values, bool logChanges);
    void remove(RowId id, bool logChanges);
    // Sets one value in place, e.g. a key the resolver received; not a user change.
    void setValue(RowId id, int c, const core::Variant& value, bool alsoOriginal);
    // A value of a column of fixed size written over the current one, no change logged and
    // no observer told: for a column no view filters or sorts by.
    void setFixedInPlace(RowId id, int c, const core::Variant& value);
    std::vector<core::Variant> values(RowId id) const;
    std::vector<core::Variant> originalValues(RowId id) const;

    // --- change log -----------------------------------------------------------------
    const std::vector<RowId>& changeLog() const { return changeLog_; }
    std::size_t changeCount() const;
    void mergeChange(RowId id);    // applied: the current values become the original
    void undoChange(RowId id);     // back to the original (inserted rows are dropped)
    void mergeAll();
    void undoAll();
    void clear();                  // every row dropped (columns stay)
    // A store of the same columns holding the current values of the live rows, in their
    // order, as fetched rows (no change log). Not for a store with nested details.
    std::shared_ptr<RowStore> copyRows() const;

    // --- nested detail stores -------------------------------------------------------
    struct Link { int childColumn; int parentColumn; };
    void addChild(std::shared_ptr<RowStore> child, std::vector<Link> links);
    const std::vector<std::shared_ptr<RowStore>>& children() const { return children_; }
    RowStore* parentStore() const { return parentStore_; }
    const std::vector<Link>& links() const { return links_; }
    const std::vector<RowId>* rowsOf(RowId parentRow) const;
    std::vector<RowId> liveRowsOf(RowId parentRow) const;

    void addObserver(RowStoreObserver* o);
    void removeObserver(RowStoreObserver* o);

    std::size_t bytesUsed() const;   // arena bytes handed out (for diagnosis and tests)

private:
    static constexpr uint8_t kGone = 0xFF;
    struct RowInfo {
        uint8_t* data;
        RowId parent;
        uint8_t status;
        uint8_t logged;
    };
    uint8_t* encode(const std::vector<core::Variant>& values);
    static void storeFixed(uint8_t* p, Kind kind, const core::Variant& v);
    void putVariant(int c, const core::Variant& v);
    void putEnd(int c) { std::memcpy(built_.data() + columns_[std::size_t(c)].offset, &builtEnd_, 4); }
    uint8_t* allocate(std::size_t n);
    std::size_t rowSize(const uint8_t* row) const;
    RowId newRow(uint8_t* data, RowId parent, UpdateStatus st);
    // A fetched row appended at the end, unlogged, its observers told.
    RowId appendFetched(uint8_t* row, RowId parent);
    void logChange(RowId id);
    void propagateLinks(RowId parentRow);
    void removeChildren(RowId parentRow, bool logChanges);
    void dropFromOrder(RowId id);
    template <class F> void notify(F f);

    std::vector<FieldDef> defs_;
    std::string name_;
    std::vector<Column> columns_;
    uint32_t nullBytes_ = 0;
    uint32_t fixedSize_ = 0;
    std::vector<int> stringColumns_;   // columns of kind String, in order
    std::vector<int> fixedColumns_;    // the other columns, in order
    std::vector<int> stringSlot_;      // column -> index among string columns, or -1

    std::vector<RowInfo> rows_;
    // The row being built: its fixed area and its text.
    std::vector<uint8_t> built_;
    std::string builtText_;
    uint32_t builtEnd_ = 0;
    std::size_t builtCount_ = 0;
    std::vector<RowId> order_;
    std::unordered_map<RowId, uint8_t*> originals_;
    std::vector<RowId> changeLog_;
    std::size_t liveCount_ = 0;

    std::vector<std::unique_ptr<uint8_t[]>> blocks_;
    uint8_t* blockPtr_ = nullptr;
    std::size_t blockLeft_ = 0;
    std::size_t bytesUsed_ = 0;

    std::vector<std::shared_ptr<RowStore>> children_;
    RowStore* parentStore_ = nullptr;
    std::vector<Link> links_;
    std::unordered_map<RowId, std::vector<RowId>> byParent_;

    std::vector<RowStoreObserver*> observers_;
};

} // namespace data
