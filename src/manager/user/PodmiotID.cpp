/*
 * Formats an id pair for display: person 7 without an address and prefix "P" gives "P[ id osoby:
 * 7, id adresu: nieokreślony ]".
 */
#include "manager/user/PodmiotID.h"

namespace mng {

namespace {
std::string idText(int id) { return id == -1 ? std::string("nieokreślony") : std::to_string(id); }
}  // namespace

std::string PodmiotID::toString(const std::string& prefix) const {
    return prefix + "[ id osoby: " + idText(idOsoby_) + ", id adresu: " + idText(idAdresu_) + " ]";
}

}  // namespace mng
