#pragma once
// Further named driver parameters of a link, and the named settings of an application.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace xmlLib {
class XMLSequence;
}

namespace mng {

class Parameter {
public:
    // `library` is a library's dictionary text; an empty or unknown one means every library.
    Parameter(std::string key, std::string value, std::string name, bool force,
              const std::string& library);

    const std::string& getKey() const { return key_; }
    const std::string& getValue() const { return value_; }
    const std::string& getName() const { return name_; }
    bool isForced() const { return force_; }
    int getLibType() const { return libType_; }
    bool appliesTo(int libType) const { return libType_ == 0 || libType == 0 || libType_ == libType; }

    // The element written for people (error records, error reports): the value of a key
    // that names a password is masked.
    std::unique_ptr<xmlLib::XMLSequence> toXML() const;

    // True for a key that names a password ("Password", "RolePassword", "Pwd", "hasło", ...).
    static bool isPasswordKey(std::string_view key);
    // The text that stands for a secret wherever a link is written for people.
    static const char* maskText() { return "*****"; }

private:
    std::string key_;
    std::string value_;
    std::string name_;
    bool force_;
    int libType_;
};

class Parameters {
public:
    using const_iterator = std::vector<Parameter>::const_iterator;

    void add(const Parameter& p) { items_.push_back(p); }
    void clear() { items_.clear(); }
    int count() const { return static_cast<int>(items_.size()); }
    bool isEmpty() const { return items_.empty(); }
    const Parameter& at(int index) const { return items_[static_cast<std::size_t>(index)]; }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    // Value of the first parameter with exactly this key (case counts); empty when none.
    std::string valueOf(const std::string& key) const;

    // "parameters" with one "parameter" per item; none for an empty list.
    std::unique_ptr<xmlLib::XMLSequence> toXML() const;

private:
    std::vector<Parameter> items_;
};

}  // namespace mng
