// Reads one MT940 file with the program's reader (a real run without a window, the
// virtual-account rule off) and prints the number of statement lines.
#include <cstdio>
#include <exception>
#include <string>

#include "ImportManager/IImport.h"
#include "ImportManager/ImportFact.h"
#include "ImportManager/Wyciag.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: mt940_read <file.sta> [program.ini]\n");
        return 2;
    }
    if (argc > 2) vxl::ImportIni::setFileName(argv[2]);
    try {
        vxl::IImport* reader = vxl::ImportFact().create(argv[1]);
        if (!reader) {
            std::fprintf(stderr, "no reader for %s\n", argv[1]);
            return 1;
        }
        std::printf("%zu\n", reader->run(argv[1]).size());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
