/*
 * Turns the text of a value into numbers, dates and money, and writes the attribute for a start
 * tag. The conversions here all start from valueText(), which derived classes supply, while
 * toXML() uses the escaped text of value_to_xml(). Whether there is a value is a separate flag, so
 * derived classes must keep it in step with the value they store.
 */
#include "xml/AttributeBase.h"

#include "xml/XMLElement.h"
#include "xml/XMLException.h"
#include "xml/attrs/DateText.h"

#include "core/Convert.h"
#include "core/Exception.h"
#include "core/Locale.h"

namespace xmlLib {

AttributeBase::AttributeBase(std::string name, bool required, XMLElement* owner)
    : owner_(owner), name_(std::move(name)), required_(required)
{
}

AttributeBase::~AttributeBase() = default;

std::string AttributeBase::getFullName() const
{
    return (owner_ ? owner_->getName() : std::string()) + ":" + name_;
}

std::string AttributeBase::toXML() const
{
    if (hasValue()) {
        const std::string text = value_to_xml();
        // A value whose written text is empty counts as missing: an optional attribute is left
        // out, a required one raises.
        if (!text.empty())
            return name_ + "=\"" + text + "\" ";
    }
    if (!required_)
        return {};
    throw XMLException("Atrybut '" + getFullName() + "' musi mieć określoną wartość",
                       "source\\xml_attribute_base", "_throw_attr_must_have_value", __LINE__);
}

std::string AttributeBase::asString() const
{
    return valueText();
}

int AttributeBase::asInt() const
{
    return core::StrToInt(valueText());
}

double AttributeBase::asFloat() const
{
    return core::StrToFloat(valueText(), &detail::dotLocale());
}

core::TDateTime AttributeBase::asDateTime() const
{
    std::string text = valueText();
    // The "T" between date and time becomes a blank, so "2024-05-01T10:30:00" is parsed as
    // "2024-05-01 10:30:00". The error message takes valueText() again to show the text unchanged.
    for (char& c : text)
        if (c == 'T')
            c = ' ';
    core::TDateTime value = 0;
    if (!detail::parseDateTime(text, value))
        throw core::EConvertError("'" + valueText() + "' nie jest poprawną datą i czasem");
    return value;
}

core::TDateTime AttributeBase::asDate() const
{
    core::TDateTime value = 0;
    if (!detail::parseDate(valueText(), value))
        throw core::EConvertError("'" + valueText() + "' nie jest poprawną datą");
    return value;
}

core::Currency AttributeBase::asCurrency() const
{
    return core::Currency::parse(valueText(), &detail::dotLocale());
}

} // namespace xmlLib
