#include "xml/XMLFactorySimple.h"

#include "xml/XMLSequence.h"
#include "xml/attrs/AttributeStr.h"

namespace xmlLib {

XMLFactorySimple::XMLFactorySimple() = default;
XMLFactorySimple::~XMLFactorySimple() = default;

void XMLFactorySimple::reset()
{
    root_.reset();
}

void XMLFactorySimple::endDocument() {}

XMLElement* XMLFactorySimple::createElement(const std::string& name, XMLElement* parent)
{
    auto element = std::make_unique<XMLSequence>(name, 0, -1, nullptr);
    XMLSequence* raw = element.get();
    if (auto* sequence = dynamic_cast<XMLSequence*>(parent)) {
        sequence->addElement(element.release());
    } else if (!root_) {
        root_ = std::move(element);
    }
    // An element that is neither a child nor the root is not kept: a second root cannot
    // occur in a well-formed document, and the parser stops on it.
    return element ? nullptr : raw;
}

AttributeBase* XMLFactorySimple::createAttribute(XMLElement* element, const std::string& name,
                                                 const std::string& /*type*/)
{
    auto* attribute = new AttributeStr(name);
    element->addAttribute(attribute);
    return attribute;
}

XMLElement* XMLFactorySimple::getRoot()
{
    return root_.get();
}

} // namespace xmlLib
