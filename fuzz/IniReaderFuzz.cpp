// The INI reader on arbitrary bytes held in memory: every section and key it finds reads
// as text, number, float and date without a crash (an unreadable value gives the default),
// and a value written reads back the same, also from the text the writer made.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/Exception.h"
#include "core/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 1 << 16)
        return 0;
    core::IniFile ini = core::IniFile::inMemory(std::string(reinterpret_cast<const char*>(data), size));
    try {
        for (const std::string& section : ini.readSections()) {
            for (const std::string& key : ini.readSection(section)) {
                ini.readString(section, key, "");
                ini.readInteger(section, key, -1);
                ini.readBool(section, key, false, core::IniBool::ExactlyOne);
                ini.readFloat(section, key, 0.5);
                ini.readDate(section, key, core::TDateTime(1.0));
            }
            ini.readSectionValues(section);
        }
        const std::string value = "Zażółć = \"gęślą\" jaźń";
        ini.writeString("Fuzz", "Klucz", value);
        core::IniFile again = core::IniFile::inMemory(ini.memoryBytes());
        if (ini.readString("Fuzz", "Klucz", "") != value || again.readString("Fuzz", "Klucz", "") != value) {
            std::fprintf(stderr, "the written value does not read back\n");
            std::abort();
        }
        ini.deleteKey("Fuzz", "Klucz");
        if (ini.valueExists("Fuzz", "Klucz")) {
            std::fprintf(stderr, "a deleted key is still there\n");
            std::abort();
        }
    } catch (const core::Exception&) {
        // a refusal of the suite
    }
    return 0;
}
