#include "printing/PageFile.h"

#include "core/Exception.h"
#include "core/Files.h"

#include <charconv>
#include <cstdio>
#include <sstream>
#include <vector>

namespace prn {

namespace {

// Compared whole with the first line on loading, so changing it makes files saved earlier
// unreadable.
const char* kHeader = "VELMORA-QRP 1";

// Tabs and line ends separate fields and records, so inside text they become two-character
// sequences. The backslash is doubled too; otherwise a text holding a backslash followed by t
// would come back as a tab.
std::string escape(const std::string& s)
{
    std::string o;
    for (char c : s)
        switch (c)
        {
        case '\\': o += "\\\\"; break;
        case '\t': o += "\\t"; break;
        case '\n': o += "\\n"; break;
        case '\r': o += "\\r"; break;
        default: o += c;
        }
    return o;
}

std::string unescape(const std::string& s)
{
    std::string o;
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        // A backslash at the very end has no partner and is kept as it is. Before a letter other
        // than t, n or r it is dropped, which also turns a doubled backslash into one.
        if (s[i] != '\\' || i + 1 == s.size())
        {
            o += s[i];
            continue;
        }
        const char c = s[++i];
        o += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
    }
    return o;
}

std::string num(double v)
{
    char buf[32];
    // Gives the shortest text that reads back as the same double, with a point whatever the
    // locale. Such text needs at most 24 characters, so the buffer suffices.
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Empty fields are kept and the result has at least one element, so the caller may read element 0
// without a check.
std::vector<std::string> fields(const std::string& line)
{
    std::vector<std::string> f;
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t tab = line.find('\t', start);
        f.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return f;
        start = tab + 1;
    }
}

// A cursor over the fields of one line. It starts at 1 because field 0 is the tag, and the caller
// resets it for each line. The path is held by reference and must outlive the reader.
struct Reader {
    const std::string& path;
    std::vector<std::string> f;
    std::size_t next = 1;

    [[noreturn]] void bad() const
    {
        throw core::Exception("Plik " + path + " nie jest zapisanym raportem podglądu wydruku");
    }
    const std::string& text()
    {
        if (next >= f.size())
            bad();
        return f[next++];
    }
    double real()
    {
        const std::string& s = text();
        double v = 0;
        const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
        // The number must fill the whole field: "12x" parses as 12 but stops before the x and is
        // refused.
        if (r.ec != std::errc() || r.ptr != s.data() + s.size())
            bad();
        return v;
    }
    long long integer()
    {
        const std::string& s = text();
        long long v = 0;
        const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
        if (r.ec != std::errc() || r.ptr != s.data() + s.size())
            bad();
        return v;
    }
    int range(int lo, int hi)
    {
        // The bounds are checked on the wide value, before narrowing to int could bring a huge
        // number into range.
        const long long v = integer();
        if (v < lo || v > hi)
            bad();
        return int(v);
    }
};

}  // namespace

void savePageFile(const PageList& pages, const std::string& path)
{
    std::string out = std::string(kHeader) + "\n";
    out += "T\t" + escape(pages.Title) + "\n";
    for (const Page& p : pages.Pages)
    {
        out += "P\t" + num(p.width) + "\t" + num(p.height) + "\n";
        for (const PageItem& i : p.items)
        {
            // The order of these fields is the file format: loadPageFile reads them back in the
            // same sequence. Kind and alignment are stored as numbers, so reordering their enums
            // would change the meaning of saved files.
            out += "I\t" + std::to_string(int(i.kind)) + "\t" + num(i.x) + "\t" + num(i.y) + "\t" + num(i.w) + "\t" +
                   num(i.h) + "\t" + std::to_string(int(i.align)) + "\t" + std::to_string(i.filled) + "\t" +
                   std::to_string(i.fill) + "\t" + std::to_string(i.framed) + "\t" + num(i.penWidth) + "\t" +
                   std::to_string(i.penColor) + "\t" + escape(i.font.Name) + "\t" + std::to_string(i.font.Size) +
                   "\t" + std::to_string(i.font.Color) + "\t" + std::to_string(i.font.Bold) + "\t" +
                   std::to_string(i.font.Italic) + "\t" + std::to_string(i.font.Underline) + "\t" +
                   std::to_string(i.font.StrikeOut) + "\t" + escape(i.text) + "\n";
        }
    }
    core::writeFileBytes(path, out);
}

PageList loadPageFile(const std::string& path)
{
    std::istringstream in(core::readFileBytes(path));
    std::string line;
    Reader r{path, {}};
    if (!std::getline(in, line) || line != kHeader)
        r.bad();
    PageList pages;
    while (std::getline(in, line))
    {
        if (line.empty())
            continue;
        r.f = fields(line);
        r.next = 1;
        const std::string& tag = r.f[0];
        if (tag == "T")
            pages.Title = unescape(r.text());
        else if (tag == "P")
        {
            Page p;
            p.width = r.real();
            p.height = r.real();
            // Written as a negation so that NaN, which from_chars accepts, is refused as well.
            if (!(p.width > 0 && p.height > 0))
                r.bad();
            pages.Pages.push_back(std::move(p));
        }
        else if (tag == "I" && !pages.Pages.empty())
        {
            PageItem i;
            i.kind = PageItem::Kind(r.range(0, 2));
            i.x = r.real();
            i.y = r.real();
            i.w = r.real();
            i.h = r.real();
            i.align = ui::Alignment(r.range(0, 2));
            i.filled = r.range(0, 1);
            i.fill = ui::Color(r.integer());
            i.framed = r.range(0, 1);
            i.penWidth = r.real();
            i.penColor = ui::Color(r.integer());
            i.font.Name = unescape(r.text());
            i.font.Size = r.range(1, 1000);
            i.font.Color = ui::Color(r.integer());
            i.font.Bold = r.range(0, 1);
            i.font.Italic = r.range(0, 1);
            i.font.Underline = r.range(0, 1);
            i.font.StrikeOut = r.range(0, 1);
            i.text = unescape(r.text());
            // The text is field 19, so next must now be 20, the record's full length; surplus
            // fields mean a foreign file.
            if (r.next != r.f.size())
                r.bad();
            pages.Pages.back().items.push_back(std::move(i));
        }
        else
            r.bad();
    }
    return pages;
}

}  // namespace prn
