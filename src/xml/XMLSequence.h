#pragma once
// An element with an ordered list of owned children and bounds on their number.
#include "xml/XMLElement.h"
#include "xml/XMLElements.h"

namespace xmlLib {

class XMLSequence : public XMLElement {
public:
    // maximum -1: no upper bound. The sequence is not entered into the owner's children.
    XMLSequence(std::string name, int minimum = 0, int maximum = -1, XMLElement* owner = nullptr);
    // Deep copy: attributes and children cloned, same bounds, same owner pointer.
    XMLSequence(const XMLSequence& other);
    ~XMLSequence() override;

    // Ownership passes; the sequence becomes the child's owner.
    void addElement(XMLElement* element);
    void addElementCopy(const XMLElement& element);
    // 0-based; outside the list raises XMLException.
    XMLElement* getElement(int index) const;
    int getCount() const;
    XMLElements& getElements() { return elements_; }
    const XMLElements& getElements() const { return elements_; }

    bool isNamed(std::string_view path) const override;
    XMLElement* find(std::string_view path) override;
    // Clears and deletes every child, then resets its own attributes; content stays.
    void clear() override;
    XMLElement* clone() const override;
    // Tests the count bounds first, then writes every child.
    std::string childrenToXML() const override;

private:
    XMLElements elements_;
};

} // namespace xmlLib
