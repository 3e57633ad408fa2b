// Feeds arbitrary bytes to the XML reader. A malformed document must end in the reader's
// XMLException and nothing else; a document it accepts must be written back as text that
// reads again (the writer never produces what the reader refuses).
#include "xml/XMLBuilder.h"
#include "xml/XMLElement.h"
#include "xml/XMLException.h"
#include "xml/XMLFactorySimple.h"
#include "xml/XMLHeader.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 1 << 20)
        return 0;
    xmlLib::XMLBuilder builder(new xmlLib::XMLFactorySimple);
    std::string written;
    try {
        xmlLib::XMLElement* root =
            builder.parseText(reinterpret_cast<const char*>(data), static_cast<int>(size));
        if (!root)
            return 0;
        written = xmlLib::XMLHeader("windows-1250").toXML() + root->ToXML();
    } catch (const xmlLib::XMLException& e) {
        if (e.message().rfind("Błąd podczas parsowania dokumentu XML", 0) != 0 &&
            e.message().find("już znajduje się na liście") == std::string::npos) {
            std::fprintf(stderr, "unexpected reader message: %s\n", e.message().c_str());
            std::abort();
        }
        return 0;
    }
    xmlLib::XMLBuilder again(new xmlLib::XMLFactorySimple);
    try {
        again.parseUtf8Text(written);
    } catch (const xmlLib::XMLException& e) {
        std::fprintf(stderr, "written text does not read again: %s\n%s\n", e.message().c_str(),
                     written.c_str());
        std::abort();
    }
    return 0;
}
