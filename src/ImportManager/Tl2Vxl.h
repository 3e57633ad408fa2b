#pragma once
// Budget-ledger marker in a payment title: "==<year>_<unit>_<transfer id>==", all three
// positive integers. The test touches no database. A line whose title carries one goes
// to system 128.
#include <string>

namespace vxl {

class Przelew;
class PrzelewDet;

class Tl2Vxl {
public:
    void check(Przelew& line, PrzelewDet& det);
    static bool hasBudgetMarker(const std::string& title);
};

}  // namespace vxl
