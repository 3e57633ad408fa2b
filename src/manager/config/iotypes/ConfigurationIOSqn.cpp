/*
 * Loads and saves a flat list of databases for the running system, one line each. load clears the
 * configuration, has splitLines cut the file up and builds a single application with one link per
 * line; save finds that application again by system id and writes its links out. Just the alias
 * and the name reach the file, so load fills in kind, protocol, user and password itself.
 */
#include "manager/config/iotypes/ConfigurationIOSqn.h"

#include "core/CodePage.h"
#include "manager/config/Cp1250Text.h"
#include "manager/config/ConfigSettings.h"
#include "manager/config/ManagerContext.h"
#include "manager/config/iotypes/ConfigFile.h"

namespace mng {

namespace {
const char* const kConfigurationIOSqnSource = "source\\config\\iotypes\\configuration_io_sqn";
}

// Splits each line at its first bar: "a.gdb|Main|x" gives path "a.gdb" and name "Main|x". An empty
// line in the middle still yields an entry, while a line feed at the very end adds none.
ConfigurationIOSqn::lines ConfigurationIOSqn::splitLines(const std::string& bytes)
{
    lines result;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t lf = bytes.find('\n', start);
        std::size_t end = lf == std::string::npos ? bytes.size() : lf;
        std::string text = bytes.substr(start, end - start);
        if (lf != std::string::npos && !text.empty() && text.back() == '\r')
            text.pop_back();
        text = cp1250ToText(text);
        auto bar = text.find('|');
        if (bar == std::string::npos)
            result.push_back({text, {}});
        else
            result.push_back({text.substr(0, bar), text.substr(bar + 1)});
        // Without this, lf + 1 would wrap round to 0 and the text would be read again from the
        // start.
        if (lf == std::string::npos)
            break;
        start = lf + 1;
    }
    return result;
}

void ConfigurationIOSqn::load()
{
    // Cleared before the file is opened, so a failed load leaves an empty configuration.
    configuration_.clear();
    std::string bytes;
    if (!configfile::readBytes(fileName_, bytes))
        throw VKEConfigSqn("Plik z danymi konfiguracyjnymi ('" + fileName_ + "') nie został otwarty",
                           kConfigurationIOSqnSource, "ConfigurationIOSqn::load", __LINE__);
    lines all = splitLines(bytes);
    if (all.empty())
        throw VKEConfigSqn("Plik konfiguracyjny ('" + fileName_ + "') nie zawiera żadnych danych",
                           kConfigurationIOSqnSource, "ConfigurationIOSqn::load", __LINE__);

    Configuration::Application app(ManagerContext::current().runningSystemID());
    const std::string password = ConfigSettings::sqnAdminPassword();
    for (std::size_t k = 0; k < all.size(); ++k) {
        auto link = std::make_unique<Configuration::Link>();
        // Ids count lines from 0, so the third line becomes "sqn_link2" and reordering the file
        // changes them.
        link->setId("sqn_link" + std::to_string(k));
        ConnectionInfo ci;
        ci.setName(all[k].name);
        ci.setAlias(all[k].path);
        ci.setKind(3);
        ci.setProtocol(ConnectionInfo::protocolFromPath(all[k].path));
        ci.setUser("SYSDBA");
        ci.setPassword(password);
        link->setConnectionInfo(ci);
        app.getLinks().append(std::move(link));
    }
    configuration_.getApplications().add(app);
}

void ConfigurationIOSqn::save()
{
    SysID sys = ManagerContext::current().runningSystemID();
    auto app = configuration_.getApplications().find(sys);
    if (app == configuration_.getApplications().end())
        throw VKEConfigSqn("Definicja aplikacji nie została znaleziona w danych konfiguracyjnych (sys id: " +
                               std::to_string(sys.getID()) + ")",
                           kConfigurationIOSqnSource, "ConfigurationIOSqn::save", __LINE__);
    std::string text;
    bool first = true;
    for (const auto& l : app->getLinks()) {
        // The break goes between lines only; the last one ends without CR LF.
        if (!first)
            text += "\r\n";
        first = false;
        text += l->getConnectionInfo().getAlias() + "|" + l->getName();
    }
    try {
        configfile::writeBytes(fileName_, textToCp1250(text));
    } catch (const core::Exception&) {
        throw VKEConfigSqn("Błąd podczas próby otwarcia pliku konfiguracyjnego do zapisu ('" + fileName_ + "')",
                           kConfigurationIOSqnSource, "ConfigurationIOSqn::save", __LINE__);
    }
}

}  // namespace mng
