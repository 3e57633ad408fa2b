#pragma once
// The XML form of the configuration file (extensions ".XML", ".XMK" and none).
#include <memory>
#include <string>

#include "manager/config/Configuration.h"
#include "manager/config/iotypes/ConfigurationIO.h"

namespace xmlLib {
class XMLElement;
}

namespace mng {

class ConfigurationIOXml : public ConfigurationIO {
public:
    ConfigurationIOXml(std::string fileName, Configuration& configuration)
        : configuration_(configuration), fileName_(std::move(fileName)) {}

    Configuration& getConfiguration() override { return configuration_; }
    void load() override;
    void save() override;

    // The document's text (declaration and root), as save writes it before conversion.
    std::string toText() const;

private:
    xmlLib::XMLElement* getApplications(xmlLib::XMLElement& root) const;
    std::unique_ptr<Configuration::LinkBase> createLink(xmlLib::XMLElement& e) const;
    std::unique_ptr<Configuration::LinkBase> createLinkMain(xmlLib::XMLElement& e) const;
    std::unique_ptr<Configuration::LinkBase> createLinkRef(xmlLib::XMLElement& e) const;
    void placeLink(xmlLib::XMLElement& e, Configuration::Application* app) const;
    void loadApplication(xmlLib::XMLElement& e) const;

    Configuration& configuration_;
    std::string fileName_;
};

// Errors of the XML form.
class VKEConfigXml : public VKException {
public:
    using VKException::VKException;
    std::string className() const override { return "VKEConfigXml"; }
};

}  // namespace mng
