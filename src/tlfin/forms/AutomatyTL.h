#pragma once
// The budget ledger's posting schemes (B_ASCHEM with its positions in B_ADEKR): the list
// of schemes and a scheme turned into ready-made entries for an amount.
#include <map>
#include <string>

#include "core/Currency.h"
#include "tlfin/TLDekret.h"

namespace mng {
class ConnectionMan;
}

namespace tlfin {

class AutomatyTL {
public:
    // The amounts typed for one amount type (B_TYPKWOTA).
    struct dbl_kwot {
        core::Currency amount;
        core::Currency vat;
        std::string text;
    };

    // Scheme id (as text) -> description, for the schemes whose number of positions lies
    // within the bounds (a negative bound is no bound). Schemes without positions never.
    static std::map<std::string, std::string> listSchemes(mng::ConnectionMan* connection, int minCount,
                                                          int maxCount);
    // The scheme's entries for the amount, in position order. With `ask` the amount of each
    // amount type is asked for once ("Kwoty automatu"). Positions that come to 0 give none.
    static void buildDocument(TLDokument& result, mng::ConnectionMan* connection, const std::string& schemeId,
                              core::Currency amount, bool ask);
};

}  // namespace tlfin
