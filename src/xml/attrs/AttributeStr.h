#pragma once
// A text attribute: the reader creates every attribute it reads as one of these.
#include "xml/AttributeBase.h"

#include <string>

namespace xmlLib {

class AttributeStr : public AttributeBase {
public:
    // Not required, no value, trim mode 'P', lengths 0 and -1.
    explicit AttributeStr(std::string name);
    // As above, then SetValue(value).
    AttributeStr(std::string name, const std::string& value);
    AttributeStr(std::string name, const char* value);
    // No value. trimMode 'P' measures the value as it is, 'R' and 'C' trimmed of blanks and
    // control characters; maximumLength -1: no upper bound. Lengths count characters.
    AttributeStr(std::string name, bool required, int minimumLength, int maximumLength,
                 char trimMode, XMLElement* owner);

    void SetValue(const std::string& text) override;
    std::string valueText() const override;
    std::string valueToSQL() const override;
    AttributeBase* clone() const override;
    std::string value_to_xml() const override;

    // The length the bounds are tested on.
    int length() const;
    char getTrimMode() const { return trimMode_; }
    int getMinimumLength() const { return minimumLength_; }
    int getMaximumLength() const { return maximumLength_; }

private:
    std::string value_;
    char trimMode_ = 'P';
    int minimumLength_ = 0;
    int maximumLength_ = -1;
};

} // namespace xmlLib
