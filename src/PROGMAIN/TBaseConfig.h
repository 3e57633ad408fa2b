#pragma once
// The older tools' configuration: values the older windows read under fixed names, filled
// from the framework after the login, and the special-information file "vk.sqn" (one text
// enciphered with the configuration cipher's key, one byte a character).
#include "manager/config/SysID.h"

#include <string>
#include <vector>

class TBaseConfig {
public:
    // "ERROR.LOG", system 512, version "?"; does not look for "vk.sqn".
    TBaseConfig();
    // Texts trimmed; when "vk.sqn" is in the current folder, ReadOwnerParms takes its name.
    TBaseConfig(const std::string& logFile, const mng::SysID& system, const std::string& version);
    TBaseConfig(const TBaseConfig&) = delete;
    TBaseConfig& operator=(const TBaseConfig&) = delete;

    void ReadOwnerParms(const std::string& fileName);
    // From the running system and the logged-in operator; raises the manager's exception
    // when the framework is not initialised.
    bool initialize();
    // System name + " wer. " + version + ", " + now.
    std::string PrnHeader() const;
    // "GBKONF.LOG" in the current folder, replaced.
    void SaveKonfig() const;
    // The INI file under INIFileName, opened for each call.
    std::string ReadINIString(const std::string& section, const std::string& key, const std::string& def) const;
    void WriteINIString(const std::string& section, const std::string& key, const std::string& value) const;

    std::string LogFileName;
    std::string SysName;
    mng::SysID SysId;
    std::string SysOwner;
    std::string SysVersion;
    std::string MoneyFormat = "###,###,##0.00";
    std::vector<std::string> Header;
    std::string INIFileName;
    std::string DBUser;
    std::string DBPassword;
    std::string DBUserName;
    int DBUserNo = -1;
    std::string DBUserFullName;
    std::string DBCaption;
    std::string DBFullPath;
    std::string DBConnectionName;
    std::string DBServerName;
    std::string DBProtocol;
    std::string DBPath;
    std::string UserName = "Supervisor";

private:
    TBaseConfig(const std::string& logFile, const mng::SysID& system, const std::string& version,
                bool lookForSpecInfo);
    std::string ownerParmsFile_;
};

// The program's one configuration: "ERROR.LOG", system 512, version "2006".
TBaseConfig& baseConfig();

struct TSpecInfo {
    std::string key;  // the configuration cipher's key in force
    std::string text;
    std::string fileName;
};

// Enciphers and writes the text byte for byte. False, after a warning, when the file cannot
// be written or when an enciphered byte would be 255 (reading stops at such a byte, so the
// text could not come back whole); the file is then left as it was.
bool ZapiszSpecInfo(const std::string& fileName, const std::string& text);
// Reads up to the end or to a byte 255 and deciphers; "" after a warning when the file
// cannot be opened.
std::string CzytajSpecInfo(const std::string& fileName);
