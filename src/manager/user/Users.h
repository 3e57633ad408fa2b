#pragma once
// The list of operators read from OP_OPER, in the order read, with the lookup by login
// name without regard to letter case.
#include <cstddef>
#include <string>
#include <vector>

#include "manager/db/User.h"

namespace mng {

class Users {
public:
    using const_iterator = std::vector<User>::const_iterator;

    // True for an operator whose name equals the held one ignoring case (Polish letters too).
    class CompareNames {
    public:
        explicit CompareNames(std::string name) : name_(std::move(name)) {}
        bool operator()(const User& user) const;

    private:
        std::string name_;
    };

    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    const User& operator[](std::size_t i) const { return items_[i]; }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    void push_back(const User& user) { items_.push_back(user); }
    // The first operator of that name, or end().
    const_iterator findByName(const std::string& name) const;

private:
    std::vector<User> items_;
};

}  // namespace mng
