#pragma once
// Liabilities-ledger markers in a payment title: a transfer form "NR<number>VK" or an
// e-transfer "N<8 digits>S". A line whose title carries one goes to system 8.
#include <string>

namespace vxl {

class Przelew;
class PrzelewDet;

// Marks the working line and split for a system: the split is assigned, the line decreed.
void markLine(Przelew& line, PrzelewDet& det, int idSystemu);

class Ob2Vxl {
public:
    void check(Przelew& line, PrzelewDet& det);
    // The number found (0 for none); a found number is kept.
    int findNrVk(const std::string& title);
    int findNS(const std::string& title);
    int getId() const { return id_; }

private:
    int id_ = 0;
};

}  // namespace vxl
