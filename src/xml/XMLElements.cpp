/*
 * Owns the children of a sequence, keeps them in insertion order and passes searching, clearing
 * and writing on to them. The count limits are not enforced while the list is being filled, so a
 * sequence can be built step by step; check() has to run before toXML(), as
 * XMLSequence::childrenToXML does.
 */
#include "xml/XMLElements.h"

#include "xml/XMLException.h"
#include "xml/XMLSequence.h"

#include <algorithm>

namespace xmlLib {

namespace {
const char* const kXMLElementsSource = "source\\xml_elements";
}

XMLElements::XMLElements(XMLSequence* owner, int minimum, int maximum)
    : owner_(owner), minimum_(minimum), maximum_(maximum)
{
}

XMLElements::~XMLElements() = default;

void XMLElements::add(XMLElement* element)
{
    if (!element)
        return;
    element->SetOwner(owner_);
    // A second unique_ptr to the same object would delete it twice, so a pointer already in the
    // list is not stored again.
    const bool present = std::any_of(items_.begin(), items_.end(),
                                     [element](const auto& e) { return e.get() == element; });
    if (!present)
        items_.emplace_back(element);
}

XMLElement* XMLElements::operator[](int index) const
{
    if (index < 0 || index >= count())
        throw XMLException("XMLElements::operator[] - indeks poza rozmiarem tablicy (" +
                               getPath() + ")",
                           kXMLElementsSource, "operator XMLElements::[]", __LINE__);
    return items_[static_cast<std::size_t>(index)].get();
}

void XMLElements::check() const
{
    const int n = count();
    // A maximum of -1 removes the upper limit. With limits 1 and 3, counts 1 to 3 pass while 0 and
    // 4 throw.
    if (!(minimum_ <= n && (maximum_ == -1 || n <= maximum_)))
        throw XMLException("Liczba elementów jest niepoprawna (" + getPath() + ")", kXMLElementsSource,
                           "XMLElements::check", __LINE__);
}

XMLElement* XMLElements::find(std::string_view path) const
{
    const auto colon = path.find(':');
    const std::string_view head = path.substr(0, colon);
    if (head.empty())
        return nullptr;
    for (const auto& e : items_) {
        if (e->getName() == head) {
            if (colon == std::string_view::npos)
                return e.get();
            // The child gets the whole path, not the rest, because its own find compares the head
            // with its name again. Only the first child of that name is searched.
            return e->find(path);
        }
    }
    return nullptr;
}

void XMLElements::clear()
{
    for (const auto& e : items_)
        e->clear();
    items_.clear();
}

std::string XMLElements::toXML() const
{
    std::string out;
    for (const auto& e : items_)
        out += e->ToXML();
    return out;
}

std::string XMLElements::getPath() const
{
    return (owner_ ? owner_->getPath() : std::string()) + ":" + name_;
}

} // namespace xmlLib
