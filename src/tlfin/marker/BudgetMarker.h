#pragma once
// The budget marker of a payment title: "==<year>_<unit>_<transfer id>==", all three
// positive integers read as core::StrToIntDef reads them. Only the title's first "=="
// opens a marker.
#include <string_view>

namespace tlfin {

struct BudgetMarker {
    int rok = 0;
    int kodJedn = 0;
    int idPrzel = 0;  // the ledger keeps it in B_KSIEGA.KONTO_KONTRAH
};

// True when the title carries a well-formed marker; its three numbers go to `marker`.
bool parseBudgetMarker(std::string_view title, BudgetMarker* marker = nullptr);

}  // namespace tlfin
