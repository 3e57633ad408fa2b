/*
 * Keeps rights as a list without duplicate pairs, searched from the start, turns status texts into
 * status letters, and holds one SID flag shared by the whole program.
 */
#include "manager/db/User.h"

namespace mng {

namespace {
bool readSid = false;
}  // namespace

void User::setReadSid(bool on) { readSid = on; }
bool User::readsSid() { return readSid; }

void SysRights::add(int systemId, const std::string& function) {
    if (!has(systemId, function)) items_.emplace_back(systemId, function);
}

bool SysRights::has(int systemId, const std::string& function) const {
    for (const auto& [s, f] : items_)
        if (s == systemId && f == function) return true;
    return false;
}

char User::statusOf(const std::string& column, char defaultStatus) {
    if (column.empty()) return defaultStatus;
    // Only the first character counts, and case matters: "Tak" gives 'A', "b" the default.
    switch (column[0]) {
    case 'A':
    case 'T': return 'A';
    case 'B': return 'B';
    case 'N': return 'N';
    default: return defaultStatus;
    }
}

}  // namespace mng
