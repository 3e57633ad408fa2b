#pragma once
// The plain factory: every element an unbounded XMLSequence, every attribute a text
// attribute. The tree belongs to the factory until its next reset or its destruction.
#include "xml/XMLFactory.h"

#include <memory>

namespace xmlLib {

class XMLFactorySimple : public XMLFactory {
public:
    XMLFactorySimple();
    ~XMLFactorySimple() override;
    XMLFactorySimple(const XMLFactorySimple&) = delete;
    XMLFactorySimple& operator=(const XMLFactorySimple&) = delete;

    void reset() override;
    void endDocument() override;
    XMLElement* createElement(const std::string& name, XMLElement* parent) override;
    AttributeBase* createAttribute(XMLElement* element, const std::string& name,
                                   const std::string& type) override;
    XMLElement* getRoot() override;

private:
    std::unique_ptr<XMLElement> root_;
};

} // namespace xmlLib
