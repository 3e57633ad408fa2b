#pragma once
// A date attribute: a date-time whose text forms show the date alone (2011-03-15). A time
// of day it was given is kept and returned by asDateTime().
#include "xml/attrs/AttributeDateTime.h"

namespace xmlLib {

class AttributeDate : public AttributeDateTime {
public:
    AttributeDate(std::string name, core::TDateTime value);

    std::string valueText() const override;
    AttributeBase* clone() const override;
};

} // namespace xmlLib
