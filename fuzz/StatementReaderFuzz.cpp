// Feeds arbitrary bytes to the bank-statement readers: the first byte picks the reader
// (format, settings and edition), the rest is the statement file, kept in memory
// (/dev/shm). STATEMENT_FAMILY (mt940, comma, txt or wyc) keeps a run to one family of
// readers: a byte naming a reader of another family picks one of the family's instead. A run
// must return a statement or end in the framework's or the class library's error, or in the
// readers' refusal of a whole file (a statement cut short or out of balance, a foreign
// currency, no statement at all); any other exception, a crash or a sanitizer report is a
// finding.
#include "ImportManager/IImport.h"
#include "ImportManager/ImportBase.h"
#include "ImportManager/ImportFact.h"
#include "ImportManager/Wyciag.h"
#include "core/Exception.h"
#include "manager/config/VKException.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Choice {
    const char* extension;
    const char* settings;
    bool reduced;
    const char* family;
};

const Choice kChoices[] = {
    {"sta", "STA=0", false, "mt940"}, {"sta", "STA=1", false, "mt940"}, {"sta", "STA=2", false, "mt940"},
    {"sta", "STA=3", false, "mt940"}, {"sta", "STA=4", true, "mt940"},  {"sta", "STA=0", true, "mt940"},
    {"sta", "STA=1", true, "mt940"},  {"sta2", "", false, "mt940"},     {"csv", "", false, "comma"},
    {"pli", "PLI=0", false, "comma"}, {"pli", "PLI=1", false, "comma"}, {"pli", "PLI=1", true, "comma"},
    {"pli", "PLI=2", false, "comma"}, {"txt", "", false, "txt"},        {"unl", "", false, "txt"},
    {"wyc", "", false, "wyc"},
};
constexpr std::size_t kChoiceCount = sizeof kChoices / sizeof kChoices[0];

// The readers a run may pick: all, or those of STATEMENT_FAMILY.
const std::vector<const Choice*>& allowed()
{
    static const std::vector<const Choice*> list = [] {
        const char* f = std::getenv("STATEMENT_FAMILY");
        std::vector<const Choice*> l;
        for (const Choice& c : kChoices)
            if (!f || !*f || std::string(f) == c.family)
                l.push_back(&c);
        if (l.empty()) {
            std::fprintf(stderr, "unknown STATEMENT_FAMILY: %s (mt940, comma, txt or wyc)\n", f);
            std::exit(2);
        }
        return l;
    }();
    return list;
}

const Choice& choose(std::uint8_t byte)
{
    const Choice& c = kChoices[byte % kChoiceCount];
    for (const Choice* a : allowed())
        if (a == &c)
            return c;
    return *allowed()[byte % allowed().size()];
}

const std::string& folder()
{
    static const std::string dir = [] {
        std::string d = "/dev/shm/statement_fuzz_" + std::to_string(::getpid());
        ::mkdir(d.c_str(), 0700);
        return d + "/";
    }();
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > 1 << 20)
        return 0;
    const Choice& c = choose(data[0]);
    const std::string ini = folder() + "program.ini";
    std::ofstream(ini, std::ios::binary | std::ios::trunc) << "[WYCIAGI]\n" << c.settings << "\n";
    vxl::ImportIni::setFileName(ini);
    const std::string path = folder() + "wyciag." + c.extension;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));
    vxl::IImport* reader = vxl::ImportFact(c.reduced).create(path);
    if (!reader)
        std::abort();
    try {
        const vxl::Wyciag& w = reader->run(path);
        for (const vxl::Przelew& p : w)
            if (p.dets().size() != 4)
                std::abort();
    } catch (const mng::VKException&) {
    } catch (const core::EConvertError&) {
    } catch (const vxl::EStatementRefused&) {
    }
    return 0;
}
