/*
 * Looks parameters up by name, ignoring case, with a linear scan that returns the first match, and
 * rebuilds the list for a new set of names.
 */
#include "data/Params.h"

#include "core/Exception.h"
#include "core/Text.h"

namespace data {

bool SameName(std::string_view a, std::string_view b)
{
    // Two ASCII first letters that differ beyond case settle it at once.
    if (!a.empty() && !b.empty()) {
        const auto x = static_cast<unsigned char>(a[0]), y = static_cast<unsigned char>(b[0]);
        // Setting bit 0x20 folds ASCII case: 'N' (0x4E) and 'n' (0x6E) both give 0x6E. The letter
        // range keeps '@' and '`', which also differ by that bit alone, apart.
        if (x < 0x80 && y < 0x80 && x != y && !((x | 0x20) == (y | 0x20) && (x | 0x20) >= 'a' && (x | 0x20) <= 'z'))
            return false;
    }
    if (a.size() != b.size()) {
        const auto ascii = [](std::string_view s) {
            for (const char c : s)
                if (static_cast<unsigned char>(c) >= 0x80)
                    return false;
            return true;
        };
        if (ascii(a) && ascii(b))
            return false;
    }
    return core::SameText(a, b);
}

Param* Params::FindParam(std::string_view name)
{
    for (Param& p : items_)
        if (SameName(p.Name(), name))
            return &p;
    return nullptr;
}

const Param* Params::FindParam(std::string_view name) const
{
    return const_cast<Params*>(this)->FindParam(name);
}

Param& Params::ParamByName(std::string_view name)
{
    if (Param* p = FindParam(name))
        return *p;
    throw core::EDatabaseError("Nie znaleziono parametru '" + std::string(name) + "'");
}

Param& Params::CreateParam(const std::string& name, FieldType type)
{
    items_.emplace_back(name);
    items_.back().SetDataType(type);
    return items_.back();
}

void Params::SetNames(const std::vector<std::string>& names)
{
    // Built aside because FindParam still needs the old items_ for their values. A repeated name
    // is taken once, and the final move ends references to the old parameters.
    std::deque<Param> next;
    for (const std::string& n : names) {
        bool dup = false;
        for (const Param& p : next)
            dup = dup || core::SameText(p.Name(), n);
        if (dup || n.empty())
            continue;
        if (Param* old = FindParam(n))
            next.push_back(*old);
        else
            next.emplace_back(n);
    }
    items_ = std::move(next);
}

} // namespace data
