#pragma once
// Version data of a program file. ELF files carry no version resource: the running
// program's own data come from the build (BuildInfo.h); any other file has none.
#include <cstdint>
#include <string>

namespace mng {

class VersionInfo {
public:
    explicit VersionInfo(std::string fileName);

    const std::string& getFileName() const { return fileName_; }
    const std::string& getCompanyName() const { return companyName_; }
    const std::string& getFileDescription() const { return fileDescription_; }
    const std::string& getFileVersion() const { return fileVersion_; }
    const std::string& getInternalName() const { return internalName_; }
    const std::string& getLegalCopyright() const { return legalCopyright_; }
    const std::string& getOriginalFileName() const { return originalFileName_; }
    const std::string& getProductName() const { return productName_; }
    const std::string& getProductVersion() const { return productVersion_; }
    std::uint32_t getFileVersionMS() const { return fileVersionMS_; }
    std::uint32_t getFileVersionLS() const { return fileVersionLS_; }

    // Product version and "." (when there is one), then major.minor.release.build.
    std::string versionText() const;
    // Version text of the running program (Manager::getExeVersionText).
    static std::string exeVersionText();
    // Path of the running program file.
    static std::string exePath();

private:
    void read();

    std::string fileName_;
    std::string companyName_;
    std::string fileDescription_;
    std::string fileVersion_;
    std::string internalName_;
    std::string legalCopyright_;
    std::string originalFileName_;
    std::string productName_;
    std::string productVersion_;
    std::uint32_t fileVersionMS_ = 0;
    std::uint32_t fileVersionLS_ = 0;
};

// major.minor.release.build of a program file; empty when it has no version data.
std::string fileVersionText(const std::string& fileName);

// Version of the operating system, read once. What Linux gives stands in the fields a
// Windows version record has: major, minor and build are the first three numbers of the
// kernel release (uname, "6.1.0-13-amd64" gives 6, 1, 0); the platform id, service pack,
// suite mask and product type have no counterpart and are left out. The distribution's
// name (PRETTY_NAME, else NAME) and VERSION_ID come from os-release; empty without it.
class OsVersion {
public:
    static int majorVersion();
    static int minorVersion();
    static int buildNumber();
    static std::string distribution();
    static std::string distributionVersion();

    OsVersion(const OsVersion&) = default;
    // The readers of the two sources, open for tests.
    static OsVersion fromTexts(const std::string& kernelRelease, const std::string& osRelease)
    {
        OsVersion v(0);
        v.parseKernelRelease(kernelRelease);
        v.parseOsRelease(osRelease);
        return v;
    }
    int kernelMajor() const { return major_; }
    int kernelMinor() const { return minor_; }
    int kernelBuild() const { return build_; }
    const std::string& distributionName() const { return distribution_; }
    const std::string& distributionVersionId() const { return distributionVersion_; }

private:
    static const OsVersion& instance();
    OsVersion();
    explicit OsVersion(int) {}
    void parseKernelRelease(const std::string& release);
    void parseOsRelease(const std::string& text);
    int major_ = 0;
    int minor_ = 0;
    int build_ = 0;
    std::string distribution_;
    std::string distributionVersion_;
};

}  // namespace mng
