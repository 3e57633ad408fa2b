#include "DbSchema.h"

#include "TestDatabase.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

std::vector<std::string> schemaScripts() {
    const char* src = std::getenv("VELMORA_SOURCE_DIR");
    fs::path dir = fs::path(src ? src : ".") / "db" / "SPT";
    std::vector<std::string> files;
    if (!fs::is_directory(dir)) throw std::runtime_error("no script folder " + dir.string());
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.size() == 10 && e.path().extension() == ".spt") files.push_back(e.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string buildSchema(TestDatabase& db) {
    std::string last;
    for (const auto& f : schemaScripts()) {
        db.runScript(f);
        last = fs::path(f).stem().string();
    }
    return last;
}
