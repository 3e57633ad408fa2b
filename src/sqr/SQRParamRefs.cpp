/*
 * Finds colon references in script lines and either lists their names or puts values in their
 * place. Collecting and substituting both walk a line with readName(), which relies on isMarker(),
 * so they agree on what a reference is. Lines are converted to 32-bit characters first, so a
 * letter of two UTF-8 bytes counts as one position.
 */
#include "sqr/SQRParamRefs.h"

#include "core/Text.h"

namespace sqr {

namespace {

std::u32string toChars(const std::string& s) { return core::toU32(s); }
std::string toUtf8(std::u32string_view s) { return core::fromU32(s); }

bool isAsciiAlnum(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool endsName(char32_t c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == ')' || c == ',' ||
           c == ':';
}

// After a blank, "(" or "=", or at the start of the line, a colon counts whatever follows.
// Elsewhere an ASCII letter or digit must follow: "D>:X" holds a marker, "a:=b" does not.
bool isMarker(const std::u32string& line, int pos) {
    if (pos < 1 || pos > static_cast<int>(line.size())) return false;
    if (line[static_cast<std::size_t>(pos - 1)] != U':') return false;
    if (pos == 1) return true;
    char32_t before = line[static_cast<std::size_t>(pos - 2)];
    if (before == U' ' || before == U'(' || before == U'=') return true;
    return pos < static_cast<int>(line.size()) && isAsciiAlnum(line[static_cast<std::size_t>(pos)]);
}

// In "D = :OD)" a start at 5 gives "OD" and moves pos to 8, the bracket.
std::u32string readName(const std::u32string& line, int& pos) {
    if (!isMarker(line, pos)) return {};
    std::u32string name;
    int p = pos + 1;
    while (p <= static_cast<int>(line.size()) && !endsName(line[static_cast<std::size_t>(p - 1)])) {
        name.push_back(line[static_cast<std::size_t>(p - 1)]);
        ++p;
    }
    pos = p;
    return name;
}

bool blankLine(const std::string& s) { return core::Trim(s).empty(); }

} // namespace

bool isParamStart(const std::string& line, int pos) { return isMarker(toChars(line), pos); }

std::string readParamName(const std::string& line, int& pos) { return toUtf8(readName(toChars(line), pos)); }

void collectParamNames(core::StringList& result, const core::StringList& lines, bool withEquals) {
    result.clear();
    for (const std::string& l : lines) {
        if (blankLine(l)) continue;
        std::u32string line = toChars(l);
        for (int pos = 1; pos <= static_cast<int>(line.size()); ++pos) {
            int p = pos;
            std::string name = core::Trim(toUtf8(readName(line, pos)));
            if (name.empty()) {
                // Steps back so that the next character is still examined: in "::A" the first
                // colon gives no name, and the second one opens "A".
                pos = p;
                continue;
            }
            if (!withEquals) result.add(name);
            else if (result.indexOfName(name) < 0) result.add(name + "=");
        }
    }
}

void substituteParams(const core::StringList& values, const core::StringList& lines, core::StringList& result) {
    result = lines;
    for (int i = 0; i < lines.count(); ++i) {
        if (blankLine(lines[i])) continue;
        std::u32string line = toChars(lines[i]);
        bool changed = false;
        int pos = 1;
        while (pos <= static_cast<int>(line.size())) {
            int p = pos;
            std::u32string name = readName(line, pos);
            if (!name.empty()) {
                std::u32string value = toChars(core::Trim(values.value(toUtf8(name))));
                line = line.substr(0, static_cast<std::size_t>(p - 1)) + value +
                       line.substr(static_cast<std::size_t>(pos - 1));
                changed = true;
                // Goes on behind the inserted value, so a colon inside it is not read as a
                // reference: "7:15" put in at position 3 continues from 8.
                pos = p + static_cast<int>(value.size());
            } else {
                pos = p;
            }
            ++pos;
        }
        // Lines without a reference keep their original text, with no conversion back.
        if (changed) result[i] = toUtf8(line);
    }
}

std::string substituteParamsInText(const core::StringList& values, const std::string& text) {
    core::StringList lines(core::splitLines(text));
    core::StringList out;
    substituteParams(values, lines, out);
    std::string joined;
    for (int i = 0; i < out.count(); ++i) {
        if (i) joined += "\r\n";
        joined += out[i];
    }
    return core::Trim(joined);
}

} // namespace sqr
