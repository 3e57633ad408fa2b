#pragma once
#include <compare>
#include <string>

namespace mng {

// Integer id of one system of the suite; 0 is the undefined id.
class SysID {
public:
    SysID() = default;
    SysID(int id) : id_(id < 0 ? 0 : id) {}  // negatives mean "undefined"

    int getID() const { return id_; }
    int toInt() const { return id_; }
    bool isDefined() const { return id_ != 0; }
    void clear() { id_ = 0; }

    std::string getCode() const { return codeOf(id_); }
    std::string getName() const { return nameOf(id_); }

    // Dictionary texts for a plain int, negatives kept as they are.
    static std::string codeOf(int id);
    static std::string nameOf(int id);

    friend bool operator==(SysID a, SysID b) { return a.id_ == b.id_; }
    friend auto operator<=>(SysID a, SysID b) { return a.id_ <=> b.id_; }

private:
    int id_ = 0;
};

}  // namespace mng
