/*
 * Turns build macros, the password database and kernel facilities into plain values about the
 * program and the machine. programFile() is the common anchor: versionDataOf compares names with
 * it, programVersion takes the file names from it, and commandLine puts it in front of the
 * arguments read from /proc. A failed user, host or kernel lookup gives an empty or default value
 * instead of an exception.
 */
#include "core/SystemInfo.h"

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "BuildInfo.h"
#include "core/Files.h"
#include "core/Text.h"

// Optional version strings; the build may define them.
#ifndef VELMORA_VERSION_BUILD
#define VELMORA_VERSION_BUILD 0
#endif
#ifndef VELMORA_COMPANY_NAME
#define VELMORA_COMPANY_NAME "Dravik"
#endif
#ifndef VELMORA_PRODUCT_NAME
#define VELMORA_PRODUCT_NAME "Velmora"
#endif
#ifndef VELMORA_PRODUCT_VERSION
#define VELMORA_PRODUCT_VERSION ""
#endif
#ifndef VELMORA_COPYRIGHT
#define VELMORA_COPYRIGHT ""
#endif

namespace core {

std::string VersionData::fixedVersionText() const
{
    return std::to_string(major()) + "." + std::to_string(minor()) + "." + std::to_string(release()) + "." +
           std::to_string(build());
}

VersionData programVersion()
{
    VersionData v;
    // The mask keeps a minor number above 65535 from spilling into the major half; version 2.5
    // packs to 0x00020005.
    v.fileVersionMS = (static_cast<std::uint32_t>(VELMORA_VERSION_MAJOR) << 16) |
                      (static_cast<std::uint32_t>(VELMORA_VERSION_MINOR) & 0xFFFF);
    v.fileVersionLS = (static_cast<std::uint32_t>(VELMORA_VERSION_PATCH) << 16) |
                      (static_cast<std::uint32_t>(VELMORA_VERSION_BUILD) & 0xFFFF);
    const std::string exe = ExtractFileName(programFile());
    v.companyName = VELMORA_COMPANY_NAME;
    v.fileDescription = VELMORA_PRODUCT_NAME;
    v.fileVersion = v.fixedVersionText();
    v.internalName = ChangeFileExt(exe, "");
    v.legalCopyright = VELMORA_COPYRIGHT;
    v.originalFileName = exe;
    v.productName = VELMORA_PRODUCT_NAME;
    v.productVersion = VELMORA_PRODUCT_VERSION;
    return v;
}

std::optional<VersionData> versionDataOf(const std::string& fileName)
{
    const std::string self = programFile();
    if (fileName.empty() || self.empty())
        return std::nullopt;
    // The file name alone is enough, in whatever letter case, so a copy in another directory also
    // gets the running program's record.
    if (ExpandFileName(fileName) == self || AnsiSameText(ExtractFileName(fileName), ExtractFileName(self)))
        return programVersion();
    return std::nullopt;
}

TDateTime programFileDate() { return FileAge(programFile()); }

std::string userName()
{
    // The effective user counts, not the real one; USER is consulted only when the password entry
    // gives no name.
    if (const passwd* pw = ::getpwuid(::geteuid()))
        if (pw->pw_name && *pw->pw_name)
            return pw->pw_name;
    if (const char* u = std::getenv("USER"))
        return u;
    return {};
}

std::string computerName()
{
    char buf[256] = {};
    // The last byte stays zero, so buf is terminated even if a long host name was cut without a
    // terminator.
    if (::gethostname(buf, sizeof buf - 1) != 0)
        return {};
    return buf;
}

std::vector<std::string> commandLineArgs()
{
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> parts;
    std::size_t p = 0;
    while (p < all.size()) {
        const std::size_t e = all.find('\0', p);
        // Arguments end with a NUL, so "app\0-x\0\0" yields app, -x and an empty argument, which
        // is kept.
        parts.push_back(all.substr(p, e == std::string::npos ? std::string::npos : e - p));
        if (e == std::string::npos)
            break;
        p = e + 1;
    }
    if (!parts.empty())
        parts.erase(parts.begin());
    return parts;
}

std::string commandLine()
{
    // An empty argument becomes a pair of quotes; otherwise it would vanish between two blanks.
    auto quoted = [](const std::string& a) {
        if (!a.empty() && a.find_first_of(" \t\"") == std::string::npos)
            return a;
        std::string q(1, '"');
        q += StringReplaceAll(a, "\"", "\\\"");
        q += '"';
        return q;
    };
    std::string r = quoted(programFile());
    for (const auto& a : commandLineArgs()) {
        r += ' ';
        r += quoted(a);
    }
    return r;
}

const OsVersion& osVersion()
{
    static const OsVersion v = [] {
        OsVersion o;
        utsname u{};
        if (::uname(&u) == 0) {
            // sscanf stops at the first mismatch: "6.1-rc3" sets 6 and 1 and leaves buildNumber at
            // 0.
            std::sscanf(u.release, "%d.%d.%d", &o.majorVersion, &o.minorVersion, &o.buildNumber);
            o.name = std::string(u.sysname) + " " + u.release;
        }
        return o;
    }();
    return v;
}

} // namespace core
