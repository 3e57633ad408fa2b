// The registry store on arbitrary text held in memory as a store file: every key and
// value it finds opens and reads without a crash (a value of the other type raises the
// store's own error), and a value written reads back the same, also from the text the
// writer made.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/Exception.h"
#include "core/Registry.h"

namespace {

void walk(core::Registry& r, const std::string& path, int depth)
{
    if (depth > 16 || !r.openKey(path, false))
        return;
    for (const std::string& name : r.valueNames()) {
        try {
            r.readString(name);
        } catch (const core::ERegistryException&) {
        }
        try {
            r.readInteger(name);
        } catch (const core::ERegistryException&) {
        }
    }
    const std::vector<std::string> keys = r.keyNames();
    for (const std::string& k : keys)
        walk(r, path.empty() ? k : path + "\\" + k, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 1 << 16)
        return 0;
    core::Registry r(core::Registry::Root::CurrentUser, "/nonexistent/velmora-registry-fuzz");
    r.useMemoryStore(std::string(reinterpret_cast<const char*>(data), size));
    try {
        walk(r, "", 0);
        const std::string value = "Zażółć\\n=[gęślą]\\ jaźń";
        if (!r.openKey("\\Software\\Fuzz=[x]", true)) {
            std::fprintf(stderr, "a key cannot be created\n");
            std::abort();
        }
        r.writeString("Nazwa=1", value);
        r.writeInteger("Liczba", -7);
        core::Registry again(core::Registry::Root::CurrentUser, "/nonexistent/velmora-registry-fuzz");
        again.useMemoryStore(r.memoryStore());
        for (core::Registry* x : {&r, &again}) {
            if (!x->openKey("Software\\Fuzz=[x]", false) || x->readString("Nazwa=1") != value ||
                x->readInteger("Liczba") != -7) {
                std::fprintf(stderr, "the written values do not read back\n");
                std::abort();
            }
        }
    } catch (const core::Exception&) {
        // a refusal of the suite
    }
    return 0;
}
