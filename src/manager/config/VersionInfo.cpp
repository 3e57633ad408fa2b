#include "manager/config/VersionInfo.h"

#include <sys/utsname.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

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
    productName_ = VELMORA_PRODUCT_NAME;
    productVersion_ = VELMORA_PRODUCT_VERSION;
    companyName_ = VELMORA_COMPANY_NAME;
    fileDescription_ = VELMORA_FILE_DESCRIPTION;
    legalCopyright_ = VELMORA_COPYRIGHT;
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

void OsVersion::parseKernelRelease(const std::string& release)
{
    major_ = minor_ = build_ = 0;
    std::sscanf(release.c_str(), "%d.%d.%d", &major_, &minor_, &build_);
}

void OsVersion::parseOsRelease(const std::string& text)
{
    std::istringstream in(text);
    std::string line;
    std::string name;
    while (std::getline(in, line)) {
        const auto eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = line.substr(0, eq);
        std::string value = line.substr(eq + 1);
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        if (key == "PRETTY_NAME")
            distribution_ = value;
        else if (key == "NAME")
            name = value;
        else if (key == "VERSION_ID")
            distributionVersion_ = value;
    }
    if (distribution_.empty())
        distribution_ = name;
}

OsVersion::OsVersion()
{
    utsname u{};
    if (uname(&u) == 0)
        parseKernelRelease(u.release);
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        std::ifstream in(path);
        if (in) {
            parseOsRelease(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
            break;
        }
    }
}

const OsVersion& OsVersion::instance()
{
    static const OsVersion v;
    return v;
}

int OsVersion::majorVersion() { return instance().major_; }
int OsVersion::minorVersion() { return instance().minor_; }
int OsVersion::buildNumber() { return instance().build_; }
std::string OsVersion::distribution() { return instance().distribution_; }
std::string OsVersion::distributionVersion() { return instance().distributionVersion_; }

}  // namespace mng
