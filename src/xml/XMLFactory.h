#pragma once
// Makes the elements and attributes of a document being read; replaceable so that a reader
// can build its own element classes.
#include <string>

namespace xmlLib {

class AttributeBase;
class XMLElement;

class XMLFactory {
public:
    virtual ~XMLFactory() = default;
    // Called at the start of every document: drops whatever the last parse built.
    virtual void reset() = 0;
    virtual void endDocument() = 0;
    // parent: the element being read (a sequence) or null. A null result skips the element.
    virtual XMLElement* createElement(const std::string& name, XMLElement* parent) = 0;
    // Creates the attribute and adds it to the element; null skips it.
    virtual AttributeBase* createAttribute(XMLElement* element, const std::string& name,
                                           const std::string& type) = 0;
    virtual XMLElement* getRoot() = 0;
};

} // namespace xmlLib
