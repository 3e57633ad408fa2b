/*
 * Holds a list of strings that can be read as lines of text, as name=value pairs or as one
 * comma-separated line. Files pass through decodeText() and splitLines() on the way in, and
 * through text() and encodeText() on the way out, so the items themselves are meant to be UTF-8.
 * The pair methods keep no index: they search the items for the first '=' at each call, so plain
 * lines and pairs can share a list.
 */
#include "core/StringList.h"

#include <algorithm>

#include "core/CodePage.h"
#include "core/Exception.h"
#include "core/Files.h"
#include "core/Text.h"

namespace core {

// A byte order mark at the start wins over fallback and is dropped; fallback decides only for
// bytes without one.
std::string decodeText(std::string_view bytes, TextEncoding fallback)
{
    if (bytes.starts_with("\xEF\xBB\xBF"))
        return std::string(bytes.substr(3));
    if (bytes.starts_with("\xFF\xFE"))
        return fromUtf16le(bytes.substr(2));
    switch (fallback) {
    case TextEncoding::Utf8:
    case TextEncoding::Utf8Bom: return std::string(bytes);
    case TextEncoding::Utf16le: return fromUtf16le(bytes);
    case TextEncoding::Auto: {
        const bool nonAscii = std::any_of(bytes.begin(), bytes.end(),
                                          [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
        // Bytes that are all ASCII read the same either way. Other bytes count as UTF-8 only if
        // the whole text is valid, since Polish text in code page 1250 rarely is.
        return nonAscii && isValidUtf8(bytes) ? std::string(bytes) : fromCp1250(bytes);
    }
    default: return fromCp1250(bytes);
    }
}

std::string encodeText(std::string_view utf8, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8: return std::string(utf8);
    case TextEncoding::Utf8Bom: return "\xEF\xBB\xBF" + std::string(utf8);
    case TextEncoding::Utf16le: return "\xFF\xFE" + toUtf16le(utf8);
    // Auto ends here too, so it writes code page 1250.
    default: return toCp1250(utf8);
    }
}

std::string LoadTextFile(std::string_view path, TextEncoding fallback)
{
    return decodeText(readFileBytes(path), fallback);
}

void SaveTextFile(std::string_view path, std::string_view utf8, TextEncoding encoding)
{
    writeFileBytes(path, encodeText(utf8, encoding));
}

// Takes \r\n, \r and \n as line ends. "a\r\n\r\nb" gives "a", "" and "b", while a line end at the
// very end adds no empty item, so the output of text() splits back into the same items if none
// holds a line break.
std::vector<std::string> splitLines(std::string_view text)
{
    std::vector<std::string> r;
    std::size_t p = 0;
    while (p < text.size()) {
        const std::size_t e = text.find_first_of("\r\n", p);
        if (e == std::string_view::npos) {
            r.emplace_back(text.substr(p));
            break;
        }
        r.emplace_back(text.substr(p, e - p));
        p = e + ((text[e] == '\r' && e + 1 < text.size() && text[e + 1] == '\n') ? 2 : 1);
    }
    return r;
}

int StringList::add(std::string s)
{
    items_.push_back(std::move(s));
    return count() - 1;
}

void StringList::insert(int index, std::string s)
{
    // index equal to count() is allowed and appends.
    if (index < 0 || index > count())
        throw ERangeError("Indeks listy poza zakresem (" + std::to_string(index) + ")");
    items_.insert(items_.begin() + index, std::move(s));
}

void StringList::remove(int index)
{
    if (index < 0 || index >= count())
        throw ERangeError("Indeks listy poza zakresem (" + std::to_string(index) + ")");
    items_.erase(items_.begin() + index);
}

int StringList::indexOf(std::string_view s) const
{
    for (int i = 0; i < count(); ++i)
        if (AnsiSameText(items_[static_cast<std::size_t>(i)], s))
            return i;
    return -1;
}

void StringList::sort()
{
    // Stable, so items that compare equal keep their order.
    std::stable_sort(items_.begin(), items_.end(),
                     [](const std::string& a, const std::string& b) { return AnsiCompareText(a, b) < 0; });
}

std::string StringList::name(int index) const
{
    const std::string& s = (*this)[index];
    const std::size_t eq = s.find('=');
    return eq == std::string::npos ? std::string() : s.substr(0, eq);
}

std::string StringList::valueFromIndex(int index) const
{
    const std::string& s = (*this)[index];
    const std::size_t eq = s.find('=');
    return eq == std::string::npos ? std::string() : s.substr(eq + 1);
}

int StringList::indexOfName(std::string_view n) const
{
    for (int i = 0; i < count(); ++i) {
        const std::string& s = items_[static_cast<std::size_t>(i)];
        const std::size_t eq = s.find('=');
        if (eq != std::string::npos && AnsiSameText(std::string_view(s).substr(0, eq), n))
            return i;
    }
    return -1;
}

// A missing name and an empty value both give ""; indexOfName() tells them apart.
std::string StringList::value(std::string_view n) const
{
    const int i = indexOfName(n);
    return i < 0 ? std::string() : valueFromIndex(i);
}

void StringList::setValue(std::string_view n, std::string_view v)
{
    const int i = indexOfName(n);
    // An empty value deletes the line, so setValue() never stores "name=".
    if (v.empty()) {
        if (i >= 0)
            remove(i);
        return;
    }
    std::string line = std::string(n) + "=" + std::string(v);
    if (i >= 0)
        items_[static_cast<std::size_t>(i)] = std::move(line);
    else
        items_.push_back(std::move(line));
}

std::string StringList::text() const
{
    std::string r;
    for (const auto& s : items_) {
        r += s;
        r += "\r\n";
    }
    return r;
}

void StringList::setText(std::string_view text) { items_ = splitLines(text); }

std::string StringList::commaText() const
{
    std::string r;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (i)
            r += ',';
        const std::string& s = items_[i];
        // An empty item must be quoted too: a list with one empty item gives "" in quotes, while
        // an empty list gives no text at all.
        const bool quote = s.empty() || s.find_first_of(" ,\"") != std::string::npos ||
                           std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 32; });
        if (quote)
            r += '"' + StringReplaceAll(s, "\"", "\"\"") + '"';
        else
            r += s;
    }
    return r;
}

// Blanks separate items as commas do, so a b,c gives three items, and a,,b gives an empty one in
// the middle. Control characters count as blanks outside quotes.
void StringList::setCommaText(std::string_view t)
{
    items_.clear();
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < t.size() && static_cast<unsigned char>(t[i]) <= 32)
            ++i;
    };
    skipBlanks();
    while (i < t.size()) {
        std::string item;
        if (t[i] == '"') {
            ++i;
            while (i < t.size()) {
                if (t[i] == '"') {
                    // A doubled quote stands for one quote in the item; a single one ends the
                    // quoted part.
                    if (i + 1 < t.size() && t[i + 1] == '"') {
                        item += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += t[i++];
            }
            // Text directly after the closing quote still belongs to the item: "a b"c gives a bc.
            while (i < t.size() && t[i] != ',' && static_cast<unsigned char>(t[i]) > 32)
                item += t[i++];
        } else {
            while (i < t.size() && t[i] != ',' && static_cast<unsigned char>(t[i]) > 32)
                item += t[i++];
        }
        items_.push_back(item);
        skipBlanks();
        if (i < t.size() && t[i] == ',') {
            ++i;
            skipBlanks();
            // A comma at the end announces one more item, which the loop would not reach: a, gives
            // "a" and "".
            if (i == t.size())
                items_.emplace_back();
        }
    }
}

void StringList::loadFromFile(std::string_view path, TextEncoding fallback)
{
    // The file is read and decoded before the items are replaced, so the list keeps its content
    // when reading raises.
    setText(LoadTextFile(path, fallback));
}

void StringList::saveToFile(std::string_view path, TextEncoding encoding) const
{
    SaveTextFile(path, text(), encoding);
}

} // namespace core
