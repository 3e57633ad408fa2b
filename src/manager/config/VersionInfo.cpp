#include "manager/config/VersionInfo.h"

#include <sys/utsname.h>

#include <cstdio>
#include <filesystem>

#include "BuildInfo.h"

namespace mng {

VersionInfo::VersionInfo(std::string fileName) : fileName_(std::move(fileName))
{
    try {
        read();
    } catch (...) {
    }
}

std::string VersionInfo::exePath()
{
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
}

void VersionInfo::read()
{
    std::error_code ec;
    std::string self = exePath();
    if (fileName_.empty() || self.empty() ||
        !std::filesystem::equivalent(fileName_, self, ec) || ec)
        return;
    fileVersionMS_ = (std::uint32_t(VELMORA_VERSION_MAJOR) << 16) | std::uint32_t(VELMORA_VERSION_MINOR);
    fileVersionLS_ = std::uint32_t(VELMORA_VERSION_PATCH) << 16;
    fileVersion_ = VELMORA_VERSION_TEXT;
    productName_ = "Velmora";
    originalFileName_ = std::filesystem::path(self).filename().string();
    internalName_ = originalFileName_;
}

std::string VersionInfo::versionText() const
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%u.%u.%u.%u", fileVersionMS_ >> 16, fileVersionMS_ & 0xFFFFu,
                  fileVersionLS_ >> 16, fileVersionLS_ & 0xFFFFu);
    return productVersion_.empty() ? std::string(buf) : productVersion_ + "." + buf;
}

std::string VersionInfo::exeVersionText()
{
    return VersionInfo(exePath()).versionText();
}

std::string fileVersionText(const std::string& fileName)
{
    try {
        VersionInfo v(fileName);
        if (v.getFileVersionMS() == 0 && v.getFileVersionLS() == 0)
            return {};
        char buf[64];
        std::snprintf(buf, sizeof buf, "%u.%u.%u.%u", v.getFileVersionMS() >> 16,
                      v.getFileVersionMS() & 0xFFFFu, v.getFileVersionLS() >> 16,
                      v.getFileVersionLS() & 0xFFFFu);
        return buf;
    } catch (...) {
        return {};
    }
}

OsVersion::OsVersion()
{
    utsname u{};
    if (uname(&u) == 0)
        std::sscanf(u.release, "%d.%d", &major_, &minor_);
}

const OsVersion& OsVersion::instance()
{
    static const OsVersion v;
    return v;
}

int OsVersion::majorVersion() { return instance().major_; }
int OsVersion::minorVersion() { return instance().minor_; }

}  // namespace mng
