#pragma once
// The booking of a read statement's lines into the ledgers. Its managers and windows stand
// above this module, so the full edition installs it at start; without it the statement
// window offers no booking.
#include <functional>

namespace vxl {
class Wyciag;
}

namespace wyciagi {

struct Ksiegowanie {
    // Whether the logged-in operator may book into any of the ledgers.
    std::function<bool()> dostepne;
    // Books the statement's lines (its own window).
    std::function<void(const vxl::Wyciag&)> ksieguj;
};

// One without both functions takes the booking away again.
void ustawKsiegowanie(Ksiegowanie ksiegowanie);
// Null when none is installed.
const Ksiegowanie* ksiegowanie();

}  // namespace wyciagi
