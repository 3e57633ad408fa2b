/*
 * Reads and edits INI text as a list of lines, so that comments, blank lines and unknown text
 * survive an update. A query or change starts with load(), which decodes the whole content into a
 * Content; its findSection and findKey locate lines by index, and a change ends with store(),
 * which encodes everything again. Nothing parsed is kept between calls. Most typed readers and all
 * typed writers are thin layers over readString and writeString, while readBool does its own
 * lookup.
 */
#include "core/IniFile.h"

#include <cerrno>

#include "core/CodePage.h"
#include "core/Convert.h"
#include "core/DateTimeFormat.h"
#include "core/Files.h"
#include "core/Text.h"

namespace core {

namespace {

// Decides the encoding in load() and is put back by store(), since it is stripped from the lines
// in between.
const std::string kUtf8Bom = "\xEF\xBB\xBF";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string trimBlanks(std::string_view s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return std::string(s.substr(b, e - b));
}

// Ignores case but not blanks; sectionOf and keyOf have already trimmed the names taken from the
// file.
bool sameName(std::string_view a, std::string_view b) { return AnsiUpperCase(a) == AnsiUpperCase(b); }

// "[name]" → name, else false.
bool sectionOf(std::string_view line, std::string& name)
{
    // Text after the first ']' is ignored, so "[a] x" names section "a", and "[]" is a header with
    // an empty name. On false, name keeps its old content.
    const std::string t = trimBlanks(line);
    if (t.size() < 2 || t.front() != '[')
        return false;
    const std::size_t close = t.find(']');
    if (close == std::string::npos)
        return false;
    name = trimBlanks(std::string_view(t).substr(1, close - 1));
    return true;
}

// "key=value" → key and raw value, else false. Comment lines are not keys.
bool keyOf(std::string_view line, std::string& key, std::string& value)
{
    // Splits at the first '=', so "a=b=c" gives key "a" and value "b=c". Quotes stay in the value,
    // and a ';' after the '=' belongs to it. A line that starts with '[' but lacks the ']' is
    // neither header nor key.
    const std::string t = trimBlanks(line);
    if (t.empty() || t[0] == ';' || t[0] == '[')
        return false;
    const std::size_t eq = t.find('=');
    if (eq == std::string::npos)
        return false;
    key = trimBlanks(std::string_view(t).substr(0, eq));
    value = trimBlanks(std::string_view(t).substr(eq + 1));
    return !key.empty();
}

// Removes one matching pair only, after the outer blanks are gone, so quotes can protect blanks
// inside a value. The length test leaves a single quote character alone.
std::string unquote(std::string v)
{
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// A line break left in a value would come back from the next load as a separate line, perhaps a
// key or a header. CR LF becomes two blanks.
std::string oneLine(std::string_view v)
{
    std::string r(v);
    for (char& c : r)
        if (c == '\r' || c == '\n')
            c = ' ';
    return r;
}

} // namespace

// The decoded text of one load. Indexes from the find methods hold only until lines is changed.
// The utf8 flag carries the encoding found by load() over to store().
struct IniFile::Content {
    std::vector<std::string> lines; // UTF-8, without line ends
    bool utf8 = false;

    // Index range [begin, end) of the first section with that name; begin = header line.
    bool findSection(std::string_view section, std::size_t& begin, std::size_t& end) const
    {
        // A section ends at the next header, even one with the same name, so repeated sections are
        // not merged: only the first is seen. For "[A]", "x=1", "[B]" the range of A is 0 to 2.
        // Reusing name in the inner loop is fine because the match is already decided.
        std::string name;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (sectionOf(lines[i], name) && sameName(name, section)) {
                begin = i;
                end = i + 1;
                while (end < lines.size() && !sectionOf(lines[end], name))
                    ++end;
                return true;
            }
        }
        return false;
    }

    // The first matching key in the first matching section wins. The outputs at and value are set
    // only when true is returned.
    bool findKey(std::string_view section, std::string_view key, std::size_t& at, std::string* value = nullptr) const
    {
        std::size_t b, e;
        if (!findSection(section, b, e))
            return false;
        std::string k, v;
        for (std::size_t i = b + 1; i < e; ++i)
            if (keyOf(lines[i], k, v) && sameName(k, key)) {
                at = i;
                if (value)
                    *value = v;
                return true;
            }
        return false;
    }
};

IniFile::IniFile(std::string fileName) : fileName_(std::move(fileName)) {}

IniFile IniFile::inMemory(std::string bytes)
{
    // The name is just a label here; a non-null memory_ is what sends load() and store() to the
    // buffer. Copies of the object share that buffer, so a write through one shows in the others.
    IniFile f("(pamięć)");
    f.memory_ = std::make_shared<std::string>(std::move(bytes));
    return f;
}

IniFile::Content IniFile::load() const
{
    Content c;
    std::string bytes;
    if (memory_) {
        bytes = *memory_;
    } else {
        try {
            bytes = readFileBytes(fileName_);
        } catch (const EInOutError&) {
            return c; // a missing or unreadable file reads as empty
        }
    }
    // Without the BOM the bytes are taken as Windows-1250, so lines hold UTF-8 in either case.
    if (bytes.starts_with(kUtf8Bom)) {
        c.utf8 = true;
        bytes.erase(0, kUtf8Bom.size());
    } else {
        bytes = fromCp1250(bytes);
    }
    // CR LF, a lone LF and a lone CR each end a line; the pair must be skipped as one, or a blank
    // line would appear after each line. A line break at the very end adds no empty line.
    std::size_t p = 0;
    while (p < bytes.size()) {
        std::size_t e = bytes.find_first_of("\r\n", p);
        if (e == std::string::npos) {
            c.lines.push_back(bytes.substr(p));
            break;
        }
        c.lines.push_back(bytes.substr(p, e - p));
        p = e + ((bytes[e] == '\r' && e + 1 < bytes.size() && bytes[e + 1] == '\n') ? 2 : 1);
    }
    return c;
}

void IniFile::store(const Content& c)
{
    // Line ends are made uniform: the last line gets CR LF too, even if it had none when loaded.
    std::string text;
    for (const auto& l : c.lines) {
        text += l;
        text += "\r\n";
    }
    if (memory_) {
        *memory_ = c.utf8 ? kUtf8Bom + text : toCp1250(text);
        return;
    }
    try {
        writeFileBytes(fileName_, c.utf8 ? kUtf8Bom + text : toCp1250(text));
    } catch (const EInOutError& e) {
        // Turns the file error into the INI type, so callers of the write methods can catch that
        // one.
        throw EIniFileException("Nie można zapisać pliku " + fileName_ + ": " + e.message());
    }
}

std::string IniFile::readString(std::string_view section, std::string_view key, std::string_view def) const
{
    const Content c = load();
    std::size_t at;
    std::string v;
    // The default comes back untouched, without unquoting. A key that is present with an empty
    // value gives an empty string, not the default.
    if (!c.findKey(section, key, at, &v))
        return std::string(def);
    return unquote(v);
}

int IniFile::readInteger(std::string_view section, std::string_view key, int def) const
{
    const std::string v = readString(section, key, "");
    // Asking with an empty default makes a missing key and an empty value look alike; both give
    // def. The float and date readers do the same.
    return v.empty() ? def : StrToIntDef(v, def);
}

bool IniFile::readBool(std::string_view section, std::string_view key, bool def, IniBool policy) const
{
    // Looks the key up itself because a missing key and an empty value differ here: with
    // ExactlyOne the empty value is false, while the missing key gives def.
    const Content c = load();
    std::size_t at;
    std::string v;
    if (!c.findKey(section, key, at, &v))
        return def;
    v = unquote(v);
    if (policy == IniBool::ExactlyOne)
        return v == "1";
    if (v.empty())
        return def;
    // Text that is no integer gives def, as def goes in as 1 or 0. A "2" is true here but false
    // under ExactlyOne.
    return StrToIntDef(v, def ? 1 : 0) != 0;
}

double IniFile::readFloat(std::string_view section, std::string_view key, double def) const
{
    const std::string v = readString(section, key, "");
    return v.empty() ? def : StrToFloatDef(v, def);
}

TDateTime IniFile::readDateTime(std::string_view section, std::string_view key, TDateTime def) const
{
    const std::string v = readString(section, key, "");
    return v.empty() ? def : StrToDateTimeDef(v, def);
}

TDateTime IniFile::readDate(std::string_view section, std::string_view key, TDateTime def) const
{
    const std::string v = readString(section, key, "");
    return v.empty() ? def : StrToDateDef(v, def);
}

TDateTime IniFile::readTime(std::string_view section, std::string_view key, TDateTime def) const
{
    const std::string v = readString(section, key, "");
    TDateTime t;
    // The order matters: t is read only after a successful parse.
    return !v.empty() && TryStrToTime(v, t) ? t : def;
}

void IniFile::writeString(std::string_view section, std::string_view key, std::string_view value)
{
    Content c = load();
    const std::string k = oneLine(Trim(key));
    const std::string line = k + "=" + oneLine(value);
    std::size_t at;
    if (c.findKey(section, key, at)) {
        // Keep the spelling of the key as the file has it.
        std::string oldKey, oldValue;
        keyOf(c.lines[at], oldKey, oldValue);
        std::string same = oldKey + "=" + oneLine(value);
        // The line as it stands: the file is not written again (each write waits for the disk).
        if (same == c.lines[at])
            return;
        c.lines[at] = std::move(same);
    } else {
        std::size_t b, e;
        if (c.findSection(section, b, e)) {
            // After the last non-blank line of the section.
            std::size_t insertAt = e;
            // Keeps the blank lines before the next header below the new key. Stopping at b + 1
            // puts the key directly under the header when the section holds nothing else.
            while (insertAt > b + 1 && trimBlanks(c.lines[insertAt - 1]).empty())
                --insertAt;
            c.lines.insert(c.lines.begin() + static_cast<std::ptrdiff_t>(insertAt), line);
        } else {
            std::string header(1, '[');
            header += oneLine(section);
            header += ']';
            c.lines.push_back(std::move(header));
            c.lines.push_back(line);
        }
    }
    store(c);
}

void IniFile::writeInteger(std::string_view section, std::string_view key, int value)
{
    writeString(section, key, std::to_string(value));
}

void IniFile::writeBool(std::string_view section, std::string_view key, bool value)
{
    // Both IniBool policies read these two texts back alike.
    writeString(section, key, value ? "1" : "0");
}

void IniFile::writeFloat(std::string_view section, std::string_view key, double value)
{
    writeString(section, key, FloatToStr(value));
}

void IniFile::writeDateTime(std::string_view section, std::string_view key, TDateTime value)
{
    writeString(section, key, DateTimeToStr(value));
}

void IniFile::writeDate(std::string_view section, std::string_view key, TDateTime value)
{
    writeString(section, key, DateToStr(value));
}

void IniFile::writeTime(std::string_view section, std::string_view key, TDateTime value)
{
    writeString(section, key, TimeToStr(value));
}

std::vector<std::string> IniFile::readSection(std::string_view section) const
{
    std::vector<std::string> r;
    const Content c = load();
    std::size_t b, e;
    if (!c.findSection(section, b, e))
        return r;
    std::string k, v;
    for (std::size_t i = b + 1; i < e; ++i)
        if (keyOf(c.lines[i], k, v))
            r.push_back(k);
    return r;
}

std::vector<std::string> IniFile::readSections() const
{
    std::vector<std::string> r;
    const Content c = load();
    std::string name;
    for (const auto& l : c.lines)
        if (sectionOf(l, name)) {
            // Repeated headers are listed once, ignoring case, in the spelling of the first.
            bool seen = false;
            for (const auto& s : r)
                seen = seen || sameName(s, name);
            if (!seen)
                r.push_back(name);
        }
    return r;
}

std::vector<std::string> IniFile::readSectionValues(std::string_view section) const
{
    std::vector<std::string> r;
    const Content c = load();
    std::size_t b, e;
    if (!c.findSection(section, b, e))
        return r;
    std::string k, v;
    for (std::size_t i = b + 1; i < e; ++i)
        if (keyOf(c.lines[i], k, v)) {
            // A repeated key shows the value of its first occurrence, as a lookup would.
            std::size_t at;
            std::string first;
            c.findKey(section, k, at, &first);
            r.push_back(k + "=" + unquote(first));
        }
    return r;
}

bool IniFile::sectionExists(std::string_view section) const
{
    std::size_t b, e;
    return load().findSection(section, b, e);
}

bool IniFile::valueExists(std::string_view section, std::string_view key) const
{
    std::size_t at;
    return load().findKey(section, key, at);
}

void IniFile::eraseSection(std::string_view section)
{
    Content c = load();
    std::size_t b, e;
    bool changed = false;
    // findSection gives only the first match, so the search is repeated until none is left; each
    // erase also makes the old indexes stale. Comments inside the range go with the section. If
    // nothing matched, nothing is written.
    while (c.findSection(section, b, e)) {
        c.lines.erase(c.lines.begin() + static_cast<std::ptrdiff_t>(b), c.lines.begin() + static_cast<std::ptrdiff_t>(e));
        changed = true;
    }
    if (changed)
        store(c);
}

void IniFile::deleteKey(std::string_view section, std::string_view key)
{
    Content c = load();
    std::size_t at;
    // Removes only the first occurrence, so a later duplicate in the same section becomes the one
    // that lookups find.
    if (!c.findKey(section, key, at))
        return;
    c.lines.erase(c.lines.begin() + static_cast<std::ptrdiff_t>(at));
    store(c);
}

} // namespace core
