/*
 * Stores entries as whole "name=value" lines and splits them on demand. Lookups and changes go
 * through indexOfName, so with repeated names only the first entry is seen or replaced.
 */
#include "manager/db/ParamList.h"

#include "core/CodePage.h"
#include "core/Exception.h"
#include "core/Files.h"
#include "core/Text.h"
#include "manager/config/Parameters.h"


namespace mng {

std::string ParamList::name(std::size_t i) const {
    const std::string& l = lines_[i];
    // Only the first "=" separates, so "a=b=c" has the name "a" and the value "b=c". A line
    // without one is all name, with an empty value.
    auto eq = l.find('=');
    return eq == std::string::npos ? l : l.substr(0, eq);
}

std::string ParamList::valueAt(std::size_t i) const {
    const std::string& l = lines_[i];
    auto eq = l.find('=');
    return eq == std::string::npos ? std::string() : l.substr(eq + 1);
}

int ParamList::indexOfName(std::string_view n) const {
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (core::AnsiSameText(name(i), n)) return static_cast<int>(i);
    return -1;
}

std::string ParamList::value(std::string_view n) const {
    int i = indexOfName(n);
    return i < 0 ? std::string() : valueAt(static_cast<std::size_t>(i));
}

void ParamList::setValue(std::string_view n, std::string_view v) {
    int i = indexOfName(n);
    if (i < 0) {
        lines_.push_back(std::string(n) + "=" + std::string(v));
        return;
    }
    // The existing entry keeps its own spelling of the name.
    lines_[static_cast<std::size_t>(i)] = name(static_cast<std::size_t>(i)) + "=" + std::string(v);
}

// Works on a copy, leaving the real values usable for connecting. Empty passwords stay empty,
// which shows that none was set.
ParamList ParamList::maskedSecrets() const {
    ParamList copy = *this;
    for (std::size_t i = 0; i < copy.lines_.size(); ++i)
        if (Parameter::isPasswordKey(name(i)) && !valueAt(i).empty())
            copy.lines_[i] = name(i) + "=" + Parameter::maskText();
    return copy;
}

// Values are written as stored; a list holding passwords has to pass through maskedSecrets()
// first.
void ParamList::saveToFile(const std::string& path) const {
    std::string text;
    for (const auto& l : lines_) text += core::toCp1250(l) + "\r\n";
    core::writeFileBytes(path, text);
}

}  // namespace mng
