#pragma once
// A dataset over one dBase table: opening reads the records that are not deleted (in file
// order); Post appends a new record or rewrites the current one in place and Delete sets
// the record's deletion flag, each at once in the file, or, with cached updates, when
// ApplyUpdates is called.
#include "data/DataSet.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dbf {

class DbfFile;

class Table : public data::DataSet {
public:
    explicit Table(std::string name = {});
    ~Table() override;

    // The folder of the tables (may be empty) and the table's file name; the table's path
    // is the two joined. Both close the dataset.
    const std::string& DatabaseName() const { return databaseName_; }
    void SetDatabaseName(std::string folder);
    const std::string& TableName() const { return tableName_; }
    void SetTableName(std::string name);
    std::string TablePath() const;

    // Changes kept in the dataset until ApplyUpdates; off: every Post and Delete writes.
    bool CachedUpdates() const { return cachedUpdates_; }
    void SetCachedUpdates(bool on);
    bool UpdatesPending() const;
    // Writes the pending changes in the order they were made; new records made one after
    // another are appended together, all or none. The first change that fails raises; it
    // (with the records appended with it) and the ones after it stay pending.
    void ApplyUpdates();
    void CancelUpdates();
    // Reads the file again, staying on the same record when it is still there.
    void Refresh();

    // How long a lock of the file is waited for (milliseconds).
    void SetLockTimeout(int ms);

    // Index (0-based) in the file of the current record; -1 when none.
    int64_t RecordIndex() const;

protected:
    void openData() override;
    void closeData() override;
    bool logChanges() const override { return cachedUpdates_; }
    void storeUpdate(data::RowId id, const std::vector<core::Variant>& values) override;
    data::RowId storeInsert(const std::vector<core::Variant>& values, data::RowId before) override;
    void storeRemove(data::RowId id) override;

    // The file, open while the dataset is (for subclasses).
    DbfFile& file() const { return *file_; }
    void openFile(const std::string& path);
    // Rows of the file's records that `accept` keeps (all when empty).
    using Accept = std::function<bool(const std::vector<core::Variant>& values)>;
    std::shared_ptr<data::RowStore> loadRows(const Accept& accept);
    void setRecordIndex(data::RowId id, uint32_t index);

private:
    std::string databaseName_;
    std::string tableName_;
    bool cachedUpdates_ = false;
    int lockTimeoutMs_ = 10000;
    std::unique_ptr<DbfFile> file_;
    std::vector<uint32_t> recordOf_;   // RowId -> record index
};

} // namespace dbf
