#pragma once
// The reminder registers (OB_REJUP, positions in OB_ZALUP): the states a reminder goes
// through, and the label of a ledger sub-account the posting window lists.
#include <string>

namespace konta {

class TIdK;

// "05-123": the liability with at least two digits, "-", the sub-account number.
std::string numerKontaK(const TIdK& id);

// Only a received reminder ('O') is open; a payment marks it paid ('P').
constexpr char kUpomOdebrane = 'O';
constexpr char kUpomOplacone = 'P';

}  // namespace konta
