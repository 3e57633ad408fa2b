#pragma once
// The two-pass mode of DCP templates: the first pass records every resolvable call once
// (AddParser into a ContParser), the user edits the recorded values, and the second pass
// replays them (ContParser).
#include <string>
#include <vector>

#include "utils/ptr/StandardParser.h"

namespace ptr {

// One call met in a template; not editable when written as "@%NAME".
struct MacrosContainer {
    std::string name;
    std::string argument;
    std::string value;
    std::string description;
    bool editable = true;
};

class ContParser : public IParser {
public:
    // The recorded value of the call; not resolved when it was not recorded.
    ParseRes resolve(const std::string& name, const std::string& argument) override;

    // Shows the editable records in the macro editor; "Zapisz" takes the edited values back,
    // "Anuluj" keeps them.
    void editValues();

    // The record with this name and argument (exact text); none when not recorded.
    MacrosContainer* find(const std::string& name, const std::string& argument);
    void add(MacrosContainer record) { records_.push_back(std::move(record)); }
    std::vector<MacrosContainer>& records() { return records_; }

private:
    std::vector<MacrosContainer> records_;
};

// Resolves as the caller's resolver (when given), else the standard one, and records each
// resolved call once in the ContParser. Always reports the call as resolved.
class AddParser : public IParser {
public:
    AddParser(IParser* caller, IParser& standard, ContParser& records)
        : caller_(caller), standard_(standard), records_(records)
    {
    }
    ParseRes resolve(const std::string& name, const std::string& argument) override;

private:
    IParser* caller_;
    IParser& standard_;
    ContParser& records_;
};

} // namespace ptr
