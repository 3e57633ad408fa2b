/*
 * Keeps one element of the tree and writes it out as XML text. Text is escaped on the way in by
 * setContent and appendContent and decoded again only by getContent, so ToXML can copy content_
 * straight into the output. ToXML calls the virtual childrenToXML, which is how a derived class
 * adds nested elements. The owner pointer serves getPath and does not keep the owner alive. Three
 * process-wide settings, the line break, the writer kind and the building element method, shape
 * the output of every element, so code that changes one must put it back.
 */
#include "xml/XMLElement.h"

#include "xml/AttributeBase.h"
#include "xml/XMLEscape.h"
#include "xml/XMLException.h"

#include <memory>

namespace xmlLib {

namespace {

int gLineBreakMode = 0;
bool gTransferToolWriter = false;
int gBuildingElementMethod = 0;

const char* const kXMLElementSource = "source\\xml_element";

} // namespace

XMLElement::XMLElement(std::string name, XMLElement* owner)
    : name_(std::move(name)), attributes_(this)
{
    SetOwner(owner);
}

// The attribute list is copied with this as its element, so the copied attributes do not stay tied
// to the source.
XMLElement::XMLElement(const XMLElement& other)
    : owner_(other.owner_),
      name_(other.name_),
      content_(other.content_),
      attributes_(other.attributes_, this)
{
}

XMLElement::~XMLElement() = default;

void XMLElement::SetOwner(XMLElement* owner)
{
    // getPath climbs from owner to owner until it meets null, so an element that owned itself
    // would recurse without end.
    if (owner == this)
        throw XMLException("XMLElement::SetOwner() - element nie może być swoim właścicielem (" +
                               name_ + ")",
                           kXMLElementSource, "XMLElement::SetOwner", __LINE__);
    owner_ = owner;
}

std::string XMLElement::getPath() const
{
    if (!owner_)
        return name_;
    return owner_->getPath() + ":" + name_;
}

std::string XMLElement::getContent() const
{
    return unescapeXML(content_);
}

void XMLElement::setContent(std::string_view text)
{
    content_ = escapeXML(text);
}

void XMLElement::appendContent(std::string_view text, bool withSpace)
{
    if (withSpace)
        content_ += ' ';
    // Escaping works character by character, so text added in several pieces ends up the same as
    // text added at once.
    content_ += escapeXML(text);
}

void XMLElement::clearContent()
{
    content_.clear();
}

void XMLElement::addAttribute(AttributeBase* attribute)
{
    attributes_.Add(attribute);
}

void XMLElement::addAttributeCopy(const AttributeBase& attribute)
{
    attributes_.Add(attribute.clone());
}

AttributeBase* XMLElement::getAttribute(std::string_view path) const
{
    // The last ':' splits the path, because the attribute name is the final part: "a:b:name" looks
    // up the element with "a:b" and then "name" in it. The element part starts with this element's
    // own name, as find expects.
    const auto colon = path.rfind(':');
    if (colon == std::string_view::npos)
        return attributes_.find(path);
    XMLElement* element = const_cast<XMLElement*>(this)->find(path.substr(0, colon));
    if (!element)
        return nullptr;
    return element->attributes_.find(path.substr(colon + 1));
}

std::string XMLElement::ToXML() const
{
    if (name_.empty())
        throw XMLException("Nazwa elementu nie została określona (" + getPath() + ")", kXMLElementSource,
                           "XMLElement::ToXML", __LINE__);
    const std::string lb = lineBreak(gLineBreakMode);
    std::string out = "<" + name_;
    // Velmora always writes the blank; the transfer tool only when there are attributes.
    if (!gTransferToolWriter || attributes_.getCount() > 0) {
        out += ' ';
        out += attributes_.toXML();
    }
    // Children are built before the start tag is closed, because their text decides between the
    // long and the short form. For a sequence this also runs the count check, so a wrong number of
    // children throws here.
    const std::string children = childrenToXML();
    if (!children.empty() || !content_.empty()) {
        out += '>';
        // A line break follows the start tag only when there is no content; next to content it
        // would become part of the text when the document is read back.
        out += content_.empty() ? lb : content_;
        out += children;
        out += "</" + name_ + ">";
    } else if (gTransferToolWriter && gBuildingElementMethod != 0) {
        out += "></" + name_ + ">";
    } else {
        out += "/>";
    }
    out += lb;
    return out;
}

void XMLElement::setLineBreakMode(int mode)
{
    gLineBreakMode = mode;
}

int XMLElement::getLineBreakMode()
{
    return gLineBreakMode;
}

std::string XMLElement::lineBreak(int mode)
{
    switch (mode) {
    case 0: return "\r\n";
    case 1: return "\r";
    default: return {};
    }
}

void XMLElement::setTransferToolWriter(bool on)
{
    gTransferToolWriter = on;
}

bool XMLElement::isTransferToolWriter()
{
    return gTransferToolWriter;
}

void XMLElement::setBuildingElementMethod(int method)
{
    gBuildingElementMethod = method;
}

int XMLElement::getBuildingElementMethod()
{
    return gBuildingElementMethod;
}

XMLElement::BuildingElementMethodMan::BuildingElementMethodMan(int method)
    : saved_(gBuildingElementMethod)
{
    gBuildingElementMethod = method;
}

XMLElement::BuildingElementMethodMan::~BuildingElementMethodMan()
{
    restore();
}

void XMLElement::BuildingElementMethodMan::restore()
{
    // Restoring happens once: after an explicit restore() the destructor does nothing, so a method
    // set in the meantime is kept. Nested scopes have to end in reverse order, each putting back
    // the value it found.
    if (restored_)
        return;
    gBuildingElementMethod = saved_;
    restored_ = true;
}

bool XMLElement::isNamed(std::string_view path) const
{
    return name_ == path;
}

XMLElement* XMLElement::find(std::string_view path)
{
    return name_ == path ? this : nullptr;
}

void XMLElement::clear()
{
    attributes_.reset();
}

XMLElement* XMLElement::clone() const
{
    return new XMLElement(*this);
}

std::string XMLElement::childrenToXML() const
{
    return {};
}

} // namespace xmlLib
