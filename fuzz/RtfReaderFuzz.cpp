// Feeds arbitrary bytes to the RTF reader. A malformed document must end in ERtfError and
// nothing else; a document it accepts must be written as RTF that reads again to the same
// text and writes again to the same bytes, also after its macros are filled. What the
// renderer reads of it (paragraphs, tables, headers, pictures, fields) is collected too.
// Read with its source kept, the document changed in place without an edit gives back its
// own bytes, and with characters, paragraph ends or rows taken away still reads.
#include "print/RtfDocument.h"
#include "print/RtfModel.h"
#include "print/RtfSplice.h"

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
    {
        namespace sp = prn::rtfsplice;
        const prn::RtfDocument kept = prn::RtfDocument::parse(in, "fuzz.rtf", true);
        const prn::rtfmodel::Doc read = prn::rtfmodel::Collect(kept);
        sp::Stories units = sp::unitsOf(read);
        if (sp::splice(in, read, units, sp::pageOf(read)) != in) {
            std::fprintf(stderr, "a document changed in place without an edit differs\n");
            std::abort();
        }
        for (auto& [name, story] : units)
            for (std::size_t i = 0; i < story.size(); i += 3)
                story.erase(story.begin() + std::ptrdiff_t(i));
        try {
            prn::RtfDocument::parse(sp::splice(in, read, units, sp::pageOf(read)), "zmiana.rtf");
        } catch (const prn::ERtfError& e) {
            std::fprintf(stderr, "a document changed in place does not read: %s\n", e.what());
            std::abort();
        }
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
