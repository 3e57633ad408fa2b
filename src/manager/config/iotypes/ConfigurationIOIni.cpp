#include "manager/config/iotypes/ConfigurationIOIni.h"

#include <algorithm>
#include <vector>

#include "core/Exception.h"
#include "core/Text.h"
#include "manager/config/CipherBase.h"
#include "manager/config/iotypes/IniStore.h"

namespace mng {

ConfigurationIOIni::ConfigurationIOIni(std::string fileName, Configuration& configuration)
    : configuration_(configuration), fileName_(std::move(fileName))
{
}

ConfigurationIOIni::~ConfigurationIOIni() = default;

namespace {

// The indices k < count for which the section holds a key prefix+k, ascending. Reading only
// these gives what reading every k from 0 to count - 1 gives, without walking a count
// such as 2147483647 that a damaged file may hold.
std::vector<int> indicesOf(const IniStore& ini, const std::string& section, const std::string& prefix,
                           int count)
{
    std::vector<int> found;
    for (const auto& [key, value] : ini.readSectionValues(section)) {
        if (key.size() <= prefix.size() || !core::SameText(key.substr(0, prefix.size()), prefix))
            continue;
        std::string digits = key.substr(prefix.size());
        if (digits.size() > 10 || digits.find_first_not_of("0123456789") != std::string::npos ||
            (digits.size() > 1 && digits[0] == '0'))
            continue;
        long long k = std::stoll(digits);
        if (k < count)
            found.push_back(static_cast<int>(k));
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

}  // namespace

// --- reading --------------------------------------------------------------------------

void ConfigurationIOIni::readParameters(const std::string& section, Parameters& into) const
{
    int count = ini_->readInteger(section, "ParCount", 0);
    for (int k : indicesOf(*ini_, section, "ParKey", count)) {
        std::string n = std::to_string(k);
        std::string key = ini_->readString(section, "ParKey" + n, "");
        if (key.empty())
            continue;
        std::string lib = ini_->readString(section, "ParLibType" + n, "");
        bool force = ini_->readInteger(section, "ParForce" + n, 0) != 0;
        std::string name = ini_->readString(section, "ParName" + n, "");
        std::string value = ini_->readString(section, "ParValue" + n, "");
        into.add(Parameter(key, value, name, force, lib));
    }
}

std::unique_ptr<Configuration::Link> ConfigurationIOIni::readLink(const std::string& section) const
{
    auto link = std::make_unique<Configuration::Link>();
    link->setId(ini_->readString(section, "ID", ""));
    const CipherBase& cipher = configuration_.getCipher();
    ConnectionInfo ci;
    ci.setName(ini_->readString(section, "Name", ""));
    ci.setKind(ConnectionInfo::kindFromName(ini_->readString(section, "Kind", "")));
    ci.setProtocol(ConnectionInfo::protocolFromName(ini_->readString(section, "Protocol", "")));
    ci.setAlias(ini_->readString(section, "Alias", ""));
    ci.setServerCharSet(ini_->readString(section, "ServerCharSet", ""));
    ci.setDialect(ini_->readString(section, "ServerDialect", ""));
    ci.setVendorLib(ini_->readString(section, "VendorLib", ""));
    ci.setLibraryName(ini_->readString(section, "LibraryName", ""));
    ci.setDriverFunc(ini_->readString(section, "DriverFunc", ""));
    ci.setOwner(ini_->readString(section, "Owner", ""));
    ci.setUser(cipher.decode(ini_->readString(section, "User", "")));
    ci.setPassword(cipher.decode(ini_->readString(section, "Password", "")));
    readParameters(section, ci.getParameters());
    link->setConnectionInfo(ci);
    return link;
}

void ConfigurationIOIni::load()
{
    configuration_.clear();
    ini_ = std::make_unique<IniStore>(fileName_);
    configuration_.setTitle(ini_->readString("Configuration", "Title", ""));
    configuration_.setOwner(ini_->readString("Configuration", "Owner", ""));
    configuration_.setVersion(ini_->readString("Configuration", "Version", ""));

    for (const auto& [key, section] : ini_->readSectionValues("GlobalLinks"))
        configuration_.getLinks().append(readLink(section));

    for (const auto& [key, section] : ini_->readSectionValues("Applications")) {
        Configuration::Application app(SysID(ini_->readInteger(section, "SysID", 0)));
        app.setName(ini_->readString(section, "Name", ""));
        int count = ini_->readInteger(section, "LinkCount", 0);
        for (int j : indicesOf(*ini_, section, "Link", count)) {
            std::string linkSection = ini_->readString(section, "Link" + std::to_string(j), "");
            if (!linkSection.empty())
                app.getLinks().append(readLink(linkSection));
        }
        readParameters(section, app.editParameters());
        configuration_.getApplications().add(app);
    }
}

// --- writing --------------------------------------------------------------------------

void ConfigurationIOIni::writeParameters(const std::string& section, const Parameters& params) const
{
    ini_->writeInteger(section, "ParCount", params.count());
    for (int k = 0; k < params.count(); ++k) {
        const Parameter& p = params.at(k);
        std::string n = std::to_string(k);
        ini_->writeString(section, "ParKey" + n, p.getKey());
        ini_->writeString(section, "ParValue" + n, p.getValue());
        ini_->writeString(section, "ParName" + n, p.getName());
        ini_->writeString(section, "ParForce" + n, p.isForced() ? "1" : "0");
        ini_->writeString(section, "ParLibType" + n, ConnectionInfo::libTypeName(p.getLibType()));
    }
}

void ConfigurationIOIni::writeLink(const std::string& section, const Configuration::LinkBase& link) const
{
    const CipherBase& cipher = configuration_.getCipher();
    const ConnectionInfo& ci = link.getConnectionInfo();
    ini_->writeString(section, "ID", link.getId());
    ini_->writeString(section, "Name", link.getName());
    ini_->writeString(section, "Owner", link.getOwner());
    ini_->writeString(section, "Kind", ConnectionInfo::kindName(ci.getKind()));
    ini_->writeString(section, "Protocol", ConnectionInfo::protocolName(ci.getProtocol()));
    ini_->writeString(section, "Alias", ci.getAlias());
    ini_->writeString(section, "ServerCharSet", ci.getServerCharSet());
    ini_->writeString(section, "ServerDialect", ci.getDialect());
    ini_->writeString(section, "VendorLib", ci.getVendorLib());
    ini_->writeString(section, "LibraryName", ci.getLibraryName());
    ini_->writeString(section, "DriverFunc", ci.getDriverFunc());
    ini_->writeString(section, "User", cipher.encode(ci.getUser()));
    ini_->writeString(section, "Password", cipher.encode(ci.getPassword()));
    writeParameters(section, ci.getParameters());
}

void ConfigurationIOIni::save()
{
    ini_ = std::make_unique<IniStore>(fileName_);
    // Everything this form owns is written anew, so entries of an earlier configuration
    // cannot be read back as links or applications; other sections of the file stay.
    for (const std::string& name : ini_->sectionNames())
        if (core::SameText(name, "Configuration") || core::SameText(name, "GlobalLinks") ||
            core::SameText(name, "Applications") || core::startsWith(core::UpperCase(name), "GLBLINK_") ||
            core::startsWith(core::UpperCase(name), "LINK_") || core::startsWith(core::UpperCase(name), "APP_"))
            ini_->eraseSection(name);

    ini_->writeString("Configuration", "Title", configuration_.getTitle());
    ini_->writeString("Configuration", "Owner", configuration_.getOwner());
    ini_->writeString("Configuration", "Version", configuration_.getVersion());

    int i = 0;
    for (const auto& l : configuration_.getLinks()) {
        std::string section = "GlbLink_" + l->getId();
        ini_->writeString("GlobalLinks", "Link" + std::to_string(i++), section);
        writeLink(section, *l);
    }
    i = 0;
    for (const Configuration::Application& app : configuration_.getApplications()) {
        std::string section = "App_" + std::to_string(app.getSysID().getID());
        ini_->writeString("Applications", "Application" + std::to_string(i++), section);
        ini_->writeInteger(section, "SysID", app.getSysID().getID());
        ini_->writeString(section, "Name", app.getName());
        ini_->writeInteger(section, "LinkCount", app.getLinks().count());
        int j = 0;
        for (const auto& l : app.getLinks()) {
            std::string linkSection = "Link_" + l->getId();
            ini_->writeString(section, "Link" + std::to_string(j++), linkSection);
            writeLink(linkSection, *l);
        }
        writeParameters(section, app.getParameters());
    }
    ini_->flush();
}

}  // namespace mng
