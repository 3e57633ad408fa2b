#include "TBaseConfig.h"

#include "VKText.h"
#include "core/DateTime.h"
#include "core/DateTimeFormat.h"
#include "core/Files.h"
#include "core/IniFile.h"
#include "core/Text.h"
#include "manager/Manager.h"
#include "manager/config/ConfigSettings.h"
#include "manager/config/ConnectionDicts.h"
#include "manager/config/ConnectionInfo.h"
#include "manager/config/Cp1250Text.h"
#include "manager/config/SystemDict.h"
#include "manager/config/SystemInfo.h"
#include "manager/db/User.h"
#include "ui/MessageBox.h"

#include <fstream>

namespace {

std::string loginNameUpper()
{
    const std::string login = mng::Manager::windowsUserName();
    return login.empty() ? std::string("Supervisor") : core::AnsiUpperCase(login);
}

void fileWarning(const std::string& fileName)
{
    ui::MessageBox("Błąd otwarcia pliku " + fileName, "Uwaga", ui::MB_OK | ui::MB_ICONWARNING);
}

// The server of a link: the host before the colon (TCPIP), the name after the two
// backslashes (NetBUI), "Ten komputer" for a local one.
std::string serverName(const mng::ConnectionInfo& link)
{
    const std::string& path = link.getAlias();
    if (link.getProtocol() == 1) {
        const auto colon = path.find(':');
        if (colon != std::string::npos && colon > 1)
            return path.substr(0, colon);
    } else if (link.getProtocol() == 2 && path.size() > 2 && path.compare(0, 2, "\\\\") == 0) {
        return path.substr(2, path.find('\\', 2) - 2);
    }
    return "Ten komputer";
}

}  // namespace

TBaseConfig::TBaseConfig() : TBaseConfig("ERROR.LOG", mng::SysID(512), "?", false) {}

TBaseConfig::TBaseConfig(const std::string& logFile, const mng::SysID& system, const std::string& version)
    : TBaseConfig(logFile, system, version, true)
{
}

TBaseConfig::TBaseConfig(const std::string& logFile, const mng::SysID& system, const std::string& version,
                         bool lookForSpecInfo)
    : LogFileName(core::Trim(logFile)),
      SysName(mng::SystemDict::getInstance().find(system.getID()).getName()),
      SysId(system),
      SysVersion(core::Trim(version)),
      UserName(loginNameUpper())
{
    if (lookForSpecInfo && core::FileExists("vk.sqn"))
        ReadOwnerParms("vk.sqn");
}

void TBaseConfig::ReadOwnerParms(const std::string& fileName) { ownerParmsFile_ = fileName; }

bool TBaseConfig::initialize()
{
    mng::Manager& manager = mng::Manager::getInstance();
    mng::SystemInfo* info = manager.getSystemInfo();  // raises while not initialised
    SysName = info->getName();
    SysId = info->getSysID();
    SysOwner = manager.getOwner();
    SysVersion = manager.getProgramVersion();
    Header.assign(1, "Wersja " + SysVersion);
    const mng::User user = manager.getUser();
    DBUserName = user.getName();
    DBUserNo = user.getID();
    DBUserFullName = user.getDescription();
    const mng::ConnectionInfo& link = info->getConnectionInfo();
    DBFullPath = link.getAlias();
    DBConnectionName = link.getName();
    DBServerName = serverName(link);
    DBProtocol = mng::ProtocolDict::getInstance().textOf(link.getProtocol());
    if (DBProtocol.empty())
        DBProtocol = "Nieokreślony";
    DBPath = link.getAlias();
    UserName = DBUserName;
    return true;
}

std::string TBaseConfig::PrnHeader() const
{
    return SysName + " wer. " + SysVersion + ", " + core::DateTimeToStr(core::Now());
}

void TBaseConfig::SaveKonfig() const
{
    const std::vector<std::string> lines{
        PrnHeader(),
        "=================\n",
        "SysOwner=" + SysOwner,
        "SysVersion=" + SysVersion,
        "DBUserName=" + DBUserName + " (" + std::to_string(DBUserNo) + ")",
        "DBUserFullName=" + DBUserFullName,
        "DBPath=" + DBPath,
        "DBFullPath=" + DBFullPath,
        "DBServerName=" + DBServerName,
        "DBProtocol=" + DBProtocol,
        "UserName=" + UserName,
        "INIFileName=" + INIFileName,
    };
    std::string text;
    for (const auto& line : lines)
        text += CharRepl(line, "\n", "\r\n") + "\r\n";
    core::writeFileBytes("GBKONF.LOG", mng::textToCp1250(text));
}

std::string TBaseConfig::ReadINIString(const std::string& section, const std::string& key,
                                       const std::string& def) const
{
    return core::IniFile(INIFileName).readString(section, key, def);
}

void TBaseConfig::WriteINIString(const std::string& section, const std::string& key, const std::string& value) const
{
    core::IniFile(INIFileName).writeString(section, key, value);
}

TBaseConfig& baseConfig()
{
    static TBaseConfig config("ERROR.LOG", mng::SysID(512), "2006");
    return config;
}

bool ZapiszSpecInfo(const std::string& fileName, const std::string& text)
{
    const TSpecInfo info{mng::ConfigSettings::cipherKey(), text, fileName};
    const std::string bytes = VKEncipher(info.key, mng::textToCp1250(info.text));
    if (bytes.find('\xFF') != std::string::npos) {
        ui::MessageBox("Tekstu nie można zapisać w pliku " + fileName +
                           ": po zaszyfrowaniu zawiera znak kończący plik (255).",
                       "Uwaga", ui::MB_OK | ui::MB_ICONWARNING);
        return false;
    }
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    if (!out) {
        fileWarning(fileName);
        return false;
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        fileWarning(fileName);
        return false;
    }
    return true;
}

std::string CzytajSpecInfo(const std::string& fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        fileWarning(fileName);
        return {};
    }
    std::string bytes;
    char c;
    while (in.get(c) && c != '\xFF')
        bytes += c;
    return mng::cp1250ToText(VKDecipher(mng::ConfigSettings::cipherKey(), bytes));
}
