/*
 * Adds owned children to an element and hands most work on them to the XMLElements list. Paths are
 * resolved by turns: the sequence checks its own name and strips it, and the list picks the child.
 */
#include "xml/XMLSequence.h"

namespace xmlLib {

XMLSequence::XMLSequence(std::string name, int minimum, int maximum, XMLElement* owner)
    : XMLElement(std::move(name), owner), elements_(this, minimum, maximum)
{
}

// Cloned children still carry the old owner pointer; add() replaces it with this sequence.
XMLSequence::XMLSequence(const XMLSequence& other)
    : XMLElement(other), elements_(this, other.elements_.getMinimum(), other.elements_.getMaximum())
{
    for (int i = 0; i < other.elements_.count(); ++i)
        elements_.add(other.elements_[i]->clone());
}

XMLSequence::~XMLSequence() = default;

void XMLSequence::addElement(XMLElement* element)
{
    elements_.add(element);
}

void XMLSequence::addElementCopy(const XMLElement& element)
{
    // The smart pointer holds the copy until the list has it, so a failing add() frees it;
    // release() then prevents a double delete.
    std::unique_ptr<XMLElement> copy(element.clone());
    elements_.add(copy.get());
    copy.release();
}

XMLElement* XMLSequence::getElement(int index) const
{
    return elements_[index];
}

int XMLSequence::getCount() const
{
    return elements_.count();
}

bool XMLSequence::isNamed(std::string_view path) const
{
    const auto colon = path.find(':');
    if (colon == std::string_view::npos)
        return XMLElement::isNamed(path);
    return path.substr(0, colon) == getName() && elements_.find(path.substr(colon + 1));
}

XMLElement* XMLSequence::find(std::string_view path)
{
    const auto colon = path.find(':');
    if (colon == std::string_view::npos)
        return XMLElement::find(path);
    if (path.substr(0, colon) != getName())
        return nullptr;
    // For "a:b:c" on sequence "a" the list receives "b:c", finds child "b" and calls its find with
    // "b:c", which leads on to "c".
    return elements_.find(path.substr(colon + 1));
}

void XMLSequence::clear()
{
    elements_.clear();
    XMLElement::clear();
}

XMLElement* XMLSequence::clone() const
{
    return new XMLSequence(*this);
}

std::string XMLSequence::childrenToXML() const
{
    elements_.check();
    return elements_.toXML();
}

} // namespace xmlLib
