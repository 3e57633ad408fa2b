#pragma once
// The attributes of one element, in insertion order, owned by the list. Names are unique
// without regard to letter case (Polish letters included).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace xmlLib {

class AttributeBase;
class XMLElement;

class AttributeList {
public:
    explicit AttributeList(XMLElement* owner = nullptr);
    // Clones every attribute of other in order; the clones belong to newOwner.
    AttributeList(const AttributeList& other, XMLElement* newOwner);
    AttributeList(const AttributeList&) = delete;
    AttributeList& operator=(const AttributeList&) = delete;
    ~AttributeList();

    // Takes ownership, also when it raises (the attribute is then deleted): an empty name
    // or a name already present raise XMLException. A null attribute is ignored.
    void Add(AttributeBase* attribute);
    // First attribute of that name, compared without regard to case; null when none.
    AttributeBase* find(std::string_view name) const;
    // The attributes' parts of a start tag joined, without leading or trailing blanks.
    std::string toXML() const;
    // Every attribute back to "no value"; the attributes stay.
    void reset();

    int getCount() const { return static_cast<int>(items_.size()); }
    // 0-based; null outside the list.
    AttributeBase* getAttribute(int index) const;

    XMLElement* getOwner() const { return owner_; }

private:
    XMLElement* owner_;
    std::vector<std::unique_ptr<AttributeBase>> items_;
};

} // namespace xmlLib
