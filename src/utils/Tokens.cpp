#include "utils/Tokens.h"

#include "core/Text.h"

namespace {

// The text as a list of its characters (UTF-8 pieces).
std::vector<std::string> characters(const std::string& s)
{
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (pos < s.size()) {
        const std::size_t begin = pos;
        core::utf8Next(s, pos);
        out.push_back(s.substr(begin, pos - begin));
    }
    return out;
}

} // namespace

Tokens::Tokens(const std::string& text, char separator, bool keepEmptyLast)
    : Tokens(text, std::string(1, separator), keepEmptyLast)
{
}

Tokens::Tokens(const std::string& text, const std::string& separators, bool keepEmptyLast)
    : text_(text), separators_(separators)
{
    split(keepEmptyLast);
    pos_ = 0;
}

void Tokens::split(bool keepEmptyLast)
{
    tokens_.clear();
    const auto chars = characters(text_);
    const auto seps = characters(separators_);
    auto isSeparator = [&](const std::string& c) {
        for (const auto& s : seps)
            if (s == c)
                return true;
        return false;
    };
    const int n = static_cast<int>(chars.size());
    int s = 1;
    std::string text;
    std::string lastSeparator;
    for (int i = 1; i <= n; ++i) {
        const std::string& c = chars[static_cast<std::size_t>(i - 1)];
        if (isSeparator(c)) {
            tokens_.push_back({s, c, text});
            lastSeparator = c;
            text.clear();
            s = i + 1;
        } else {
            text += c;
        }
    }
    if (s <= n)
        tokens_.push_back({s, lastSeparator.empty() ? std::string(" ") : lastSeparator, text});
    else if (n > 0 && keepEmptyLast)
        tokens_.push_back({-1, " ", std::string()});
}

bool Tokens::first()
{
    pos_ = 0;
    return !tokens_.empty();
}

bool Tokens::next()
{
    if (pos_ < tokens_.size())
        ++pos_;
    return pos_ < tokens_.size();
}

std::string Tokens::current() const
{
    return atEnd() ? std::string() : tokens_[pos_].text;
}

int Tokens::currentLength() const
{
    return atEnd() ? 0 : static_cast<int>(core::charLength(tokens_[pos_].text));
}

std::string Tokens::currentSeparator() const
{
    if (atEnd() || tokens_[pos_].start < 2)
        return {};
    return tokens_[pos_].separator;
}

std::string Tokens::rest(bool includeCurrent, bool withCurrentSeparator) const
{
    std::string out;
    if (atEnd())
        return out;
    if (includeCurrent) {
        if (withCurrentSeparator)
            out += currentSeparator();
        out += tokens_[pos_].text;
    }
    for (std::size_t i = pos_ + 1; i < tokens_.size(); ++i)
        out += tokens_[i].separator + tokens_[i].text;
    return out;
}
