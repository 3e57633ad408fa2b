/*
 * Keeps a date-time as a number of days beside the base class's has-value flag, and the
 * conversions test that flag before they use the number. SetValue() fills both from text. The
 * string, SQL and XML forms go through the virtual valueText(), so a subclass changes them
 * together.
 */
#include "xml/attrs/AttributeDateTime.h"

#include "core/Currency.h"
#include "xml/XMLException.h"
#include "xml/attrs/DateText.h"

#include <cmath>

namespace xmlLib {

AttributeDateTime::AttributeDateTime(std::string name, bool required, XMLElement* owner)
    : AttributeBase(std::move(name), required, owner)
{
}

AttributeDateTime::AttributeDateTime(std::string name, core::TDateTime value)
    : AttributeBase(std::move(name), false), value_(value)
{
    setHasValue(true);
}

void AttributeDateTime::SetValue(const std::string& text)
{
    if (text.empty()) {
        // The old number stays in value_; the flag alone makes the conversions give 0 or an empty
        // text.
        setHasValue(false);
        return;
    }
    core::TDateTime v = 0;
    bool ok = detail::parseRegionalDateTime(text, v);
    if (!ok) {
        // "2011-03-15T14:05:09" fails the regional pass, since T is not a blank; this pass reads
        // it as "2011-03-15 14:05:09".
        std::string fixed = text;
        for (char& c : fixed)
            if (c == 'T')
                c = ' ';
        ok = detail::parseDateTime(fixed, v);
    }
    if (!ok) {
        // Cleared before the throw, so a caller that catches it finds no value.
        setHasValue(false);
        throw XMLException("Atrybut '" + getFullName() +
                               "' - błąd przy próbie zamiany napisu na datę (łańcuch znaków: '" +
                               text + "')",
                           "source\\attrs\\xml_attribute_date", "AttributeDateTime::SetValue",
                           __LINE__);
    }
    value_ = v;
    setHasValue(true);
}

std::string AttributeDateTime::valueText() const
{
    return hasValue() ? detail::formatDateTime(value_) : std::string();
}

std::string AttributeDateTime::valueToSQL() const
{
    if (!hasValue())
        return "NULL";
    std::string out(1, '\'');
    out += valueText();
    out += '\'';
    return out;
}

std::string AttributeDateTime::asString() const
{
    return valueText();
}

int AttributeDateTime::asInt() const
{
    return hasValue() ? static_cast<int>(value_) : 0;
}

double AttributeDateTime::asFloat() const
{
    return hasValue() ? value_ : 0;
}

core::TDateTime AttributeDateTime::asDateTime() const
{
    return hasValue() ? value_ : 0;
}

core::TDateTime AttributeDateTime::asDate() const
{
    // Cutting toward zero suits days before the zero date too: -1.25 gives -1.
    return hasValue() ? std::trunc(value_) : 0;
}

core::Currency AttributeDateTime::asCurrency() const
{
    return hasValue() ? core::Currency::fromDouble(value_) : core::Currency();
}

AttributeBase* AttributeDateTime::clone() const
{
    return new AttributeDateTime(*this);
}

std::string AttributeDateTime::value_to_xml() const
{
    return valueText();
}

} // namespace xmlLib
