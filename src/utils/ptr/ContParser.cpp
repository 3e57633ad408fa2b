/*
 * Records macro results in a first pass and replays them in a second. AddParser asks the caller's
 * resolver, then the standard one, and stores what it gets; editValues may change the stored
 * values, and ContParser::resolve answers from them without running a macro again.
 */
#include "utils/ptr/ContParser.h"

#include <memory>

#include "utils/ptr/TEditMacrosWin.h"

namespace ptr {

MacrosContainer* ContParser::find(const std::string& name, const std::string& argument)
{
    // The returned pointer is good only until the next add, which may reallocate the vector.
    for (MacrosContainer& r : records_)
        if (r.name == name && r.argument == argument)
            return &r;
    return nullptr;
}

ParseRes ContParser::resolve(const std::string& name, const std::string& argument)
{
    ParseRes r;
    if (const MacrosContainer* rec = find(withoutPercent(name), argument)) {
        r.value = rec->value;
        r.description = rec->description;
    } else {
        r.resolved = false;
    }
    return r;
}

void ContParser::editValues()
{
    auto win = std::make_unique<TEditMacrosWin>();
    for (const MacrosContainer& r : records_)
        if (r.editable)
            win->addValue(r.value, r.description);
    // Values come back by order alone, so this loop must visit the same records in the same order
    // as the one above.
    if (win->confirmed())
        for (MacrosContainer& r : records_)
            if (r.editable)
                r.value = win->nextValue();
}

ParseRes AddParser::resolve(const std::string& name, const std::string& argument)
{
    const std::string key = withoutPercent(name);
    const bool editable = key == name;
    ParseRes r;
    if (caller_)
        r = caller_->resolve(key, argument);
    if (!caller_ || !r.resolved)
        r = standard_.resolve(key, argument);
    if (r.resolved && !records_.find(key, argument))
        records_.add({key, argument, r.value, r.description, editable});
    // An unknown call passes quietly here, but it has no record, so the replay can still report
    // it.
    r.resolved = true;
    return r;
}

} // namespace ptr
