// Feeds arbitrary bytes to the RTF reader. A malformed document must end in ERtfError and
// nothing else; a document it accepts must be written as RTF that reads again to the same
// text and writes again to the same bytes, also after its macros are filled. What the
// renderer reads of it (paragraphs, tables, headers, pictures, fields) is collected too.
#include "print/RtfDocument.h"
#include "print/RtfModel.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 1 << 20)
        return 0;
    const std::string in(reinterpret_cast<const char*>(data), size);
    prn::RtfDocument doc;
    try {
        doc = prn::RtfDocument::parse(in, "fuzz.rtf");
    } catch (const prn::ERtfError& e) {
        if (std::string(e.what()).rfind("Błąd pliku RTF \"fuzz.rtf\": ", 0) != 0) {
            std::fprintf(stderr, "unexpected reader message: %s\n", e.what());
            std::abort();
        }
        return 0;
    }
    const prn::rtfmodel::Doc model = prn::rtfmodel::Collect(doc);
    for (const prn::rtfmodel::Block& b : model.blocks)
        for (const prn::rtfmodel::Run& r : b.para.runs)
            if (r.picture >= int(model.pictures.size()))
                std::abort();
    doc.fillMacros([](const std::string& name, const std::string&) -> std::optional<std::string> {
        if (name.size() % 2)
            return std::string("wartość {\\}\n@X()");
        return std::nullopt;
    });
    const std::string written = doc.write();
    const prn::RtfDocument back = prn::RtfDocument::parse(written, "zapis.rtf");
    if (back.plainText() != doc.plainText() || back.write() != written) {
        std::fprintf(stderr, "written document reads back differently\n");
        std::abort();
    }
    return 0;
}
