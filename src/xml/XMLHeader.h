#pragma once
// The XML declaration of a document: version "1.0" and the encoding given.
#include <memory>
#include <string>

namespace xmlLib {

class AttributeStr;

class XMLHeader {
public:
    // Every writer of the system passes "windows-1250".
    explicit XMLHeader(const std::string& encoding);
    ~XMLHeader();
    XMLHeader(const XMLHeader&) = delete;
    XMLHeader& operator=(const XMLHeader&) = delete;

    // "<?xml version=\"1.0\" encoding=\"...\" ?>" and the current line break.
    std::string toXML() const;

    AttributeStr& version() { return *version_; }
    AttributeStr& encoding() { return *encoding_; }

private:
    std::unique_ptr<AttributeStr> version_;
    std::unique_ptr<AttributeStr> encoding_;
};

} // namespace xmlLib
