#pragma once
// Running sums of the summed columns per group level (outermost level first).
#include <cstddef>
#include <vector>

#include "core/Currency.h"

namespace sqr {

class GroupLine {
public:
    explicit GroupLine(int n = 0) : v_(static_cast<std::size_t>(n < 0 ? 0 : n)) {}
    core::Currency value(int i) const { return v_.at(static_cast<std::size_t>(i)); }
    void add(int i, core::Currency a) { v_.at(static_cast<std::size_t>(i)) += a; }
    int size() const { return static_cast<int>(v_.size()); }
    void clear() { for (auto& a : v_) a = core::Currency(); }

private:
    std::vector<core::Currency> v_;
};

class GroupArray {
public:
    GroupArray(int levels, int n) : lines_(static_cast<std::size_t>(levels < 0 ? 0 : levels), GroupLine(n)) {}
    GroupLine line(int level) const { return lines_.at(static_cast<std::size_t>(level)); }
    int levels() const { return static_cast<int>(lines_.size()); }
    // Adds the line into the given level and every level inside it.
    void addLine(int from, const GroupLine& l) {
        for (std::size_t k = static_cast<std::size_t>(from); k < lines_.size(); ++k)
            for (int i = 0; i < l.size() && i < lines_[k].size(); ++i) lines_[k].add(i, l.value(i));
    }
    void reset(int from) {
        for (std::size_t k = static_cast<std::size_t>(from); k < lines_.size(); ++k) lines_[k].clear();
    }

private:
    std::vector<GroupLine> lines_;
};

} // namespace sqr
