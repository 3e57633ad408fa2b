/*
 * Declares the reader and writer that moves a Configuration to and from INI sections through an
 * IniStore. The configuration is held by reference and must outlive this object.
 */
#pragma once
// The INI form of the configuration file.
#include <memory>
#include <string>

#include "manager/config/Configuration.h"
#include "manager/config/iotypes/ConfigurationIO.h"

namespace mng {

class IniStore;

class ConfigurationIOIni : public ConfigurationIO {
public:
    ConfigurationIOIni(std::string fileName, Configuration& configuration);
    ~ConfigurationIOIni() override;

    Configuration& getConfiguration() override { return configuration_; }
    void load() override;
    void save() override;

private:
    std::unique_ptr<Configuration::Link> readLink(const std::string& section) const;
    void readParameters(const std::string& section, Parameters& into) const;
    void writeLink(const std::string& section, const Configuration::LinkBase& link) const;
    void writeParameters(const std::string& section, const Parameters& params) const;

    Configuration& configuration_;
    std::string fileName_;
    // IniStore is only declared above, so the destructor has to be defined where the full type is
    // known.
    std::unique_ptr<IniStore> ini_;
};

}  // namespace mng
