/*
 * Writes SOAP 1.1 requests and reads the result text out of responses. Operation and parameter
 * names enter the markup as they are, so they are first checked as XML names, while values and the
 * namespace are escaped. A response is parsed into a tree and walked from the envelope to the body
 * and its first element; a missing step raises a protocol error. Elements are matched by local
 * name, so the server may use whatever prefixes it likes.
 */
#include "net/SoapEnvelope.h"

#include "net/NetError.h"
#include "net/XmlLite.h"

namespace net {

namespace {

// Accepts ASCII names without a colon: "a1" passes, "1a" and "a:b" do not.
bool isXmlName(std::string_view n)
{
    if (n.empty())
        return false;
    for (std::size_t i = 0; i < n.size(); ++i) {
        char c = n[i];
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        bool other = (c >= '0' && c <= '9') || c == '-' || c == '.';
        if (!(letter || (i > 0 && other)))
            return false;
    }
    // XML reserves names that begin with "xml" in any mix of case.
    return !(n.size() >= 3 && (n[0] == 'x' || n[0] == 'X') && (n[1] == 'm' || n[1] == 'M')
             && (n[2] == 'l' || n[2] == 'L'));
}

void requireName(std::string_view n)
{
    if (!isXmlName(n))
        throw NetError(NetError::Kind::Other, "Nieprawidłowa nazwa w wywołaniu usługi sieciowej: '" + std::string(n) + "'");
}

[[noreturn]] void notSoap(const std::string& why)
{
    throw NetError(NetError::Kind::Protocol, "Nieprawidłowa odpowiedź usługi sieciowej: " + why);
}

const XmlNode* firstElement(const XmlNode& n)
{
    return n.children.empty() ? nullptr : &n.children.front();
}

std::string childText(const XmlNode& n, std::string_view local)
{
    const XmlNode* c = n.child(local);
    return c ? c->text : std::string();
}

}  // namespace

std::string SoapEnvelope::action(std::string_view nameSpace, std::string_view operation)
{
    std::string a(nameSpace);
    a += '/';
    a += operation;
    return a;
}

std::string SoapEnvelope::buildRequest(std::string_view nameSpace, std::string_view operation, const SoapParams& params)
{
    requireName(operation);
    std::string x = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                    "<soap:Envelope xmlns:soap=\"";
    x += envelopeNamespace;
    x += "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
         "<soap:Body><";
    x += operation;
    if (!nameSpace.empty()) {
        x += " xmlns=\"";
        x += escapeXml(nameSpace);
        x += '"';
    }
    x += '>';
    for (const auto& [name, value] : params) {
        requireName(name);
        x += '<' + name + '>' + escapeXml(value) + "</" + name + '>';
    }
    x += "</";
    x += operation;
    x += "></soap:Body></soap:Envelope>";
    return x;
}

std::string SoapEnvelope::parseResponse(std::string_view document, std::string_view operation, int httpStatus)
{
    XmlNode root = parseXml(document);
    if (root.localName() != "Envelope")
        notSoap("brak koperty SOAP");
    const XmlNode* body = root.child("Body");
    if (!body)
        notSoap("brak treści koperty SOAP");
    // Character data is kept apart from the child nodes, so white space before the response
    // element does not get in the way.
    const XmlNode* payload = firstElement(*body);
    if (!payload)
        notSoap("pusta treść koperty SOAP");
    // Tested before any result is read, as a fault would otherwise pass for an ordinary answer. A
    // missing code or text becomes an empty string.
    if (payload->localName() == "Fault")
        throw SoapFault(childText(*payload, "faultcode"), childText(*payload, "faultstring"), httpStatus);

    if (payload->children.empty())
        return payload->text;
    // For the operation "GetRate" a child "GetRateResult" wins even if it is not the first;
    // without one, the first child's text is returned.
    std::string resultName(operation);
    resultName += "Result";
    if (const XmlNode* result = payload->child(resultName))
        return result->text;
    return payload->children.front().text;
}

}  // namespace net
