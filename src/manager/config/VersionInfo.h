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

// Version of the operating system, read once.
class OsVersion {
public:
    static int majorVersion();
    static int minorVersion();

private:
    static const OsVersion& instance();
    OsVersion();
    int major_ = 0;
    int minor_ = 0;
};

}  // namespace mng
