#pragma once
// A regular expression in Perl syntax (Boost.Regex), compiled once, matched against whole
// texts. The engine stays behind the pimpl so callers do not include Boost.
#include <memory>
#include <string>
#include <string_view>

namespace core {

class Regex {
public:
    // Raises EConvertError for an invalid expression.
    explicit Regex(std::string_view pattern, bool ignoreCase = false);
    ~Regex();
    Regex(Regex&&) noexcept;
    Regex& operator=(Regex&&) noexcept;

    // The whole text matches (regex_match).
    bool matches(std::string_view text) const;
    // Some part of the text matches (regex_search).
    bool search(std::string_view text) const;
    const std::string& pattern() const { return pattern_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string pattern_;
};

// One-off whole match.
bool RegexMatch(std::string_view text, std::string_view pattern);

} // namespace core
