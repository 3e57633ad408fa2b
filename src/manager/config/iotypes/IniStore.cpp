/*
 * Keeps an INI file in memory as ordered sections of entries and writes it back on request. The
 * constructor parses the file, reads go through find, and writes go through obtain, which adds a
 * section that is not there yet. Changes stay in memory until flush is called. Lines that are no
 * pair are stored as entries with an empty key, which lookups skip and flush puts back in place.
 */
#include "manager/config/iotypes/IniStore.h"

#include "core/CodePage.h"
#include "manager/config/Cp1250Text.h"
#include "core/Convert.h"
#include "core/Text.h"
#include "manager/config/iotypes/ConfigFile.h"

namespace mng {

namespace {

std::string trimBlanks(const std::string& s)
{
    auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

}  // namespace

IniStore::IniStore(std::string fileName) : fileName_(std::move(fileName))
{
    std::string bytes;
    if (!configfile::readBytes(fileName_, bytes))
        return;
    std::string text = cp1250ToText(bytes);
    Section* current = nullptr;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t lf = text.find('\n', start);
        std::size_t end = lf == std::string::npos ? text.size() : lf;
        std::string line = text.substr(start, end - start);
        // The CR is dropped here so that lines kept as they are do not gain a second one when
        // flush adds CR LF.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        start = lf == std::string::npos ? text.size() : lf + 1;

        std::string t = trimBlanks(line);
        if (!t.empty() && t[0] == '[') {
            // With the last bracket taken, "[a]b]" names the section "a]b". When none is found,
            // the rest of the line is the name.
            auto close = t.rfind(']');  // ids written into section names may hold ']'
            if (close == 0)
                close = std::string::npos;
            std::string name = trimBlanks(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
            // Set afresh at every header, since adding a section may move the others in memory. A
            // repeated header returns the first section, so its entries are merged there.
            current = &obtain(name);
            continue;
        }
        Entry entry;
        auto eq = t.find('=');
        // The equals sign must follow some key text, so "=x" is kept as a plain line. "a = b" is
        // stored as "a" and "b" and written back as "a=b".
        if (!t.empty() && t[0] != ';' && eq != std::string::npos && eq > 0) {
            entry.key = trimBlanks(t.substr(0, eq));
            entry.value = trimBlanks(t.substr(eq + 1));
        } else {
            entry.value = line;
        }
        (current ? current->entries : head_).push_back(std::move(entry));
    }
}

const IniStore::Section* IniStore::find(const std::string& name) const
{
    for (const Section& s : sections_)
        if (core::AnsiSameText(s.name, name))
            return &s;
    return nullptr;
}

// The one place that adds sections, which keeps names unique apart from letter case. The returned
// reference holds only until another section is added or erased.
IniStore::Section& IniStore::obtain(const std::string& name)
{
    if (const Section* s = find(name))
        return const_cast<Section&>(*s);
    sections_.push_back({name, {}});
    return sections_.back();
}

// The first matching key wins. A key that is present but empty returns an empty string, not def.
std::string IniStore::readString(const std::string& section, const std::string& key,
                                 const std::string& def) const
{
    const Section* s = find(section);
    if (!s || key.empty())
        return def;
    for (const Entry& e : s->entries)
        if (!e.key.empty() && core::AnsiSameText(e.key, key)) {
            // Quotes are removed on reading only, so flush still writes them. Both ends must
            // match: "'x'" gives x, while a lone quote stays.
            const std::string& v = e.value;
            if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
                return v.substr(1, v.size() - 2);
            return v;
        }
    return def;
}

int IniStore::readInteger(const std::string& section, const std::string& key, int def) const
{
    // A missing key reads as empty text, which is no number and so yields def.
    return core::StrToIntDef(readString(section, key, ""), def);
}

std::vector<std::pair<std::string, std::string>> IniStore::readSectionValues(const std::string& section) const
{
    std::vector<std::pair<std::string, std::string>> out;
    if (const Section* s = find(section))
        for (const Entry& e : s->entries)
            if (!e.key.empty())
                out.emplace_back(e.key, readString(section, e.key, ""));
    return out;
}

bool IniStore::sectionExists(const std::string& section) const
{
    return find(section) != nullptr;
}

// Replaces the value in place, keeping the entry's position, or appends a new entry at the
// section's end.
void IniStore::writeString(const std::string& section, const std::string& key, const std::string& value)
{
    Section& s = obtain(section);
    for (Entry& e : s.entries)
        if (!e.key.empty() && core::AnsiSameText(e.key, key)) {
            e.value = value;
            return;
        }
    s.entries.push_back({key, value});
}

void IniStore::writeInteger(const std::string& section, const std::string& key, int value)
{
    writeString(section, key, std::to_string(value));
}

void IniStore::eraseSection(const std::string& section)
{
    // Stopping at the first match is enough because obtain keeps names unique.
    for (auto it = sections_.begin(); it != sections_.end(); ++it)
        if (core::AnsiSameText(it->name, section)) {
            sections_.erase(it);
            return;
        }
}

const std::vector<std::string> IniStore::sectionNames() const
{
    std::vector<std::string> names;
    for (const Section& s : sections_)
        names.push_back(s.name);
    return names;
}

void IniStore::flush() const
{
    std::string text;
    auto put = [&text](const Entry& e) {
        // An empty key marks a kept line, whose whole text is in value.
        text += e.key.empty() ? e.value : e.key + "=" + e.value;
        text += "\r\n";
    };
    for (const Entry& e : head_)
        put(e);
    for (const Section& s : sections_) {
        text += "[" + s.name + "]\r\n";
        for (const Entry& e : s.entries)
            put(e);
    }
    configfile::writeBytes(fileName_, textToCp1250(text));
}

}  // namespace mng
