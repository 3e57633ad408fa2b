#pragma once
// What the program knows about itself and the machine: version data compiled in, the
// executable's modification time, the login and computer names, the raw command line.
#include <cstdint>
#include <optional>
#include <vector>
#include <string>

#include "core/DateTime.h"

namespace core {

// The version record of a program file (strings as a version resource names them).
struct VersionData {
    std::string companyName;
    std::string fileDescription;
    std::string fileVersion;
    std::string internalName;
    std::string legalCopyright;
    std::string originalFileName;
    std::string productName;
    std::string productVersion;
    std::uint32_t fileVersionMS = 0; // major << 16 | minor
    std::uint32_t fileVersionLS = 0; // release << 16 | build

    int major() const { return static_cast<int>(fileVersionMS >> 16); }
    int minor() const { return static_cast<int>(fileVersionMS & 0xFFFF); }
    int release() const { return static_cast<int>(fileVersionLS >> 16); }
    int build() const { return static_cast<int>(fileVersionLS & 0xFFFF); }
    // "major.minor.release.build"
    std::string fixedVersionText() const;
};

// The version compiled into this build (BuildInfo.h).
VersionData programVersion();
// The version record of a program file: the compiled-in one for the running program (or
// a file with the same name as it), none for any other file.
std::optional<VersionData> versionDataOf(const std::string& fileName);

// Modification time of the running executable (-1 when unknown).
TDateTime programFileDate();

// The login name of the user running the program ("" when unknown).
std::string userName();
// The host name of the machine ("" when unknown).
std::string computerName();
// The command line as one text: the program and its arguments joined by blanks, arguments
// with blanks or quotes in double quotes.
std::string commandLine();
// The arguments of the process (argv[1..]).
std::vector<std::string> commandLineArgs();

// Operating system release as a version record (the kernel's numbers on Linux).
struct OsVersion {
    int majorVersion = 0;
    int minorVersion = 0;
    int buildNumber = 0;
    std::string name;
};
const OsVersion& osVersion();

} // namespace core
