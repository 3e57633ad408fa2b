#include "manager/config/SystemInfo.h"

#include "manager/config/Configuration.h"
#include "manager/config/ManagerContext.h"
#include "manager/config/SystemDict.h"
#include "manager/config/VersionInfo.h"
#include "manager/config/XmlText.h"
#include "xml/XMLSequence.h"
#include "xml/attrs/AttributeInt.h"
#include "xml/attrs/AttributeStr.h"

namespace mng {

bool SystemInfo::load(const std::string& linkId, const Configuration& configuration)
{
    owner_ = configuration.getOwner();
    name_.clear();
    connection_.clear();
    parameters_.clear();

    auto copyFrom = [this](const Configuration::LinkBase* link) {
        if (!link)
            return false;
        connection_ = link->getConnectionInfo();
        return true;
    };

    if (!sysId_.isDefined())
        return copyFrom(configuration.findLink(linkId));

    auto app = configuration.getApplications().find(sysId_);
    if (app == configuration.getApplications().end()) {
        if (SystemDict::getInstance().requiresApplication(sysId_.getID()))
            return false;
        name_ = sysId_.getCode();
        return copyFrom(configuration.findLink(linkId));
    }
    name_ = app->getName();
    parameters_ = app->getParameters();
    if (linkId.empty())
        return false;
    return copyFrom(app->getLinks().find(linkId));
}

std::string SystemInfo::getOwner() const
{
    return connection_.hasOwner() ? connection_.getOwner() : owner_;
}

std::string SystemInfo::getVersion() const
{
    return VersionInfo::exeVersionText();
}

std::string SystemInfo::getDatabaseVersion() const
{
    return ManagerContext::current().databaseVersion(sysId_);
}

std::unique_ptr<xmlLib::XMLSequence> SystemInfo::toXML() const
{
    try {
        std::string programVersion, databaseVersion;
        try {
            programVersion = getVersion();
            databaseVersion = getDatabaseVersion();
        } catch (...) {
            if (programVersion.empty())
                programVersion = "!Błąd podczas pobierania wersji systemu!";
            if (databaseVersion.empty())
                databaseVersion = "!Błąd podczas odczytywania wersji bazy danych!";
        }
        auto e = std::make_unique<xmlLib::XMLSequence>("systemInfo", 0, -1, nullptr);
        e->addAttribute(new xmlLib::AttributeInt("id", sysId_.getID()));
        e->addAttribute(new xmlLib::AttributeStr("name", xmlSafeText(name_)));
        e->addAttribute(new xmlLib::AttributeStr("systemVer", xmlSafeText(programVersion)));
        e->addAttribute(new xmlLib::AttributeStr("databaseVer", xmlSafeText(databaseVersion)));
        if (auto c = connection_.toXML())
            e->addElement(c.release());
        if (auto p = parameters_.toXML())
            e->addElement(p.release());
        return e;
    } catch (...) {
        return nullptr;
    }
}

}  // namespace mng
