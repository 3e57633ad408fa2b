/*
 * Presents the rows of a shared store as an ordered, filtered list with a cursor, and edits one
 * row at a time in a private buffer. Open binds fields to store columns, builds the sort keys and
 * filter, then fills view_ with row ids; navigation only moves pos_ within that list. Post hands
 * the buffer to the store, whose observer calls (rowInserted, rowChanged, rowRemoved) patch the
 * view and tell the links. Reads go through readField, which picks between a temporary row, the
 * edit buffer and the current row. Cached calculated values and aggregates must be invalidated
 * whenever the row or view they came from changes.
 */
#include "data/DataSet.h"

#include "core/Text.h"
#include "data/DataLink.h"
#include "data/Params.h"

#include <algorithm>
#include <cstring>

namespace data {

namespace {

// Cuts a semicolon list into trimmed names and drops empty parts: " Id ;; Name;" gives Id and
// Name, and an empty text gives no names at all.
std::vector<std::string> splitNames(std::string_view s)
{
    std::vector<std::string> out;
    std::size_t b = 0;
    while (b <= s.size()) {
        std::size_t e = s.find(';', b);
        if (e == std::string_view::npos)
            e = s.size();
        std::string n = core::Trim(s.substr(b, e - b));
        if (!n.empty())
            out.push_back(n);
        b = e + 1;
    }
    return out;
}

// dsFilter and dsCalcFields do not count as edit states, so writeField refuses data fields while a
// filter or calculation handler runs.
bool isEditState(DataSetState s) { return s == DataSetState::dsEdit || s == DataSetState::dsInsert; }

} // namespace

// One aggregate field with its parsed expression and last result. The field is not owned and the
// expression refers to fields by index, so these entries must go whenever fields are removed or
// renumbered.
struct DataSet::Agg {
    Field* field = nullptr;
    Expression expr;
    core::Variant value;
};

DataSet::DataSet(std::string name) : name_(std::move(name)) {}

DataSet::~DataSet()
{
    // The store may be shared and outlive this dataset, so it must stop calling it first.
    if (store_)
        store_->removeObserver(this);
    // The loop runs over a copy because a link may take itself off the list while it is being
    // told.
    std::vector<DataLink*> links = linkList_;
    for (DataLink* l : links)
        l->dataSetDestroyed(*this);
}

// --- fields --------------------------------------------------------------------------

Field& DataSet::AddField(const std::string& name, FieldType type, int size, FieldKind kind)
{
    if (FindField(name))
        throw core::EDatabaseError("Pole '" + name + "' już istnieje w zbiorze danych " + name_);
    // A data field needs a store column, and that binding is made in createFields during Open.
    // Calculated, lookup and aggregate fields need none and may be added at any time.
    if (Active() && kind == FieldKind::fkData)
        throw core::EDatabaseError("Nie można dodać pola danych do otwartego zbioru danych " + name_);
    fields_.push_back(std::make_unique<Field>(*this, name, type, size, kind));
    Field& f = *fields_.back();
    // Calculated and lookup fields share one value buffer and are numbered apart from the rest.
    // With the fields Id, Total (calculated), Qty, City (lookup), Total gets slot 0 and City slot
    // 1.
    int calc = 0;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        fields_[i]->setIndex(int(i));
        if (fields_[i]->Calculated() || fields_[i]->Lookup())
            fields_[i]->setCalcIndex(calc++);
    }
    calcCount_ = calc;
    // The buffer must keep one slot for each number handed out above; its old contents are dropped
    // because they belong to the former numbering.
    calcBuf_.assign(std::size_t(calcCount_), core::Variant());
    calcValid_ = false;
    if (kind == FieldKind::fkAggregate)
        aggregatesChanged();
    fieldLayoutChanged();
    return f;
}

// Destroys the field, so the caller's reference and other pointers to it are dead afterwards. Data
// fields can go only while the dataset is closed, since an open one has them bound to columns.
void DataSet::RemoveField(Field& f)
{
    if (Active() && f.Kind() == FieldKind::fkData)
        throw core::EDatabaseError("Nie można usunąć pola danych z otwartego zbioru danych " + name_);
    // Has to come before the erase: the cached aggregates point at Field objects and hold field
    // indexes that are about to shift.
    aggregatesChanged();
    fields_.erase(std::remove_if(fields_.begin(), fields_.end(), [&](auto& p) { return p.get() == &f; }),
                  fields_.end());
    int calc = 0;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        fields_[i]->setIndex(int(i));
        if (fields_[i]->Calculated() || fields_[i]->Lookup())
            fields_[i]->setCalcIndex(calc++);
    }
    calcCount_ = calc;
    calcBuf_.assign(std::size_t(calcCount_), core::Variant());
    fieldLayoutChanged();
}

// The pointers stay owned by the dataset and last only as long as their fields; default fields,
// for instance, go when it closes.
std::vector<Field*> DataSet::FieldList() const
{
    std::vector<Field*> out;
    for (auto& f : fields_)
        out.push_back(f.get());
    return out;
}

// Returns null for an unknown name, for callers that can do without the field; FieldByName raises
// instead.
Field* DataSet::FindField(std::string_view name) const
{
    for (auto& f : fields_)
        if (SameName(f->FieldName(), name))
            return f.get();
    return nullptr;
}

Field& DataSet::FieldByName(std::string_view name) const
{
    if (Field* f = FindField(name))
        return *f;
    throw core::EDatabaseError(name_.empty() ? "Nie znaleziono pola '" + std::string(name) + "'"
                          : name_ + ": nie znaleziono pola '" + std::string(name) + "'");
}

// Keeps the order of the names, which callers match against key values by position. The first
// unknown name raises; an empty list gives an empty result.
std::vector<Field*> DataSet::GetFieldList(std::string_view names) const
{
    std::vector<Field*> out;
    for (const std::string& n : splitNames(names))
        out.push_back(&FieldByName(n));
    return out;
}

// Binds fields to the store in one of two ways. If at least one data field was declared
// beforehand, only the declared ones are bound and other columns stay without a field; otherwise a
// default field is made for each column and each child store.
void DataSet::createFields()
{
    bool persistentData = false;
    for (auto& f : fields_)
        if (f->Kind() == FieldKind::fkData && !f->defaultField())
            persistentData = true;
    if (persistentData) {
        for (auto& f : fields_) {
            if (f->Kind() != FieldKind::fkData)
                continue;
            // For a dataset field the store index counts child stores, not columns. That is why
            // code elsewhere checks for ftDataSet before using the index to read a value.
            if (f->DataType() == FieldType::ftDataSet) {
                int found = -1;
                for (std::size_t c = 0; c < store_->children().size(); ++c)
                    if (core::SameText(store_->children()[c]->name(), f->FieldName()))
                        found = int(c);
                // A declared field without a counterpart in the store fails the whole opening;
                // Open then undoes what it has done so far.
                if (found < 0)
                    throw core::EDatabaseError(name_ + ": nie znaleziono pola '" + f->FieldName() + "'");
                f->setStoreIndex(found);
                continue;
            }
            int c = store_->columnIndex(f->FieldName());
            if (c < 0)
                throw core::EDatabaseError(name_ + ": nie znaleziono pola '" + f->FieldName() + "'");
            f->setStoreIndex(c);
            // A decimal field declared without its scale takes the column's (a dialect-1
            // NUMERIC(15,2) is stored as a double and keeps its scale in the metadata).
            const FieldDef& d = store_->defs()[std::size_t(c)];
            auto decimalType = [](FieldType t) { return t == FieldType::ftBCD || t == FieldType::ftFMTBcd; };
            // Size 0 stands for a scale not given. Over a decimal column of size 2 such a field
            // takes 2, while a field declared with size 4 keeps 4.
            if (decimalType(f->DataType()) && f->Size() == 0 && decimalType(d.type) && d.size > 0)
                f->learnScale(d.size);
        }
    } else {
        // The new list is built aside so that column fields come first. With columns Id and Name
        // and a calculated Total added earlier, the order becomes Id, Name, Total.
        std::vector<std::unique_ptr<Field>> made;
        const auto& defs = store_->defs();
        for (std::size_t i = 0; i < defs.size(); ++i) {
            const FieldDef& d = defs[i];
            auto f = std::make_unique<Field>(*this, d.name, d.type, d.size, FieldKind::fkData);
            // The mark lets destroyDefaultFields tell these from the fields the program added,
            // which survive closing.
            f->setDefaultField(true);
            f->setStoreIndex(int(i));
            f->SetRequired(d.required);
            f->SetReadOnly(d.readOnly);
            f->SetProviderFlags(d.providerFlags);
            f->SetOrigin(d.relation.empty() ? d.origin : d.relation + "." + d.origin);
            if (d.precision > 0)
                f->SetPrecision(d.precision);
            made.push_back(std::move(f));
        }
        for (std::size_t c = 0; c < store_->children().size(); ++c) {
            auto f = std::make_unique<Field>(*this, store_->children()[c]->name(), FieldType::ftDataSet, 0,
                                             FieldKind::fkData);
            f->setDefaultField(true);
            f->setStoreIndex(int(c));
            made.push_back(std::move(f));
        }
        // What is left in fields_ here are the non-data fields added by the program; they move
        // over as the same objects, so pointers to them stay good.
        for (auto& f : fields_)
            made.push_back(std::move(f));
        fields_ = std::move(made);
        defaultFields_ = true;
    }
    // Indexes are given only now that the order is final. Filters, sort keys and aggregates are
    // resolved against them, so those must be built after this method.
    int calc = 0;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        fields_[i]->setIndex(int(i));
        if (fields_[i]->Calculated() || fields_[i]->Lookup())
            fields_[i]->setCalcIndex(calc++);
    }
    calcCount_ = calc;
    calcBuf_.assign(std::size_t(calcCount_), core::Variant());
    calcValid_ = false;
}

// Leaves the fields the program added. Those default fields were all data fields made by
// createFields, so the calculation slots need no new numbers, only the plain indexes do.
void DataSet::destroyDefaultFields()
{
    if (!defaultFields_)
        return;
    // The cached expressions refer to fields by index, and these indexes change below.
    aggs_.clear();
    fields_.erase(std::remove_if(fields_.begin(), fields_.end(), [](auto& f) { return f->defaultField(); }),
                  fields_.end());
    for (std::size_t i = 0; i < fields_.size(); ++i)
        fields_[i]->setIndex(int(i));
    defaultFields_ = false;
}

// --- open and close ------------------------------------------------------------------

void DataSet::setStore(std::shared_ptr<RowStore> s)
{
    // Moves this dataset's observer registration from the old store to the new one. The view still
    // holds row ids of the old store afterwards, so on an open dataset the caller must rebuild it.
    if (store_)
        store_->removeObserver(this);
    store_ = std::move(s);
    // A compiled filter is made for one particular store, so it may not outlive the exchange; an
    // open dataset compiles a new one below.
    filterPred_.reset();
    if (store_) {
        store_->addObserver(this);
        if (Active())
            buildFilter();
    }
}

void DataSet::Open()
{
    // Opening an open dataset does nothing, so no events run and the position stays.
    if (Active())
        return;
    runNotify(BeforeOpen);
    try {
        // openData has to leave store_ set; the check that follows turns a missing store into an
        // error rather than letting the later steps use a null pointer.
        openData();
        if (!store_)
            throw core::EDatabaseError(name_ + ": brak danych do otwarcia zbioru");
        store_->addObserver(this);
        // The order matters: sort keys and the filter look up fields and their columns, and the
        // view needs both, so fields come first and the view last.
        createFields();
        state_ = DataSetState::dsBrowse;
        buildSortKeys();
        buildFilter();
        aggs_.clear();
        rebuildView(false);
        // No visible row may only mean that rows arrive in packets, so one more fetch is tried
        // before the dataset counts as empty.
        if (view_.empty())
            fetchMore();
        // Rows that came with the fetch may have set a position and cleared the flags, so both are
        // set anew for a fresh start at the first row.
        resetPosition();
    } catch (...) {
        // A failure at any step returns the dataset to its closed state. The links have not been
        // told of the opening yet, so nothing has to be taken back there.
        state_ = DataSetState::dsInactive;
        if (store_)
            store_->removeObserver(this);
        store_.reset();
        view_.clear();
        pos_ = -1;
        // An error while cleaning up is swallowed so that the caller sees the one that stopped the
        // opening.
        try {
            closeData();
        } catch (...) {
        }
        destroyDefaultFields();
        throw;
    }
    notifyActive(true);
    runNotify(AfterOpen);
    if (!view_.empty())
        runNotify(AfterScroll);
}

void DataSet::Close()
{
    // BeforeClose still finds the rows and the edit in place; after it, a pending edit is dropped
    // without being posted.
    if (!Active())
        return;
    runNotify(BeforeClose);
    clearEdit();
    // Done before closeData so that changes made to the store while closing no longer reach a view
    // that is being taken down.
    if (store_)
        store_->removeObserver(this);
    state_ = DataSetState::dsInactive;
    try {
        closeData();
    } catch (...) {
        // The same teardown as on success, so that a failing closeData still leaves a closed
        // dataset; AfterClose is not run in this case.
        store_.reset();
        view_.clear();
        pos_ = -1;
        notifyActive(false);
        destroyDefaultFields();
        throw;
    }
    store_.reset();
    filterPred_.reset();
    view_.clear();
    pos_ = -1;
    bof_ = eof_ = true;
    aggs_.clear();
    // Links hear of the closing while the Field objects still exist, so they can let go of their
    // pointers before the default fields are destroyed.
    notifyActive(false);
    destroyDefaultFields();
    runNotify(AfterClose);
}

void DataSet::checkActive() const
{
    if (!Active())
        throw core::EDatabaseError(name_.empty() ? "Operacja niemożliwa na zamkniętym zbiorze danych"
                              : name_ + ": operacja niemożliwa na zamkniętym zbiorze danych");
}

void DataSet::checkCanModify() const
{
    if (!CanModify())
        throw core::EDatabaseError("Nie można modyfikować zbioru danych tylko do odczytu");
}

// --- view ----------------------------------------------------------------------------

RowId DataSet::currentRow() const
{
    // Covers both an empty view, where pos_ is -1, and a position past the end.
    if (pos_ < 0 || pos_ >= int(view_.size()))
        return kNoRow;
    return view_[std::size_t(pos_)];
}

// A dataset without a master takes any row; a nested one only those whose parent is the master's
// current row.
bool DataSet::inMasterRange(RowId id) const
{
    return !isNested() || store_->parent(id) == masterRow();
}

// Gives the row ids in store order. For a nested dataset the result can be null, which rebuildView
// treats as no rows.
const std::vector<RowId>* DataSet::viewSource() const
{
    if (isNested())
        return store_->rowsOf(masterRow());
    return &store_->order();
}

bool DataSet::includeRow(RowId id) const
{
    return store_->isLive(id) && inMasterRange(id);
}

// Decides whether a row belongs in the view, trying the cheapest test that applies: no filter, the
// compiled predicate, the expression over raw columns, and last the expression and handler with
// the row made current for reading.
bool DataSet::passes(RowId id)
{
    if (!includeRow(id))
        return false;
    if (!filtered_ || (filterExpr_.empty() && !OnFilterRecord))
        return true;
    if (filterPred_ && !OnFilterRecord)
        return filterPred_->test(store_->data(id));
    if (!OnFilterRecord && calcCount_ == 0) {
        // Plain data fields only: read them straight from the row.
        return filterExpr_.matchesRow(*store_, store_->data(id), filterCols_,
                                      [this, id](int i) { return rowValue(id, *fields_[std::size_t(i)]); });
    }
    // Filter code reads fields through the dataset itself, so the tested row is put in as the
    // temporary row for the duration. readField prefers it to the edit buffer and the cursor,
    // neither of which moves.
    const uint8_t* savedRow = tempRow_;
    RowId savedId = tempRowId_;
    DataSetState savedState = state_;
    tempRow_ = store_->data(id);
    tempRowId_ = id;
    state_ = DataSetState::dsFilter;
    // The calculated values in the buffer belong to another row. The same reset follows after the
    // test, or the current row would show those of the tested one.
    calcValid_ = false;
    bool accept = true;
    try {
        // Filter text and handler both have to accept a row; the handler is asked only about rows
        // the text let through.
        if (!filterExpr_.empty())
            accept = filterExpr_.matches([this](int i) { return readField(*fields_[std::size_t(i)]); });
        if (accept && OnFilterRecord)
            OnFilterRecord(*this, accept);
    } catch (...) {
        // The state has to be put back on an error too, or later reads would stay tied to the
        // tested row.
        tempRow_ = savedRow;
        tempRowId_ = savedId;
        state_ = savedState;
        calcValid_ = false;
        throw;
    }
    tempRow_ = savedRow;
    tempRowId_ = savedId;
    state_ = savedState;
    calcValid_ = false;
    return accept;
}

// Strict order by the sort keys in turn, each with its own direction. Rows with equal keys are not
// less either way, which both binary search and the in-place test in rowChanged count on.
bool DataSet::rowLess(RowId a, RowId b) const
{
    const uint8_t* ra = store_->data(a);
    const uint8_t* rb = store_->data(b);
    for (const SortKey& k : sortKeys_) {
        int c = store_->compare(ra, rb, k.column, k.ci);
        if (c != 0)
            return k.desc ? c > 0 : c < 0;
    }
    return false;
}

namespace {

// One row in a key sort: sixteen bytes of its key from the current depth as two numbers.
struct KeyEntry {
    // The bytes are packed highest first, so comparing two numbers gives the same answer as
    // comparing eight bytes each.
    uint64_t head[2];
    // Position of the whole key within the one string that holds the keys of all rows.
    std::size_t offset;
    uint32_t length;
    // Place of the row in the view before sorting; it leads back to the row id and breaks ties.
    uint32_t index;
};

// Sorts entries whose keys agree on their first `depth` bytes: by the next sixteen bytes,
// then each run that still agrees (and goes on) by the sixteen after. Each pass reads every
// key once, so comparisons run on the entries alone, in cache. Equal keys keep index order.
void sortByKeys(const std::string& keys, KeyEntry* first, KeyEntry* last, std::size_t depth)
{
    for (KeyEntry* e = first; e != last; ++e) {
        // A key shorter than the block is padded with zeros, and one that ended earlier gives
        // zeros only; the length test in the comparison tells such padding from real zero bytes.
        unsigned char bytes[16] = {};
        if (e->length > depth)
            std::memcpy(bytes, keys.data() + e->offset + depth, std::min<std::size_t>(16, e->length - depth));
        for (int h = 0; h < 2; ++h) {
            uint64_t v = 0;
            // The first byte ends up highest: a key "AB" gives 0x4142 followed by six zero bytes.
            for (int b = 0; b < 8; ++b)
                v = v << 8 | bytes[h * 8 + b];
            e->head[h] = v;
        }
    }
    const std::size_t end = depth + 16;
    // Lengths matter only for keys that end within this block, so longer ones count as equal here.
    // With end 16, lengths 5 and 16 stay as they are, while 17 and 40 both become 17 and are told
    // apart in a later pass.
    auto cut = [end](const KeyEntry& e) { return std::min<std::size_t>(e.length, end + 1); };
    std::sort(first, last, [&](const KeyEntry& a, const KeyEntry& b) {
        if (a.head[0] != b.head[0])
            return a.head[0] < b.head[0];
        if (a.head[1] != b.head[1])
            return a.head[1] < b.head[1];
        // A key that ends here is a prefix of a longer one: shorter first.
        if (cut(a) != cut(b))
            return cut(a) < cut(b);
        // std::sort does not keep equal elements in order, so the former position decides. For
        // keys that go on, this order is provisional and the recursive pass replaces it.
        return a.index < b.index;
    });
    // Finds each run of entries this pass could not tell apart. Members of a run share the same
    // cut, so either all of them go on past this block or none does.
    for (KeyEntry* run = first; run != last;) {
        KeyEntry* next = run + 1;
        while (next != last && next->head[0] == run->head[0] && next->head[1] == run->head[1] && cut(*next) == cut(*run))
            ++next;
        // If the keys end by here they are fully equal and already in index order; otherwise the
        // next sixteen bytes decide.
        if (next - run > 1 && run->length > end)
            sortByKeys(keys, run, next, end);
        run = next;
    }
}

} // namespace

void DataSet::sortView()
{
    // Each row's key is made once (texts decoded and collated once, not at every
    // comparison) and rows are ordered by their keys' bytes.
    const std::size_t n = view_.size();
    // With no row or one row there is nothing to order.
    if (n < 2)
        return;
    std::string keys;
    // Only an estimate of 48 bytes a row to save regrowth; longer keys make the string grow as
    // usual.
    keys.reserve(n * 48);
    std::vector<KeyEntry> entries(n);
    for (std::size_t i = 0; i < n; ++i) {
        // An offset rather than a pointer, since the string may move in memory while later keys
        // are added.
        const std::size_t start = keys.size();
        const uint8_t* row = store_->data(view_[i]);
        // The keys of all sort fields follow one another, so the first field that differs decides.
        // Their byte order has to agree with rowLess, because later inserts search this view with
        // it.
        for (const SortKey& k : sortKeys_)
            store_->appendSortKey(keys, row, k.column, k.ci, k.desc);
        entries[i] = KeyEntry{{0, 0}, start, uint32_t(keys.size() - start), uint32_t(i)};
    }
    sortByKeys(keys, entries.data(), entries.data() + n, 0);
    // The ids are picked into a second vector, since writing them into view_ directly would
    // overwrite ids still to be read.
    std::vector<RowId> sorted(n);
    for (std::size_t i = 0; i < n; ++i)
        sorted[i] = view_[entries[i].index];
    view_.swap(sorted);
}

// Needs a view that is sorted and does not hold the row yet. The row goes behind its equals: a 7
// put among 5, 7, 7, 9 gets index 3.
std::size_t DataSet::sortedPosition(RowId id) const
{
    auto it = std::upper_bound(view_.begin(), view_.end(), id, [this](RowId a, RowId b) { return rowLess(a, b); });
    return std::size_t(it - view_.begin());
}

// Tries the likely places first, then a binary search if the ids ascend, and only then walks the
// whole view. Gives -1 for a row that is not shown.
int DataSet::findInView(RowId id) const
{
    if (id == kNoRow)
        return -1;
    if (pos_ >= 0 && pos_ < int(view_.size()) && view_[std::size_t(pos_)] == id)
        return pos_;
    // The remembered place may be out of date after other rows came or went, so it counts only if
    // the id there still matches.
    if (placedAt_ >= 0 && placedAt_ < int(view_.size()) && view_[std::size_t(placedAt_)] == id)
        return placedAt_;
    if (viewAscending_) {
        auto it = std::lower_bound(view_.begin(), view_.end(), id);
        return it == view_.end() || *it != id ? -1 : int(it - view_.begin());
    }
    auto it = std::find(view_.begin(), view_.end(), id);
    return it == view_.end() ? -1 : int(it - view_.begin());
}

// Only the two neighbours need checking. In 1, 4, 9 a 6 put between 4 and 9 keeps the order, while
// a 12 put in front ends it; from then on only rebuildView can set the flag again.
void DataSet::noteViewInsert(std::size_t idx)
{
    if (!viewAscending_)
        return;
    const RowId id = view_[idx];
    viewAscending_ = (idx == 0 || view_[idx - 1] < id) && (idx + 1 >= view_.size() || id < view_[idx + 1]);
}

// Fills the view anew from the store: select, then sort, then find the position again. The current
// row is noted first, as clearing the view loses it.
void DataSet::rebuildView(bool keepPosition)
{
    RowId cur = keepPosition ? currentRow() : kNoRow;
    int oldPos = pos_;
    view_.clear();
    if (store_) {
        if (const auto* rows = viewSource()) {
            view_.reserve(rows->size());
            // The quick path needs a plain view and a filter that is off, empty or compiled; an
            // OnFilterRecord handler with the filter on forces the test row by row.
            if (!customView_ && (!filtered_ || (filterPred_ && !OnFilterRecord) || (filterExpr_.empty() && !OnFilterRecord))) {
                // The common case without virtual calls per row.
                bool nested = isNested();
                RowId master = nested ? masterRow() : kNoRow;
                const Expression::RowPredicate* pred = filtered_ ? filterPred_.get() : nullptr;
                const std::size_t n = rows->size();
                const RowId* ids = rows->data();
                // Runs short enough that the filter reads rows still in cache.
                constexpr std::size_t kRun = 2048;
                // With 5000 rows the runs are 0 to 2047, 2048 to 4095 and 4096 to 4999; the filter
                // is applied to each run's survivors before the next is read.
                for (std::size_t start = 0; start < n; start += kRun) {
                    const std::size_t end = std::min(n, start + kRun);
                    const std::size_t before = view_.size();
                    if (nested) {
                        for (std::size_t i = start; i < end; ++i) {
                            RowId id = ids[i];
                            if (store_->isLive(id) && store_->parent(id) == master)
                                view_.push_back(id);
                        }
                    } else {
                        for (std::size_t i = start; i < end; ++i) {
                            RowId id = ids[i];
                            if (store_->isLive(id))
                                view_.push_back(id);
                        }
                    }
                    // select works in place on the ids just added and returns how many it kept;
                    // the resize cuts off the rest without touching earlier runs.
                    if (pred && view_.size() > before)
                        view_.resize(before + pred->select(*store_, view_.data() + before, view_.size() - before));
                }
            } else {
                for (RowId id : *rows)
                    if (passes(id))
                        view_.push_back(id);
            }
        }
        if (!sortKeys_.empty())
            sortView();
    }
    // Strictly rising ids with no duplicates are what findInView needs for its binary search.
    // After sorting by a field this is usually false, and lookups fall back to a walk.
    viewAscending_ = std::is_sorted(view_.begin(), view_.end()) &&
                     std::adjacent_find(view_.begin(), view_.end()) == view_.end();
    aggsValid_ = false;
    calcValid_ = false;
    // The remembered place was an index into the old view.
    placedAt_ = -1;
    if (view_.empty()) {
        pos_ = -1;
        bof_ = eof_ = true;
        return;
    }
    if (keepPosition) {
        int j = cur == kNoRow ? -1 : findInView(cur);
        if (j >= 0 && j < int(view_.size())) {
            pos_ = j;
        } else {
            // The row is gone, so the cursor stays at the same index as far as the view reaches:
            // from index 4 in a view that now has three rows it goes to index 2.
            pos_ = std::clamp(oldPos, 0, int(view_.size()) - 1);
        }
        bof_ = eof_ = false;
    } else {
        resetPosition();
    }
}

// Goes to the first row with bof_ set, as no step has been made yet. With no rows both flags are
// set, so loops that run until the end stop at once.
void DataSet::resetPosition()
{
    pos_ = view_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = view_.empty();
    calcValid_ = false;
}

// Adds a row that has passed the filter and keeps the cursor on the record it was on. With sort
// keys the place follows from the key and before is ignored.
void DataSet::placeInView(RowId id, RowId before)
{
    std::size_t idx;
    if (!sortKeys_.empty()) {
        idx = sortedPosition(id);
    } else if (before == kNoRow || isNested()) {
        idx = view_.size();
        view_.push_back(id);
        noteViewInsert(idx);
        // The first row to enter an empty view becomes the current one.
        if (pos_ < 0) {
            pos_ = 0;
            bof_ = eof_ = false;
        }
        // Remembered so that the lookup right after an insert, such as the gotoRow in Post, finds
        // the row without a search.
        placedRow_ = id;
        placedAt_ = int(idx);
        return;
    } else {
        int j = findInView(before);
        // The row to insert before is not shown, perhaps filtered out, so the view gives no place
        // for the new one; rebuilding takes it from the store's order.
        if (j < 0) {
            rebuildView(true);
            return;
        }
        idx = std::size_t(j);
    }
    view_.insert(view_.begin() + std::ptrdiff_t(idx), id);
    noteViewInsert(idx);
    if (pos_ < 0) {
        pos_ = 0;
        bof_ = eof_ = false;
    } else if (int(idx) <= pos_) {
        // A row put at or before the cursor pushes the current record along: with pos_ 3 and an
        // insert at 2, the same record is now at 4.
        ++pos_;
    }
    placedRow_ = id;
    placedAt_ = int(idx);
}

// Moves the cursor without events. If the row is not in the view, as after posting a row the
// filter rejects, the position stays where it was.
void DataSet::gotoRow(RowId id)
{
    int j = findInView(id);
    if (j >= 0)
        pos_ = j;
    calcValid_ = false;
}

// Reached through the store's observer calls, so rows added through another dataset on the same
// store show up here too.
void DataSet::rowInserted(RowId id, RowId before)
{
    if (!passes(id))
        return;
    placeInView(id, before);
    aggsValid_ = false;
    notifyDataSetChanged();
}

void DataSet::rowChanged(RowId id)
{
    // The row may stay, leave, enter or change its place in the view, depending on where it was
    // and whether it passes the filter now.
    int j = findInView(id);
    // Between its neighbours still: a row whose key did not change keeps its place among its
    // equals (a walk that edits the rows visits each once).
    auto inPlace = [&] {
        const std::size_t at = std::size_t(j);
        return (at == 0 || !rowLess(id, view_[at - 1])) && (at + 1 == view_.size() || !rowLess(view_[at + 1], id));
    };
    bool in = passes(id);
    bool wasCurrent = j >= 0 && j == pos_;
    if (j >= 0 && !in) {
        view_.erase(view_.begin() + j);
        if (j < pos_)
            --pos_;
        // If the last row left the view the cursor falls back to the new last one; otherwise the
        // row that followed takes over the index.
        if (pos_ >= int(view_.size()))
            pos_ = int(view_.size()) - 1;
    } else if (j < 0 && in) {
        // Without sort keys the row belongs where the store has it, and only a rebuild can tell
        // that place. Sorted and nested views can place it directly.
        if (sortKeys_.empty() && !isNested()) {
            rebuildView(true);
        } else {
            placeInView(id, kNoRow);
        }
    } else if (j >= 0 && !sortKeys_.empty() && !inPlace()) {
        // The key changed, so the row is taken out before its new place is sought, as the search
        // needs the others sorted. With A, B, C, D and the cursor on D, moving A behind C first
        // lowers pos_ to 2, then raises it to 3, still on D.
        view_.erase(view_.begin() + j);
        if (j < pos_)
            --pos_;
        std::size_t idx = sortedPosition(id);
        view_.insert(view_.begin() + std::ptrdiff_t(idx), id);
        noteViewInsert(idx);
        if (wasCurrent)
            pos_ = int(idx);
        else if (int(idx) <= pos_)
            ++pos_;
    }
    if (view_.empty()) {
        pos_ = -1;
        bof_ = eof_ = true;
    }
    calcValid_ = false;
    aggsValid_ = false;
    notifyDataSetChanged();
}

// The cursor keeps its index, so the following row becomes current; if the last of three rows
// goes, it moves from index 2 to 1. A removed row ahead of the cursor lowers pos_ instead.
void DataSet::rowRemoved(RowId id)
{
    int j = findInView(id);
    if (j < 0)
        return;
    view_.erase(view_.begin() + j);
    if (j < pos_)
        --pos_;
    if (pos_ >= int(view_.size()))
        pos_ = int(view_.size()) - 1;
    if (view_.empty()) {
        pos_ = -1;
        bof_ = eof_ = true;
    }
    placedAt_ = -1;
    calcValid_ = false;
    aggsValid_ = false;
    notifyDataSetChanged();
}

// The rebuild puts a restored row back at its place in the store's order, or by its key, while the
// cursor stays on its record.
void DataSet::rowRestored(RowId id)
{
    if (passes(id))
        rebuildView(true);
    notifyDataSetChanged();
}

void DataSet::storeReset()
{
    rebuildView(true);
    notifyDataSetChanged();
}

// --- navigation ----------------------------------------------------------------------

void DataSet::fireScrollEvents(const std::function<void()>& move)
{
    // The wrapper around cursor moves. An exception from BeforeScroll prevents the move, since it
    // has not been made yet.
    runNotify(BeforeScroll);
    RowId before = currentRow();
    move();
    calcValid_ = false;
    // Links hear only of a real change of row, while AfterScroll runs even if the move led
    // nowhere.
    if (currentRow() != before)
        notifyRecordChanged(nullptr);
    runNotify(AfterScroll);
}

void DataSet::First()
{
    checkActive();
    CheckBrowseMode();
    fireScrollEvents([this] {
        if (view_.empty())
            fetchMore();
        resetPosition();
    });
}

void DataSet::Last()
{
    checkActive();
    CheckBrowseMode();
    fireScrollEvents([this] {
        // Unfetched rows would make the end of the view a false last row, so all of them are
        // fetched first.
        fetchAll();
        pos_ = int(view_.size()) - 1;
        eof_ = true;
        bof_ = view_.empty();
    });
}

void DataSet::Next()
{
    checkActive();
    CheckBrowseMode();
    fireScrollEvents([this] {
        // Repeated because a packet may bring only rows that the filter rejects, which leaves the
        // view no longer than before.
        if (pos_ + 1 >= int(view_.size()))
            while (pos_ + 1 >= int(view_.size()) && fetchMore()) {}
        bof_ = false;
        if (pos_ + 1 < int(view_.size())) {
            ++pos_;
            eof_ = false;
        } else {
            // The cursor stays on the last row and only the flag changes, so a loop needs one Next
            // past the last row to end.
            eof_ = true;
        }
    });
}

void DataSet::Prior()
{
    checkActive();
    CheckBrowseMode();
    fireScrollEvents([this] {
        // Any step back leaves the end state; at the first row the cursor stays put and bof_ is
        // set.
        eof_ = false;
        if (pos_ > 0) {
            --pos_;
            bof_ = false;
        } else {
            bof_ = true;
        }
    });
}

// Returns the rows really moved, negative when going back. From index 7 of 10 fetched rows with
// none to come, MoveBy(5) stops at index 9, returns 2 and sets eof_.
int DataSet::MoveBy(int distance)
{
    checkActive();
    CheckBrowseMode();
    int moved = 0;
    fireScrollEvents([&] {
        bof_ = eof_ = false;
        if (distance > 0) {
            while (pos_ + distance >= int(view_.size()) && fetchMore()) {}
            int target = std::min(pos_ + distance, int(view_.size()) - 1);
            moved = target - pos_;
            pos_ = target;
            if (moved < distance)
                eof_ = true;
        } else if (distance < 0) {
            // In an empty view pos_ is -1 and has to stay so; otherwise 0 is the lower limit.
            int target = std::max(pos_ + distance, view_.empty() ? -1 : 0);
            moved = target - pos_;
            pos_ = target;
            if (moved > distance)
                bof_ = true;
        }
    });
    return moved;
}

// May fetch a packet to find out. A row being inserted counts as content although it is not in the
// view yet, and a closed dataset counts as empty.
bool DataSet::IsEmpty()
{
    if (!Active())
        return true;
    if (view_.empty())
        fetchMore();
    return view_.empty() && state_ != DataSetState::dsInsert;
}

// Counts the rows in the view, so those not fetched yet or filtered out are missing.
int DataSet::RecordCount()
{
    checkActive();
    return int(view_.size());
}

// Counts from 1; 0 means closed, inserting or no current row.
int DataSet::RecNo() const
{
    if (!Active() || state_ == DataSetState::dsInsert || pos_ < 0)
        return 0;
    return pos_ + 1;
}

bool DataSet::FetchMoreRows()
{
    if (!Active())
        return false;
    return fetchMore();
}

// Lets a caller read the rows straight from the view. Null means it has to step with Next, because
// scroll events, internal links or a pending edit would otherwise be passed over.
const std::vector<RowId>* DataSet::RowsToWalk()
{
    checkActive();
    if (state_ != DataSetState::dsBrowse || BeforeScroll || AfterScroll || !internalLinks_.empty())
        return nullptr;
    // Fetches everything and leaves the cursor on the last row. The returned list is the live
    // view, so it changes with the dataset.
    Last();
    return &view_;
}

void DataSet::ReadRowAt(int index, const std::function<void()>& fn) const
{
    // An index out of range, or a closed dataset, means fn is not called at all.
    if (!Active() || index < 0 || index >= int(view_.size()))
        return;
    // The current row is read the normal way, so a row being edited shows its edit.
    if (index == pos_ && state_ != DataSetState::dsInsert) {
        fn();
        return;
    }
    auto* self = const_cast<DataSet*>(this);
    RowId id = view_[std::size_t(index)];
    const uint8_t* savedRow = tempRow_;
    RowId savedId = tempRowId_;
    // The calculated values of the current row are kept and put back rather than computed again,
    // so values written to such fields during an edit are not lost.
    std::vector<core::Variant> savedCalc = calcBuf_;
    bool savedValid = calcValid_;
    self->tempRow_ = store_->data(id);
    self->tempRowId_ = id;
    calcValid_ = false;
    auto restore = [&] {
        self->tempRow_ = savedRow;
        self->tempRowId_ = savedId;
        calcBuf_ = std::move(savedCalc);
        calcValid_ = savedValid;
    };
    try {
        fn();
    } catch (...) {
        // Restoring on an error as well keeps later reads from staying on the row that fn looked
        // at.
        restore();
        throw;
    }
    restore();
}

void DataSet::SetRecNo(int recNo)
{
    checkActive();
    CheckBrowseMode();
    // Fetches only as far as needed. A number that is still out of reach, or below 1, is ignored
    // without a move or events.
    while (recNo > int(view_.size()) && fetchMore()) {}
    if (recNo < 1 || recNo > int(view_.size()))
        return;
    fireScrollEvents([&] {
        pos_ = recNo - 1;
        bof_ = eof_ = false;
    });
}

// --- editing -------------------------------------------------------------------------

void DataSet::setState(DataSetState s)
{
    // Links are told only of a real change. passes and computeCalcFields set state_ directly
    // instead, so their short-lived states are not announced.
    if (state_ == s)
        return;
    state_ = s;
    notifyState();
}

// Controls write what they hold into the row before it is posted or left.
void DataSet::updateLinksData()
{
    if (linkList_.empty())
        return;
    for (DataLink* l : std::vector<DataLink*>(linkList_))
        l->updateData();
}

template <class Op>
void DataSet::checkOperation(const Op& op, const DataSetErrorEvent& handler)
{
    // Runs op again as long as the handler chooses neither fail nor abort, so op must be fit to
    // start over after a partial run.
    for (;;) {
        try {
            op();
            return;
        } catch (EAbort&) {
            // An abort is no database error to ask about, so it goes past the handler.
            throw;
        } catch (core::EDatabaseError& e) {
            if (!handler)
                throw;
            // Failing is the preset, so a handler that only logs the error does not cause an
            // endless retry.
            DataAction action = DataAction::daFail;
            handler(*this, e, action);
            if (action == DataAction::daFail)
                throw;
            if (action == DataAction::daAbort)
                throw EAbort();
        }
    }
}

void DataSet::startEditBuffer(bool insert)
{
    if (insert) {
        // the buffer of the last posted row is reused: a load of many rows builds no
        // values anew for each
        editBuf_.swap(spareBuf_);
        for (core::Variant& v : editBuf_)
            if (!v.isNull())
                v.clear();
        // The spare buffer is empty the first time and may come from a store with another number
        // of columns.
        if (editBuf_.size() != store_->columnCount())
            editBuf_.resize(store_->columnCount());
        prepareNewRow(editBuf_);
        editRow_ = kNoRow;
    } else {
        // The whole row is copied, so the store keeps its old values until Post and Cancel has
        // only to drop the copy.
        editRow_ = currentRow();
        editBuf_ = store_->values(editRow_);
    }
    modified_ = false;
    calcValid_ = false;
}

void DataSet::clearEdit()
{
    // Hands the used buffer to the next insert. editBuf_ must end up empty, because readField
    // takes a filled one during a calculation as the sign of a row being edited.
    editBuf_.swap(spareBuf_);
    editBuf_.clear();
    editRow_ = kNoRow;
    insertBefore_ = kNoRow;
    modified_ = false;
    calcValid_ = false;
}

void DataSet::Edit()
{
    checkActive();
    if (isEditState(state_))
        return;
    // There is no row to edit, so a new one is started instead, with the insert events rather than
    // the edit ones.
    if (IsEmpty()) {
        Insert();
        return;
    }
    checkCanModify();
    runNotify(BeforeEdit);
    // The state changes only after the copy has succeeded, so a failure leaves the dataset
    // browsing.
    checkOperation([this] { startEditBuffer(false); }, OnEditError);
    setState(DataSetState::dsEdit);
    notifyRecordChanged(nullptr);
    runNotify(AfterEdit);
}

void DataSet::Append()
{
    checkActive();
    // Settles an earlier edit first, since there is only one edit buffer.
    CheckBrowseMode();
    checkCanModify();
    runNotify(BeforeInsert);
    runNotify(BeforeScroll);
    insertBefore_ = kNoRow;
    startEditBuffer(true);
    insertBefore_ = kNoRow;
    setState(DataSetState::dsInsert);
    for (auto& f : fields_) {
        if (!f->DefaultExpression().empty() && f->Kind() == FieldKind::fkData && f->storeIndex() >= 0 &&
            f->DataType() != FieldType::ftDataSet) {
            std::string e = f->DefaultExpression();
            // A quoted default is unwrapped and its doubled quotes made single, so 'It''s' becomes
            // It's; other text is passed to the field's conversion as it stands.
            if (e.size() >= 2 && e.front() == '\'' && e.back() == '\'')
                e = core::StringReplaceAll(e.substr(1, e.size() - 2), "''", "'");
            editBuf_[std::size_t(f->storeIndex())] = f->coerce(core::Variant(e));
        }
    }
    runNotify(OnNewRecord);
    // Defaults and what OnNewRecord filled in do not count as user input, so leaving the row
    // untouched cancels it instead of posting it.
    modified_ = false;
    notifyDataSetChanged();
    runNotify(AfterInsert);
    runNotify(AfterScroll);
}

void DataSet::Insert()
{
    checkActive();
    CheckBrowseMode();
    // Taken after CheckBrowseMode, as posting can move the cursor. With sort keys the place is
    // decided by the key, so none is noted.
    RowId before = sortKeys_.empty() ? currentRow() : kNoRow;
    Append();
    // Set only after Append, which clears it on its way.
    insertBefore_ = before;
}

void DataSet::CheckBrowseMode()
{
    checkActive();
    if (!isEditState(state_))
        return;
    // Controls must hand over their text first, since that may be what sets modified_ and decides
    // between posting and cancelling below.
    updateLinksData();
    // A row in dsEdit is posted even if nothing changed, while an untouched new row is thrown
    // away.
    if (modified_ || state_ == DataSetState::dsEdit)
        Post();
    else
        Cancel();
}

void DataSet::Post()
{
    if (!isEditState(state_))
        return;
    // A BeforePost handler may call Post itself. The flag lets that inner call go on to the store
    // without running the handler again, and the check below then ends the outer one.
    if (!posting_) {
        updateLinksData();
        posting_ = true;
        try {
            runNotify(BeforePost);
        } catch (...) {
            posting_ = false;
            throw;
        }
        posting_ = false;
        if (!isEditState(state_))
            return;   // the handler posted or cancelled the row itself
    }
    // The required check sits inside the retried operation, so an OnPostError handler can fill in
    // the missing value and ask for another try.
    checkOperation([this] {
        for (auto& f : fields_) {
            if (f->Required() && f->Kind() == FieldKind::fkData && f->storeIndex() >= 0 &&
                f->DataType() != FieldType::ftDataSet && editBuf_[std::size_t(f->storeIndex())].isNull())
                throw core::EDatabaseError("Pole '" + f->DisplayLabel() + "' musi mieć wartość");
        }
        if (state_ == DataSetState::dsInsert) {
            // The store reports the new row back through rowInserted, which puts it in the view;
            // only after that can gotoRow find it.
            RowId id = storeInsert(editBuf_, insertBefore_);
            gotoRow(id);
        } else {
            storeUpdate(editRow_, editBuf_);
            gotoRow(editRow_);
        }
    }, OnPostError);
    // Reached only on success. If the operation raised, the dataset is still in its edit state
    // with the buffer intact, so the user can correct and post again.
    clearEdit();
    bof_ = eof_ = false;
    setState(DataSetState::dsBrowse);
    aggsValid_ = false;
    notifyDataSetChanged();
    runNotify(AfterPost);
}

void DataSet::Cancel()
{
    if (!isEditState(state_))
        return;
    // Runs while the edited values can still be read. The cursor did not move on entering the
    // insert, so dropping the buffer brings the former row back.
    runNotify(BeforeCancel);
    clearEdit();
    setState(DataSetState::dsBrowse);
    notifyDataSetChanged();
    runNotify(AfterCancel);
}

void DataSet::Delete()
{
    checkActive();
    // A row being inserted is not in the store yet, so deleting it is the same as cancelling.
    if (state_ == DataSetState::dsInsert) {
        Cancel();
        return;
    }
    if (view_.empty())
        throw core::EDatabaseError("Nie można wykonać tej operacji na pustym zbiorze danych");
    updateLinksData();
    checkCanModify();
    runNotify(BeforeDelete);
    runNotify(BeforeScroll);
    // The store reports the removal through rowRemoved, which has moved the cursor to a
    // neighbouring row by the time this returns.
    checkOperation([this] { storeRemove(currentRow()); }, OnDeleteError);
    // A pending edit belonged to the deleted row and goes with it.
    clearEdit();
    setState(DataSetState::dsBrowse);
    bof_ = eof_ = view_.empty();
    aggsValid_ = false;
    notifyDataSetChanged();
    runNotify(AfterDelete);
    runNotify(AfterScroll);
}

// logChanges decides whether the store records the change for a later update or applies it without
// a trace in the log.
void DataSet::storeUpdate(RowId id, const std::vector<core::Variant>& values)
{
    store_->update(id, values, logChanges());
}

RowId DataSet::storeInsert(const std::vector<core::Variant>& values, RowId before)
{
    // A row of a nested dataset is tied to the master's current row at this moment.
    return store_->insert(values, before, isNested() ? masterRow() : kNoRow, logChanges());
}

void DataSet::storeRemove(RowId id) { store_->remove(id, logChanges()); }

// Values go to the data fields in field order; others are skipped without using one up. With Id,
// Total (calculated) and Name, the values 1 and "x" reach Id and Name. Surplus values are ignored,
// and fields left over keep their defaults.
void DataSet::AppendRecord(const std::vector<core::Variant>& values)
{
    Append();
    std::size_t i = 0;
    for (auto& f : fields_) {
        if (i >= values.size())
            break;
        if (f->Kind() != FieldKind::fkData || f->DataType() == FieldType::ftDataSet)
            continue;
        f->SetValue(values[i++]);
    }
    Post();
}

void DataSet::InsertRecord(const std::vector<core::Variant>& values)
{
    // Same filling as AppendRecord, but the row lands before the current one unless sort keys
    // decide.
    Insert();
    std::size_t i = 0;
    for (auto& f : fields_) {
        if (i >= values.size())
            break;
        if (f->Kind() != FieldKind::fkData || f->DataType() == FieldType::ftDataSet)
            continue;
        f->SetValue(values[i++]);
    }
    Post();
}

UpdateStatus DataSet::GetUpdateStatus() const
{
    if (state_ == DataSetState::dsInsert)
        return UpdateStatus::usInserted;
    // The temporary row comes first, so a filter handler asking for the status gets that of the
    // row being tested.
    RowId r = tempRowId_ != kNoRow ? tempRowId_ : currentRow();
    if (r == kNoRow)
        return UpdateStatus::usUnmodified;
    return store_->status(r);
}

// --- field values --------------------------------------------------------------------

core::Variant DataSet::readField(const Field& f) const
{
    switch (f.Kind()) {
    case FieldKind::fkData: {
        int si = f.storeIndex();
        if (si < 0 || f.DataType() == FieldType::ftDataSet || !store_)
            return core::Variant();
        // A temporary row wins over the edit buffer, so filters and aggregates see stored values
        // even while a row is being edited.
        if (tempRow_)
            return store_->get(tempRow_, si);
        // While a row is edited, its calculation runs in dsCalcFields; the filled buffer shows
        // that the unposted values are the ones to calculate from.
        if (isEditState(state_) || (state_ == DataSetState::dsCalcFields && !editBuf_.empty()))
            return editBuf_[std::size_t(si)];
        RowId r = currentRow();
        if (r == kNoRow)
            return core::Variant();
        return store_->get(store_->data(r), si);
    }
    case FieldKind::fkCalculated: case FieldKind::fkLookup: case FieldKind::fkInternalCalc:
        // Computes the values if they are stale. During a calculation it returns at once, so a
        // handler reads what has been filled in so far.
        ensureCalc();
        if (f.calcIndex() < 0 || f.calcIndex() >= int(calcBuf_.size()))
            return core::Variant();
        return calcBuf_[std::size_t(f.calcIndex())];
    case FieldKind::fkAggregate:
        return aggregateValue(f);
    }
    return core::Variant();
}

// Gives the value before logged changes: the original if the store kept one, null for an inserted
// row, otherwise the stored value and not the one in the edit buffer.
core::Variant DataSet::readOldField(const Field& f) const
{
    if (f.Kind() != FieldKind::fkData || f.storeIndex() < 0 || f.DataType() == FieldType::ftDataSet || !store_)
        return readField(f);
    RowId r = tempRowId_ != kNoRow ? tempRowId_ : (state_ == DataSetState::dsInsert ? kNoRow : currentRow());
    if (r == kNoRow)
        return core::Variant();
    if (const uint8_t* o = store_->original(r))
        return store_->get(o, f.storeIndex());
    if (store_->status(r) == UpdateStatus::usInserted)
        return core::Variant();
    return store_->get(store_->data(r), f.storeIndex());
}

void DataSet::writeField(Field& f, core::Variant&& v)
{
    if (f.Calculated() || f.Lookup()) {
        // Brings the buffer up to date before the write; otherwise the next read would compute
        // everything and overwrite the value.
        ensureCalc();
        if (f.calcIndex() >= 0 && f.calcIndex() < int(calcBuf_.size()))
            calcBuf_[std::size_t(f.calcIndex())] = std::move(v);
        // Writes from within OnCalcFields are part of a read, and telling links about them could
        // make them read again.
        if (state_ != DataSetState::dsCalcFields)
            notifyRecordChanged(&f);
        return;
    }
    if (f.Kind() != FieldKind::fkData || f.DataType() == FieldType::ftDataSet)
        throw core::EDatabaseError("Pole '" + f.DisplayLabel() + "' nie może być modyfikowane");
    if (!isEditState(state_))
        throw core::EDatabaseError("Zbiór danych nie jest w trybie edycji ani wstawiania");
    if (f.ReadOnly())
        throw core::EDatabaseError("Pole '" + f.DisplayLabel() + "' nie może być modyfikowane");
    std::size_t si = std::size_t(f.storeIndex());
    // The validator reads the new value through the field, so it is put in the buffer first and
    // taken back if the validator raises.
    if (f.OnValidate) {
        core::Variant old = std::move(editBuf_[si]);
        editBuf_[si] = std::move(v);
        try {
            f.OnValidate(f);
        } catch (...) {
            editBuf_[si] = std::move(old);
            throw;
        }
    } else {
        editBuf_[si] = std::move(v);
    }
    modified_ = true;
    // Calculated and lookup fields may depend on the changed value, so they are computed again at
    // the next read.
    calcValid_ = false;
    if (f.OnChange)
        f.OnChange(f);
    // Comes after OnChange, so links see the row with whatever that handler added.
    notifyRecordChanged(&f);
}

// Reads a field of any row without moving the cursor or running events. The calculated values are
// invalidated before and after, so reading a calculated field this way costs a full computation
// each time.
core::Variant DataSet::rowValue(RowId id, const Field& f) const
{
    auto* self = const_cast<DataSet*>(this);
    const uint8_t* savedRow = tempRow_;
    RowId savedId = tempRowId_;
    self->tempRow_ = store_->data(id);
    self->tempRowId_ = id;
    calcValid_ = false;
    core::Variant v;
    try {
        v = readField(f);
    } catch (...) {
        self->tempRow_ = savedRow;
        self->tempRowId_ = savedId;
        calcValid_ = false;
        throw;
    }
    self->tempRow_ = savedRow;
    self->tempRowId_ = savedId;
    calcValid_ = false;
    return v;
}

void DataSet::ensureCalc() const
{
    // The calculating_ test keeps a handler that reads a calculated field from starting the
    // calculation again without end.
    if (calcCount_ == 0 || calcValid_ || calculating_)
        return;
    computeCalcFields();
}

void DataSet::computeCalcFields() const
{
    auto* self = const_cast<DataSet*>(this);
    calculating_ = true;
    // Starts from nulls, so a field that neither a lookup nor the handler fills does not show the
    // previous row's value.
    calcBuf_.assign(std::size_t(calcCount_), core::Variant());
    bool haveRow = tempRow_ || isEditState(state_) || currentRow() != kNoRow;
    try {
        if (haveRow) {
            // Lookups are filled before OnCalcFields runs, so the handler can use their results.
            for (auto& f : fields_) {
                if (!f->Lookup() || !f->LookupDataSet || !f->LookupDataSet->Active())
                    continue;
                std::vector<Field*> keys = GetFieldList(f->KeyFields);
                std::vector<core::Variant> vals;
                bool anyNull = false;
                for (Field* k : keys) {
                    vals.push_back(readField(*k));
                    anyNull = anyNull || vals.back().isNull();
                }
                // A key with a null part is not searched for; the lookup field stays null.
                if (anyNull || vals.empty())
                    continue;
                // findRow expects a plain value for one key field and an array with matching count
                // for several.
                core::Variant key = vals.size() == 1 ? vals[0] : core::Variant(vals);
                core::Variant res = f->LookupDataSet->Lookup(f->LookupKeyFields, key, f->LookupResultField);
                calcBuf_[std::size_t(f->calcIndex())] = f->coerce(res);
            }
            if (OnCalcFields) {
                DataSetState saved = state_;
                self->state_ = DataSetState::dsCalcFields;
                try {
                    OnCalcFields(*self);
                } catch (...) {
                    self->state_ = saved;
                    throw;
                }
                self->state_ = saved;
            }
        }
    } catch (...) {
        // calcValid_ stays false after an error, so the next read tries again instead of showing
        // half-filled values.
        calculating_ = false;
        throw;
    }
    calculating_ = false;
    calcValid_ = true;
}

core::Variant DataSet::aggregateValue(const Field& f) const
{
    // Null stands for a value that is not available: aggregates switched off, the field inactive,
    // the dataset closed or no expression given.
    if (!aggregatesActive_ || !f.Active() || !Active() || f.Expression().empty())
        return core::Variant();
    if (!aggsValid_) {
        for (auto& a : aggs_)
            a->value = core::Variant();
        // Set before the work, so that a calculated field which reads an aggregate while rows are
        // summed gets the value so far instead of starting over.
        aggsValid_ = true;
        for (auto& field : fields_) {
            if (!field->IsAggregate() || !field->Active() || field->Expression().empty())
                continue;
            auto it = std::find_if(aggs_.begin(), aggs_.end(), [&](auto& a) { return a->field == field.get(); });
            if (it == aggs_.end()) {
                auto a = std::make_unique<Agg>();
                a->field = field.get();
                // Aggregates cannot be built on other aggregates; such a name is answered with an
                // empty reference, just like an unknown one.
                a->expr = Expression::parse(field->Expression(), [this](std::string_view n) {
                    Field* x = FindField(n);
                    if (!x || x->IsAggregate())
                        return Expression::FieldRef{};
                    return Expression::FieldRef{x->Index(), x->DataType()};
                });
                // The parsed expression is kept for later recalculations until the fields change;
                // only the sum over the rows is repeated.
                aggs_.push_back(std::move(a));
                it = aggs_.end() - 1;
            }
            Agg& a = **it;
            auto acc = a.expr.accumulator();
            // Runs over the view only, so filtered and unfetched rows do not count, and the row
            // being edited counts with its stored values.
            for (RowId id : view_) {
                acc->add([&](int i) { return rowValue(id, *fields_[std::size_t(i)]); });
            }
            a.value = acc->result();
        }
    }
    for (auto& a : aggs_)
        if (a->field == &f)
            return a->value;
    return core::Variant();
}

void DataSet::aggregatesChanged()
{
    // Drops the parsed expressions too, because their field indexes or texts may no longer hold;
    // aggregateValue builds them again when needed.
    aggs_.clear();
    aggsValid_ = false;
}

void DataSet::SetAggregatesActive(bool a)
{
    aggregatesActive_ = a;
    aggsValid_ = false;
    if (Active())
        notifyDataSetChanged();
}

// --- searching -----------------------------------------------------------------------

bool DataSet::matchRow(RowId id, const std::vector<Field*>& fields, const std::vector<core::Variant>& values,
                       LocateOptions options)
{
    // values were brought to the fields' types by findRow; texts sit in wantText_.
    const uint8_t* row = store_->data(id);
    // All key fields have to match, and the first that differs ends the test.
    for (std::size_t k = 0; k < fields.size(); ++k) {
        Field* f = fields[k];
        const core::Variant& want = values[k];
        int si = f->storeIndex();
        bool data = f->Kind() == FieldKind::fkData && si >= 0 && f->DataType() != FieldType::ftDataSet;
        // Calculated and lookup fields have no column to read from, so their value is computed for
        // this row, which is much slower than the direct path below.
        if (!data) {
            core::Variant have = rowValue(id, *f);
            if (have.isNull() || want.isNull()) {
                if (have.isNull() != want.isNull())
                    return false;
                continue;
            }
            if (isStringType(f->DataType())) {
                std::string a = have.toString();
                if (options & loCaseInsensitive)
                    a = core::AnsiUpperCase(a);
                // The wanted text was already put in upper case by findRow if the search ignores
                // case, so only the row's side is converted here.
                const std::string& b = wantText_[k];
                if ((options & loPartialKey) ? !core::startsWith(a, b) : a != b)
                    return false;
            } else if (!have.equals(want)) {
                return false;
            }
            continue;
        }
        bool isNull = store_->isNull(row, si);
        // Null matches only null, even in a partial search.
        if (want.isNull() || isNull) {
            if (want.isNull() != isNull)
                return false;
            continue;
        }
        // Compares in the column's stored form, so no variant has to be built for each row.
        switch (store_->column(si).kind) {
        case RowStore::Kind::String: {
            std::string_view have = store_->getString(row, si);
            const std::string& w = wantText_[k];
            if (options & loCaseInsensitive) {
                std::string up = core::AnsiUpperCase(have);
                if ((options & loPartialKey) ? !core::startsWith(up, w) : up != w)
                    return false;
            } else if ((options & loPartialKey) ? !core::startsWith(have, w) : have != w) {
                return false;
            }
            break;
        }
        case RowStore::Kind::Double: case RowStore::Kind::DateTime:
            if (store_->getDouble(row, si) != wantDouble_[k])
                return false;
            break;
        // The remaining kinds are compared as integers, currency by its raw scaled number.
        default:
            if (store_->getInt(row, si) != wantInt_[k])
                return false;
            break;
        }
    }
    return true;
}

// Looks for the first match in view order, so rows that are filtered out or not fetched are not
// found. The wanted values are prepared once, as matchRow runs for each row.
RowId DataSet::findRow(std::string_view keyFields, const core::Variant& keyValues, LocateOptions options)
{
    std::vector<Field*> fields = GetFieldList(keyFields);
    if (fields.empty())
        throw core::EDatabaseError("Nie podano pól do wyszukania");
    std::vector<core::Variant> values;
    if (fields.size() > 1 || keyValues.isArray()) {
        // Several fields need an array with one value each. One field accepts a plain value or an
        // array of one.
        if (!keyValues.isArray() || keyValues.arrayItems().size() != fields.size())
            throw core::EDatabaseError("Liczba wartości nie odpowiada liczbie pól wyszukiwania");
        values = keyValues.arrayItems();
    } else {
        values.push_back(keyValues);
    }
    // Bring the wanted values to the fields' types once, not per row.
    for (std::size_t k = 0; k < fields.size(); ++k) {
        Field* f = fields[k];
        if (values[k].isNull())
            continue;
        if (isStringType(f->DataType())) {
            std::string s = values[k].toString();
            if (options & loCaseInsensitive)
                s = core::AnsiUpperCase(s);
            values[k] = core::Variant(std::move(s));
        } else if (f->Kind() == FieldKind::fkData) {
            try {
                values[k] = f->coerce(values[k]);
            } catch (core::EConvertError&) {
                return kNoRow;   // a value this field can never hold
            } catch (core::ERangeError&) {
                return kNoRow;
            }
        }
    }
    // Three lists side by side with a slot for each key field; only the one that fits the column's
    // kind is filled.
    wantText_.assign(fields.size(), std::string());
    wantInt_.assign(fields.size(), 0);
    wantDouble_.assign(fields.size(), 0.0);
    for (std::size_t k = 0; k < fields.size(); ++k) {
        const core::Variant& v = values[k];
        if (v.isNull())
            continue;
        int si = fields[k]->storeIndex();
        bool data = fields[k]->Kind() == FieldKind::fkData && si >= 0 && fields[k]->DataType() != FieldType::ftDataSet;
        if (isStringType(fields[k]->DataType()) || !data) {
            if (isStringType(fields[k]->DataType()))
                wantText_[k] = v.toString();
            continue;
        }
        switch (store_->column(si).kind) {
        case RowStore::Kind::Double: case RowStore::Kind::DateTime: wantDouble_[k] = v.toDouble(); break;
        case RowStore::Kind::Currency: wantInt_[k] = v.toCurrency().raw(); break;
        case RowStore::Kind::String: break;
        default: wantInt_[k] = v.toInt64(); break;
        }
    }
    // Any option, a null value or a second field sends the search through matchRow instead.
    if (fields.size() == 1 && options == 0 && !values[0].isNull() && fields[0]->Kind() == FieldKind::fkData &&
        fields[0]->storeIndex() >= 0 && store_->column(fields[0]->storeIndex()).kind == RowStore::Kind::String) {
        // The usual search: one text, exact.
        int si = fields[0]->storeIndex();
        std::string_view w = wantText_[0];
        for (RowId id : view_) {
            const uint8_t* row = store_->data(id);
            if (!store_->isNull(row, si) && store_->getString(row, si) == w)
                return id;
        }
        return kNoRow;
    }
    for (RowId id : view_)
        if (matchRow(id, fields, values, options))
            return id;
    return kNoRow;
}

bool DataSet::Locate(std::string_view keyFields, const core::Variant& keyValues, LocateOptions options)
{
    checkActive();
    CheckBrowseMode();
    // A match may lie in a packet that has not come yet. If none is found the cursor stays, but
    // the rows remain fetched.
    fetchAll();
    RowId id = findRow(keyFields, keyValues, options);
    if (id == kNoRow)
        return false;
    // Events run only for a hit, and the flags are cleared because the cursor was placed on a row
    // and not run against an end.
    fireScrollEvents([&] {
        gotoRow(id);
        bof_ = eof_ = false;
    });
    return true;
}

core::Variant DataSet::Lookup(std::string_view keyFields, const core::Variant& keyValues, std::string_view resultFields)
{
    // Unlike Locate this neither settles a pending edit nor moves the cursor, so calculated fields
    // of another dataset can use it at any time.
    checkActive();
    fetchAll();
    RowId id = findRow(keyFields, keyValues, 0);
    if (id == kNoRow)
        return core::Variant();
    std::vector<Field*> res = GetFieldList(resultFields);
    // One result field gives its plain value, several give an array in the order named. A row not
    // found gives a plain null in both cases.
    if (res.size() == 1)
        return rowValue(id, *res[0]);
    std::vector<core::Variant> out;
    for (Field* f : res)
        out.push_back(rowValue(id, *f));
    return core::Variant(std::move(out));
}

// --- bookmarks -----------------------------------------------------------------------

Bookmark DataSet::GetBookmark() const
{
    // Holds the row id and not the position, so it stays usable after sorting or inserting.
    return Bookmark{Active() ? currentRow() : kNoRow};
}

void DataSet::GotoBookmark(const Bookmark& b)
{
    checkActive();
    CheckBrowseMode();
    // Searched after CheckBrowseMode, since posting may have moved rows. A row that is gone or
    // filtered out raises an error; BookmarkValid can be asked first.
    int j = findInView(b.row);
    if (j < 0)
        throw core::EDatabaseError("Nie znaleziono rekordu");
    fireScrollEvents([&] {
        pos_ = j;
        bof_ = eof_ = false;
    });
}

bool DataSet::BookmarkValid(const Bookmark& b) const
{
    return Active() && findInView(b.row) >= 0;
}

// Orders by place in the view, not by row id. A bookmark not in the view has place -1 and so comes
// before those that are; two such bookmarks compare equal.
int DataSet::CompareBookmarks(const Bookmark& a, const Bookmark& b) const
{
    int x = findInView(a.row), y = findInView(b.row);
    return x < y ? -1 : (x > y ? 1 : 0);
}

// --- filter and order ----------------------------------------------------------------

void DataSet::buildFilter()
{
    // Parses the filter text and, if a store is there, also compiles it. Parsing resolves names to
    // field indexes, so it has to be repeated when the fields are made anew.
    filterPred_.reset();
    std::string t = core::Trim(filterText_);
    if (t.empty()) {
        filterExpr_ = Expression();
        return;
    }
    // Translates a field's index into its store column. Id, Total (calculated) and Name over two
    // columns give 0, -1 and 1.
    filterCols_.assign(fields_.size(), -1);
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i]->Kind() == FieldKind::fkData && fields_[i]->DataType() != FieldType::ftDataSet)
            filterCols_[i] = fields_[i]->storeIndex();
    Expression::Options o;
    o.caseInsensitive = (filterOptions_ & foCaseInsensitive) != 0;
    o.noPartialCompare = (filterOptions_ & foNoPartialCompare) != 0;
    filterExpr_ = Expression::parse(t, [this](std::string_view n) {
        Field* f = FindField(n);
        if (!f || f->IsAggregate())
            return Expression::FieldRef{};
        return Expression::FieldRef{f->Index(), f->DataType()};
    }, o);
    // The predicate may come back empty; passes and rebuildView then evaluate the expression row
    // by row.
    if (store_)
        filterPred_ = filterExpr_.compileForRows(*store_, filterCols_);
}

void DataSet::SetFilter(std::string text)
{
    // A closed dataset has no fields to check the text against, so a mistake in it shows up only
    // on opening.
    if (!Active()) {
        filterText_ = std::move(text);
        return;
    }
    CheckBrowseMode();
    std::string old = filterText_;
    filterText_ = std::move(text);
    try {
        buildFilter();
    } catch (...) {
        // A bad text leaves the previous filter in force, rebuilt because the failed attempt had
        // already dropped the compiled form.
        filterText_ = old;
        buildFilter();
        throw;
    }
    // With filtering off the new text is only checked and kept ready; the view does not change.
    if (filtered_) {
        rebuildView(false);
        notifyDataSetChanged();
    }
}

void DataSet::SetFiltered(bool f)
{
    if (filtered_ == f)
        return;
    if (!Active()) {
        filtered_ = f;
        return;
    }
    CheckBrowseMode();
    filtered_ = f;
    // Switching the filter starts again at the first row, since the former one may no longer be
    // shown.
    rebuildView(false);
    notifyDataSetChanged();
}

void DataSet::SetFilterOptions(FilterOptions o)
{
    filterOptions_ = o;
    if (Active()) {
        CheckBrowseMode();
        buildFilter();
        if (filtered_) {
            rebuildView(false);
            notifyDataSetChanged();
        }
    }
}

// For use when something the view cannot notice has changed, such as a variable that
// OnFilterRecord tests; the current row is kept if it still passes.
void DataSet::Resync()
{
    checkActive();
    rebuildView(true);
    notifyDataSetChanged();
}

void DataSet::buildSortKeys()
{
    sortKeys_.clear();
    std::vector<Field*> fields;
    std::vector<std::string> desc, ci;
    bool allDesc = false, allCi = false;
    // A named index takes precedence over the field list. With neither given there are no keys,
    // and the view follows the store's order.
    if (!indexName_.empty()) {
        auto it = std::find_if(indexDefs_.begin(), indexDefs_.end(),
                               [&](const IndexDef& d) { return core::SameText(d.name, indexName_); });
        if (it == indexDefs_.end())
            throw core::EDatabaseError("Nie znaleziono indeksu '" + indexName_ + "'");
        fields = GetFieldList(it->fields);
        desc = splitNames(it->descFields);
        ci = splitNames(it->caseInsFields);
        allDesc = (it->options & ixDescending) != 0;
        allCi = (it->options & ixCaseInsensitive) != 0;
    } else {
        fields = GetFieldList(indexFieldNames_);
    }
    for (Field* f : fields) {
        // Keys are read straight from store columns, so fields without one cannot take part in an
        // order.
        if (f->Kind() != FieldKind::fkData || f->storeIndex() < 0 || f->DataType() == FieldType::ftDataSet)
            throw core::EDatabaseError("Pole '" + f->FieldName() + "' nie może być użyte w indeksie");
        auto named = [&](const std::vector<std::string>& list) {
            return std::any_of(list.begin(), list.end(), [&](const std::string& n) { return core::SameText(n, f->FieldName()); });
        };
        // A field sorts descending if the whole index does or if it is named in descFields:
        // "City;Price" with descFields "Price" gives City rising and Price falling within it.
        sortKeys_.push_back(SortKey{f->storeIndex(), allDesc || named(desc), allCi || named(ci)});
    }
}

void DataSet::SetIndexFieldNames(std::string names)
{
    applyIndex(std::move(names), {});
}

// Exactly one of the two is set; on an open dataset the view is sorted again, and a bad
// index leaves the previous one in force.
void DataSet::applyIndex(std::string fieldNames, std::string indexName)
{
    // While closed the names are only stored; Open resolves them and raises if they are wrong.
    if (!Active()) {
        indexFieldNames_ = std::move(fieldNames);
        indexName_ = std::move(indexName);
        return;
    }
    CheckBrowseMode();
    std::string oldNames = indexFieldNames_, oldIndex = indexName_;
    indexFieldNames_ = std::move(fieldNames);
    indexName_ = std::move(indexName);
    try {
        buildSortKeys();
    } catch (...) {
        // The old setting was accepted before, so building its keys again restores the former
        // order before the error goes on.
        indexFieldNames_ = oldNames;
        indexName_ = oldIndex;
        buildSortKeys();
        throw;
    }
    // Sorting only the rows that came so far would give a first row that later packets could
    // displace.
    fetchAll();
    // The current record stays current at its new place in the order.
    rebuildView(true);
    notifyDataSetChanged();
}

void DataSet::AddIndex(const std::string& name, const std::string& fields, IndexOptions options,
                       const std::string& descFields, const std::string& caseInsFields)
{
    // An index of the same name is replaced. The keys in use are separate copies, so the view
    // keeps its order until the index is applied again.
    DeleteIndex(name);
    indexDefs_.push_back(IndexDef{name, fields, options, descFields, caseInsFields});
}

void DataSet::DeleteIndex(const std::string& name)
{
    indexDefs_.erase(std::remove_if(indexDefs_.begin(), indexDefs_.end(),
                                    [&](const IndexDef& d) { return core::SameText(d.name, name); }),
                     indexDefs_.end());
}

void DataSet::SetIndexName(std::string name)
{
    applyIndex({}, std::move(name));
}

// Copies the settings as text and names only. The parsed filter and sort keys refer to the other
// dataset's fields, so this one has to build its own.
void DataSet::copySettingsFrom(const DataSet& o)
{
    filterText_ = o.filterText_;
    filtered_ = o.filtered_;
    filterOptions_ = o.filterOptions_;
    indexFieldNames_ = o.indexFieldNames_;
    indexName_ = o.indexName_;
    indexDefs_ = o.indexDefs_;
}

// --- links ---------------------------------------------------------------------------

void DataSet::DisableControls() { ++disableCount_; }

void DataSet::EnableControls()
{
    // Calls may nest, and only the last one wakes the links; a surplus call is ignored so the
    // count cannot fall below zero.
    if (disableCount_ == 0)
        return;
    if (--disableCount_ == 0 && changedWhileDisabled_) {
        changedWhileDisabled_ = false;
        for (DataLink* l : std::vector<DataLink*>(linkList_)) {
            // Internal links were kept informed all the time, so they have nothing to catch up on.
            // The others get one state and one data notice in place of everything missed.
            if (std::find(internalLinks_.begin(), internalLinks_.end(), l) != internalLinks_.end())
                continue;
            l->stateChanged(state_);
            l->dataSetChanged();
        }
    }
}

// Adding a link twice has no further effect. An internal link is in both lists and goes on hearing
// of changes while controls are disabled.
void DataSet::AddDataLink(DataLink* link, bool internal)
{
    if (std::find(linkList_.begin(), linkList_.end(), link) == linkList_.end())
        linkList_.push_back(link);
    if (internal && std::find(internalLinks_.begin(), internalLinks_.end(), link) == internalLinks_.end())
        internalLinks_.push_back(link);
}

void DataSet::RemoveDataLink(DataLink* link)
{
    linkList_.erase(std::remove(linkList_.begin(), linkList_.end(), link), linkList_.end());
    internalLinks_.erase(std::remove(internalLinks_.begin(), internalLinks_.end(), link), internalLinks_.end());
}

namespace {
template <class F>
void tellLinks(const std::vector<DataLink*>& links, const std::vector<DataLink*>& internal, bool suspended,
               bool& missed, F f)
{
    if (links.empty())
        return;
    // A copy is walked because a link may add or remove links while it is being told.
    for (DataLink* l : std::vector<DataLink*>(links)) {
        if (suspended && std::find(internal.begin(), internal.end(), l) == internal.end()) {
            // Notes that something was held back, which is what makes the last EnableControls send
            // its summary.
            missed = true;
            continue;
        }
        f(l);
    }
}
} // namespace

void DataSet::tellDataSetChanged()
{
    tellLinks(linkList_, internalLinks_, disableCount_ > 0, changedWhileDisabled_, [](DataLink* l) { l->dataSetChanged(); });
}

void DataSet::tellRecordChanged(Field* f)
{
    tellLinks(linkList_, internalLinks_, disableCount_ > 0, changedWhileDisabled_, [f](DataLink* l) { l->recordChanged(f); });
}

void DataSet::tellState()
{
    // Passes the state at the time of the call, so a link sees the latest one even if an earlier
    // link changed it.
    tellLinks(linkList_, internalLinks_, disableCount_ > 0, changedWhileDisabled_,
              [this](DataLink* l) { l->stateChanged(state_); });
}

void DataSet::notifyActive(bool a)
{
    // Opening and closing reach every link: controls must not keep fields that are gone.
    for (DataLink* l : std::vector<DataLink*>(linkList_))
        l->activeChanged(a);
}

void DataSet::fieldLayoutChanged()
{
    // Unlike opening and closing, a layout change is held back while controls are disabled.
    tellLinks(linkList_, internalLinks_, disableCount_ > 0, changedWhileDisabled_, [](DataLink* l) { l->layoutChanged(); });
}

} // namespace data
