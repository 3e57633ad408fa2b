#include "dbf/DbfFile.h"

#include "core/CFloat.h"
#include "core/CodePage.h"
#include "core/Currency.h"
#include "core/DateTime.h"
#include "core/Files.h"
#include "core/PlConv.h"
#include "core/Text.h"
#include "dbf/EDBEngineError.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dbf {

namespace {

constexpr std::size_t kMaxMemo = 16u << 20;   // longer memo text is cut
constexpr uint8_t kEof = 0x1A;

[[noreturn]] void fail(int code, const std::string& message) { throw EDBEngineError(message, code); }

// Writes all n bytes at off, continuing short writes; false with errno set on failure.
bool pwriteAll(int fd, const void* data, std::size_t n, uint64_t off)
{
    const char* c = static_cast<const char*>(data);
    while (n > 0) {
        ssize_t w = ::pwrite(fd, c, n, off_t(off));
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0) {
            if (w == 0)
                errno = EIO;
            return false;
        }
        c += w;
        n -= std::size_t(w);
        off += uint64_t(w);
    }
    return true;
}

uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }
void put16(uint8_t* p, uint16_t v) { p[0] = uint8_t(v); p[1] = uint8_t(v >> 8); }
void put32(uint8_t* p, uint32_t v) { for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i)); }

bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool blank(const uint8_t* p, int n)
{
    for (int i = 0; i < n; ++i)
        if (p[i] != ' ' && p[i] != 0)
            return false;
    return true;
}

// Digits of a number field: sign, integer part, fraction; false when it is not a number.
struct Digits {
    bool neg = false;
    uint64_t whole = 0;
    uint64_t frac = 0;
    int fracDigits = 0;
    int wholeDigits = 0;
};

bool readDigits(const uint8_t* p, int n, Digits& d)
{
    int i = 0;
    while (i < n && p[i] == ' ')
        ++i;
    if (i < n && (p[i] == '-' || p[i] == '+')) {
        d.neg = p[i] == '-';
        ++i;
    }
    bool any = false;
    while (i < n && p[i] >= '0' && p[i] <= '9') {
        if (d.wholeDigits < 19)
            d.whole = d.whole * 10 + (p[i] - '0');
        if (d.whole != 0)
            ++d.wholeDigits;
        ++i;
        any = true;
    }
    if (i < n && (p[i] == '.' || p[i] == ',')) {
        ++i;
        while (i < n && p[i] >= '0' && p[i] <= '9') {
            if (d.fracDigits < 18) {
                d.frac = d.frac * 10 + (p[i] - '0');
                ++d.fracDigits;
            }
            ++i;
            any = true;
        }
    }
    while (i < n && (p[i] == ' ' || p[i] == 0))
        ++i;
    return any && i == n;
}

const int64_t kPow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000,
                          10000000000LL, 100000000000LL, 1000000000000LL, 10000000000000LL,
                          100000000000000LL, 1000000000000000LL, 10000000000000000LL,
                          100000000000000000LL, 1000000000000000000LL};

} // namespace

// --- header ------------------------------------------------------------------------------

data::FieldType fieldTypeOf(const FieldDesc& f)
{
    switch (f.type) {
    case 'C': return data::FieldType::ftString;
    case 'N':
        if (f.decimals == 0)
            return f.length <= 9 ? data::FieldType::ftInteger
                   : f.length <= 18 ? data::FieldType::ftLargeint : data::FieldType::ftFloat;
        // Up to four decimals are exact amounts, as long as the whole part fits.
        return f.decimals <= 4 && f.length - f.decimals - 1 <= 14 ? data::FieldType::ftBCD : data::FieldType::ftFloat;
    case 'F': return data::FieldType::ftFloat;
    case 'D': return data::FieldType::ftDate;
    case 'L': return data::FieldType::ftBoolean;
    case 'M': return data::FieldType::ftMemo;
    default: return data::FieldType::ftUnknown;
    }
}

Header parseHeader(const uint8_t* data, std::size_t size, std::vector<FieldDesc>& fields)
{
    fields.clear();
    if (size < 32)
        fail(dbiErrCorrupt, "Uszkodzony nagłówek tabeli: plik jest za krótki");
    Header h;
    h.version = data[0];
    if ((h.version & 0x07) != 3)
        fail(dbiErrCorrupt, "Nieobsługiwany format tabeli (wersja " + std::to_string(h.version) + ")");
    h.year = 1900 + data[1];
    h.month = data[2];
    h.day = data[3];
    h.recordCount = le32(data + 4);
    h.headerLength = le16(data + 8);
    h.recordLength = le16(data + 10);
    h.languageDriver = data[29];
    if (h.headerLength < 33 || h.headerLength > size)
        fail(dbiErrCorrupt, "Uszkodzony nagłówek tabeli: zła długość nagłówka");
    if (h.recordLength < 2)
        fail(dbiErrCorrupt, "Uszkodzony nagłówek tabeli: zła długość rekordu");
    int offset = 1;
    std::size_t at = 32;
    for (; at + 32 <= h.headerLength && data[at] != 0x0D; at += 32) {
        const uint8_t* d = data + at;
        FieldDesc f;
        for (int i = 0; i < 11 && d[i]; ++i) {
            if (d[i] <= ' ' || d[i] >= 0x7F)
                fail(dbiErrCorrupt, "Uszkodzony nagłówek tabeli: niepoprawna nazwa pola");
            f.name += char(std::toupper(d[i]));
        }
        if (f.name.empty())
            fail(dbiErrCorrupt, "Uszkodzony nagłówek tabeli: pole bez nazwy");
        // A repeated name is kept: other readers take such tables, the later field by position.
        f.type = char(std::toupper(d[11]));
        f.length = d[16];
        f.decimals = d[17];
        bool ok = false;
        switch (f.type) {
        case 'C': ok = f.length >= 1; f.decimals = 0; break;
        case 'N': case 'F': ok = f.length >= 1 && f.length <= 20 && f.decimals < f.length; break;
        case 'D': ok = f.length == 8; break;
        case 'L': ok = f.length == 1; break;
        case 'M': ok = f.length == 10; break;
        default:
            fail(dbiErrFieldType, "Pole " + f.name + " ma nieobsługiwany typ '" +
                                      (d[11] >= ' ' && d[11] < 0x7F ? std::string(1, char(d[11])) : std::to_string(d[11])) + "'");
        }
        if (!ok)
            fail(dbiErrCorrupt, "Uszkodzony nagłówek tabeli: zła długość pola " + f.name);
        f.offset = offset;
        offset += f.length;
        fields.push_back(std::move(f));
    }
    if (fields.empty())
        fail(dbiErrCorrupt, "Uszkodzony nagłówek tabeli: brak opisu pól");
    if (offset > h.recordLength)
        fail(dbiErrCorrupt, "Uszkodzony nagłówek tabeli: pola nie mieszczą się w rekordzie");
    return h;
}

// --- locks ---------------------------------------------------------------------------------

// An open-file-description lock over the whole file, waited for up to a timeout.
class DbfFile::Lock {
public:
    Lock(const DbfFile& f, short type) : fd_(f.fd_)
    {
        struct flock fl {};
        fl.l_type = type;
        fl.l_whence = SEEK_SET;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(f.lockTimeoutMs_);
        auto pause = std::chrono::microseconds(200);
        for (;;) {
            if (::fcntl(fd_, F_OFD_SETLK, &fl) == 0)
                return;
            if (errno != EAGAIN && errno != EACCES && errno != EINTR)
                fail(dbiErrLocked, "Nie można zablokować tabeli " + f.path_ + ": " + std::strerror(errno));
            if (std::chrono::steady_clock::now() >= deadline)
                fail(dbiErrLocked, "Tabela " + f.path_ + " jest zablokowana przez inny program");
            std::this_thread::sleep_for(pause);
            pause = std::min(pause * 2, std::chrono::microseconds(20000));
        }
    }
    ~Lock()
    {
        struct flock fl {};
        fl.l_type = F_UNLCK;
        fl.l_whence = SEEK_SET;
        ::fcntl(fd_, F_OFD_SETLK, &fl);
    }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    int fd_;
};

// --- memo file -----------------------------------------------------------------------------

// dBase III memos end at a 0x1A byte; dBase IV memos start with FF FF 08 00 and a length.
struct DbfFile::Memo {
    std::string path;
    int fd = -1;
    bool db4 = false;
    uint32_t blockSize = 512;

    ~Memo()
    {
        if (fd >= 0)
            ::close(fd);
    }

    std::string read(uint32_t block) const
    {
        std::string out;
        uint64_t off = uint64_t(block) * blockSize;
        uint8_t head[8];
        ssize_t got = ::pread(fd, head, 8, off_t(off));
        if (got <= 0)
            fail(dbiErrCorrupt, "Uszkodzony plik notatek " + path + ": brak bloku " + std::to_string(block));
        if (got == 8 && head[0] == 0xFF && head[1] == 0xFF && head[2] == 0x08 && head[3] == 0x00) {
            uint32_t len = le32(head + 4);
            if (len < 8)
                return out;
            std::size_t n = std::min<std::size_t>(len - 8, kMaxMemo);
            out.resize(n);
            ssize_t got = ::pread(fd, out.data(), n, off_t(off + 8));
            out.resize(got > 0 ? std::size_t(got) : 0);
            return out;
        }
        char buf[4096];
        while (out.size() < kMaxMemo) {
            ssize_t got = ::pread(fd, buf, sizeof buf, off_t(off + out.size()));
            if (got <= 0)
                break;
            const char* end = static_cast<const char*>(std::memchr(buf, kEof, std::size_t(got)));
            if (end) {
                out.append(buf, std::size_t(end - buf));
                break;
            }
            out.append(buf, std::size_t(got));
        }
        if (out.size() > kMaxMemo)
            out.resize(kMaxMemo);
        return out;
    }

    // Writes the text in new blocks at the end; the caller holds the table's lock.
    uint32_t write(const std::string& bytes, const DbfFile& owner)
    {
        uint8_t head[4];
        if (::pread(fd, head, 4, 0) != 4)
            fail(dbiErrCorrupt, "Uszkodzony plik notatek " + path);
        uint32_t block = le32(head);
        struct stat st {};
        if (::fstat(fd, &st) == 0) {
            // A next-free pointer inside the used part would overwrite memos: go past the end.
            uint64_t endBlock = (uint64_t(st.st_size) + blockSize - 1) / blockSize;
            if (block < endBlock)
                block = uint32_t(std::max<uint64_t>(endBlock, 1));
        }
        if (block == 0)
            block = 1;
        std::string data;
        if (db4) {
            data.resize(8);
            uint8_t* h = reinterpret_cast<uint8_t*>(data.data());
            h[0] = 0xFF; h[1] = 0xFF; h[2] = 0x08; h[3] = 0x00;
            put32(h + 4, uint32_t(bytes.size() + 8));
            data += bytes;
        } else {
            data = bytes;
            data += char(kEof);
            data += char(kEof);
        }
        uint32_t blocks = uint32_t((data.size() + blockSize - 1) / blockSize);
        data.resize(std::size_t(blocks) * blockSize, '\0');
        writeAll(data.data(), data.size(), uint64_t(block) * blockSize, owner);
        uint8_t next[4];
        put32(next, block + blocks);
        writeAll(next, 4, 0, owner);
        return block;
    }

    void writeAll(const void* p, std::size_t n, uint64_t off, const DbfFile&) const
    {
        if (!pwriteAll(fd, p, n, off))
            fail(dbiErrWrite, "Błąd zapisu pliku notatek " + path + ": " + std::strerror(errno));
    }
};

// --- opening -------------------------------------------------------------------------------

DbfFile::DbfFile(const std::string& path, Mode mode) : path_(path), mode_(mode)
{
    std::string native = core::nativePath(path);
    fd_ = ::open(native.c_str(), (mode == ReadWrite ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (fd_ < 0) {
        if (errno == ENOENT)
            fail(dbiErrNotFound, "Nie znaleziono tabeli " + path);
        fail(dbiErrOpen, "Nie można otworzyć tabeli " + path + ": " + std::strerror(errno));
    }
    try {
        {
            Lock lock(*this, F_RDLCK);
            readHeader();
        }
        bool hasMemo = std::any_of(fields_.begin(), fields_.end(), [](const FieldDesc& f) { return f.type == 'M'; });
        if (hasMemo) {
            memo_ = std::make_unique<Memo>();
            std::string ext = core::ExtractFileExt(native);
            bool upper = !ext.empty() && std::isupper(static_cast<unsigned char>(ext.back()));
            memo_->path = core::nativePath(core::ChangeFileExt(native, upper ? ".DBT" : ".dbt"));
            memo_->fd = ::open(memo_->path.c_str(), (mode == ReadWrite ? O_RDWR : O_RDONLY) | O_CLOEXEC);
            if (memo_->fd < 0)
                fail(dbiErrNotFound, "Nie znaleziono pliku notatek " + memo_->path + " tabeli " + path);
            memo_->db4 = (header_.version & 0x08) != 0;
            if (memo_->db4) {
                uint8_t h[22];
                if (::pread(memo_->fd, h, sizeof h, 0) == ssize_t(sizeof h)) {
                    uint16_t bs = le16(h + 20);
                    if (bs >= 32)
                        memo_->blockSize = bs;
                }
            }
        }
    } catch (...) {
        ::close(fd_);
        fd_ = -1;
        throw;
    }
    const bool oem = cp852();
    decodeTable_.resize(256);
    for (int b = 0x80; b < 256; ++b) {
        std::string one(1, char(b));
        decodeTable_[std::size_t(b)] = oem ? core::PlConv::toUtf8(one, core::PlConv::PL_LAT) : core::fromCp1250(one);
    }
}

DbfFile::~DbfFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool isCp852Driver(uint8_t ld)
{
    // Czech, Hungarian, Polish, Romanian OEM and Eastern European MS-DOS.
    return ld == 0x1F || ld == 0x22 || ld == 0x23 || ld == 0x40 || ld == ldCp852;
}

bool DbfFile::cp852() const { return isCp852Driver(header_.languageDriver); }

void DbfFile::readHeader()
{
    uint8_t head[32];
    ssize_t got = ::pread(fd_, head, 32, 0);
    if (got != 32)
        fail(dbiErrCorrupt, "Uszkodzony nagłówek tabeli " + path_ + ": plik jest za krótki");
    uint16_t len = le16(head + 8);
    std::vector<uint8_t> all(std::max<std::size_t>(len, 32));
    got = ::pread(fd_, all.data(), all.size(), 0);
    if (got < 0)
        fail(dbiErrOpen, "Błąd odczytu tabeli " + path_ + ": " + std::strerror(errno));
    try {
        header_ = parseHeader(all.data(), std::size_t(got), fields_);
    } catch (const EDBEngineError& e) {
        fail(e.ErrorCode(), e.message() + " (" + path_ + ")");
    }
}

void DbfFile::create(const std::string& path, std::vector<FieldDesc> fields, uint8_t languageDriver)
{
    std::string native = core::nativePath(path);
    if (fields.empty() || fields.size() > 255)
        fail(dbiErrCorrupt, "Tabela musi mieć od 1 do 255 pól");
    int offset = 1;
    bool hasMemo = false;
    for (FieldDesc& f : fields) {
        f.name = core::UpperCase(f.name);
        f.type = char(std::toupper(static_cast<unsigned char>(f.type)));
        if (f.type == 'D') f.length = 8;
        if (f.type == 'L') f.length = 1;
        if (f.type == 'M') f.length = 10;
        if (f.type == 'C') f.decimals = 0;
        if (f.name.empty() || f.name.size() > 10 || f.length < 1 || f.length > 254 || fieldTypeOf(f) == data::FieldType::ftUnknown ||
            ((f.type == 'N' || f.type == 'F') && (f.length > 20 || f.decimals >= f.length)))
            fail(dbiErrFieldType, "Niepoprawny opis pola " + f.name);
        f.offset = offset;
        offset += f.length;
        hasMemo = hasMemo || f.type == 'M';
    }
    if (offset > 0xFFFF)
        fail(dbiErrCorrupt, "Rekord tabeli jest za długi");
    std::size_t headerLength = 32 + 32 * fields.size() + 1;
    std::vector<uint8_t> h(headerLength + 1, 0);
    h[0] = hasMemo ? 0x83 : 0x03;
    int y = 0, m = 0, d = 0;
    core::DecodeDate(core::Date(), y, m, d);
    h[1] = uint8_t(y - 1900); h[2] = uint8_t(m); h[3] = uint8_t(d);
    put16(&h[8], uint16_t(headerLength));
    put16(&h[10], uint16_t(offset));
    h[29] = languageDriver;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        uint8_t* p = &h[32 + 32 * i];
        std::memcpy(p, fields[i].name.data(), fields[i].name.size());
        p[11] = uint8_t(fields[i].type);
        p[16] = uint8_t(fields[i].length);
        p[17] = uint8_t(fields[i].decimals);
    }
    h[headerLength - 1] = 0x0D;
    h[headerLength] = kEof;

    auto writeNew = [](const std::string& file, const std::vector<uint8_t>& bytes) {
        int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                fail(dbiErrWrite, "Tabela " + file + " już istnieje");
            fail(dbiErrWrite, "Nie można utworzyć pliku " + file + ": " + std::strerror(errno));
        }
        bool ok = ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
        ::close(fd);
        if (!ok)
            fail(dbiErrWrite, "Błąd zapisu pliku " + file);
    };
    if (hasMemo) {
        std::vector<uint8_t> dbt(512, 0);
        put32(dbt.data(), 1);
        dbt[16] = 0x03;
        std::string ext = core::ExtractFileExt(native);
        bool upper = !ext.empty() && std::isupper(static_cast<unsigned char>(ext.back()));
        writeNew(core::ChangeFileExt(native, upper ? ".DBT" : ".dbt"), dbt);
    }
    writeNew(native, h);
}

int DbfFile::fieldIndex(std::string_view name) const
{
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (sameName(fields_[i].name, name))
            return int(i);
    return -1;
}

uint32_t DbfFile::currentCount(bool checkLayout)
{
    uint8_t head[32];
    if (::pread(fd_, head, 32, 0) != 32)
        fail(dbiErrCorrupt, "Uszkodzony nagłówek tabeli " + path_ + ": plik jest za krótki");
    if (checkLayout && (le16(head + 8) != header_.headerLength || le16(head + 10) != header_.recordLength))
        fail(dbiErrCorrupt, "Struktura tabeli " + path_ + " zmieniła się; trzeba ją otworzyć ponownie");
    header_.recordCount = le32(head + 4);
    header_.year = 1900 + head[1];
    header_.month = head[2];
    header_.day = head[3];
    return header_.recordCount;
}

uint32_t DbfFile::recordCount()
{
    Lock lock(*this, F_RDLCK);
    return currentCount(true);
}

uint32_t DbfFile::wholeRecords()
{
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        fail(dbiErrOpen, "Błąd odczytu tabeli " + path_ + ": " + std::strerror(errno));
    const uint64_t size = uint64_t(st.st_size);
    const uint64_t n = size > header_.headerLength ? (size - header_.headerLength) / header_.recordLength : 0;
    return uint32_t(std::min<uint64_t>(n, UINT32_MAX));
}

DbfFile::Counts DbfFile::recordCounts()
{
    Lock lock(*this, F_RDLCK);
    Counts c;
    c.counted = currentCount(true);
    c.whole = std::min(c.counted, wholeRecords());
    return c;
}

// --- reading -------------------------------------------------------------------------------

void DbfFile::scan(const ScanFn& fn, uint32_t from)
{
    Lock lock(*this, F_RDLCK);
    // A header that counts more records than the file holds: read those that are there
    // (recordCounts tells the caller).
    const uint32_t count = std::min(currentCount(true), wholeRecords());
    const uint64_t recLen = header_.recordLength;
    if (from >= count)
        return;
    const uint32_t perChunk = uint32_t(std::max<uint64_t>(1, (256u << 10) / recLen));
    std::vector<uint8_t> buf(std::size_t(perChunk * recLen));
    for (uint32_t i = from; i < count;) {
        uint32_t n = std::min(perChunk, count - i);
        std::size_t bytes = std::size_t(n * recLen);
        ssize_t got = ::pread(fd_, buf.data(), bytes, off_t(header_.headerLength + i * recLen));
        if (got < 0)
            fail(dbiErrOpen, "Błąd odczytu tabeli " + path_ + ": " + std::strerror(errno));
        n = uint32_t(uint64_t(got) / recLen);
        if (n == 0)
            return;
        for (uint32_t k = 0; k < n; ++k, ++i) {
            const uint8_t* rec = buf.data() + k * recLen;
            if (!fn(i, rec[0] == '*', rec))
                return;
        }
    }
}

bool DbfFile::read(uint32_t index, std::vector<core::Variant>& out, bool* deleted)
{
    bool found = false;
    scan([&](uint32_t, bool del, const uint8_t* rec) {
        decode(rec, out);
        if (deleted)
            *deleted = del;
        found = true;
        return false;
    }, index);
    return found;
}

std::string DbfFile::toText(const uint8_t* p, std::size_t n) const
{
    std::string s;
    s.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        uint8_t b = p[i];
        if (b < 0x80)
            s += char(b ? b : ' ');
        else
            s += decodeTable_[b];
    }
    return s;
}

std::string DbfFile::fromText(std::string_view utf8) const
{
    return cp852() ? core::PlConv::fromUtf8(utf8, core::PlConv::PL_LAT) : core::toCp1250(utf8);
}

core::Variant DbfFile::decodeField(const uint8_t* record, int field) const
{
    const FieldDesc& f = fields_[std::size_t(field)];
    const uint8_t* p = record + f.offset;
    const int n = f.length;
    switch (f.type) {
    case 'C': {
        int e = n;
        while (e > 0 && (p[e - 1] == ' ' || p[e - 1] == 0))
            --e;
        bool ascii = true;
        for (int i = 0; i < e && ascii; ++i)
            ascii = p[i] < 0x80 && p[i] != 0;
        if (ascii)
            return core::Variant(std::string(reinterpret_cast<const char*>(p), std::size_t(e)));
        return core::Variant(toText(p, std::size_t(e)));
    }
    case 'N': case 'F': {
        if (blank(p, n) || std::memchr(p, '*', std::size_t(n)))   // '*' fills a value that overflowed
            return core::Variant();
        Digits d;
        if (!readDigits(p, n, d))
            fail(dbiErrCorrupt, "Niepoprawna liczba w polu " + f.name + " tabeli " + path_);
        data::FieldType t = fieldTypeOf(f);
        if ((t == data::FieldType::ftInteger || t == data::FieldType::ftLargeint) && d.fracDigits == 0 && d.wholeDigits <= 18) {
            int64_t v = int64_t(d.whole);
            return t == data::FieldType::ftInteger && v <= INT32_MAX && v >= INT32_MIN ? core::Variant(int(d.neg ? -v : v))
                                                                                        : core::Variant((long long)(d.neg ? -v : v));
        }
        if (t == data::FieldType::ftBCD && d.wholeDigits <= 14) {
            // Exact: the fraction rounded half to even at four places.
            int64_t frac = 0;
            if (d.fracDigits <= 4) {
                frac = int64_t(d.frac) * kPow10[4 - d.fracDigits];
            } else {
                int64_t div = kPow10[d.fracDigits - 4];
                frac = int64_t(d.frac) / div;
                int64_t rest = int64_t(d.frac) % div, half = div / 2;
                if (rest > half || (rest == half && (frac & 1)))
                    ++frac;
            }
            int64_t raw = int64_t(d.whole) * 10000 + frac;
            return core::Variant(core::Currency::fromRaw(d.neg ? -raw : raw));
        }
        std::string s(reinterpret_cast<const char*>(p), std::size_t(n));
        std::replace(s.begin(), s.end(), ',', '.');
        double x = 0;
        core::ScanCFloat(s, x);
        return core::Variant(x);
    }
    case 'D': {
        if (blank(p, n) || std::memcmp(p, "00000000", 8) == 0)
            return core::Variant();
        int v[3] = {0, 0, 0};
        const int widths[3] = {4, 2, 2};
        int at = 0;
        for (int k = 0; k < 3; ++k) {
            for (int i = 0; i < widths[k]; ++i, ++at) {
                if (p[at] < '0' || p[at] > '9')
                    fail(dbiErrCorrupt, "Niepoprawna data w polu " + f.name + " tabeli " + path_);
                v[k] = v[k] * 10 + (p[at] - '0');
            }
        }
        double dt = 0;
        if (!core::TryEncodeDate(v[0], v[1], v[2], dt))
            fail(dbiErrCorrupt, "Niepoprawna data w polu " + f.name + " tabeli " + path_);
        return core::Variant::fromDateTime(dt);
    }
    case 'L':
        switch (p[0]) {
        case 'T': case 't': case 'Y': case 'y': return core::Variant(true);
        case 'F': case 'f': case 'N': case 'n': return core::Variant(false);
        default: return core::Variant();
        }
    case 'M': {
        if (blank(p, n))
            return core::Variant(std::string());
        Digits d;
        if (!readDigits(p, n, d) || d.neg || d.fracDigits || d.whole > 0xFFFFFFFFu)
            fail(dbiErrCorrupt, "Niepoprawny numer bloku notatki w polu " + f.name + " tabeli " + path_);
        if (d.whole == 0 || !memo_)
            return core::Variant(std::string());
        std::string bytes = memo_->read(uint32_t(d.whole));
        return core::Variant(toText(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    }
    default:
        return core::Variant();
    }
}

void DbfFile::decode(const uint8_t* record, std::vector<core::Variant>& out) const
{
    out.resize(fields_.size());
    for (std::size_t i = 0; i < fields_.size(); ++i)
        out[i] = decodeField(record, int(i));
}

// --- writing -------------------------------------------------------------------------------

void DbfFile::requireWritable() const
{
    if (mode_ != ReadWrite || fd_ < 0)
        fail(dbiErrWrite, "Tabela " + path_ + " jest otwarta tylko do odczytu");
}

namespace {

// Right-aligned decimal text of raw / 10^scale with `decimals` places, rounded half away
// from zero; empty when it does not fit the width.
std::string fixedText(__int128 raw, int scale, int decimals, int width)
{
    bool neg = raw < 0;
    if (neg)
        raw = -raw;
    if (decimals < scale) {
        __int128 div = 1;
        for (int i = decimals; i < scale; ++i)
            div *= 10;
        raw = (raw + div / 2) / div;
    } else {
        for (int i = scale; i < decimals; ++i)
            raw *= 10;
    }
    std::string digits;
    do {
        digits += char('0' + int(raw % 10));
        raw /= 10;
    } while (raw > 0);
    while (int(digits.size()) <= decimals)
        digits += '0';
    std::reverse(digits.begin(), digits.end());
    std::string s = decimals > 0 ? digits.substr(0, digits.size() - std::size_t(decimals)) + "." +
                                       digits.substr(digits.size() - std::size_t(decimals))
                                 : digits;
    bool zero = s.find_first_not_of("0.") == std::string::npos;
    if (neg && !zero)
        s = "-" + s;
    if (int(s.size()) > width)
        return {};
    return std::string(std::size_t(width) - s.size(), ' ') + s;
}

} // namespace

void DbfFile::encode(const std::vector<core::Variant>& values, std::vector<uint8_t>& rec,
                     std::vector<std::pair<int, std::string>>& memos) const
{
    if (values.size() > fields_.size())
        fail(dbiErrValueFit, "Za dużo wartości dla rekordu tabeli " + path_ + " (" + std::to_string(values.size()) +
                                 ", pól: " + std::to_string(fields_.size()) + ")");
    rec.assign(header_.recordLength, ' ');
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const FieldDesc& f = fields_[i];
        uint8_t* p = rec.data() + f.offset;
        core::Variant v = i < values.size() ? values[i] : core::Variant();
        // An empty text is no value for a number, date or logical field (it is stored blank).
        if (f.type != 'C' && f.type != 'M' && v.isString() && core::Trim(v.toString()).empty())
            v = core::Variant();
        if (v.isNull()) {
            if (f.type == 'L')
                p[0] = '?';
            continue;
        }
        auto doesNotFit = [&](const std::string& text) {
            fail(dbiErrValueFit, "Wartość " + text + " nie mieści się w polu " + f.name + " (" +
                                     std::to_string(f.length) + (f.decimals ? "," + std::to_string(f.decimals) : "") +
                                     ") tabeli " + path_);
        };
        try {
            switch (f.type) {
            case 'C': {
                std::string bytes = rawText_ ? v.toString() : fromText(v.toString());
                std::memcpy(p, bytes.data(), std::min<std::size_t>(bytes.size(), std::size_t(f.length)));
                break;
            }
            case 'N': case 'F': {
                std::string text;
                if (v.type() == core::VarType::Currency) {
                    text = fixedText(v.toCurrency().raw(), 4, f.decimals, f.length);
                } else if (v.type() == core::VarType::Int || v.type() == core::VarType::Int64 || v.type() == core::VarType::Bool) {
                    text = fixedText(v.toInt64(), 0, f.decimals, f.length);
                } else {
                    double d = v.toDouble();
                    if (!std::isfinite(d))
                        doesNotFit(v.toString());
                    const std::string digits = core::CFloatText(d, 'f', f.decimals);
                    if (int(digits.size()) <= f.length)
                        text = std::string(std::size_t(f.length) - digits.size(), ' ') + digits;
                    if (text.find_first_not_of(" -0.") == std::string::npos)   // no "-0.00"
                        std::replace(text.begin(), text.end(), '-', ' ');
                }
                if (text.empty() || int(text.size()) != f.length)
                    doesNotFit(v.toString());
                std::memcpy(p, text.data(), text.size());
                break;
            }
            case 'D': {
                int y = 0, m = 0, d = 0;
                core::DecodeDate(v.toDateTime(), y, m, d);
                if (y < 1 || y > 9999)
                    doesNotFit(v.toString());
                char buf[16];
                std::snprintf(buf, sizeof buf, "%04d%02d%02d", y, m, d);
                std::memcpy(p, buf, 8);
                break;
            }
            case 'L':
                p[0] = v.toBool() ? 'T' : 'F';
                break;
            case 'M': {
                std::string text = v.toString();
                if (!text.empty())
                    memos.emplace_back(int(i), fromText(text));
                break;
            }
            default:
                break;
            }
        } catch (const EDBEngineError&) {
            throw;
        } catch (const core::Exception& e) {
            fail(dbiErrValueFit, "Niepoprawna wartość pola " + f.name + " tabeli " + path_ + ": " + e.message());
        }
    }
    rec[0] = ' ';
}

void DbfFile::writeMemos(std::vector<uint8_t>& rec, const std::vector<std::pair<int, std::string>>& memos)
{
    for (const auto& [field, bytes] : memos) {
        if (!memo_)
            fail(dbiErrNotFound, "Tabela " + path_ + " nie ma pliku notatek");
        uint32_t block = memo_->write(bytes, *this);
        const FieldDesc& f = fields_[std::size_t(field)];
        char buf[16];
        std::snprintf(buf, sizeof buf, "%*u", f.length, block);
        std::memcpy(rec.data() + f.offset, buf, std::size_t(f.length));
    }
}

void DbfFile::writeAt(const void* data, std::size_t n, uint64_t offset)
{
    if (!pwriteAll(fd_, data, n, offset))
        fail(dbiErrWrite, "Błąd zapisu tabeli " + path_ + ": " + std::strerror(errno));
}

void DbfFile::writeHeaderCount(uint32_t count)
{
    int y = 0, m = 0, d = 0;
    core::DecodeDate(core::Date(), y, m, d);
    uint8_t h[7];
    h[0] = uint8_t(std::clamp(y - 1900, 0, 255));
    h[1] = uint8_t(m);
    h[2] = uint8_t(d);
    put32(h + 3, count);
    writeAt(h, sizeof h, 1);
    header_.recordCount = count;
    header_.year = 1900 + h[0];
    header_.month = m;
    header_.day = d;
}

uint32_t DbfFile::append(const std::vector<core::Variant>& values) { return appendAll({values}); }

uint32_t DbfFile::appendAll(const std::vector<std::vector<core::Variant>>& rows)
{
    requireWritable();
    std::vector<std::vector<uint8_t>> recs(rows.size());
    std::vector<std::vector<std::pair<int, std::string>>> memos(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        encode(rows[i], recs[i], memos[i]);
    Lock lock(*this, F_WRLCK);
    const uint32_t count = currentCount(true);
    if (rows.empty())
        return count;
    std::vector<uint8_t> all;
    all.reserve(rows.size() * header_.recordLength + 1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        writeMemos(recs[i], memos[i]);
        all.insert(all.end(), recs[i].begin(), recs[i].end());
    }
    all.push_back(kEof);
    // The records go down behind an end mark in the first one's flag byte, so that readers
    // that stop at the mark, not at the header's count, see none of them until that byte is
    // written; the header then counts them.
    const uint64_t at = uint64_t(header_.headerLength) + uint64_t(count) * header_.recordLength;
    const uint8_t flag = all[0];
    all[0] = kEof;
    writeAt(all.data(), all.size(), at);
    writeAt(&flag, 1, at);
    writeHeaderCount(count + uint32_t(rows.size()));
    return count;
}

std::vector<core::Variant> DbfFile::byName(const NamedValues& values) const
{
    std::vector<core::Variant> row(fields_.size());
    for (const auto& [name, value] : values) {
        int i = fieldIndex(name);
        if (i < 0)
            fail(dbiErrNoField, "Tabela " + path_ + " nie ma pola " + name);
        row[std::size_t(i)] = value;
    }
    return row;
}

uint32_t DbfFile::append(const NamedValues& values) { return append(byName(values)); }

void DbfFile::update(uint32_t index, const std::vector<core::Variant>& values)
{
    requireWritable();
    std::vector<uint8_t> rec;
    std::vector<std::pair<int, std::string>> memos;
    encode(values, rec, memos);
    Lock lock(*this, F_WRLCK);
    uint32_t count = currentCount(true);
    if (index >= count)
        fail(dbiErrRecord, "Rekord " + std::to_string(index + 1) + " nie istnieje w tabeli " + path_);
    writeMemos(rec, memos);
    writeAt(rec.data() + 1, rec.size() - 1, uint64_t(header_.headerLength) + uint64_t(index) * header_.recordLength + 1);
    writeHeaderCount(count);
}

void DbfFile::setDeleted(uint32_t index, bool deleted)
{
    requireWritable();
    Lock lock(*this, F_WRLCK);
    uint32_t count = currentCount(true);
    if (index >= count)
        fail(dbiErrRecord, "Rekord " + std::to_string(index + 1) + " nie istnieje w tabeli " + path_);
    uint8_t flag = deleted ? '*' : ' ';
    writeAt(&flag, 1, uint64_t(header_.headerLength) + uint64_t(index) * header_.recordLength);
    writeHeaderCount(count);
}

bool DbfFile::replaceWhenEmpty(const std::string& templatePath)
{
    requireWritable();
    if (memo_)
        fail(dbiErrWrite, "Tabeli z notatkami " + path_ + " nie można odnowić ze wzorca");
    std::vector<uint8_t> fresh;
    {
        const std::string native = core::nativePath(templatePath);
        int t = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
        if (t < 0)
            fail(errno == ENOENT ? dbiErrNotFound : dbiErrOpen,
                 "Nie można otworzyć wzorca tabeli " + templatePath + ": " + std::strerror(errno));
        struct stat st {};
        bool ok = ::fstat(t, &st) == 0 && st.st_size < (1 << 20);
        if (ok) {
            fresh.resize(std::size_t(st.st_size));
            ok = ::pread(t, fresh.data(), fresh.size(), 0) == ssize_t(fresh.size());
        }
        ::close(t);
        if (!ok)
            fail(dbiErrOpen, "Błąd odczytu wzorca tabeli " + templatePath);
    }
    std::vector<FieldDesc> fields;
    Header h = parseHeader(fresh.data(), fresh.size(), fields);
    bool same = h.recordCount == 0 && h.headerLength == header_.headerLength &&
                h.recordLength == header_.recordLength && fields.size() == fields_.size();
    for (std::size_t i = 0; same && i < fields.size(); ++i)
        same = fields[i].name == fields_[i].name && fields[i].type == fields_[i].type &&
               fields[i].length == fields_[i].length && fields[i].decimals == fields_[i].decimals;
    if (!same)
        fail(dbiErrCorrupt, "Wzorzec " + templatePath + " nie jest pustą tabelą o układzie tabeli " + path_);

    Lock lock(*this, F_WRLCK);
    const uint32_t count = currentCount(true);
    // A record the header counts that is not whole yet is still to come.
    if (wholeRecords() < count)
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t flag = 0;
        if (::pread(fd_, &flag, 1, off_t(uint64_t(header_.headerLength) + uint64_t(i) * header_.recordLength)) != 1)
            fail(dbiErrCorrupt, "Uszkodzona tabela " + path_ + ": brak rekordu " + std::to_string(i + 1));
        if (flag != '*')
            return false;
    }
    std::vector<uint8_t> old(fresh.size());
    const ssize_t had = ::pread(fd_, old.data(), old.size(), 0);
    if (had < 0)
        fail(dbiErrOpen, "Błąd odczytu tabeli " + path_ + ": " + std::strerror(errno));
    old.resize(std::size_t(had));
    auto restore = [&](const char* what) {
        const std::string reason = std::strerror(errno);
        pwriteAll(fd_, old.data(), old.size(), 0);
        fail(dbiErrWrite, std::string(what) + " " + path_ + ": " + reason);
    };
    if (!pwriteAll(fd_, fresh.data(), fresh.size(), 0))
        restore("Błąd zapisu tabeli");
    if (::ftruncate(fd_, off_t(fresh.size())) != 0)
        restore("Nie można skrócić tabeli");
    header_ = h;
    return true;
}

} // namespace dbf
