/*
 * Finds a macro by name in a table of registered functions and runs it on the argument text. add
 * and remove upper-case the name, while resolve changes nothing but a "%" in second place, so its
 * callers must pass the name in upper case.
 */
#include "utils/ptr/StandardParser.h"

#include "core/CodePage.h"
#include "core/Exception.h"
#include "core/Text.h"
#include "utils/ptr/PtrMessages.h"

namespace ptr {

std::string withoutPercent(const std::string& name)
{
    if (name.size() < 2 || name[1] != '%')
        return name;
    std::string key = "@";
    key.append(name, 2);
    return key;
}

bool MacroNameLess::operator()(const std::string& a, const std::string& b) const
{
    // This order also decides equality in the table: names with the same converted bytes are one
    // key.
    return core::toCp1250(a) < core::toCp1250(b);
}

ParseRes StandardParser::resolve(const std::string& name, const std::string& argument)
{
    ParseRes r;
    const auto it = table_.find(withoutPercent(name));
    if (it == table_.end()) {
        r.value = "NIEZNANA FUNKCJA";
        r.resolved = false;
        return r;
    }
    try {
        r.value = it->second.function(argument);
        r.description = it->second.description;
    } catch (const core::Exception&) {
        // Must stay inside the catch block, since the reporter reads the exception in flight.
        // Exceptions outside this family go on to the caller.
        komunikaty().handleExceptionMsg("Błąd makra: Błąd przetwarzania makra ");
        r.value.clear();
        r.description.clear();
    }
    return r;
}

bool StandardParser::add(const std::string& name, MacroFunction function, const std::string& description)
{
    return table_.emplace(core::AnsiUpperCase(name), TMethodItem{function, description}).second;
}

bool StandardParser::remove(const std::string& name) { return table_.erase(core::AnsiUpperCase(name)) > 0; }

} // namespace ptr
