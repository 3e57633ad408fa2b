#pragma once
// Pieces the source systems' search frames share: the status condition of a contract.
#include <string>

#include "manager/db/Query.h"
#include "swm/Konto.h"

namespace swm {

// "column = 'N'" or "= 'T'" for a chosen status; nothing for no choice or the empty entry.
inline void addStatusPredicate(mng::Query& query, const StatusKonta::Combo& combo, const std::string& column) {
    if (combo.getRodzaj() != StatusKonta::Nieokreslony) combo.addPredicate(query, column);
}

}  // namespace swm
