#pragma once
// Conditions of a fee selection over "VM_REJESTR RO INNER JOIN VM_SLOW SO": texts joined
// by " and " after "WHERE ", with the values they name (":NAME") bound as parameters.
#include <string>
#include <utility>
#include <vector>

#include "core/Variant.h"

namespace data {
class Params;
}

struct FeeConditions {
    std::vector<std::string> items;
    std::vector<std::pair<std::string, core::Variant>> params;

    void add(std::string condition) { items.push_back(std::move(condition)); }
    void bind(const std::string& name, core::Variant value) { params.emplace_back(name, std::move(value)); }
    // "WHERE a and b"; empty without a condition.
    std::string where() const;
    void bindTo(data::Params& target) const;
};
