#include "Tl2Vxl.h"

#include "Ob2Vxl.h"
#include "Wyciag.h"
#include "tlfin/marker/BudgetMarker.h"

namespace vxl {

void Tl2Vxl::check(Przelew& line, PrzelewDet& det) {
    if (tlfin::parseBudgetMarker(line.getTytulem())) markLine(line, det, kSysBudget);
}

}  // namespace vxl
