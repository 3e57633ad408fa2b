#pragma once
// The base of every XML attribute: a name, whether it must have a value, whether it has
// one, and the conversions of its value. The getters of this class convert valueText()
// with fixed formats ("." decimal separator, year-month-day dates) and raise the suite's
// conversion error (core::EConvertError) when the text does not convert.
#include "core/Currency.h"
#include "core/DateTime.h"

#include <string>

namespace xmlLib {

class XMLElement;

class AttributeBase {
public:
    AttributeBase(std::string name, bool required, XMLElement* owner = nullptr);
    AttributeBase(const AttributeBase& other) = default;
    AttributeBase& operator=(const AttributeBase&) = delete;
    virtual ~AttributeBase();

    // Takes the value from its written text (as the reader does).
    virtual void SetValue(const std::string& text) = 0;
    // The value as written, "" without value.
    virtual std::string valueText() const = 0;
    // The value as an SQL literal, "NULL" without value.
    virtual std::string valueToSQL() const = 0;
    virtual std::string asString() const;
    virtual int asInt() const;
    virtual double asFloat() const;
    virtual core::TDateTime asDateTime() const;
    virtual core::TDateTime asDate() const;
    virtual core::Currency asCurrency() const;
    virtual AttributeBase* clone() const = 0;
    // The escaped text that goes between the double quotes of the start tag.
    virtual std::string value_to_xml() const = 0;

    const std::string& getName() const { return name_; }
    // The owning element's bare name, ':' and the attribute's name.
    std::string getFullName() const;
    bool isRequired() const { return required_; }
    bool hasValue() const { return !noValue_; }
    bool hasOwner() const { return owner_ != nullptr; }
    XMLElement* getOwner() const { return owner_; }
    void setOwner(XMLElement* owner) { owner_ = owner; }
    // No value again; the value field itself is left as it was.
    void setNull() { noValue_ = true; }

    // name="value" and one blank; "" for an attribute without (written) value that is
    // not required; XMLException for a required one.
    std::string toXML() const;

protected:
    void setHasValue(bool has) { noValue_ = !has; }

private:
    XMLElement* owner_;
    std::string name_;
    bool required_;
    bool noValue_ = true;
};

} // namespace xmlLib
