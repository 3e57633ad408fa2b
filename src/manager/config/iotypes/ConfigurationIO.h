#pragma once
// Reads and writes a whole Configuration from and to a file; the form (XML/XMK, INI, SQN)
// follows the file name's extension.
#include <memory>
#include <string>

#include "manager/config/VKException.h"

namespace mng {

class Configuration;

class ConfigurationIO {
public:
    // Raises VKEConfigurationIO for an extension no form knows. The configuration must
    // outlive the object.
    ConfigurationIO(const std::string& fileName, Configuration& configuration);
    virtual ~ConfigurationIO();
    ConfigurationIO(const ConfigurationIO&) = delete;
    ConfigurationIO& operator=(const ConfigurationIO&) = delete;

    virtual Configuration& getConfiguration();
    // Clears the configuration and fills it from the file.
    virtual void load();
    // Writes the whole configuration to the file.
    virtual void save();
    // Writes the configuration to another file, in the form of that name's extension.
    void saveAs(const std::string& fileName);

    // The extension of the file name's last component, from its last "." (empty: none).
    static std::string extensionOf(const std::string& fileName);

protected:
    ConfigurationIO() = default;  // for the forms

private:
    std::unique_ptr<ConfigurationIO> form_;
};

// A file-name extension that no form knows.
class VKEConfigurationIO : public VKException {
public:
    VKEConfigurationIO(std::string fileName, std::string sourceFile, std::string function, int line);
    std::string className() const override { return "VKEConfigurationIO"; }
    std::string getDescription() const override;
    const std::string& getFileName() const { return fileName_; }

private:
    std::string fileName_;
};

}  // namespace mng
