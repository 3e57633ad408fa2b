#pragma once
// A date-time attribute, written as 2011-03-15T14:05:09.
#include "xml/AttributeBase.h"

#include <string>

namespace xmlLib {

class AttributeDateTime : public AttributeBase {
public:
    // No value.
    AttributeDateTime(std::string name, bool required, XMLElement* owner);
    // Not required, the value set.
    AttributeDateTime(std::string name, core::TDateTime value);

    // Accepts what the regional settings accept, then year-month-day with "T" or a blank
    // before the time; "" gives no value; anything else no value and XMLException.
    void SetValue(const std::string& text) override;
    std::string valueText() const override;
    std::string valueToSQL() const override;
    std::string asString() const override;
    int asInt() const override;
    double asFloat() const override;
    core::TDateTime asDateTime() const override;
    core::TDateTime asDate() const override;
    core::Currency asCurrency() const override;
    AttributeBase* clone() const override;
    std::string value_to_xml() const override;

    core::TDateTime getValue() const { return value_; }

protected:
    core::TDateTime value_ = 0;
};

} // namespace xmlLib
