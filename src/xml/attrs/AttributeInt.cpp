/*
 * Holds an integer beside the base class's has-value flag. SetValue() parses text into both, the
 * numeric conversions go through asInt() so that a missing value counts as 0, and value_to_xml()
 * tests the bounds at the moment of writing.
 */
#include "xml/attrs/AttributeInt.h"

#include "core/Convert.h"
#include "xml/XMLException.h"

namespace xmlLib {

namespace {
const char* const kAttributeIntSource = "source\\attrs\\xml_attribute_int";
}

AttributeInt::AttributeInt(std::string name, int value)
    : AttributeBase(std::move(name), false), value_(value)
{
    setHasValue(true);
}

void AttributeInt::SetValue(const std::string& text)
{
    if (text.empty()) {
        // The number is reset along with the flag, so getValue() does not return the previous one.
        value_ = 0;
        setHasValue(false);
        return;
    }
    // Parsed into a local first; value_ takes the result after the parse has succeeded.
    int v = 0;
    if (!core::TryStrToInt(text, v)) {
        value_ = 0;
        setHasValue(false);
        throw XMLException("Atrybut '" + getFullName() +
                               "' - błąd przy próbie zamiany napisu na liczbę (łańcuch znaków: '" +
                               text + "')",
                           kAttributeIntSource, "AttributeInt::SetValue", __LINE__);
    }
    value_ = v;
    setHasValue(true);
}

std::string AttributeInt::valueText() const
{
    return hasValue() ? std::to_string(value_) : std::string();
}

std::string AttributeInt::valueToSQL() const
{
    return hasValue() ? std::to_string(value_) : std::string("NULL");
}

std::string AttributeInt::asString() const
{
    return valueText();
}

int AttributeInt::asInt() const
{
    return hasValue() ? value_ : 0;
}

double AttributeInt::asFloat() const
{
    return asInt();
}

core::TDateTime AttributeInt::asDateTime() const
{
    // The integer is taken as a count of days from 1899-12-30, so 2 means 1900-01-01.
    return asInt();
}

core::TDateTime AttributeInt::asDate() const
{
    return asInt();
}

core::Currency AttributeInt::asCurrency() const
{
    return core::Currency::fromInt(asInt());
}

AttributeBase* AttributeInt::clone() const
{
    return new AttributeInt(*this);
}

std::string AttributeInt::value_to_xml() const
{
    if (value_ < minimum_ || value_ > maximum_)
        throw XMLException("Wartość atrybutu '" + getFullName() + "' spoza zakresu (wartość: " +
                               std::to_string(value_) + ", zakres: [ " + std::to_string(minimum_) +
                               ", " + std::to_string(maximum_) + " ])",
                           kAttributeIntSource, "AttributeInt::value_to_xml", __LINE__);
    // Without a value this is an empty text, not "0", although value_ itself is 0.
    return valueText();
}

} // namespace xmlLib
