/*
 * Gives each test process its own empty folder under VELMORA_TEST_TMP, or /tmp when that is unset
 * or empty, and reads and writes files in binary so that bytes stay unchanged.
 */
#pragma once
// Unique scratch folders and whole-file helpers for the manager's tests.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace mngtest {

inline std::string scratchDir(const std::string& name)
{
    const char* base = std::getenv("VELMORA_TEST_TMP");
    std::filesystem::path p = std::filesystem::path(base && *base ? base : "/tmp") /
                              ("manager_" + name + "_" + std::to_string(::getpid()));
    // Clears leftovers, since a process number can come round again.
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p.string();
}

inline void writeFile(const std::string& name, const std::string& bytes)
{
    std::ofstream(name, std::ios::binary) << bytes;
}

inline std::string readFile(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace mngtest
