#pragma once
// Brings the database schema of one system up to the level the program expects: the
// numbered scripts newer than the version stored in VK_REJESTR are listed in the updater
// dialog and, once the operator confirms, run one after another on the application
// connection, the version stored after each.
#include <string>

#include "manager/config/SysID.h"

namespace udb {

class DatabaseUpdater {
public:
    // system 0: the running system; folder "": "SPT" (Oracle: "SPTO") beside the program.
    explicit DatabaseUpdater(mng::SysID system = {}, const std::string& folder = {});
    ~DatabaseUpdater();

    // Adds DBVERSION to VK_REJESTR when it is missing (VKEDefault when that fails); whether
    // the stored version of the system is valid.
    bool ensureVersionColumn();
    bool setVersion(const std::string& version);
    // version: the stored version, trimmed. True when a newer script exists; false (with a
    // warning) when the stored version is not valid.
    bool hasNewScripts(std::string& version);
    // The whole update with its dialog. doneList: the versions run, joined by ",". True
    // when every pending script ran.
    bool run(std::string& doneList);

    // After run: the run stopped part way (a refused statement or an unmet version
    // requirement); its text for the caller.
    bool failed() const { return failed_; }
    const std::string& errorText() const { return errorText_; }
    // The version reached by the last run ("" when nothing ran).
    const std::string& lastDone() const { return lastDone_; }

    mng::SysID getSystem() const { return system_; }
    const std::string& getFolder() const { return folder_; }
    bool isOracle() const { return oracle_; }

    // One script file run without showing the dialog; no version is read or stored.
    static bool runScript(const std::string& path);
    // The transfer tool's script: the name as given (a bare name is looked up in the current
    // folder), run as runScript does; a failing or unreadable script is reported through the
    // Manager ("Błąd podczas aktualizacji bazy danych") and gives false.
    bool runNamedScript(const std::string& fileName) const { return runScript(fileName); }

private:
    mng::SysID system_;
    std::string folder_;
    bool oracle_ = false;
    bool failed_ = false;
    std::string errorText_;
    std::string lastDone_;
};

}  // namespace udb
