#include "px/PxTable.h"

extern "C" {
#include <paradox.h>
}

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iconv.h>

namespace px {

namespace {

FieldKind kindOf(char type)
{
    switch (type) {
    case pxfAlpha: return FieldKind::Alpha;
    case pxfDate: return FieldKind::Date;
    case pxfShort: return FieldKind::Short;
    case pxfLong: return FieldKind::Long;
    case pxfCurrency: return FieldKind::Currency;
    case pxfNumber: return FieldKind::Number;
    case pxfLogical: return FieldKind::Logical;
    case pxfMemoBLOb: return FieldKind::Memo;
    case pxfBLOb: return FieldKind::Blob;
    case pxfFmtMemoBLOb: return FieldKind::FmtMemo;
    case pxfOLE: return FieldKind::Ole;
    case pxfGraphic: return FieldKind::Graphic;
    case pxfTime: return FieldKind::Time;
    case pxfTimestamp: return FieldKind::Timestamp;
    case pxfAutoInc: return FieldKind::AutoInc;
    case pxfBCD: return FieldKind::BCD;
    case pxfBytes: return FieldKind::Bytes;
    default: return FieldKind::Unknown;
    }
}

// pxlib reports errors through this handler; they are collected and raised by the caller.
void collectError(pxdoc_t*, int, const char* msg, void* data)
{
    auto* text = static_cast<std::string*>(data);
    if (text->empty() && msg)
        *text = msg;
}

std::string toUtf8(const std::string& bytes, const std::string& codePage)
{
    bool ascii = true;
    for (unsigned char c : bytes)
        ascii = ascii && c < 0x80;
    if (ascii)
        return bytes;
    iconv_t cd = iconv_open("UTF-8", codePage.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return bytes;
    std::string out(bytes.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* o = out.data();
    std::size_t outLeft = out.size();
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &o, &outLeft) == static_cast<std::size_t>(-1)) {
            if (errno != EILSEQ && errno != EINVAL)
                break;
            *o++ = '?';  // a byte the code page lacks
            --outLeft;
            ++in;
            --inLeft;
        }
    }
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

bool blank(const char* at, int len)
{
    return std::all_of(at, at + len, [](char c) { return c == 0; });
}

// A 4-byte integer (Long, AutoInc, Date, Time): big-endian with the sign bit flipped. Read
// here: pxlib gives a blank one as -2147483648.
bool readLong(const char* at, int len, long& out)
{
    if (len != 4)
        return false;
    std::uint32_t u = 0;
    for (int k = 0; k < 4; ++k)
        u = u << 8 | static_cast<unsigned char>(at[k]);
    u ^= 0x80000000u;
    out = static_cast<std::int32_t>(u);
    return true;
}

// Paradox counts days from 1 Jan 0001 (day 1) in the proleptic Gregorian calendar, as
// pxlib's serial day numbers do from their own origin.
constexpr long kSdnOffset = 1721425L;

bool dayToDate(long day, core::TDateTime& out)
{
    if (day <= 0)
        return false;
    int y = 0, m = 0, d = 0;
    PX_SdnToGregorian(day + kSdnOffset, &y, &m, &d);
    return core::TryEncodeDate(y, m, d, out);
}

// Milliseconds since midnight as a time of day.
bool msToTime(long long ms, core::TDateTime& out)
{
    if (ms < 0 || ms >= core::kMSecsPerDay)
        return false;
    const int v = static_cast<int>(ms);
    return core::TryEncodeTime(v / 3600000, v / 60000 % 60, v / 1000 % 60, v % 1000, out);
}

core::Variant timestampValue(double ms)
{
    if (!std::isfinite(ms) || ms <= 0)
        return {};
    const long long whole = std::llround(ms);
    core::TDateTime date = 0, time = 0;
    if (!dayToDate(static_cast<long>(whole / core::kMSecsPerDay), date) ||
        !msToTime(whole % core::kMSecsPerDay, time))
        return {};
    // Before 1899-12-30 the whole part is negative and the time still counts forward.
    return core::Variant::fromDateTime(date >= 0 ? date + time : date - time);
}

}  // namespace

struct Table::Doc {
    pxdoc_t* px = nullptr;
    std::string error;
    ~Doc()
    {
        if (px) {
            PX_close(px);
            PX_delete(px);
        }
    }
};

Table::Table(const std::string& fileName) : doc_(std::make_unique<Doc>())
{
    const std::string shown = std::filesystem::path(fileName).filename().string();
    doc_->px = PX_new2(collectError, nullptr, nullptr, nullptr);
    if (!doc_->px)
        throw EPxError("Nie można odczytać tabeli " + shown + ".", fileName);
    // Replace the handler's data pointer: PX_new2 has no user data of its own.
    doc_->px->errorhandler_user_data = &doc_->error;
    if (!std::ifstream(fileName, std::ios::binary)) {
        const int err = errno;
        throw EPxError("Nie można otworzyć pliku " + shown + ".", fileName + ": " + std::strerror(err));
    }
    if (PX_open_file(doc_->px, fileName.c_str()) < 0)
        throw EPxError("Plik " + shown + " nie jest tabelą bazy Paradox.",
                       fileName + (doc_->error.empty() ? std::string() : ": " + doc_->error));
    const pxhead_t* head = doc_->px->px_head;
    recordSize_ = head->px_recordsize;
    recordCount_ = head->px_numrecords;
    keyFields_ = head->px_primarykeyfields;
    codePage_ = "CP" + std::to_string(head->px_doscodepage > 0 ? head->px_doscodepage : 1250);
    for (int i = 0; i < head->px_numfields; ++i) {
        const pxfield_t& f = head->px_fields[i];
        fields_.push_back({f.px_fname ? toUtf8(f.px_fname, codePage_) : std::string(), kindOf(f.px_ftype), f.px_flen});
    }
    if (keyFields_ > 0) {
        IndexInfo primary;
        for (int i = 0; i < keyFields_ && i < static_cast<int>(fields_.size()); ++i)
            primary.fields.push_back(fields_[static_cast<std::size_t>(i)].name);
        indexes_.push_back(std::move(primary));
    }
    readSecondaryIndexes(fileName);
}

Table::~Table() = default;

// A secondary index on one field lives in "<table>.Xnn" (nn the field's number in
// hexadecimal), one on several fields in "<table>.XGn", whose header names the index. Either
// is a file of the table's format whose fields are the index's fields, then the primary
// key's fields and a hint.
void Table::readSecondaryIndexes(const std::string& fileName)
{
    namespace fs = std::filesystem;
    const fs::path table(fileName);
    const std::string stem = table.stem().string();
    auto upper = [](std::string s) {
        for (char& c : s)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    };
    std::vector<fs::path> files;
    std::error_code ec;
    const fs::path dir = table.has_parent_path() ? table.parent_path() : fs::path(".");
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        const std::string ext = upper(e.path().extension().string());
        if (upper(e.path().stem().string()) == upper(stem) && ext.size() == 4 && ext[1] == 'X')
            files.push_back(e.path());
    }
    std::sort(files.begin(), files.end(), [&](const fs::path& a, const fs::path& b) {
        return upper(a.extension().string()) < upper(b.extension().string());
    });
    for (const fs::path& f : files) {
        const std::string ext = upper(f.extension().string()).substr(2);
        const bool group = ext[0] == 'G' && std::isdigit(static_cast<unsigned char>(ext[1]));
        int single = -1;
        if (!group && std::isxdigit(static_cast<unsigned char>(ext[0])) && std::isxdigit(static_cast<unsigned char>(ext[1])))
            single = std::stoi(ext, nullptr, 16) - 1;
        if (!group && (single < 0 || single >= static_cast<int>(fields_.size())))
            continue;
        std::string error;
        pxdoc_t* px = PX_new2(collectError, nullptr, nullptr, nullptr);
        if (!px)
            continue;
        px->errorhandler_user_data = &error;
        if (PX_open_file(px, f.string().c_str()) == 0) {
            const pxhead_t* head = px->px_head;
            IndexInfo index;
            if (group) {
                const int count = head->px_numfields - keyFields_ - 1;
                for (int i = 0; i < count; ++i)
                    if (const char* name = head->px_fields[i].px_fname)
                        index.fields.push_back(toUtf8(name, codePage_));
                index.name = head->px_tablename ? toUtf8(head->px_tablename, codePage_) : std::string();
            } else {
                index.fields.push_back(fields_[static_cast<std::size_t>(single)].name);
                index.name = index.fields.front();
            }
            if (!index.fields.empty())
                indexes_.push_back(std::move(index));
            PX_close(px);
        }
        PX_delete(px);
    }
}

bool Table::indexed(int field) const
{
    if (field < 0 || field >= static_cast<int>(fields_.size()))
        return false;
    const std::string& name = fields_[static_cast<std::size_t>(field)].name;
    for (const IndexInfo& i : indexes_)
        if (std::find(i.fields.begin(), i.fields.end(), name) != i.fields.end())
            return true;
    return false;
}

std::vector<core::Variant> Table::record(int index)
{
    std::vector<core::Variant> out(fields_.size());
    std::string data(static_cast<std::size_t>(recordSize_ > 0 ? recordSize_ : 1), '\0');
    if (!PX_get_record(doc_->px, index, data.data()))
        throw EPxError("Nie można odczytać rekordu " + std::to_string(index + 1) + ".", doc_->error);
    int offset = 0;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        char* at = data.data() + offset;
        const int len = fields_[i].size;
        offset += len;
        if (len <= 0 || offset > recordSize_ || blank(at, len))
            continue;  // a blank value of any kind is all zero bytes
        switch (fields_[i].kind) {
        case FieldKind::Alpha: {
            char* value = nullptr;
            if (PX_get_data_alpha(doc_->px, at, len, &value) > 0 && value) {
                out[i] = toUtf8(value, codePage_);
                doc_->px->free(doc_->px, value);
            }
            break;
        }
        case FieldKind::Short: {
            short v = 0;
            if (PX_get_data_short(doc_->px, at, len, &v) > 0)
                out[i] = static_cast<int>(v);
            break;
        }
        case FieldKind::Long:
        case FieldKind::AutoInc: {
            long v = 0;
            if (readLong(at, len, v))
                out[i] = v;
            break;
        }
        case FieldKind::Date: {
            long v = 0;
            core::TDateTime dt = 0;
            if (readLong(at, len, v) && dayToDate(v, dt))
                out[i] = core::Variant::fromDateTime(dt);
            break;
        }
        case FieldKind::Time: {
            long v = 0;
            core::TDateTime dt = 0;
            if (readLong(at, len, v) && msToTime(v, dt))
                out[i] = core::Variant::fromDateTime(dt);
            break;
        }
        case FieldKind::Logical: {
            char v = 0;
            if (PX_get_data_byte(doc_->px, at, len, &v) > 0)
                out[i] = v != 0;
            break;
        }
        case FieldKind::Number: {
            double v = 0;
            if (PX_get_data_double(doc_->px, at, len, &v) > 0)
                out[i] = v;
            break;
        }
        case FieldKind::Currency: {
            double v = 0;
            if (PX_get_data_double(doc_->px, at, len, &v) > 0 && std::isfinite(v)) {
                try {
                    out[i] = core::Currency::fromDouble(v);
                } catch (const core::Exception&) {
                    // beyond what an amount holds: shown as absent
                }
            }
            break;
        }
        case FieldKind::Timestamp: {
            double v = 0;
            if (PX_get_data_double(doc_->px, at, len, &v) > 0)
                out[i] = timestampValue(v);
            break;
        }
        default:
            break;
        }
    }
    return out;
}

}  // namespace px
