/*
 * Builds the instalment wording and the paper-feed tags for a receipt, purely from the arguments.
 */
#include "KwitDruk.h"
#include "core/Convert.h"

#include <algorithm>

namespace kwity {

std::string RataText(const TKwitPos& pos, int rataOd, int rataDo, bool biezaca, bool biezacyRok) {
    const bool zakres = rataOd > 0 || rataDo > 0;
    // A refund names its instalment even without a range: 1 at least.
    if (zakres || pos.Rodzaj == "R") {
        // A range of 0 to 5 becomes 1 to 5, and a refund with 0 and 0 becomes 1.
        rataOd = std::max(rataOd, 1);
        rataDo = std::max(rataDo, 1);
    }
    const std::string od = core::IntToStr(rataOd), d = core::IntToStr(rataDo);
    // A refund gets the bare numbers, without the year wording.
    if (pos.Rodzaj == "R") return rataOd == rataDo ? od : od + " - " + d;
    std::string t;
    if (zakres) {
        if (rataOd == rataDo) t = (biezaca ? "RATA NR: " : " RATA ZALEGŁA: ") + od;
        else t = (biezaca ? "RATY: " : " RATY ZALEGŁE: ") + od + "-" + d;
    } else if (pos.Naleznosc.isZero()) {
        t = " ZALICZKA ";
    } else if (pos.Naleznosc == pos.KwotaP + pos.KwotaZ) {
        // Interest and costs take no part in deciding whether the payment is full.
        t = biezaca ? " PEŁNA SPŁATA NALEŻNOŚCI " : "PEŁNA SPŁATA ZALEGŁOŚCI ";
    } else {
        t = rataOd == rataDo ? od : od + " - " + d;
    }
    return t + (biezacyRok ? " ZA BIEŻĄCY ROK " : " ZA UBIEGŁE LATA ");
}

std::string FeedTags(int n, bool forward) {
    const std::string cmd = forward ? "<27><74><" : "<27><106><";
    std::string t;
    // 600 goes out as 255, 255 and 90; exactly 255 skips the loop and is sent once below.
    for (; n > 255; n -= 255) t += cmd + "255>";
    if (n > 0) t += cmd + core::IntToStr(n) + ">";
    return t;
}

} // namespace kwity
