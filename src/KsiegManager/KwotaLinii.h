#pragma once
// The part of a statement line that goes to the liabilities ledger, and the check of it
// against the dues the operator is about to book.
#include <string>

#include "core/Currency.h"

namespace vxl {

class Przelew;
class PrzelewDet;

// The line's split for the ledger (system 8; the last one when there are several), or null.
const PrzelewDet* detalOblig(const Przelew& line);
// What the line brings to the ledger: that split less the part already booked.
core::Currency kwotaLinii(const Przelew& line);
// True when the line brings the dues' total, or the operator confirmed both amounts; `zrodlo`
// names the dues in the question ("blankietu"), `pytanie` is its last line.
bool kwotaLiniiPotwierdzona(const Przelew& line, core::Currency razem, const std::string& zrodlo,
                            const std::string& pytanie);

}  // namespace vxl
