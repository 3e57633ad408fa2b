#pragma once
// The id pair of one entity of the register (person and one of its addresses). An id is
// either positive or -1 (undefined): every value of 0 or below becomes -1.
#include <string>

namespace mng {

class PodmiotID {
public:
    PodmiotID() = default;
    explicit PodmiotID(int idOsoby) : idOsoby_(rule(idOsoby)) {}
    PodmiotID(int idOsoby, int idAdresu) : idOsoby_(rule(idOsoby)), idAdresu_(rule(idAdresu)) {}

    bool isDefined() const { return idOsoby_ != -1; }
    bool hasAddress() const { return idAdresu_ != -1; }
    int getIdOsoby() const { return idOsoby_; }
    int getIdAdresu() const { return idAdresu_; }
    void set(int idOsoby, int idAdresu) {
        idOsoby_ = rule(idOsoby);
        idAdresu_ = rule(idAdresu);
    }
    // A new person drops the address.
    void setPerson(int idOsoby) { set(idOsoby, -1); }
    void clear() { set(-1, -1); }
    // prefix + "[ id osoby: <n|nieokreślony>, id adresu: <n|nieokreślony> ]"
    std::string toString(const std::string& prefix = {}) const;

    friend bool operator==(const PodmiotID& a, const PodmiotID& b) {
        return a.idOsoby_ == b.idOsoby_ && a.idAdresu_ == b.idAdresu_;
    }

private:
    static int rule(int id) { return id > 0 ? id : -1; }
    int idOsoby_ = -1;
    int idAdresu_ = -1;
};

}  // namespace mng
