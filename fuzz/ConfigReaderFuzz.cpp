// The configuration readers on arbitrary bytes: the first byte picks the form (XML, INI,
// SQN), the rest is the file. Malformed input must end in an exception of the suite (the
// forms' Polish messages, the XML reader's, the Base64 decoder's, a conversion error);
// anything else, a crash or a sanitizer report is a finding. A file that reads is written
// back and must read again (except in the legacy cipher of versions 2.x). The readers take a
// file name, so each input goes to a file on the memory file system (/dev/shm).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "core/Exception.h"
#include "manager/config/Configuration.h"
#include "manager/config/ManagerContext.h"
#include "manager/config/iotypes/ConfigurationIO.h"

namespace {

class Running512 : public mng::ManagerContext {
public:
    bool isInitialised() const override { return true; }
    mng::SysID runningSystemID() const override { return 512; }
};

std::string scratch(const char* ext)
{
    return "/dev/shm/velmora-config-fuzz-" + std::to_string(::getpid()) + ext;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Running512 context;
    mng::ManagerContext::install(&context);
    if (size == 0)
        return 0;
    static const char* const kExt[] = {".xml", ".ini", ".sqn"};
    const char* ext = kExt[data[0] % 3];
    std::string in = scratch(ext), out = scratch((std::string("_out") + ext).c_str());
    std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(data + 1),
                                              static_cast<std::streamsize>(size - 1));
    mng::Configuration c;
    bool loaded = false;
    try {
        mng::ConfigurationIO(in, c).load();
        loaded = true;
    } catch (const core::Exception&) {
        // every rejection of the readers is an exception of the suite
    }
    // The legacy "Standard" cipher (versions 2.x) can yield control characters that no XML
    // document carries; only its backups are ever written, so the round trip is not asked.
    if (loaded && mng::Configuration::cipherKindOf(c.getVersion()) != 1) {
        mng::ConfigurationIO(in, c).saveAs(out);
        mng::Configuration again;
        mng::ConfigurationIO(out, again).load();  // what was written must read again
    }
    std::remove(in.c_str());
    std::remove(out.c_str());
    return 0;
}
