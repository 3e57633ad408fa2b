// Reads one MT940 file with the program's reader (a real run without a window, the
// virtual-account rule off), one statement at a time, and prints the number of statement
// lines. With --whole first, the file is read into one statement, as the statement window
// reads it (for comparing the memory of the two).
#include <cstdio>
#include <exception>
#include <string>

#include "ImportManager/IImport.h"
#include "ImportManager/ImportBase.h"
#include "ImportManager/ImportFact.h"
#include "ImportManager/Wyciag.h"

int main(int argc, char** argv) {
    const bool whole = argc > 1 && std::string(argv[1]) == "--whole";
    if (whole) --argc, ++argv;
    if (argc < 2) {
        std::fprintf(stderr, "usage: mt940_read [--whole] <file.sta> [program.ini]\n");
        return 2;
    }
    if (argc > 2) vxl::ImportIni::setFileName(argv[2]);
    try {
        vxl::IImport* reader = vxl::ImportFact().create(argv[1]);
        if (!reader) {
            std::fprintf(stderr, "no reader for %s\n", argv[1]);
            return 1;
        }
        std::size_t lines = 0;
        if (whole)
            lines = reader->run(argv[1]).size();
        else
            static_cast<vxl::ImportBase*>(reader)->run(argv[1], [&lines](const vxl::Wyciag& w) { lines += w.size(); });
        std::printf("%zu\n", lines);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
