#pragma once
// The owned, ordered child list of a sequence with its bounds on the number of children.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace xmlLib {

class XMLElement;
class XMLSequence;

class XMLElements {
public:
    XMLElements(XMLSequence* owner, int minimum, int maximum);
    XMLElements(const XMLElements&) = delete;
    XMLElements& operator=(const XMLElements&) = delete;
    ~XMLElements();

    // A null element is ignored; the element's owner becomes the sequence; the same object
    // is kept once. The maximum is not tested here (check() does that when writing).
    void add(XMLElement* element);
    // 0-based; outside the list raises XMLException.
    XMLElement* operator[](int index) const;
    int count() const { return static_cast<int>(items_.size()); }
    // XMLException unless minimum <= count and (maximum = -1 or count <= maximum).
    void check() const;
    // The first child named as the head of the path (the part before the first ':'); with
    // more path, that child's own find with the whole path.
    XMLElement* find(std::string_view path) const;
    // clear() of every child, then every child deleted.
    void clear();
    // ToXML of every child in order.
    std::string toXML() const;
    // The owner's path, ':' and the list's name (always empty).
    std::string getPath() const;

    int getMinimum() const { return minimum_; }
    int getMaximum() const { return maximum_; }
    const std::string& getName() const { return name_; }

private:
    XMLSequence* owner_;
    int minimum_;
    int maximum_;
    std::string name_;
    std::vector<std::unique_ptr<XMLElement>> items_;
};

} // namespace xmlLib
