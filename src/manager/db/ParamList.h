#pragma once
// A "name=value" text list as the data-access components keep their connection
// parameters: entries in order, names looked up without regard to case.
#include <string>
#include <string_view>
#include <vector>

namespace mng {

class ParamList {
public:
    // Index of the first entry of that name, -1 when none.
    int indexOfName(std::string_view name) const;
    bool hasName(std::string_view name) const { return indexOfName(name) >= 0; }
    // Value of the first entry of that name; empty when none.
    std::string value(std::string_view name) const;
    // Replaces the value of the first entry of that name, or appends a new entry.
    void setValue(std::string_view name, std::string_view value);
    void add(std::string entry) { lines_.push_back(std::move(entry)); }
    void clear() { lines_.clear(); }
    std::size_t count() const { return lines_.size(); }
    const std::string& line(std::size_t i) const { return lines_[i]; }
    std::string name(std::size_t i) const;
    std::string valueAt(std::size_t i) const;
    const std::vector<std::string>& lines() const { return lines_; }
    // A copy with the value of every entry whose name names a password replaced by
    // asterisks: the list is written for people, and secrets never reach a file.
    ParamList maskedSecrets() const;
    // Writes the lines to a text file (Windows-1250, CR LF), replacing it; raises on failure.
    void saveToFile(const std::string& path) const;

private:
    std::vector<std::string> lines_;
};

}  // namespace mng
