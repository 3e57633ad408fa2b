// Creates a database as the first start does and says after each script which version it
// reached, so that a test can kill it at chosen points.
#include <cstdio>
#include <exception>

#include "manager/db/DatabaseCreator.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    try {
        std::printf("start\n");
        std::fflush(stdout);
        mng::DatabaseCreator::create(argv[1], argv[2], "Haslo#1", "SYSDBA", {}, 512, [](const std::string& v) {
            std::printf("%s\n", v.c_str());
            std::fflush(stdout);
        });
        std::printf("done\n");
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
