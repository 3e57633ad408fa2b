/*
 * Compiles a pattern once, in the constructor, and answers whole or partial matches from the
 * compiled form.
 */
#include "core/Regex.h"

#include <boost/regex.hpp>

#include "core/Exception.h"

namespace core {

struct Regex::Impl {
    boost::regex re;
};

Regex::Regex(std::string_view pattern, bool ignoreCase) : pattern_(pattern)
{
    try {
        boost::regex::flag_type flags = boost::regex::perl;
        if (ignoreCase)
            flags |= boost::regex::icase;
        impl_ = std::make_unique<Impl>(Impl{boost::regex(pattern_, flags)});
    } catch (const boost::regex_error& e) {
        throw EConvertError("Nieprawidłowe wyrażenie regularne '" + pattern_ + "': " + e.what());
    }
}

// Defined here because unique_ptr can delete Impl only where the type is complete.
Regex::~Regex() = default;
// The source is left without an impl_, so it must be assigned again before matching.
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

bool Regex::matches(std::string_view text) const
{
    return boost::regex_match(text.begin(), text.end(), impl_->re);
}

bool Regex::search(std::string_view text) const
{
    return boost::regex_search(text.begin(), text.end(), impl_->re);
}

// Compiles the pattern on every call; for repeated matching keep a Regex.
bool RegexMatch(std::string_view text, std::string_view pattern) { return Regex(pattern).matches(text); }

} // namespace core
