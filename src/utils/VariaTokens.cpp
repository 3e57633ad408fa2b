#include "utils/VariaTokens.h"

#include "core/Text.h"

namespace varia {

Tokens::Tokens(const std::string& text, char separator, bool keepEmptyLast)
    : text_(text), separator_(1, separator)
{
    tokens_.clear();
    if (text_.empty())
        return;
    int s = 1;
    int i = 0;
    std::string token;
    std::string lastSeparator;
    std::size_t pos = 0;
    while (pos < text_.size()) {
        const std::size_t begin = pos;
        core::utf8Next(text_, pos);
        ++i;
        const std::string c = text_.substr(begin, pos - begin);
        if (c == separator_) {
            tokens_.push_back({s, c, token});
            lastSeparator = c;
            token.clear();
            s = i + 1;
        } else {
            token += c;
        }
    }
    if (s <= i)
        tokens_.push_back({s, lastSeparator, token});
    else if (keepEmptyLast)
        tokens_.push_back({i, lastSeparator, std::string()});
}

Tokens::const_iterator Tokens::last() const
{
    return tokens_.empty() ? tokens_.end() : tokens_.end() - 1;
}

std::string Tokens::join(const_iterator from, const_iterator to, bool withSeparators) const
{
    std::string out;
    for (auto it = from; it != to; ++it)
        out += (it + 1 == to) ? it->text : it->asText(withSeparators);
    return out;
}

} // namespace varia
