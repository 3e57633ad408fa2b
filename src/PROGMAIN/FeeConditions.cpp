/*
 * Joins the collected conditions into one WHERE text and sets the stored values on the parameters
 * by name.
 */
#include "FeeConditions.h"

#include "data/Params.h"

std::string FeeConditions::where() const
{
    std::string s;
    for (const std::string& c : items) s += (s.empty() ? "WHERE " : " and ") + c;
    return s;
}

void FeeConditions::bindTo(data::Params& target) const
{
    for (const auto& [name, value] : params) target.ParamByName(name).SetValue(value);
}
