/*
 * Builds sets of rights from code lists and checks a required set against the held one, using a
 * strategy object chosen in checkRights.
 */
#include "manager/user/UserRights.h"

#include "utils/Tokens.h"

namespace mng {

// "A;;B;" for system 3 gives three rights, all under 3: A, the empty code and B.
SysRights rightsFromCodes(SysID system, const std::string& codes) {
    SysRights rights;
    ::Tokens tokens(codes, ';', false);
    for (const auto& t : tokens.tokens()) rights.add(system.toInt(), t.text);
    return rights;
}

void addRight(SysRights& rights, const SysRight& right) { rights.add(right.getSystem().toInt(), right.getCode()); }

int indexOfRight(const SysRights& rights, const SysRight& right) {
    const auto& items = rights.items();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (SysRight(items[i].first, items[i].second) == right) return static_cast<int>(i);
    return -1;
}

bool containsRight(const SysRights& rights, const SysRight& right) { return indexOfRight(rights, right) != -1; }

// Stops at the first right held. With 1:A held and both 1:A and 1:B required, this check answers
// true and the one for all answers false.
bool CheckAlgorythmAny::check(const SysRights& required) const {
    for (const auto& [system, code] : required.items())
        if (examined_.has(SysID(system).toInt(), code)) return true;
    return false;
}

bool CheckAlgorythmAll::check(const SysRights& required) const {
    for (const auto& [system, code] : required.items())
        if (!examined_.has(SysID(system).toInt(), code)) return false;
    return true;
}

bool checkRights(const SysRights& examined, const SysRights& required, int kind) {
    // The strategy keeps only a reference to examined, so it is made for this call and destroyed
    // with it.
    std::unique_ptr<CheckAlgorythmBase> algorithm;
    if (kind == kCheckAny)
        algorithm = std::make_unique<CheckAlgorythmAny>(examined);
    else if (kind == kCheckAll)
        algorithm = std::make_unique<CheckAlgorythmAll>(examined);
    else
        return false;
    return algorithm->check(required);
}

bool hasRights(const User& user, const SysRights& required, int kind) {
    return checkRights(user.getRights(), required, kind);
}

}  // namespace mng
