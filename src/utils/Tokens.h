#pragma once
// Splits a text at any of a set of separator characters and walks the tokens with a
// current position. Positions and lengths count characters.
#include <string>
#include <vector>

class Tokens {
public:
    struct token_info {
        int start;              // 1-based position of the first character; -1 for the added last token
        std::string separator;  // one character
        std::string text;
    };

    // keepEmptyLast: a text ending with a separator gets an empty last token.
    Tokens(const std::string& text, char separator, bool keepEmptyLast);
    Tokens(const std::string& text, const std::string& separators, bool keepEmptyLast);

    int count() const { return static_cast<int>(tokens_.size()); }
    bool first();
    bool next();
    bool atEnd() const { return pos_ >= tokens_.size(); }
    std::string current() const;
    int currentLength() const;
    // "" at the end and for a token starting before position 2.
    std::string currentSeparator() const;
    // [current separator] [current text], then separator and text of every later token.
    std::string rest(bool includeCurrent, bool withCurrentSeparator) const;

    const std::vector<token_info>& tokens() const { return tokens_; }

private:
    void split(bool keepEmptyLast);

    std::string text_;
    std::string separators_;
    std::vector<token_info> tokens_;
    std::size_t pos_ = 0;
};
