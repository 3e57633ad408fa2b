/*
 * Keeps a process-wide list of document texts and does the trimming needed to join RTF pieces.
 * Lengths are counted in characters while string positions are bytes, so the code converts between
 * them through the size of a cut-off head.
 */
#include "printing/PrintBuffer.h"

#include "core/Text.h"

namespace prn {

namespace {
const std::string kPageBreak = "\\page";
}

PrintBuffer& PrintBuffer::getInstance()
{
    static PrintBuffer buffer;
    return buffer;
}

void PrintBuffer::add(const std::string& text, bool plain)
{
    if (!plain && !lines_.empty())
    {
        std::string& last = lines_[lines_.count() - 1];
        const long n = long(core::charLength(last));
        // An entry of ten characters keeps six; one of four or fewer becomes empty but stays in
        // the list.
        last = n <= 4 ? std::string() : core::charLeft(last, n - 4);
    }
    lines_.add(text);
}

std::string PrintBuffer::cutRtfHeader(const std::string& text)
{
    std::string s = text;
    const auto gen = s.find("{\\*\\generator");
    if (gen != std::string::npos)
        s.erase(0, gen);
    const auto end = s.find(";}");
    // Without the end of the generator group nothing more is cut.
    if (end == std::string::npos)
        return s;
    std::size_t cut = end + 2;
    if (cut < s.size())
    {
        std::size_t pos = cut;
        // Steps over one whole UTF-8 character, which may take several bytes.
        core::utf8Next(s, pos);
        cut = pos;
    }
    return s.substr(cut);
}

std::string PrintBuffer::removePageBreaksInTail(const std::string& text, long tail)
{
    const long n = long(core::charLength(text));
    const long keep = n > tail ? n - tail : 0;
    const std::string head = core::charLeft(text, keep);
    return head + core::StringReplaceAll(text.substr(head.size()), kPageBreak, "");
}

void PrintBuffer::copyTo(core::StringList& list, bool raw) const
{
    list = lines_;
    if (raw)
        return;
    for (int i = list.count() - 1; i >= 0; --i)
    {
        const std::string& entry = list[i];
        const long n = long(core::charLength(entry));
        // The tail searched depends on the length: 51 characters give 50, 45 give 40, and 20 or
        // fewer are searched whole.
        const long tail = n > 50 ? 50 : n > 40 ? 40 : n > 30 ? 30 : n > 20 ? 20 : n;
        const std::string head = core::charLeft(entry, n - tail);
        if (entry.find(kPageBreak, head.size()) != std::string::npos)
        {
            list[i] = removePageBreaksInTail(entry, tail);
            return;
        }
    }
}

}  // namespace prn
