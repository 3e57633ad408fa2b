#pragma once
// Splits a text at separator characters, keeping for each token its 1-based start and the
// separator that stood next to it; walked with a current position.
#include <string>
#include <string_view>
#include <vector>

namespace core {

class Tokens {
public:
    struct TokenInfo {
        int start;      // 1-based character position; -1 for the added empty last token
        std::string separator; // one character (UTF-8)
        std::string text;
    };

    // Any character of `separators` separates. With keepEmptyLast a text that ends with a
    // separator gets an empty last token (start -1, separator a blank).
    Tokens(std::string_view text, std::string_view separators, bool keepEmptyLast = false);
    Tokens(std::string_view text, char separator, bool keepEmptyLast = false);

    int count() const { return static_cast<int>(tokens_.size()); }
    bool first();
    bool next();
    bool atEnd() const { return pos_ >= tokens_.size(); }
    std::string current() const;
    int currentLength() const;
    // Empty at the end and for a token whose start is below 2.
    std::string currentSeparator() const;
    std::string rest(bool includeCurrent, bool withCurrentSeparator) const;

    using token_info = TokenInfo;
    const std::vector<TokenInfo>& items() const { return tokens_; }
    const std::vector<TokenInfo>& tokens() const { return tokens_; }
    const TokenInfo& operator[](int i) const { return tokens_.at(static_cast<std::size_t>(i)); }

private:
    void split(std::string_view text, std::u32string_view separators, bool keepEmptyLast);
    std::vector<TokenInfo> tokens_;
    std::size_t pos_ = 0;
};

} // namespace core
