/*
 * Gives serializers of single element kinds their common tools: strict conversions between text
 * and values, checks on an element's name, type and child count, and loading from a file or a
 * text. The static helpers need no serializer object, while the checks put elementName_ into their
 * messages. Loading parses the input into a generic tree of sequences with text attributes and
 * hands the result to fromXML, so typed values are converted only when they are read. Failed
 * checks end in an XMLException with a Polish message.
 */
#include "xml/XMLSerializer.h"

#include "core/Text.h"
#include "xml/XMLBuilder.h"
#include "xml/XMLException.h"
#include "xml/XMLFactorySimple.h"
#include "xml/XMLHeader.h"
#include "xml/XMLSequence.h"
#include "xml/attrs/AttributeDateTime.h"
#include "xml/attrs/AttributeStr.h"

#include <memory>

namespace xmlLib {

namespace {
const char* const kXMLSerializerSource = "source\\xml_serializer";
}

// The text is passed in plain form; setContent escapes it, so a caller that escapes first would
// get it escaped twice.
XMLElement makeTextElement(const std::string& name, const std::string& text)
{
    XMLElement element(name);
    element.setContent(text);
    return element;
}

XMLSerializer::XMLSerializer(std::string elementName, int tag)
    : elementName_(std::move(elementName)), tag_(tag)
{
}

XMLSerializer::~XMLSerializer() = default;

std::string XMLSerializer::boolToString(bool value)
{
    return value ? "true" : "false";
}

// The match is exact: "True", "1", an empty text or one with blanks around it all throw.
bool XMLSerializer::stringToBool(const std::string& text)
{
    if (text == "true")
        return true;
    if (text == "false")
        return false;
    throw XMLException("Wartość '" + text + "' nie jest reprezentacją zmiennej logicznej", kXMLSerializerSource,
                       "XMLSerializer::stringToBool", __LINE__);
}

AttributeStr* XMLSerializer::makeStrAttribute(const std::string& name, const std::string& text)
{
    return new AttributeStr(name, text);
}

AttributeStr* XMLSerializer::makeBoolAttribute(const std::string& name, bool value)
{
    return new AttributeStr(name, boolToString(value));
}

std::string XMLSerializer::contentToString(const XMLElement* element)
{
    // Content is trimmed first, so an element holding only whitespace counts as empty. A null
    // element takes the same path and is reported with an empty name.
    std::string text = element ? core::Trim(element->getContent()) : std::string();
    if (text.empty())
        throw XMLException("Błąd podczas odczytywania elementu '" +
                               (element ? element->getName() : std::string()) +
                               "' - treść elementu nie może być pusta",
                           kXMLSerializerSource, "XMLSerializer::contentToString", __LINE__);
    return text;
}

// Missing, empty and whitespace-only content all give the default, which is returned untrimmed.
std::string XMLSerializer::contentToString(const XMLElement* element, const std::string& def)
{
    std::string text = element ? core::Trim(element->getContent()) : std::string();
    return text.empty() ? def : text;
}

core::TDateTime XMLSerializer::contentToDateTime(const XMLElement* element)
{
    // This call stays outside the try block. It throws for a null or empty element, and that
    // message would otherwise be replaced by the one about a wrong date. Once it has returned,
    // element is known to be non-null, which the catch block relies on.
    const std::string text = contentToString(element);
    try {
        // A temporary attribute serves only as the date parser and is never added to an element.
        AttributeDateTime value("X", false, nullptr);
        value.SetValue(text);
        return value.asDateTime();
    } catch (const core::Exception&) {
        throw XMLException("Błąd podczas odczytywania elementu '" + element->getName() +
                               "' - treść elementu nie jest datą",
                           kXMLSerializerSource, "XMLSerializer::contentToDateTime", __LINE__);
    }
}

// The name may also be a path, as XMLElement::getAttribute accepts. The default covers a missing
// element or attribute; an attribute that exists gives its own text, whatever it is.
std::string XMLSerializer::attributeToString(const XMLElement* element, const std::string& name,
                                             const std::string& def)
{
    const AttributeBase* attribute = element ? element->getAttribute(name) : nullptr;
    return attribute ? attribute->asString() : def;
}

bool XMLSerializer::attributeToBool(const XMLElement* element, const std::string& name, bool def)
{
    // The default travels through its text form, so both cases share one conversion. An attribute
    // that is present but neither "true" nor "false" throws instead of giving the default.
    return stringToBool(attributeToString(element, name, boolToString(def)));
}

// Throws on a null element or a different name, whereas isNamed answers the same question with
// false.
void XMLSerializer::checkName(const XMLElement* element) const
{
    if (!element)
        throw XMLException(elementName_ + ": element XML-owy nie jest określony (NULL)", kXMLSerializerSource,
                           "XMLSerializer::checkName", __LINE__);
    if (element->getName() != elementName_)
        throw XMLException("Niepoprawna nazwa elementu XML-owego. Powinno być '" + elementName_ +
                               "', a jest '" + element->getName() + "'.",
                           kXMLSerializerSource, "XMLSerializer::checkName", __LINE__);
}

bool XMLSerializer::isNamed(const XMLElement* element) const
{
    return element && element->getName() == elementName_;
}

XMLSequence* XMLSerializer::convertToSequence(XMLElement* element) const
{
    // The cast also gives null for a null element, so both cases raise the same exception.
    auto* sequence = dynamic_cast<XMLSequence*>(element);
    if (!sequence)
        throw XMLException(elementName_ + ": element XML-owy nie jest typu XMLSequence", kXMLSerializerSource,
                           "XMLSerializer::convertToSequence", __LINE__);
    return sequence;
}

// A limit of -1 is not tested, and a null sequence counts as having no children. Each branch
// returns when the count fits and otherwise words the limit for the message: with 1 and 3, a count
// of 4 reports "z zakresu od 1 do 3"; with 2 and 2, a count of 3 reports "równa 2".
void XMLSerializer::checkElementsCount(const XMLSequence* sequence, int minimum, int maximum) const
{
    const int n = sequence ? sequence->getCount() : 0;
    std::string bound;
    if (minimum == -1 && maximum == -1)
        return;
    if (minimum == -1) {
        if (n <= maximum)
            return;
        bound = "niewiększa od " + std::to_string(maximum);
    } else if (maximum == -1) {
        if (n >= minimum)
            return;
        bound = "niemniejsza od " + std::to_string(minimum);
    } else {
        if (n >= minimum && n <= maximum)
            return;
        bound = minimum == maximum ? "równa " + std::to_string(minimum)
                                   : "z zakresu od " + std::to_string(minimum) + " do " +
                                         std::to_string(maximum);
    }
    throw XMLException(elementName_ + ": liczba elementów zagnieżdżonych powinna być " + bound +
                           " (liczba odczytanych elementów: " + std::to_string(n) + ")",
                       kXMLSerializerSource, "XMLSerializer::checkElementsCount", __LINE__);
}

AttributeBase* XMLSerializer::getAttribute(const XMLElement* element, const std::string& name,
                                           bool required) const
{
    // A missing attribute gives null when it is optional, so callers passing required as false
    // have to test the result.
    AttributeBase* attribute = element ? element->getAttribute(name) : nullptr;
    if (!attribute && required)
        throw XMLException(elementName_ + ": element nie zawiera atrybutu o nazwie '" + name + "'",
                           kXMLSerializerSource, "XMLSerializer::getAttribute", __LINE__);
    return attribute;
}

XMLElement* XMLSerializer::newElement() const
{
    return new XMLElement(elementName_);
}

void XMLSerializer::loadFromFile(const std::string& name)
{
    // The builder stays in scope while fromXML runs, because the parsed elements belong to the
    // factory and not to fromXML.
    XMLBuilder builder(new XMLFactorySimple, true);
    fromXML(builder.parseFile(name));
}

void XMLSerializer::loadFromText(const std::string& text, bool hasDeclaration)
{
    XMLBuilder builder(new XMLFactorySimple, true);
    // A declaration may stand only at the very start of a document and only once, so the flag has
    // to match the text: one is put in front only when the text has none.
    if (hasDeclaration)
        fromXML(builder.parseUtf8Text(text));
    else
        fromXML(builder.parseUtf8Text(XMLHeader("windows-1250").toXML() + text));
}

} // namespace xmlLib
