#pragma once
// One dBase table: the .dbf file (header, field descriptors, fixed-length records with a
// deletion flag) and, for memo fields, its .dbt file. Text is stored in the code page the
// header's language-driver byte names (CP852 for its codes, CP1250 otherwise) and is UTF-8
// outside. Other programs read and append to the same file at the same time: every read
// holds a shared lock and every write an exclusive one (open-file-description locks over
// the whole .dbf), and a write puts the record (and its memo) down before the header's
// record count and date, so a reader never counts a record that is not complete.
#include "core/Variant.h"
#include "data/FieldType.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dbf {

struct FieldDesc {
    std::string name;
    char type = 'C';     // C text, N number, F float, D date, L logical, M memo
    int length = 0;
    int decimals = 0;
    int offset = 0;      // in the record; the deletion flag is byte 0
};

struct Header {
    uint8_t version = 0x03;
    int year = 0, month = 0, day = 0;   // last update
    uint32_t recordCount = 0;
    uint16_t headerLength = 0;
    uint16_t recordLength = 0;
    uint8_t languageDriver = 0;
};

// Language-driver bytes: CP1250, and CP852 (the others naming CP852 are also read as it).
enum LanguageDriver : uint8_t { ldCp852 = 0x64, ldCp1250 = 0xC8 };
bool isCp852Driver(uint8_t languageDriver);

// Reads the header and the field descriptors from the first bytes of a table (at least
// the header's length of them); raises EDBEngineError for a broken or unknown layout.
Header parseHeader(const uint8_t* data, std::size_t size, std::vector<FieldDesc>& fields);

// The dataset type of a column.
data::FieldType fieldTypeOf(const FieldDesc& f);

class DbfFile {
public:
    enum Mode { ReadOnly, ReadWrite };
    using NamedValues = std::vector<std::pair<std::string, core::Variant>>;

    // Raises EDBEngineError when the file (or the memo file a memo field needs) is
    // missing, cannot be opened or has a broken header.
    explicit DbfFile(const std::string& path, Mode mode = ReadOnly);
    ~DbfFile();
    DbfFile(const DbfFile&) = delete;
    DbfFile& operator=(const DbfFile&) = delete;

    // A new empty table (with an empty .dbt when it has memo fields); names are stored
    // upper-case, offsets are computed. Raises EDBEngineError when the file exists.
    static void create(const std::string& path, std::vector<FieldDesc> fields,
                       uint8_t languageDriver = ldCp1250);

    const std::string& path() const { return path_; }
    Mode mode() const { return mode_; }
    const Header& header() const { return header_; }
    const std::vector<FieldDesc>& fields() const { return fields_; }
    int fieldCount() const { return int(fields_.size()); }
    int fieldIndex(std::string_view name) const;   // case-insensitive, the first of a repeated name; -1 when none
    bool cp852() const;

    // How long a lock is waited for before EDBEngineError (dbiErrLocked); default 10 s.
    int lockTimeout() const { return lockTimeoutMs_; }
    void setLockTimeout(int ms) { lockTimeoutMs_ = ms; }

    // Records now in the file (the header's count, read again under a shared lock).
    uint32_t recordCount();
    // The header's count and the whole records the file holds, read under one shared lock:
    // a file cut inside its records holds fewer, and only those are read.
    struct Counts {
        uint32_t counted = 0;
        uint32_t whole = 0;
        bool cut() const { return whole < counted; }
    };
    Counts recordCounts();

    // --- reading --------------------------------------------------------------------
    // Calls fn for every record from `from` (0-based) on, in file order, under one
    // shared lock; fn returns false to stop. `record` is the raw record, flag included.
    using ScanFn = std::function<bool(uint32_t index, bool deleted, const uint8_t* record)>;
    void scan(const ScanFn& fn, uint32_t from = 0);
    // Values of a raw record, one per field: text without trailing blanks, numbers as
    // integers, exact amounts (up to four decimals) or floats, dates, booleans, memo text.
    // Blank numbers, dates and logicals are NULL.
    void decode(const uint8_t* record, std::vector<core::Variant>& out) const;
    core::Variant decodeField(const uint8_t* record, int field) const;
    // One record; false when the index is past the end.
    bool read(uint32_t index, std::vector<core::Variant>& out, bool* deleted = nullptr);

    // --- writing (ReadWrite only) ---------------------------------------------------
    // Values by position (fewer than the fields: the rest NULL); returns the new index.
    uint32_t append(const std::vector<core::Variant>& values);
    // Records appended together under one lock: all are put down before the table's end
    // mark moves past them and the header counts them, so a failure or a kill part way
    // leaves none of them in the table. Returns the index of the first.
    uint32_t appendAll(const std::vector<std::vector<core::Variant>>& rows);
    // Values by column name (case-insensitive); unnamed fields NULL.
    uint32_t append(const NamedValues& values);
    // Rewrites the fields of a record; its deletion flag stays.
    void update(uint32_t index, const std::vector<core::Variant>& values);
    void setDeleted(uint32_t index, bool deleted);
    // Puts the bytes of an empty template table of the same layout in place of this one's
    // when, counted again under the exclusive lock, every record is deleted; other programs
    // holding the file open see the emptied table. False (nothing written) when a record
    // is left, also one the header counts that is not whole in the file yet. Raises EDBEngineError when the template is missing, not empty or laid out
    // otherwise, or when a write fails; the table's own bytes are then put back.
    bool replaceWhenEmpty(const std::string& templatePath);

    // Text values of character fields are already bytes of the table's code page (converted
    // by the caller) and are written as they are; off by default.
    void setRawText(bool raw) { rawText_ = raw; }
    bool rawText() const { return rawText_; }

    // Values by name in field order (for callers that name their columns).
    std::vector<core::Variant> byName(const NamedValues& values) const;

private:
    class Lock;
    struct Memo;
    void readHeader();
    uint32_t currentCount(bool checkLayout);
    // Whole records the file's size holds past the header.
    uint32_t wholeRecords();
    void encode(const std::vector<core::Variant>& values, std::vector<uint8_t>& rec,
                std::vector<std::pair<int, std::string>>& memos) const;
    void writeMemos(std::vector<uint8_t>& rec, const std::vector<std::pair<int, std::string>>& memos);
    void writeHeaderCount(uint32_t count);
    void writeAt(const void* data, std::size_t n, uint64_t offset);
    void requireWritable() const;
    std::string toText(const uint8_t* p, std::size_t n) const;
    std::string fromText(std::string_view utf8) const;

    std::string path_;
    Mode mode_;
    int fd_ = -1;
    Header header_;
    std::vector<FieldDesc> fields_;
    std::unique_ptr<Memo> memo_;
    int lockTimeoutMs_ = 10000;
    bool rawText_ = false;
    // UTF-8 of each byte of the code page (bytes < 0x80 are themselves).
    std::vector<std::string> decodeTable_;
};

} // namespace dbf
