#pragma once
// Macro resolvers of the template engine: a call "@NAME(argument)" is resolved by name (upper
// case, with its "@") into a value text. The standard resolver holds the registered macros.
#include <map>
#include <string>

namespace ptr {

// A registered macro: argument text in, value text out. Context comes from state the caller
// prepared before processing.
using MacroFunction = std::string (*)(std::string argument);

struct TMethodItem {
    MacroFunction function = nullptr;
    std::string description;
};

// The result of one resolution or of a whole expansion.
struct ParseRes {
    std::string value;
    std::string description;
    std::string messages; // one "Nieznane makro: <name>\r\n" per unknown call
    bool resolved = true;
};

class IParser {
public:
    virtual ~IParser() = default;
    virtual ParseRes resolve(const std::string& name, const std::string& argument) = 0;
};

// "@%NAME" resolves as "@NAME".
std::string withoutPercent(const std::string& name);

// Ordered by the names' Windows-1250 bytes, as the macro chooser lists them.
struct MacroNameLess {
    bool operator()(const std::string& a, const std::string& b) const;
};
using MacroTable = std::map<std::string, TMethodItem, MacroNameLess>;

class StandardParser : public IParser {
public:
    // Unknown: "NIEZNANA FUNKCJA", not resolved. A macro that raises an error of the
    // exception family is reported and yields an empty value, resolved.
    ParseRes resolve(const std::string& name, const std::string& argument) override;

    // The name is upper-cased; false (nothing changed) when it is registered already.
    bool add(const std::string& name, MacroFunction function, const std::string& description);
    bool remove(const std::string& name);
    const MacroTable& table() const { return table_; }

private:
    MacroTable table_;
};

} // namespace ptr
