/*
 * Writes the XML declaration from two text attributes, version before encoding as XML requires,
 * and ends it with the same process-wide line break that elements use.
 */
#include "xml/XMLHeader.h"

#include "xml/XMLElement.h"
#include "xml/attrs/AttributeStr.h"

namespace xmlLib {

XMLHeader::XMLHeader(const std::string& encoding)
    : version_(std::make_unique<AttributeStr>("version", true, 0, -1, 'P', nullptr)),
      encoding_(std::make_unique<AttributeStr>("encoding", false, 0, -1, 'C', nullptr))
{
    version_->SetValue("1.0");
    encoding_->SetValue(encoding);
}

XMLHeader::~XMLHeader() = default;

std::string XMLHeader::toXML() const
{
    return "<?xml " + version_->toXML() + encoding_->toXML() + "?>" +
           XMLElement::lineBreak(XMLElement::getLineBreakMode());
}

} // namespace xmlLib
