/*
 * Overriding valueText() is enough: the inherited string, SQL and XML forms call it, so they show
 * the date without the time.
 */
#include "xml/attrs/AttributeDate.h"

#include "xml/attrs/DateText.h"

namespace xmlLib {

AttributeDate::AttributeDate(std::string name, core::TDateTime value)
    : AttributeDateTime(std::move(name), value)
{
}

std::string AttributeDate::valueText() const
{
    return hasValue() ? detail::formatDate(value_) : std::string();
}

AttributeBase* AttributeDate::clone() const
{
    return new AttributeDate(*this);
}

} // namespace xmlLib
