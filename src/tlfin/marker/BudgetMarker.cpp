/*
 * Finds the marker by position: the text between the first two "==" is split at its first two
 * underscores, and the output is written only after the checks pass.
 */
#include "BudgetMarker.h"

#include "core/Convert.h"

namespace tlfin {

bool parseBudgetMarker(std::string_view title, BudgetMarker* marker) {
    const auto open = title.find("==");
    if (open == std::string_view::npos) return false;
    const auto close = title.find("==", open + 2);
    if (close == std::string_view::npos) return false;
    const std::string_view inner = title.substr(open + 2, close - open - 2);
    const auto u1 = inner.find('_');
    if (u1 == std::string_view::npos) return false;
    const auto u2 = inner.find('_', u1 + 1);
    if (u2 == std::string_view::npos) return false;
    // In ==2024_12_345== the underscores sit at 4 and 7, giving 2024, 12 and 345; an unreadable
    // part becomes -1 and fails the test below.
    const int rok = core::StrToIntDef(inner.substr(0, u1), -1);
    const int jedn = core::StrToIntDef(inner.substr(u1 + 1, u2 - u1 - 1), -1);
    const int id = core::StrToIntDef(inner.substr(u2 + 1), -1);
    if (rok <= 0 || jedn <= 0 || id <= 0) return false;
    if (marker) *marker = {rok, jedn, id};
    return true;
}

}  // namespace tlfin
