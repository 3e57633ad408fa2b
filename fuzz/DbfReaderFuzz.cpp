// Feeds arbitrary bytes to the dBase reader as a table and its memo file: the first two
// bytes give the length of the table's part, the rest is the memo file. Opening, reading
// every record and appending a copy of the first one must end in EDBEngineError or succeed;
// any other exception or a crash is a finding.
#include "dbf/DbfFile.h"
#include "dbf/EDBEngineError.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string& folder()
{
    static const std::string dir = [] {
        std::string d = "/dev/shm/dbf_fuzz_" + std::to_string(::getpid());
        ::mkdir(d.c_str(), 0700);
        return d + "/";
    }();
    return dir;
}

void write(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2 || size > 1 << 20)
        return 0;
    std::size_t tableSize = std::min<std::size_t>(data[0] | (data[1] << 8), size - 2);
    const std::string table = folder() + "F.DBF";
    write(table, data + 2, tableSize);
    write(folder() + "F.DBT", data + 2 + tableSize, size - 2 - tableSize);
    try {
        dbf::DbfFile f(table, dbf::DbfFile::ReadWrite);
        f.setLockTimeout(0);
        std::vector<core::Variant> first, values;
        bool any = false;
        f.scan([&](std::uint32_t, bool, const std::uint8_t* rec) {
            f.decode(rec, values);
            if (!any)
                first = values;
            any = true;
            return true;
        });
        if (any) {
            std::uint32_t at = f.append(first);
            f.read(at, values);
            f.setDeleted(at, true);
        }
    } catch (const dbf::EDBEngineError&) {
    } catch (const std::exception& e) {
        std::fprintf(stderr, "unexpected exception: %s\n", e.what());
        std::abort();
    }
    return 0;
}
