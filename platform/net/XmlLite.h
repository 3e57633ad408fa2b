#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace net {

// The element tree of a service answer, read by Xerces-C: names as written, attributes,
// text (CDATA included) in UTF-8. Any DOCTYPE is refused, so no entity but the five
// predefined ones and character references is ever expanded; nesting is limited.
struct XmlNode {
    std::string name;  // as written, with any prefix
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<XmlNode> children;
    std::string text;  // the element's own text pieces joined, references resolved

    // The name without its namespace prefix.
    std::string_view localName() const;
    // First child element with this local name, or null.
    const XmlNode* child(std::string_view localName) const;
};

// Parses a whole document and returns its root element; raises NetError (Kind::Protocol)
// with a Polish message on anything it does not accept.
XmlNode parseXml(std::string_view document);

// Escapes text for element content or an attribute value: & < > " ' and CR become references.
// Characters XML 1.0 cannot carry (controls other than tab, LF and CR) raise NetError.
std::string escapeXml(std::string_view text);

}  // namespace net
