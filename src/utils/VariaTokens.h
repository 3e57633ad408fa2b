#pragma once
// Splits a text at one separator character into an indexed sequence that can be joined
// again (a full name into first names and surname). Positions count characters.
#include <string>
#include <vector>

namespace varia {

class Tokens {
public:
    struct TokenInfo {
        int start;              // 1-based position of the first character
        std::string separator;  // at most one character
        std::string text;

        std::string asText(bool withSeparator) const
        {
            return withSeparator ? text + separator : text;
        }
    };
    using const_iterator = std::vector<TokenInfo>::const_iterator;

    Tokens(const std::string& text, char separator, bool keepEmptyLast);

    int count() const { return static_cast<int>(tokens_.size()); }
    const_iterator begin() const { return tokens_.begin(); }
    const_iterator end() const { return tokens_.end(); }
    // The last token, or end() when there is none.
    const_iterator last() const;
    const TokenInfo& operator[](int index) const { return tokens_.at(static_cast<std::size_t>(index)); }
    // Tokens [from, to): each but the final one as asText(withSeparators), the final one's
    // text alone.
    std::string join(const_iterator from, const_iterator to, bool withSeparators) const;

private:
    std::string text_;
    std::string separator_;
    std::vector<TokenInfo> tokens_;
};

} // namespace varia
