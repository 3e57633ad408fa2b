/*
 * Reads printer models from a file of fixed-size records, each a 32-byte name followed by
 * length-prefixed control sequences. The constructor indexes the names with their offsets, sorts
 * them and closes the file. select finds a model by name, reopens the file just long enough to
 * read that one record, and leaves its sequences ready for use. Indexes passed to nameAt or
 * readRecord therefore follow the sorted order, not the order in the file.
 */
#include "printing/text/VkorPrinters.h"

#include "core/CodePage.h"
#include "core/Files.h"
#include "core/StringList.h"
#include "core/Text.h"

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::string trimControls(std::string_view s)
{
    std::size_t b = 0, e = s.size();
    // Compared as unsigned, since letters above 127 may be negative as plain char and would be
    // trimmed away.
    while (b < e && static_cast<unsigned char>(s[b]) <= 32)
        ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32)
        --e;
    return std::string(s.substr(b, e - b));
}

// Full read at an offset; the count of bytes that came.
long readAt(int fd, long offset, unsigned char* buf, long n)
{
    long got = 0;
    while (got < n)
    {
        const ssize_t r = ::pread(fd, buf + got, std::size_t(n - got), offset + got);
        // Stops at the end of the file or on an error; callers tell both by a count below n.
        if (r <= 0)
            break;
        got += r;
    }
    return got;
}

// Decoded before upper-casing, so Polish letters compare without regard to case too.
std::string upperText(std::string_view ansi) { return core::AnsiUpperCase(core::fromCp1250(ansi)); }

}  // namespace

bytes_array prn_sequence::get(int i) const
{
    return i >= 0 && i < count ? seq_[std::size_t(i)] : bytes_array();
}

void prn_sequence::set(int i, const unsigned char* bytes, int n)
{
    if (i < 0 || i >= count)
        return;
    // Cleared first because appendRaw adds to what is already there.
    seq_[std::size_t(i)].clear();
    seq_[std::size_t(i)].appendRaw(bytes, n);
}

vkor_printers::vkor_printers() = default;

vkor_printers::vkor_printers(const std::string& fileName) : fileName_(fileName)
{
    if (open())
        loadIndex();
    close();
}

vkor_printers::~vkor_printers() { close(); }

bool vkor_printers::open()
{
    if (handle_ >= 0)
        return true;
    if (fileName_.empty())
        return false;
    handle_ = ::open(core::nativePath(fileName_).c_str(), O_RDONLY | O_CLOEXEC);
    // Detected while opening, because loadIndex needs the format to know where the first record
    // starts.
    if (handle_ >= 0)
        newFormat_ = detectFormat();
    return handle_ >= 0;
}

void vkor_printers::close()
{
    if (handle_ >= 0)
        ::close(handle_);
    handle_ = -1;
}

bool vkor_printers::detectFormat()
{
    unsigned char mark[3];
    return readAt(handle_, 0, mark, 3) == 3 && mark[0] == 7 && mark[1] == 7 && mark[2] == 7;
}

bool vkor_printers::loadIndex()
{
    index_.clear();
    unsigned char head[32];
    if (readAt(handle_, 0, head, 3) < 3)
        return false;
    // The newer format begins with the three marker bytes, which are skipped.
    long position = newFormat_ ? 3 : 0;
    // Offsets stay within a 32-bit position, as the file format keeps them.
    while (position <= 0x7FFFFFFF - 1024)
    {
        // A tail shorter than a name field ends the list.
        if (readAt(handle_, position, head, 32) < 32)
            break;
        const auto* b = reinterpret_cast<const char*>(head);
        // The name ends at the first zero byte, or fills all 32.
        const std::string_view raw(b, std::find(b, b + 32, '\0') - b);
        index_.push_back({int(position), trimControls(raw)});
        position += recordSize();
    }
    std::sort(index_.begin(), index_.end(), [](const _prn_defs& a, const _prn_defs& b) {
        return std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                                            [](char x, char y) { return static_cast<unsigned char>(x) < static_cast<unsigned char>(y); });
    });
    return true;
}

bool vkor_printers::readRecord(int i)
{
    // Reset here; select puts the right index back afterwards.
    selected_ = -1;
    if (!isValidIndex(i))
        return false;
    const int r = recordSize();
    ++reads_;
    if (readAt(handle_, index_[std::size_t(i)].position, buffer_, r) < r)
        return false;
    int p = 32;
    for (int s = 0; s < prn_sequence::count; ++s)
    {
        int n = 0;
        if (p < r)
        {
            n = buffer_[p];
            // A length running past the record is cut to what is left: with r = 100, p = 95 and a
            // length of 10, the 4 bytes 96 to 99 are taken. Sequences beyond the end become empty.
            if (p + n >= r)
                n = r - p - 1;
        }
        sequences_.set(s, p < r ? buffer_ + p + 1 : nullptr, n);
        // Steps over the length byte and its data: a length of 2 at 32 puts the next length at 35.
        p += n + 1;
    }
    return true;
}

bool vkor_printers::select(const std::string& name)
{
    const std::string key = core::AnsiUpperCase(trimControls(name));
    int found = -1;
    // With duplicate names the first in sorted order wins.
    for (std::size_t i = 0; i < index_.size(); ++i)
        if (upperText(index_[i].name) == key)
        {
            found = int(i);
            break;
        }
    if (found < 0)
        return false;
    if (found == selected_)
        return true;
    const int previous = selected_;
    const bool ok = open() && readRecord(found);
    // A failed read returns before sequences_ is touched, so they still belong to the previous
    // selection.
    selected_ = ok ? found : previous;
    close();
    return ok;
}

std::string vkor_printers::nameAt(int i) const
{
    return isValidIndex(i) ? core::fromCp1250(index_[std::size_t(i)].name) : std::string();
}

std::vector<std::string> vkor_printers::names() const
{
    std::vector<std::string> out;
    for (int i = 0; i < count(); ++i)
        out.push_back(nameAt(i));
    return out;
}

void vkor_printers::listNames(core::StringList& out) const
{
    out.clear();
    for (int i = 0; i < count(); ++i)
        out.add(nameAt(i));
}
