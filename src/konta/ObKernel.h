#pragma once
// Small helpers of the ledger's forms and texts.
#include <string>

namespace konta {

// Inserts the separator after every `co` characters (counting inserted ones towards the
// next piece), at most `limit` times (negative: no limit).
std::string WstawCo(std::string tekst, const std::string& separator, int co, int limit);

}  // namespace konta
