#pragma once
// Texts of the receipt printout: the instalment wording and the paper-feed tags.
#include <string>

#include "Kwity.h"

namespace kwity {

// The instalment wording of a position ("@Rata"). The range (rataOd, rataDo) is given when
// either is above 0; numbers below 1 are then read as 1 for this text only.
std::string RataText(const TKwitPos& pos, int rataOd, int rataDo, bool biezaca, bool biezacyRok);

// Paper-feed tags of the text print target: ESC J n forward (forward true), ESC j n back.
// Amounts above 255 go out as several commands adding up to n; 0 or less sends nothing.
std::string FeedTags(int n, bool forward);

} // namespace kwity
