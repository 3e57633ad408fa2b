#pragma once
// An integer attribute, written as decimal digits.
#include "xml/AttributeBase.h"

#include <climits>
#include <string>

namespace xmlLib {

class AttributeInt : public AttributeBase {
public:
    // Not required, full range, the value set.
    AttributeInt(std::string name, int value);

    // "" gives no value; a text that is not an integer gives value 0, no value and
    // XMLException. The bounds are tested when writing, not here.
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

    int getValue() const { return value_; }

private:
    int value_ = 0;
    int minimum_ = INT_MIN;
    int maximum_ = INT_MAX;
};

} // namespace xmlLib
