/*
 * Keeps rows in memory in step with one dBase file. Opening decodes the undeleted records into a
 * row store, and recordOf_ remembers which file record each row came from, so later writes reach
 * the right place. Posts and deletes go through storeUpdate, storeInsert and storeRemove, which
 * write the file first unless updates are cached; ApplyUpdates later replays the store's change
 * log against the file.
 */
#include "dbf/Table.h"

#include "core/Files.h"
#include "dbf/DbfFile.h"
#include "dbf/EDBEngineError.h"

namespace dbf {

namespace {
// Marks a row that has no record in the file, such as one inserted under cached updates.
constexpr uint32_t kNoRecord = 0xFFFFFFFFu;
}

Table::Table(std::string name) : data::DataSet(std::move(name)) {}

Table::~Table()
{
    // An exception must not leave a destructor. Closing belongs here because virtual calls made
    // from the base destructor no longer reach this class's overrides.
    try {
        Close();
    } catch (...) {
    }
}

void Table::SetDatabaseName(std::string folder)
{
    Close();
    databaseName_ = std::move(folder);
}

void Table::SetTableName(std::string name)
{
    Close();
    tableName_ = std::move(name);
}

std::string Table::TablePath() const
{
    if (databaseName_.empty())
        return tableName_;
    return core::IncludeTrailingPathDelimiter(databaseName_) + tableName_;
}

void Table::SetCachedUpdates(bool on)
{
    if (on == cachedUpdates_)
        return;
    // With buffering off, posts write straight to the file, so changes still waiting in the log
    // would be mixed with direct writes.
    if (!on && UpdatesPending())
        throw core::EDatabaseError("Przed wyłączeniem buforowania trzeba zapisać albo wycofać zmiany");
    cachedUpdates_ = on;
}

bool Table::UpdatesPending() const { return Active() && store_ && store_->changeCount() > 0; }

void Table::SetLockTimeout(int ms)
{
    lockTimeoutMs_ = ms;
    // The stored value serves later openings; a file already open needs it passed on now.
    if (file_)
        file_->setLockTimeout(ms);
}

void Table::openFile(const std::string& path)
{
    if (path.empty())
        throw EDBEngineError("Nie podano nazwy tabeli", dbiErrNotFound);
    file_ = std::make_unique<DbfFile>(path, ReadOnly() ? DbfFile::ReadOnly : DbfFile::ReadWrite);
    file_->setLockTimeout(lockTimeoutMs_);
}

std::shared_ptr<data::RowStore> Table::loadRows(const Accept& accept)
{
    std::vector<data::FieldDef> defs;
    for (const FieldDesc& f : file_->fields()) {
        data::FieldDef d(f.name, fieldTypeOf(f));
        if (f.type == 'C')
            d.size = f.length;
        if (d.type == data::FieldType::ftBCD)
            d.size = f.decimals;
        // A numeric field of length 8 with 2 decimals gets precision 8, and size 2 when its type
        // maps to ftBCD.
        d.precision = f.type == 'N' || f.type == 'F' ? f.length : 0;
        d.relation = core::ExtractFileName(file_->path());
        d.origin = f.name;
        defs.push_back(std::move(d));
    }
    auto store = std::make_shared<data::RowStore>(defs, Name());
    // Row ids belong to the store just made, so the mapping of the previous one must go.
    recordOf_.clear();
    std::vector<core::Variant> values;
    file_->scan([&](uint32_t index, bool deleted, const uint8_t* rec) {
        if (deleted)
            return true;
        file_->decode(rec, values);
        if (accept && !accept(values))
            return true;
        data::RowId id = store->addFetched(values);
        // Skipped records leave gaps: if record 1 of 0, 1, 2 is deleted, the second row loaded
        // maps to record 2.
        setRecordIndex(id, index);
        return true;
    });
    fieldDefs_ = defs;
    return store;
}

void Table::setRecordIndex(data::RowId id, uint32_t index)
{
    // Ids may arrive beyond the end; the slots between are filled with kNoRecord. Id 5 on an empty
    // vector makes six entries.
    if (id >= recordOf_.size())
        recordOf_.resize(std::size_t(id) + 1, kNoRecord);
    recordOf_[id] = index;
}

void Table::openData()
{
    // loadRows reads the field list and records through file_, so the file has to be opened first.
    openFile(TablePath());
    store_ = loadRows({});
}

void Table::closeData()
{
    file_.reset();
    recordOf_.clear();
}

int64_t Table::RecordIndex() const
{
    // The wider signed result keeps -1 distinct from every 32-bit record index.
    data::RowId id = currentRow();
    if (id == data::kNoRow || id >= recordOf_.size() || recordOf_[id] == kNoRecord)
        return -1;
    return recordOf_[id];
}

void Table::storeUpdate(data::RowId id, const std::vector<core::Variant>& values)
{
    // The file is written before the row in memory, so a failed write raises with the stored row
    // unchanged.
    if (!cachedUpdates_ && id < recordOf_.size() && recordOf_[id] != kNoRecord)
        file_->update(recordOf_[id], values);
    data::DataSet::storeUpdate(id, values);
}

data::RowId Table::storeInsert(const std::vector<core::Variant>& values, data::RowId before)
{
    // Appending first yields the record index, and a failure adds no row. A cached insert gets its
    // index in ApplyUpdates.
    uint32_t index = cachedUpdates_ ? kNoRecord : file_->append(values);
    data::RowId id = data::DataSet::storeInsert(values, before);
    setRecordIndex(id, index);
    return id;
}

void Table::storeRemove(data::RowId id)
{
    if (!cachedUpdates_ && id < recordOf_.size() && recordOf_[id] != kNoRecord)
        file_->setDeleted(recordOf_[id], true);
    data::DataSet::storeRemove(id);
}

void Table::ApplyUpdates()
{
    if (!Active())
        throw core::EDatabaseError("Zbiór danych " + Name() + " nie jest otwarty");
    CheckBrowseMode();
    // A copy, so that merging changes inside the loop cannot shift the positions being walked.
    const std::vector<data::RowId> log = store_->changeLog();
    for (std::size_t at = 0; at < log.size(); ++at) {
        const data::RowId id = log[at];
        uint32_t index = id < recordOf_.size() ? recordOf_[id] : kNoRecord;
        switch (store_->status(id)) {
        case data::UpdateStatus::usInserted: {
            // New records made one after another go down together or not at all.
            std::size_t end = at;
            std::vector<std::vector<core::Variant>> rows;
            for (; end < log.size() && store_->status(log[end]) == data::UpdateStatus::usInserted; ++end)
                rows.push_back(store_->values(log[end]));
            // For a log of two inserts and an edit, at is 0 and end becomes 2; if first is 100,
            // the rows get records 100 and 101.
            const uint32_t first = file_->appendAll(rows);
            for (std::size_t i = at; i < end; ++i) {
                setRecordIndex(log[i], first + uint32_t(i - at));
                store_->mergeChange(log[i]);
            }
            // The loop's own increment then lands on end. The continue skips the merge below, as
            // these rows are already merged.
            at = end - 1;
            continue;
        }
        case data::UpdateStatus::usModified:
            if (index != kNoRecord)
                file_->update(index, store_->values(id));
            break;
        case data::UpdateStatus::usDeleted:
            if (index != kNoRecord)
                file_->setDeleted(index, true);
            break;
        default:
            break;
        }
        // Reached only when the file write did not raise, so a failed change and those after it
        // stay pending.
        store_->mergeChange(id);
    }
}

void Table::CancelUpdates()
{
    if (!Active())
        return;
    Cancel();
    store_->undoAll();
}

void Table::Refresh()
{
    if (!Active())
        throw core::EDatabaseError("Zbiór danych " + Name() + " nie jest otwarty");
    CheckBrowseMode();
    // Reopening builds a new store, which would lose the pending changes.
    if (UpdatesPending())
        throw core::EDatabaseError("Przed odświeżeniem danych trzeba zapisać albo wycofać zmiany");
    int64_t at = RecordIndex();
    DisableControls();
    try {
        Close();
        Open();
        if (at >= 0) {
            // Rows come back in file order, so the first index not below the old one is the same
            // record or, if that is gone, its successor. With 7 deleted, the cursor stops on 8, or
            // on the last row when nothing follows.
            for (First(); !Eof(); Next())
                if (RecordIndex() >= at)
                    break;
            if (Eof())
                Last();
        }
    } catch (...) {
        EnableControls();
        throw;
    }
    EnableControls();
}

} // namespace dbf
