#include "Tl2Vxl.h"

#include "Ob2Vxl.h"
#include "Wyciag.h"
#include "core/Convert.h"

namespace vxl {

void Tl2Vxl::check(Przelew& line, PrzelewDet& det) {
    if (hasBudgetMarker(line.getTytulem())) markLine(line, det, kSysBudget);
}

bool Tl2Vxl::hasBudgetMarker(const std::string& title) {
    const auto open = title.find("==");
    if (open == std::string::npos) return false;
    const auto close = title.find("==", open + 2);
    if (close == std::string::npos) return false;
    const std::string inner = title.substr(open + 2, close - open - 2);
    const auto u1 = inner.find('_');
    if (u1 == std::string::npos) return false;
    const auto u2 = inner.find('_', u1 + 1);
    if (u2 == std::string::npos) return false;
    const int year = core::StrToIntDef(inner.substr(0, u1), -1);
    const int unit = core::StrToIntDef(inner.substr(u1 + 1, u2 - u1 - 1), -1);
    const int id = core::StrToIntDef(inner.substr(u2 + 1), -1);
    return year > 0 && unit > 0 && id > 0;
}

}  // namespace vxl
