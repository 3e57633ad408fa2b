/*
 * Owns the attributes of one element in a vector and finds them by a linear search that ignores
 * case. Add() is the one place that checks names, so the uniqueness of names rests on it. Copying
 * clones the attributes and gives them the new owner, and output joins their parts in the order of
 * insertion.
 */
#include "xml/AttributeList.h"

#include "core/Text.h"
#include "xml/AttributeBase.h"
#include "xml/XMLElement.h"
#include "xml/XMLException.h"

namespace xmlLib {

namespace {
const char* const kAttributeListSource = "source\\xml_attribute_list";
}

AttributeList::AttributeList(XMLElement* owner) : owner_(owner) {}

AttributeList::AttributeList(const AttributeList& other, XMLElement* newOwner) : owner_(newOwner)
{
    items_.reserve(other.items_.size());
    for (const auto& a : other.items_) {
        // The clone still carries the owner it was copied with, so it is set to the new element
        // before it is stored.
        std::unique_ptr<AttributeBase> copy(a->clone());
        copy->setOwner(newOwner);
        items_.push_back(std::move(copy));
    }
}

// Defined here because deleting the items needs the complete AttributeBase, which the header only
// declares.
AttributeList::~AttributeList() = default;

void AttributeList::Add(AttributeBase* attribute)
{
    if (!attribute)
        return;
    // Held before the checks, so that each throw below deletes the attribute; the caller must not
    // use its pointer after an exception.
    std::unique_ptr<AttributeBase> held(attribute);
    const std::string ownerName = owner_ ? owner_->getName() : std::string();
    if (held->getName().empty())
        throw XMLException("Próba dodania atrybutu z pustą nazwą (" + ownerName + ")", kAttributeListSource,
                           "AttributeList::Add", __LINE__);
    held->setOwner(owner_);
    if (find(held->getName()))
        throw XMLException("Atrybut '" + held->getName() + "' już znajduje się na liście (" +
                               ownerName + ")",
                           kAttributeListSource, "AttributeList::Add", __LINE__);
    items_.push_back(std::move(held));
}

AttributeBase* AttributeList::find(std::string_view name) const
{
    for (const auto& a : items_)
        if (core::AnsiSameText(a->getName(), name))
            return a.get();
    return nullptr;
}

std::string AttributeList::toXML() const
{
    std::string out;
    for (const auto& a : items_)
        out += a->toXML();
    // Each written part ends with a blank that separates it from the next; the trim takes off the
    // last one.
    return core::Trim(out);
}

void AttributeList::reset()
{
    for (const auto& a : items_)
        a->setNull();
}

AttributeBase* AttributeList::getAttribute(int index) const
{
    if (index < 0 || index >= getCount())
        return nullptr;
    return items_[static_cast<std::size_t>(index)].get();
}

} // namespace xmlLib
