#pragma once
// Small helpers of the ledger's forms and texts.
#include <string>

namespace konta {

// Inserts the separator after every `co` characters (counting inserted ones towards the
// next piece), at most `limit` times (negative: no limit).
std::string WstawCo(std::string tekst, const std::string& separator, int co, int limit);

}  // namespace konta

namespace data {
class Field;
}
#include "core/Currency.h"

namespace konta {

class TIdKW;
class TLstIdKK;

// Sets the amount into a BCD, float or FMTBCD field; other field kinds are left as they are.
void UstawWalute(data::Field& pole, core::Currency kwota);

// The sub-accounts linked to an assessment account (rows of OB_KONTA_W), in row order.
void KK4KW(const TIdKW& konto, TLstIdKK& lista);

}  // namespace konta
