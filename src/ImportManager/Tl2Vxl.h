#pragma once
// A line whose title carries a budget marker (tlfin/marker/BudgetMarker.h) goes to
// system 128. The test touches no database.

namespace vxl {

class Przelew;
class PrzelewDet;

class Tl2Vxl {
public:
    void check(Przelew& line, PrzelewDet& det);
};

}  // namespace vxl
