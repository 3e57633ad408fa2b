#pragma once
// The base of objects stored as one XML element, with the typed helpers their toXML and
// fromXML are written with. Helpers report a malformed element with XMLException.
#include "core/DateTime.h"
#include "xml/XMLElement.h"

#include <string>

namespace xmlLib {

class AttributeBase;
class AttributeStr;
class XMLSequence;

// An element with that name, no owner and the text as content (escaped when written).
XMLElement makeTextElement(const std::string& name, const std::string& text);

class XMLSerializer {
public:
    XMLSerializer(std::string elementName, int tag);
    XMLSerializer(const XMLSerializer&) = default;
    XMLSerializer& operator=(const XMLSerializer&) = default;
    virtual ~XMLSerializer();

    // A new element owned by the caller, or null for a class that does not write itself.
    virtual XMLElement* toXML() const = 0;
    virtual void fromXML(XMLElement* element) = 0;
    virtual XMLSerializer* clone() const = 0;

    const std::string& getElementName() const { return elementName_; }
    int getTag() const { return tag_; }

    // "true" / "false".
    static std::string boolToString(bool value);
    // Exactly "true" or "false", else XMLException.
    static bool stringToBool(const std::string& text);
    static AttributeStr* makeStrAttribute(const std::string& name, const std::string& text);
    static AttributeStr* makeBoolAttribute(const std::string& name, bool value);

    // The content trimmed of blanks and control characters; empty raises XMLException.
    static std::string contentToString(const XMLElement* element);
    // The trimmed content, or the default when it is empty.
    static std::string contentToString(const XMLElement* element, const std::string& def);
    // The trimmed content as a date-time (regional form, year-month-day with "T" or blank).
    static core::TDateTime contentToDateTime(const XMLElement* element);
    // The attribute's text when it exists (even empty), else the default.
    static std::string attributeToString(const XMLElement* element, const std::string& name,
                                         const std::string& def);
    static bool attributeToBool(const XMLElement* element, const std::string& name, bool def);

    // Null or a name other than the element name raise XMLException.
    void checkName(const XMLElement* element) const;
    bool isNamed(const XMLElement* element) const;
    XMLSequence* convertToSequence(XMLElement* element) const;
    // -1 means no bound on that side.
    void checkElementsCount(const XMLSequence* sequence, int minimum, int maximum) const;
    // A name with ':' reaches into the children; a missing required one raises.
    AttributeBase* getAttribute(const XMLElement* element, const std::string& name,
                                bool required) const;
    // A new element named with the element name, without owner.
    XMLElement* newElement() const;

    // Reads a local file or an http/https/ftp address and hands the root to fromXML.
    void loadFromFile(const std::string& name);
    // Reads a document held in the program's text; without a declaration the
    // "windows-1250" one is put in front first.
    void loadFromText(const std::string& text, bool hasDeclaration);

private:
    std::string elementName_;
    int tag_;
};

} // namespace xmlLib
