// Feeds arbitrary bytes to the bank-statement readers: the first byte picks the reader
// (format, settings and edition), the rest is the statement file, kept in memory
// (/dev/shm). A run must return a statement or end in the framework's or the class
// library's error; any other exception, a crash or a sanitizer report is a finding.
#include "ImportManager/IImport.h"
#include "ImportManager/ImportFact.h"
#include "ImportManager/Wyciag.h"
#include "core/Exception.h"
#include "manager/config/VKException.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Choice {
    const char* extension;
    const char* settings;
    bool reduced;
};

const Choice kChoices[] = {
    {"sta", "STA=0", false}, {"sta", "STA=1", false}, {"sta", "STA=2", false}, {"sta", "STA=3", false},
    {"sta", "STA=4", true},  {"sta", "STA=0", true},  {"sta", "STA=1", true},  {"sta2", "", false},
    {"csv", "", false},      {"pli", "PLI=0", false}, {"pli", "PLI=1", false}, {"pli", "PLI=1", true},
    {"pli", "PLI=2", false}, {"txt", "", false},      {"unl", "", false},      {"wyc", "", false},
};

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
    const Choice& c = kChoices[data[0] % (sizeof kChoices / sizeof kChoices[0])];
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
    }
    return 0;
}
