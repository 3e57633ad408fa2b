/*
 * Cuts a text into tokens once, in the constructor, and then lets a caller walk the result. split
 * fills tokens_ and the other methods only read it, so the position pos_ is the one thing that
 * changes during a walk. An empty text gives no tokens, even with keepEmptyLast.
 */
#include "core/Tokens.h"

#include "core/Text.h"

namespace core {

Tokens::Tokens(std::string_view text, std::string_view separators, bool keepEmptyLast)
{
    split(text, toU32(separators), keepEmptyLast);
}

Tokens::Tokens(std::string_view text, char separator, bool keepEmptyLast)
{
    const std::u32string sep(1, static_cast<unsigned char>(separator));
    split(text, sep, keepEmptyLast);
}

void Tokens::split(std::string_view text, std::u32string_view separators, bool keepEmptyLast)
{
    const std::u32string t = toU32(text);
    if (t.empty())
        return;
    std::size_t s = 0; // 0-based start of the current token
    std::string lastSep;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (separators.find(t[i]) == std::u32string_view::npos)
            continue;
        std::string sep;
        utf8Append(sep, t[i]);
        // The token gets the separator that ended it. "ab;c" cut at ";" gives start 1 "ab", then s
        // becomes 3 and the remainder "c" starts at 4 with the last separator seen. Two separators
        // in a row give an empty token.
        tokens_.push_back({static_cast<int>(s) + 1, sep, fromU32(t.substr(s, i - s))});
        lastSep = sep;
        s = i + 1;
    }
    if (s < t.size())
        tokens_.push_back({static_cast<int>(s) + 1, lastSep.empty() ? std::string(" ") : lastSep,
                           fromU32(t.substr(s))});
    else if (keepEmptyLast)
        tokens_.push_back({-1, " ", ""});
    pos_ = 0;
}

bool Tokens::first()
{
    pos_ = 0;
    return !tokens_.empty();
}

bool Tokens::next()
{
    // pos_ stops at the token count, so further calls at the end stay there and return false.
    if (pos_ < tokens_.size())
        ++pos_;
    return pos_ < tokens_.size();
}

std::string Tokens::current() const { return atEnd() ? std::string() : tokens_[pos_].text; }

int Tokens::currentLength() const
{
    return atEnd() ? 0 : static_cast<int>(charLength(tokens_[pos_].text));
}

std::string Tokens::currentSeparator() const
{
    // The first token starts at 1 and the added empty one at -1, so both report no separator.
    if (atEnd() || tokens_[pos_].start < 2)
        return {};
    return tokens_[pos_].separator;
}

std::string Tokens::rest(bool includeCurrent, bool withCurrentSeparator) const
{
    std::string r;
    if (atEnd())
        return r;
    if (includeCurrent) {
        if (withCurrentSeparator)
            r += currentSeparator();
        r += tokens_[pos_].text;
    }
    for (std::size_t k = pos_ + 1; k < tokens_.size(); ++k) {
        r += tokens_[k].separator;
        r += tokens_[k].text;
    }
    return r;
}

} // namespace core
