/*
 * Keeps a dataset's rows in memory as packed byte records: null bits, fixed-width column values,
 * then the text of all string columns in one tail. Rows arrive from Variants through encode, or
 * column by column through beginRow, the put methods and addBuilt, and both ways end in blocks
 * that are freed only as a whole. A row's id is its index in rows_, while order_ holds the
 * sequence in which rows are shown. Logged edits keep the row's earlier bytes in originals_ and
 * its id in changeLog_, from which the merge and undo methods accept or take back the change.
 * Nested stores hang their rows on a parent row id, and removals, link values, merging and undoing
 * pass down to them. Observers are told of inserted, changed, removed and restored rows and of
 * resets.
 */
#include "data/RowStore.h"

#include "core/Exception.h"
#include "core/Text.h"
#include "data/Params.h"

#include <algorithm>
#include <cstring>

namespace data {

namespace {

// Upper limit for the size of an ordinary block; a single row larger than this still gets a block
// of its own length.
constexpr std::size_t kBlockSize = 256 * 1024;

// Picks a kind wide enough for the whole range: an unsigned 16-bit ftWord such as 65535 would not
// fit Int16, so it goes to Int32, and ftLongWord goes to Int64 for the same reason. BCD types
// share the Currency form, so they keep four decimals. A type not named here is stored as text.
RowStore::Kind storeKindOf(FieldType t)
{
    switch (t) {
    case FieldType::ftBoolean: return RowStore::Kind::Bool;
    case FieldType::ftSmallint: case FieldType::ftShortint: case FieldType::ftByte:
        return RowStore::Kind::Int16;
    case FieldType::ftInteger: case FieldType::ftWord: case FieldType::ftAutoInc:
        return RowStore::Kind::Int32;
    case FieldType::ftLargeint: case FieldType::ftLongWord: return RowStore::Kind::Int64;
    case FieldType::ftFloat: case FieldType::ftExtended: case FieldType::ftSingle:
        return RowStore::Kind::Double;
    case FieldType::ftCurrency: case FieldType::ftBCD: case FieldType::ftFMTBcd:
        return RowStore::Kind::Currency;
    case FieldType::ftDate: case FieldType::ftTime: case FieldType::ftDateTime:
    case FieldType::ftTimeStamp: case FieldType::ftOraTimeStamp:
        return RowStore::Kind::DateTime;
    default: return RowStore::Kind::String;
    }
}

// These widths place the columns inside a row, so they must match what storeFixed writes and what
// getInt, getDouble and get read for the same kind.
uint32_t widthOf(RowStore::Kind k)
{
    switch (k) {
    case RowStore::Kind::Bool: return 1;
    case RowStore::Kind::Int16: return 2;
    case RowStore::Kind::Int32: return 4;
    case RowStore::Kind::String: return 4;   // end offset of its text in the tail
    default: return 8;
    }
}

// Primary weight of an ASCII character in the Polish order of core's comparisons.
inline uint32_t asciiWeight(unsigned char c)
{
    // Both cases of a letter get one weight, so case does not count in this first pass; 'b' and
    // 'B' both give 0x10004.
    unsigned char u = (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c;
    if (u >= 'A' && u <= 'Z')
        return 0x10000u + uint32_t(u - 'A') * 4u;
    // Digits give 0x8000 to 0x8009, below the letters and above the other ASCII characters, which
    // keep their own code under 0x80.
    if (u >= '0' && u <= '9')
        return 0x8000u + uint32_t(u - '0');
    return u;
}

// The same order as core::AnsiCompareStr / AnsiCompareText, decided here without decoding
// while the texts are ASCII up to their first difference (the usual case when sorting).
int compareText(std::string_view x, std::string_view y, bool caseInsensitive)
{
    if (x == y)
        return 0;
    // Only the common length is compared at first. A difference found there decides at once,
    // whatever follows it, because everything before it was ASCII and of equal weight.
    const std::size_t n = std::min(x.size(), y.size());
    bool ascii = true;
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char a = static_cast<unsigned char>(x[i]), b = static_cast<unsigned char>(y[i]);
        if (a >= 0x80 || b >= 0x80) {
            ascii = false;
            break;
        }
        uint32_t wa = asciiWeight(a), wb = asciiWeight(b);
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    // The common part is equal by weight, so the rest of the longer text is checked too: a
    // non-ASCII character there also leaves the decision to core's comparison.
    if (ascii) {
        for (std::size_t i = n; i < x.size(); ++i)
            ascii = ascii && static_cast<unsigned char>(x[i]) < 0x80;
        for (std::size_t i = n; i < y.size(); ++i)
            ascii = ascii && static_cast<unsigned char>(y[i]) < 0x80;
    }
    if (!ascii)
        return caseInsensitive ? core::AnsiCompareText(x, y) : core::AnsiCompareStr(x, y);
    // Length is decided before case: "Ab" comes before "abc", although their first letters differ
    // in case.
    if (x.size() != y.size())
        return x.size() < y.size() ? -1 : 1;
    // Here the texts differ at most in the case of letters. The first such difference decides and
    // the lower case letter goes first, so "ab" comes before "Ab".
    if (!caseInsensitive) {
        for (std::size_t i = 0; i < n; ++i) {
            bool la = x[i] >= 'a' && x[i] <= 'z', lb = y[i] >= 'a' && y[i] <= 'z';
            if (la != lb)
                return la ? -1 : 1;
        }
    }
    return 0;
}

// Columns are packed without padding, so a value may start at any address; copying through memcpy
// avoids a misaligned access that a pointer cast could cause.
template <class T> T load(const uint8_t* p) { T v; std::memcpy(&v, p, sizeof v); return v; }
template <class T> void store(uint8_t* p, T v) { std::memcpy(p, &v, sizeof v); }

} // namespace

// Works out the row layout once, and every row of the store then shares it. For the columns Int32,
// String, Bool there is 1 null byte, the offsets are 1, 5 and 9, and fixedSize_ is 10; the text
// begins at byte 10.
RowStore::RowStore(std::vector<FieldDef> defs, std::string name) : defs_(std::move(defs)), name_(std::move(name))
{
    std::vector<std::pair<FieldType, int>> columns;
    for (const FieldDef& d : defs_)
        columns.emplace_back(d.type, d.size);
    // One null bit per column, rounded up to whole bytes: 8 columns take 1 byte, 9 take 2.
    nullBytes_ = uint32_t((columns.size() + 7) / 8);
    uint32_t off = nullBytes_;
    // Gives a text column its position among the text columns, and -1 to the others; getString
    // needs it to find the text column before this one.
    stringSlot_.assign(columns.size(), -1);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        Column c{columns[i].first, storeKindOf(columns[i].first), off, columns[i].second};
        if (c.kind == Kind::String) {
            stringSlot_[i] = int(stringColumns_.size());
            stringColumns_.push_back(int(i));
        } else {
            fixedColumns_.push_back(int(i));
        }
        off += widthOf(c.kind);
        columns_.push_back(c);
    }
    fixedSize_ = off;
}

RowStore::~RowStore() = default;

// Linear search in which the first match wins; -1 when no column has that name.
int RowStore::columnIndex(std::string_view name) const
{
    for (std::size_t i = 0; i < defs_.size(); ++i)
        if (SameName(defs_[i].name, name))
            return int(i);
    return -1;
}

// Hands out n uninitialised bytes. Blocks are not moved or resized afterwards, so row pointers
// stay valid until the blocks are freed; the caller has to fill every byte it will read.
uint8_t* RowStore::allocate(std::size_t n)
{
    // A row never spans two blocks: when it does not fit, the rest of the current block is left
    // unused and a new one is started.
    if (n > blockLeft_) {
        // blocks grow from 4 KiB, so a query of a few rows takes a little heap memory and
        // no large zeroed block; rows clear their own fixed part
        const std::size_t grown = std::min(kBlockSize, std::size_t(4096) << std::min<std::size_t>(blocks_.size(), 6));
        std::size_t size = std::max(n, grown);
        blocks_.push_back(std::make_unique_for_overwrite<uint8_t[]>(size));
        blockPtr_ = blocks_.back().get();
        blockLeft_ = size;
    }
    uint8_t* p = blockPtr_;
    blockPtr_ += n;
    blockLeft_ -= n;
    bytesUsed_ += n;
    return p;
}

// Needs no stored length: the end offset of the last text column is the length of the whole tail.
// This holds because null text columns record an end offset as well.
std::size_t RowStore::rowSize(const uint8_t* row) const
{
    if (stringColumns_.empty())
        return fixedSize_;
    return fixedSize_ + load<uint32_t>(row + columns_[stringColumns_.back()].offset);
}

// Writes a new row from one value per column, in column order, and returns its bytes without
// registering them; the caller passes them to newRow or puts them into an existing RowInfo. An
// existing row's bytes are not touched, which lets update keep the old pointer as the original.
uint8_t* RowStore::encode(const std::vector<core::Variant>& values)
{
    // Text first, to know the row's size; a String value is read in place.
    std::size_t tail = 0;
    for (int c : stringColumns_) {
        const core::Variant& v = values[std::size_t(c)];
        if (v.isNull())
            continue;
        if (!v.isString()) {
            // another kind in a text column: store its text
            std::vector<core::Variant> texts(values);
            // All text columns are converted in one go, so the nested call finds only strings and
            // nulls there and does not recurse again.
            for (int sc : stringColumns_) {
                core::Variant& t = texts[std::size_t(sc)];
                if (!t.isNull() && !t.isString())
                    t = core::Variant(t.toString());
            }
            return encode(texts);
        }
        tail += v.stringRef().size();
    }
    uint8_t* row = allocate(fixedSize_ + tail);
    // Block memory is not zeroed, so without this the null bits would start as garbage. It also
    // leaves zeros in the slots of null columns.
    std::memset(row, 0, fixedSize_);
    uint32_t end = 0;
    for (int c : stringColumns_) {
        const core::Variant& v = values[std::size_t(c)];
        if (v.isNull()) {
            row[c >> 3] |= uint8_t(1u << (c & 7));
        } else {
            const std::string& t = v.stringRef();
            std::memcpy(row + fixedSize_ + end, t.data(), t.size());
            end += uint32_t(t.size());
        }
        // A null column stores the running end too, which makes its length zero and gives the next
        // text column the right start. For "ab", null, "cde" the ends are 2, 2 and 5.
        store<uint32_t>(row + columns_[std::size_t(c)].offset, end);
    }
    for (int c : fixedColumns_) {
        const Column& col = columns_[std::size_t(c)];
        const core::Variant& v = values[std::size_t(c)];
        if (v.isNull()) {
            row[c >> 3] |= uint8_t(1u << (c & 7));
            continue;
        }
        storeFixed(row + col.offset, col.kind, v);
    }
    return row;
}

// Writes only the value; the null bit is the caller's concern. Currency is kept as its raw integer
// in units of 1/10000, and a text column has nothing to write here because its slot holds an end
// offset.
void RowStore::storeFixed(uint8_t* p, Kind kind, const core::Variant& v)
{
    switch (kind) {
    case Kind::Bool: *p = v.toBool() ? 1 : 0; break;
    case Kind::Int16: store<int16_t>(p, int16_t(v.toInt())); break;
    case Kind::Int32: store<int32_t>(p, v.toInt()); break;
    case Kind::Int64: store<int64_t>(p, v.toInt64()); break;
    case Kind::Currency: store<int64_t>(p, v.toCurrency().raw()); break;
    case Kind::Double: store<double>(p, v.toDouble()); break;
    case Kind::DateTime: store<double>(p, v.toDateTime()); break;
    case Kind::String: break;
    }
}

// Starts a row built column by column. Each column must then get exactly one put call before
// addBuilt, and text columns must come in column order, since each text is taken to start where
// the previous text column ends.
void RowStore::beginRow()
{
    built_.assign(fixedSize_, 0);
    builtText_.clear();
    builtEnd_ = 0;
    builtCount_ = 0;
}

void RowStore::putNull(int c)
{
    ++builtCount_;
    built_[std::size_t(c) >> 3] |= uint8_t(1u << (c & 7));
    // A null text still needs its end offset, otherwise the text of the following column would be
    // cut at the wrong place.
    if (columns_[std::size_t(c)].kind == Kind::String)
        putEnd(c);
}

// Another kind than the column's: stored as encode stores it.
void RowStore::putVariant(int c, const core::Variant& v)
{
    const Column& col = columns_[std::size_t(c)];
    if (col.kind != Kind::String) {
        ++builtCount_;
        storeFixed(built_.data() + col.offset, col.kind, v);
        return;
    }
    putText(c, v.isString() ? v.stringRef() : v.toString());
}

void RowStore::putInt(int c, int v)
{
    const Column& col = columns_[std::size_t(c)];
    if (col.kind == Kind::Int32) {
        ++builtCount_;
        store<int32_t>(built_.data() + col.offset, v);
    } else if (col.kind == Kind::Int16) {
        ++builtCount_;
        store<int16_t>(built_.data() + col.offset, int16_t(v));
    } else {
        // putVariant counts the column itself, so builtCount_ is raised only in the direct
        // branches; counting here too would make addBuilt reject the row.
        putVariant(c, core::Variant(v));
    }
}

void RowStore::putInt64(int c, int64_t v)
{
    const Column& col = columns_[std::size_t(c)];
    if (col.kind == Kind::Int64) {
        ++builtCount_;
        store<int64_t>(built_.data() + col.offset, v);
    } else {
        core::Variant x;
        x.assignInt64(v);
        putVariant(c, x);
    }
}

void RowStore::putCurrency(int c, core::Currency v)
{
    const Column& col = columns_[std::size_t(c)];
    if (col.kind == Kind::Currency) {
        ++builtCount_;
        store<int64_t>(built_.data() + col.offset, v.raw());
    } else {
        putVariant(c, core::Variant(v));
    }
}

void RowStore::putDouble(int c, double v)
{
    const Column& col = columns_[std::size_t(c)];
    // Dates are held as doubles as well, so a double goes into a DateTime column unchanged.
    if (col.kind == Kind::Double || col.kind == Kind::DateTime) {
        ++builtCount_;
        store<double>(built_.data() + col.offset, v);
    } else {
        putVariant(c, core::Variant(v));
    }
}

void RowStore::putDateTime(int c, core::TDateTime v)
{
    const Column& col = columns_[std::size_t(c)];
    if (col.kind == Kind::DateTime) {
        ++builtCount_;
        store<double>(built_.data() + col.offset, v);
    } else {
        putVariant(c, core::Variant::fromDateTime(v));
    }
}

void RowStore::putBool(int c, bool v)
{
    const Column& col = columns_[std::size_t(c)];
    if (col.kind == Kind::Bool) {
        ++builtCount_;
        built_[col.offset] = v ? 1 : 0;
    } else {
        putVariant(c, core::Variant(v));
    }
}

void RowStore::putText(int c, std::string_view text)
{
    const Column& col = columns_[std::size_t(c)];
    // putVariant sends text columns back here and this branch sends the others there; as both test
    // the same kind, a value changes sides at most once.
    if (col.kind != Kind::String) {
        putVariant(c, core::Variant(std::string(text)));
        return;
    }
    ++builtCount_;
    builtText_.append(text.data(), text.size());
    builtEnd_ = uint32_t(builtText_.size());
    putEnd(c);
}

// Copies the built row into block memory and registers it as a fetched row, with the same layout
// that encode produces.
RowId RowStore::addBuilt(RowId parent)
{
    // The count is of put calls, not of distinct columns, so it relies on each column being put
    // once.
    if (builtCount_ != columns_.size() || built_.size() != fixedSize_)
        throw core::EDatabaseError("Wiersz zbioru danych nie ma wartości wszystkich kolumn");
    uint8_t* row = allocate(fixedSize_ + builtText_.size());
    std::memcpy(row, built_.data(), fixedSize_);
    if (!builtText_.empty())
        std::memcpy(row + fixedSize_, builtText_.data(), builtText_.size());
    // Makes a second addBuilt without a new beginRow fail the count check instead of adding the
    // same row again.
    builtCount_ = 0;
    if (builtText_.capacity() > 65536)
        std::string().swap(builtText_);  // a long blob's text is not kept twice
    return appendFetched(row, parent);
}

// Overwrites one value in the row's current bytes, with no new row version, no log entry and no
// call to observers. A row without a separate original, such as an unmodified one, then reports
// the new value as its original value too.
void RowStore::setFixedInPlace(RowId id, int c, const core::Variant& value)
{
    const Column& col = columns_[std::size_t(c)];
    // A text of another length would shift the texts after it, and the row's bytes have no room to
    // grow.
    if (col.kind == Kind::String)
        throw core::EDatabaseError("Wartość kolumny tekstowej nie zmieni się w miejscu");
    uint8_t* row = rows_[id].data;
    const uint8_t bit = uint8_t(1u << (c & 7));
    if (value.isNull()) {
        // Only the bit changes and the old value bytes stay, so readers must test for null before
        // using the number.
        row[c >> 3] |= bit;
        return;
    }
    row[c >> 3] &= uint8_t(~bit);
    storeFixed(row + col.offset, col.kind, value);
}

// Returns a view into the row's own bytes, valid until clear or the end of the store. With the
// ends 2, 2 and 5 the third text starts at 2 and is 3 bytes long. A null text and a column that is
// not text both give an empty view.
std::string_view RowStore::getString(const uint8_t* row, int c) const
{
    int s = stringSlot_[c];
    if (s < 0)
        return {};
    uint32_t end = load<uint32_t>(row + columns_[c].offset);
    uint32_t begin = s == 0 ? 0 : load<uint32_t>(row + columns_[stringColumns_[s - 1]].offset);
    return std::string_view(reinterpret_cast<const char*>(row + fixedSize_ + begin), end - begin);
}

// Gives a caller the offsets to read one text column from many rows without looking up its slot
// each time. A previous offset of -1 means that the text starts at the beginning of the tail.
RowStore::StringAccess RowStore::stringAccess(int c) const
{
    int s = stringSlot_[c];
    return StringAccess{columns_[c].offset, s <= 0 ? -1 : int32_t(columns_[stringColumns_[s - 1]].offset), fixedSize_};
}

// Currency comes back as its raw integer, so 12.5 reads as 125000; that is enough for comparing
// and sorting. Double, DateTime and text columns give 0, and nulls are not told apart here.
int64_t RowStore::getInt(const uint8_t* row, int c) const
{
    const uint8_t* p = row + columns_[c].offset;
    switch (columns_[c].kind) {
    case Kind::Bool: return *p;
    case Kind::Int16: return load<int16_t>(p);
    case Kind::Int32: return load<int32_t>(p);
    case Kind::Int64: case Kind::Currency: return load<int64_t>(p);
    default: return 0;
    }
}

double RowStore::getDouble(const uint8_t* row, int c) const
{
    const Column& col = columns_[c];
    if (col.kind == Kind::Double || col.kind == Kind::DateTime)
        return load<double>(row + col.offset);
    // Undoes the scaling of the raw value: 125000 becomes 12.5.
    if (col.kind == Kind::Currency)
        return double(load<int64_t>(row + col.offset)) / 10000.0;
    return double(getInt(row, c));
}

core::Variant RowStore::get(const uint8_t* row, int c) const
{
    if (isNull(row, c))
        return core::Variant();
    const Column& col = columns_[c];
    const uint8_t* p = row + col.offset;
    switch (col.kind) {
    case Kind::Bool: return core::Variant(*p != 0);
    case Kind::Int16: return core::Variant(int(load<int16_t>(p)));
    case Kind::Int32: return core::Variant(int(load<int32_t>(p)));
    case Kind::Int64: return core::Variant(int64_t(load<int64_t>(p)));
    case Kind::Currency: return core::Variant(core::Currency::fromRaw(load<int64_t>(p)));
    case Kind::Double: return core::Variant(load<double>(p));
    case Kind::DateTime: return core::Variant::fromDateTime(load<double>(p));
    case Kind::String: return core::Variant(std::string(getString(row, c)));
    }
    return core::Variant();
}

// Nulls come before all values and are equal to each other. Currency is compared by its raw
// integers, so no rounding enters.
int RowStore::compare(const uint8_t* a, const uint8_t* b, int c, bool caseInsensitive) const
{
    bool na = isNull(a, c), nb = isNull(b, c);
    if (na || nb)
        return na == nb ? 0 : (na ? -1 : 1);
    const Column& col = columns_[c];
    switch (col.kind) {
    case Kind::String: {
        std::string_view x = getString(a, c), y = getString(b, c);
        return compareText(x, y, caseInsensitive);
    }
    case Kind::Double: case Kind::DateTime: {
        double x = load<double>(a + col.offset), y = load<double>(b + col.offset);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    default: {
        int64_t x = getInt(a, c), y = getInt(b, c);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    }
}

// Appends bytes whose plain unsigned byte order matches the order of the values, so keys of
// several columns can be put one after another and compared as a whole. Each part starts with a
// marker, 0 for null and 1 for a value.
void RowStore::appendSortKey(std::string& out, const uint8_t* row, int c, bool caseInsensitive, bool descending) const
{
    const std::size_t start = out.size();
    // Highest byte first, because a byte comparison decides at the first difference.
    auto bigEndian = [&](uint64_t v) {
        for (int shift = 56; shift >= 0; shift -= 8)
            out += char(uint8_t(v >> shift));
    };
    if (isNull(row, c)) {
        out += '\0'; // nulls first
    } else {
        out += '\1';
        const Column& col = columns_[c];
        switch (col.kind) {
        case Kind::String: core::AppendCollationKey(out, getString(row, c), !caseInsensitive); break;
        case Kind::Double:
        case Kind::DateTime: {
            double d = load<double>(row + col.offset);
            if (d == 0)
                d = 0; // -0 sorts with 0
            uint64_t bits;
            std::memcpy(&bits, &d, sizeof bits);
            // Positive numbers get the sign bit flipped and negative ones all bits inverted, so
            // that a larger negative magnitude sorts lower: -1.0 (BFF0...) becomes 400F... and 1.0
            // (3FF0...) becomes BFF0....
            bigEndian(bits >> 63 ? ~bits : bits ^ (uint64_t(1) << 63));
            break;
        }
        // Flipping the sign bit puts negatives first in unsigned order: -1 becomes 7FFF...FF, 0
        // becomes 8000...00.
        default: bigEndian(uint64_t(getInt(row, c)) ^ (uint64_t(1) << 63)); break;
        }
    }
    // Inverts only the bytes added by this call, leaving the earlier columns' parts alone. The
    // marker is inverted too, 0 to FF and 1 to FE, so nulls come last in descending order.
    if (descending)
        for (std::size_t i = start; i < out.size(); ++i)
            out[i] = char(~uint8_t(out[i]));
}

// Null when the row has no separate original bytes; originalValues then decides by the row's
// status.
const uint8_t* RowStore::original(RowId id) const
{
    auto it = originals_.find(id);
    return it == originals_.end() ? nullptr : it->second;
}

// Registers the bytes under the next id. It touches neither order_ nor the observers, so the
// caller must do both where they are needed. Ids are not reused before clear, even when a row is
// gone.
RowId RowStore::newRow(uint8_t* data, RowId parent, UpdateStatus st)
{
    // kNoRow means "no row" and must never come out as a real id.
    if (rows_.size() >= kNoRow - 1)
        throw core::EDatabaseError("Przekroczono największą liczbę wierszy zbioru danych");
    RowId id = RowId(rows_.size());
    rows_.push_back(RowInfo{data, parent, uint8_t(st), 0});
    ++liveCount_;
    // Only a store already attached to a parent files its rows by parent row.
    if (parentStore_)
        byParent_[parent].push_back(id);
    return id;
}

// Common end of the fetching paths: the row counts as unmodified, goes last in order_ and leaves
// no log entry.
RowId RowStore::appendFetched(uint8_t* row, RowId parent)
{
    RowId id = newRow(row, parent, UpdateStatus::usUnmodified);
    order_.push_back(id);
    notify([&](RowStoreObserver* o) { o->rowInserted(id, kNoRow); });
    return id;
}

RowId RowStore::addFetched(const std::vector<core::Variant>& values, RowId parent)
{
    return appendFetched(encode(values), parent);
}

// Copies the current bytes directly, without decoding them into Variants. That is right only when
// kinds and offsets agree column by column; names and declared sizes may differ. The parent link
// is not carried over.
RowId RowStore::addFetchedCopy(const RowStore& from, RowId id)
{
    bool takieSame = from.columns_.size() == columns_.size() && from.fixedSize_ == fixedSize_;
    for (std::size_t c = 0; takieSame && c < columns_.size(); ++c)
        takieSame = from.columns_[c].kind == columns_[c].kind && from.columns_[c].offset == columns_[c].offset;
    if (!takieSame)
        throw core::EDatabaseError("Nie można skopiować wiersza zbioru o innych kolumnach");
    const uint8_t* d = from.rows_[id].data;
    const std::size_t n = from.rowSize(d);
    uint8_t* p = allocate(n);
    std::memcpy(p, d, n);
    return appendFetched(p, kNoRow);
}

// The flag keeps a row in the log at most once, at the place of its first change, however often it
// is edited.
void RowStore::logChange(RowId id)
{
    if (!rows_[id].logged) {
        rows_[id].logged = 1;
        changeLog_.push_back(id);
    }
}

RowId RowStore::insert(const std::vector<core::Variant>& values, RowId before, RowId parent, bool logChanges)
{
    RowId id = newRow(encode(values), parent,
                      logChanges ? UpdateStatus::usInserted : UpdateStatus::usUnmodified);
    if (before == kNoRow) {
        order_.push_back(id);
    } else {
        // When `before` is not in order_, find returns the end and the row is appended.
        auto it = std::find(order_.begin(), order_.end(), before);
        order_.insert(it, id);
    }
    if (logChanges)
        logChange(id);
    notify([&](RowStoreObserver* o) { o->rowInserted(id, before); });
    return id;
}

// Replaces all values of a row. The earlier bytes stay in their block, so every update takes new
// memory until clear.
void RowStore::update(RowId id, const std::vector<core::Variant>& values, bool logChanges)
{
    RowInfo& r = rows_[id];
    // Only the first logged edit saves the original, so undo returns to the state before all
    // edits. An inserted row keeps its status and gets no original, as there is no earlier state
    // to return to.
    if (logChanges && r.status == uint8_t(UpdateStatus::usUnmodified)) {
        originals_[id] = r.data;
        r.status = uint8_t(UpdateStatus::usModified);
        logChange(id);
    }
    r.data = encode(values);
    // Runs before the observers are told, so they already see nested rows with the new link
    // values.
    propagateLinks(id);
    notify([&](RowStoreObserver* o) { o->rowChanged(id); });
}

// Changes one value, text included, by encoding the whole row again. Status and log stay as they
// are; with alsoOriginal the saved original gets the value too, so the column does not look
// edited.
void RowStore::setValue(RowId id, int c, const core::Variant& value, bool alsoOriginal)
{
    std::vector<core::Variant> v = values(id);
    v[c] = value;
    rows_[id].data = encode(v);
    auto it = originals_.find(id);
    if (alsoOriginal && it != originals_.end() && it->second) {
        std::vector<core::Variant> o = originalValues(id);
        o[c] = value;
        it->second = encode(o);
    }
    propagateLinks(id);
    notify([&](RowStoreObserver* o) { o->rowChanged(id); });
}

void RowStore::propagateLinks(RowId parentRow)
{
    // Link columns of nested rows follow their master's key; for rows already stored the
    // database cascades the change, so their originals follow as well.
    for (auto& child : children_) {
        const std::vector<RowId>* rows = child->rowsOf(parentRow);
        if (!rows)
            continue;
        for (RowId cr : *rows) {
            if (child->isGone(cr))
                continue;
            for (const Link& l : child->links_) {
                core::Variant pv = get(rows_[parentRow].data, l.parentColumn);
                core::Variant cv = child->get(child->data(cr), l.childColumn);
                // An equal value is skipped, which spares a new row version and a notification;
                // setValue would also go on to the nested rows of that row.
                if (pv.isNull() == cv.isNull() && (pv.isNull() || pv.sameAs(cv)))
                    continue;
                bool stored = child->status(cr) != UpdateStatus::usInserted;
                child->setValue(cr, l.childColumn, pv, stored);
            }
        }
    }
}

void RowStore::removeChildren(RowId parentRow, bool logChanges)
{
    for (auto& child : children_) {
        // Works on a copy of the ids of live rows; remove then takes each row's own nested rows
        // with it.
        std::vector<RowId> rows = child->liveRowsOf(parentRow);
        for (RowId cr : rows)
            child->remove(cr, logChanges);
    }
}

void RowStore::dropFromOrder(RowId id)
{
    auto it = std::find(order_.begin(), order_.end(), id);
    if (it != order_.end())
        order_.erase(it);
}

// Nested rows go first, then the row takes one of two ways: it vanishes for good, or it stays as a
// logged deletion. A row inserted and then removed vanishes together with its log entry, so
// nothing remains to be saved.
void RowStore::remove(RowId id, bool logChanges)
{
    RowInfo& r = rows_[id];
    // A second removal does nothing, which keeps liveCount_ from being lowered twice.
    if (r.status == kGone || r.status == uint8_t(UpdateStatus::usDeleted))
        return;
    removeChildren(id, logChanges);
    --liveCount_;
    if (r.status == uint8_t(UpdateStatus::usInserted) || !logChanges) {
        if (r.status == uint8_t(UpdateStatus::usInserted) || r.status == uint8_t(UpdateStatus::usModified)) {
            // The change disappears with the row.
            changeLog_.erase(std::remove(changeLog_.begin(), changeLog_.end(), id), changeLog_.end());
            originals_.erase(id);
            r.logged = 0;
        }
        r.status = kGone;
        dropFromOrder(id);
    } else {
        // A modified row already has its original from the first edit; overwriting it here would
        // make undo restore the edited values.
        if (r.status == uint8_t(UpdateStatus::usUnmodified))
            originals_[id] = r.data;
        // The row stays in order_, so that undoing the deletion brings it back at its old place.
        r.status = uint8_t(UpdateStatus::usDeleted);
        logChange(id);
    }
    notify([&](RowStoreObserver* o) { o->rowRemoved(id); });
}

std::vector<core::Variant> RowStore::values(RowId id) const
{
    std::vector<core::Variant> v(columns_.size());
    const uint8_t* row = rows_[id].data;
    for (std::size_t c = 0; c < columns_.size(); ++c)
        v[c] = get(row, int(c));
    return v;
}

// For an inserted row all values are null, as it had no earlier state; a row without a saved
// original gives its current values.
std::vector<core::Variant> RowStore::originalValues(RowId id) const
{
    const uint8_t* o = original(id);
    if (!o) {
        if (status(id) == UpdateStatus::usInserted)
            return std::vector<core::Variant>(columns_.size());
        return values(id);
    }
    std::vector<core::Variant> v(columns_.size());
    for (std::size_t c = 0; c < columns_.size(); ++c)
        v[c] = get(o, int(c));
    return v;
}

// Includes the changes of nested stores at every depth.
std::size_t RowStore::changeCount() const
{
    std::size_t n = changeLog_.size();
    for (auto& child : children_)
        n += child->changeCount();
    return n;
}

// Accepts one row's change, making its current state the new base. Nested stores are not touched
// and observers are not told; liveCount_ needs no correction because remove has already lowered
// it.
void RowStore::mergeChange(RowId id)
{
    RowInfo& r = rows_[id];
    if (!r.logged)
        return;
    r.logged = 0;
    changeLog_.erase(std::remove(changeLog_.begin(), changeLog_.end(), id), changeLog_.end());
    originals_.erase(id);
    if (r.status == uint8_t(UpdateStatus::usDeleted)) {
        r.status = kGone;
        dropFromOrder(id);
    } else {
        r.status = uint8_t(UpdateStatus::usUnmodified);
    }
}

void RowStore::undoChange(RowId id)
{
    RowInfo& r = rows_[id];
    if (!r.logged)
        return;
    r.logged = 0;
    changeLog_.erase(std::remove(changeLog_.begin(), changeLog_.end(), id), changeLog_.end());
    UpdateStatus st = UpdateStatus(r.status);
    if (st == UpdateStatus::usInserted) {
        // Nested rows of an insert that is taken back go without logging, so they leave no
        // deletions behind.
        removeChildren(id, false);
        r.status = kGone;
        --liveCount_;
        dropFromOrder(id);
        notify([&](RowStoreObserver* o) { o->rowRemoved(id); });
        return;
    }
    auto it = originals_.find(id);
    if (it != originals_.end()) {
        if (it->second)
            r.data = it->second;
        originals_.erase(it);
    }
    r.status = uint8_t(UpdateStatus::usUnmodified);
    // remove lowered the count when it marked the row deleted, so it is raised again here.
    if (st == UpdateStatus::usDeleted)
        ++liveCount_;
    notify([&](RowStoreObserver* o) { o->rowRestored(id); });
}

void RowStore::mergeAll()
{
    // In one sweep: dropping rows one by one from the log and the order is quadratic.
    bool dropped = false;
    for (RowId id : changeLog_) {
        RowInfo& r = rows_[id];
        r.logged = 0;
        if (r.status == uint8_t(UpdateStatus::usDeleted)) {
            r.status = kGone;
            dropped = true;
        } else {
            r.status = uint8_t(UpdateStatus::usUnmodified);
        }
    }
    // Cleared after the loop, which still walks the log.
    changeLog_.clear();
    originals_.clear();
    if (dropped)
        order_.erase(std::remove_if(order_.begin(), order_.end(),
                                    [&](RowId id) { return rows_[id].status == kGone; }),
                     order_.end());
    for (auto& child : children_)
        child->mergeAll();
}

void RowStore::undoAll()
{
    // Nested stores undo their own logs first, while the parent rows their rows belong to are
    // still there.
    for (auto& child : children_)
        child->undoAll();
    // undoChange erases from changeLog_, so the walk needs a copy; it goes from the newest entry
    // to the oldest.
    std::vector<RowId> log = changeLog_;
    for (auto it = log.rbegin(); it != log.rend(); ++it)
        undoChange(*it);
    notify([&](RowStoreObserver* o) { o->storeReset(); });
}

// Makes a compact copy with the current values of live rows in their shown order. Pending changes
// become plain unmodified rows and ids are numbered anew: of rows 0, 1 and 2 with row 1 deleted,
// the copy has 0 and 1.
std::shared_ptr<RowStore> RowStore::copyRows() const
{
    if (!children_.empty() || parentStore_)
        throw core::EDatabaseError("Nie można skopiować wierszy zbioru z zagnieżdżonymi danymi");
    auto c = std::make_shared<RowStore>(defs_, name_);
    c->rows_.reserve(liveCount_);
    c->order_.reserve(liveCount_);
    for (RowId id : order_) {
        if (!isLive(id))
            continue;
        const uint8_t* d = rows_[id].data;
        const std::size_t n = rowSize(d);
        uint8_t* p = c->allocate(n);
        std::memcpy(p, d, n);
        c->order_.push_back(c->newRow(p, kNoRow, UpdateStatus::usUnmodified));
    }
    return c;
}

// The only place where row memory is given back before the store ends. Row pointers and text views
// taken earlier become invalid and ids start again from 0; nested stores, their links and the
// observers stay attached.
void RowStore::clear()
{
    for (auto& child : children_)
        child->clear();
    rows_.clear();
    order_.clear();
    originals_.clear();
    changeLog_.clear();
    byParent_.clear();
    blocks_.clear();
    blockPtr_ = nullptr;
    blockLeft_ = 0;
    bytesUsed_ = 0;
    liveCount_ = 0;
    notify([&](RowStoreObserver* o) { o->storeReset(); });
}

// Attach the child before it gets rows, since newRow files rows by parent only when parentStore_
// is set. The child keeps a plain pointer to this store, while this store shares ownership of the
// child.
void RowStore::addChild(std::shared_ptr<RowStore> child, std::vector<Link> links)
{
    child->parentStore_ = this;
    child->links_ = std::move(links);
    children_.push_back(std::move(child));
}

// The list also holds rows deleted or gone since, as removal does not prune it; liveRowsOf filters
// them out. Null means that no row was ever filed under this parent.
const std::vector<RowId>* RowStore::rowsOf(RowId parentRow) const
{
    auto it = byParent_.find(parentRow);
    return it == byParent_.end() ? nullptr : &it->second;
}

std::vector<RowId> RowStore::liveRowsOf(RowId parentRow) const
{
    std::vector<RowId> out;
    if (const auto* rows = rowsOf(parentRow))
        for (RowId id : *rows)
            if (isLive(id))
                out.push_back(id);
    return out;
}

// Adding the same observer twice has no effect. The pointer is not owned, so an observer must be
// removed before it is destroyed.
void RowStore::addObserver(RowStoreObserver* o)
{
    if (std::find(observers_.begin(), observers_.end(), o) == observers_.end())
        observers_.push_back(o);
}

void RowStore::removeObserver(RowStoreObserver* o)
{
    observers_.erase(std::remove(observers_.begin(), observers_.end(), o), observers_.end());
}

template <class F> void RowStore::notify(F f)
{
    // Observers may detach while being told; walk a copy.
    if (observers_.empty())
        return;
    // With a single observer no copy is needed: the list is not read again after the call, so the
    // observer may detach itself during it.
    if (observers_.size() == 1) {
        f(observers_.front());
        return;
    }
    std::vector<RowStoreObserver*> obs = observers_;
    // The second lookup skips an observer that an earlier one has detached in the meantime; one
    // added during the walk hears only of later events.
    for (RowStoreObserver* o : obs)
        if (std::find(observers_.begin(), observers_.end(), o) != observers_.end())
            f(o);
}

// Counts the bytes handed out for rows, including versions replaced by later edits, but neither
// unused block space nor nested stores.
std::size_t RowStore::bytesUsed() const { return bytesUsed_; }

} // namespace data
