/*
 * Copies SQL text from left to right into a new string, putting a `?` for each named marker and
 * recording the marker's name and output position. The leading words are read first, because they
 * decide whether the text is scanned at all or, for a block, only up to its body. Literals, quoted
 * identifiers and comments are jumped over as whole pieces, so a colon or question mark inside
 * them is not taken as a parameter.
 */
#include "sql/ParamParser.h"

#include "sql/FbInternal.h"

#include <vector>

namespace sql {

namespace {

bool identStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool identChar(char c) { return identStart(c) || (c >= '0' && c <= '9') || c == '$'; }

// Length of a literal, quoted identifier or comment starting at i; 0 when none starts there.
std::size_t skipLength(std::string_view s, std::size_t i)
{
    const char c = s[i];
    if (c == '\'' || c == '"') {
        std::size_t j = i + 1;
        while (j < s.size()) {
            if (s[j] == c) {
                // For the text 'it''s' the quote at index 3 is followed by another, so the scan
                // goes on at index 5 and the length comes out as 7.
                if (j + 1 < s.size() && s[j + 1] == c) {
                    j += 2;  // doubled quote inside
                    continue;
                }
                return j + 1 - i;
            }
            ++j;
        }
        // A literal that is never closed takes the rest of the text.
        return s.size() - i;
    }
    if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
        const std::size_t e = s.find('\n', i);
        // The newline is not part of the length, so the caller copies it as ordinary text.
        return (e == std::string_view::npos ? s.size() : e) - i;
    }
    if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
        const std::size_t e = s.find("*/", i + 2);
        return (e == std::string_view::npos ? s.size() : e + 2) - i;
    }
    return 0;
}

// The leading words of the statement (comments skipped), upper case.
std::vector<std::string> leadingWords(std::string_view s, std::size_t count)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < s.size() && words.size() < count) {
        const char c = s[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (c == '-' || c == '/') {
            if (const std::size_t n = skipLength(s, i)) {
                i += n;
                continue;
            }
        }
        if (!identStart(c))
            break;
        const std::size_t b = i;
        while (i < s.size() && identChar(s[i]))
            ++i;
        words.push_back(upperAscii(s.substr(b, i - b)));
    }
    return words;
}

bool isPsqlDefinition(const std::vector<std::string>& w)
{
    std::size_t k = 0;
    if (k < w.size() && w[k] == "CREATE") {
        ++k;
        if (k + 1 < w.size() && w[k] == "OR" && w[k + 1] == "ALTER")
            k += 2;
    } else if (k < w.size() && (w[k] == "ALTER" || w[k] == "RECREATE")) {
        ++k;
    } else {
        return false;
    }
    return k < w.size() &&
           (w[k] == "PROCEDURE" || w[k] == "TRIGGER" || w[k] == "FUNCTION" || w[k] == "PACKAGE");
}

}  // namespace

ParsedSql parseParams(std::string_view sql)
{
    ParsedSql out;
    // Four words cover the longest form tested, CREATE OR ALTER PROCEDURE.
    const std::vector<std::string> words = leadingWords(sql, 4);
    if (isPsqlDefinition(words)) {
        out.text = std::string(sql);
        return out;
    }
    // EXECUTE BLOCK takes parameters only in its input list; the body's :variables stay.
    const bool block = words.size() >= 2 && words[0] == "EXECUTE" && words[1] == "BLOCK";

    out.text.reserve(sql.size());
    int depth = 0;
    std::size_t i = 0;
    while (i < sql.size()) {
        const char c = sql[i];
        if (const std::size_t n = (c == '\'' || c == '"' || c == '-' || c == '/') ? skipLength(sql, i) : 0) {
            out.text.append(sql.substr(i, n));
            i += n;
            continue;
        }
        // Words are copied whole, so the AS test sees complete words and not the tail of a longer
        // one. An AS inside parentheses has depth above 0 and does not start the body.
        if (block && identStart(c) && (i == 0 || !identChar(sql[i - 1]))) {
            std::size_t e = i;
            while (e < sql.size() && identChar(sql[e]))
                ++e;
            if (depth == 0 && sameAscii(sql.substr(i, e - i), "AS")) {
                out.text.append(sql.substr(i));  // the body goes as it stands
                return out;
            }
            out.text.append(sql.substr(i, e - i));
            i = e;
            continue;
        }
        if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        if (c == '?') {
            // Taken before the `?` is appended, so the position is that of the `?` itself in the
            // output.
            out.markers.push_back(out.text.size());
            out.names.emplace_back();
            out.text.push_back('?');
            ++i;
            continue;
        }
        // A colon right after an identifier character or another colon is plain text: a:b yields
        // no parameter, while a=:b yields b.
        if (c == ':' && i + 1 < sql.size() && (i == 0 || (!identChar(sql[i - 1]) && sql[i - 1] != ':'))) {
            const char d = sql[i + 1];
            if (identStart(d)) {
                std::size_t e = i + 1;
                while (e < sql.size() && identChar(sql[e]))
                    ++e;
                out.names.emplace_back(sql.substr(i + 1, e - i - 1));
                out.markers.push_back(out.text.size());
                out.text.push_back('?');
                i = e;
                continue;
            }
            if (d == '"') {  // :"Quoted name"
                const std::size_t n = skipLength(sql, i + 1);
                if (n >= 2) {
                    // For :"A b" the quoted piece has length 5, so the name is the 3 characters
                    // between the quotes.
                    out.names.emplace_back(sql.substr(i + 2, n - 2));
                    out.markers.push_back(out.text.size());
                    out.text.push_back('?');
                    i += 1 + n;
                    continue;
                }
            }
        }
        out.text.push_back(c);
        ++i;
    }
    return out;
}

}  // namespace sql
