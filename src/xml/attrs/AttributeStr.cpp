/*
 * Keeps a text exactly as given and judges it by its length in characters. The trim mode changes
 * the measuring, not the stored or written text. SetValue() decides whether the text counts as a
 * value, and value_to_xml() enforces the bounds and escapes the result.
 */
#include "xml/attrs/AttributeStr.h"

#include "core/Convert.h"
#include "core/Text.h"
#include "xml/XMLEscape.h"
#include "xml/XMLException.h"

namespace xmlLib {

namespace {
const char* const kAttributeStrSource = "source\\attrs\\xml_attribute_str";
}

AttributeStr::AttributeStr(std::string name) : AttributeBase(std::move(name), false) {}

AttributeStr::AttributeStr(std::string name, const std::string& value)
    : AttributeBase(std::move(name), false)
{
    // The minimum is still 0 here, so even an empty text counts as a value.
    SetValue(value);
}

AttributeStr::AttributeStr(std::string name, const char* value)
    : AttributeStr(std::move(name), std::string(value ? value : ""))
{
}

AttributeStr::AttributeStr(std::string name, bool required, int minimumLength, int maximumLength,
                           char trimMode, XMLElement* owner)
    : AttributeBase(std::move(name), required, owner),
      trimMode_(trimMode),
      minimumLength_(minimumLength),
      maximumLength_(maximumLength)
{
}

int AttributeStr::length() const
{
    // " ab " measures 2 here and 4 in mode 'P'.
    if (trimMode_ == 'R' || trimMode_ == 'C')
        return static_cast<int>(core::charLength(core::Trim(value_)));
    return static_cast<int>(core::charLength(value_));
}

void AttributeStr::SetValue(const std::string& text)
{
    value_ = text;
    // An optional attribute with a minimum above 0 loses its value when it measures empty; a
    // required one keeps it, and value_to_xml() then raises.
    setHasValue(!(!isRequired() && length() == 0 && minimumLength_ > 0));
}

std::string AttributeStr::valueText() const
{
    return hasValue() ? value_ : std::string();
}

std::string AttributeStr::valueToSQL() const
{
    if (!hasValue())
        return "NULL";
    std::string out(1, '\'');
    // Quotes are doubled to stay inside the literal: d'Arc becomes 'd''Arc'.
    out += core::StringReplaceAll(value_, "'", "''");
    out += '\'';
    return out;
}

AttributeBase* AttributeStr::clone() const
{
    return new AttributeStr(*this);
}

std::string AttributeStr::value_to_xml() const
{
    const int len = length();
    // Tested before the general range, so an empty required attribute gets its own message.
    if (isRequired() && len == 0 && minimumLength_ > 0)
        throw XMLException("Atrybut '" + getFullName() + "' nie może być pusty", kAttributeStrSource,
                           "AttributeStr::value_to_xml", __LINE__);
    if (minimumLength_ <= len && (maximumLength_ == -1 || len <= maximumLength_))
        return escapeXML(valueText());
    throw XMLException("Atrybut '" + getFullName() + "' ma nieprawidłową długość (rozmiar: " +
                           std::to_string(len) + ", zakres: [ " + std::to_string(minimumLength_) +
                           ", " + std::to_string(maximumLength_) + " ])",
                       kAttributeStrSource, "AttributeStr::value_to_xml", __LINE__);
}

} // namespace xmlLib
