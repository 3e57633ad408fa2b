/*
 * Decides whether a system's database has scripts newer than its stored version, and hands them to
 * the updater dialog to be run. The constructor settles the system, the database kind and the
 * script folder, and every later step relies on them. A run checks the stored version first, then
 * passes these settings to a fresh dialog and copies its outcome into the fields that callers read
 * afterwards. A single script skips the version check altogether.
 */
#include "manager/updater/DatabaseUpdater.h"

#include <memory>

#include "core/Files.h"
#include "core/Text.h"
#include "manager/Manager.h"
#include "manager/config/ConnectionInfo.h"
#include "manager/config/SystemInfo.h"
#include "manager/config/VKException.h"
#include "manager/db/QueryDB.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/UpdateScript.h"
#include "manager/formatki/TMessageDlg.h"
#include "manager/updater/TUpdaterDlg.h"
#include "ui/MessageBox.h"

namespace udb {

namespace {
constexpr int kOracle = 2;
}

DatabaseUpdater::DatabaseUpdater(mng::SysID system, const std::string& folder)
{
    mng::Manager& m = mng::Manager::getInstance();
    mng::SystemInfo* info = m.getSystemInfo();
    system_ = system.isDefined() ? system : info->getSysID();
    oracle_ = info->getConnectionInfo().getKind() == kOracle;
    // A given folder is used unchanged; the default depends on the database kind of the running
    // system, even when another system is being updated.
    folder_ = folder.empty() ? core::IncludeTrailingPathDelimiter(core::programFolder()) + (oracle_ ? "SPTO" : "SPT")
                             : folder;
}

DatabaseUpdater::~DatabaseUpdater() = default;

bool DatabaseUpdater::ensureVersionColumn()
{
    try {
        auto q = mng::ManagerDB::instance().createQuery();
        // The query is opened just to see its columns: findField looks at the result's structure,
        // so the column is found even if the system has no row.
        q->setSQL("SELECT * FROM VK_REJESTR WHERE ID_SYSTEMU=" + std::to_string(system_.getID()));
        q->open();
        const bool has = q->findField("DBVERSION") != nullptr;
        q->close();
        if (!has)
            q->execSQL("ALTER TABLE VK_REJESTR ADD DBVERSION VARCHAR(10)");
    } catch (...) {
        throw mng::VKEDefault("Błąd podczas próby dodania pola DBVERSION do tabeli VK_REJESTR\nSkontaktuj się z "
                              "dystrybutorem oprogramowania. ",
                              "", "source\\updater\\database_updater", "DatabaseUpdater::ensureVersionColumn",
                              __LINE__);
    }
    return isValidVersion(mng::Manager::getInstance().getDBVersion(system_));
}

bool DatabaseUpdater::setVersion(const std::string& version)
{
    return mng::Manager::getInstance().setDBVersion(system_, version);
}

// False covers both an invalid stored version and an up-to-date database; version is filled in
// either case.
bool DatabaseUpdater::hasNewScripts(std::string& version)
{
    version = core::Trim(mng::Manager::getInstance().getDBVersion(system_));
    if (!isValidVersion(version)) {
        mng::messageBox("Niepoprawny format zapisu wersji bazy danych. ", "Uwaga", ui::MB_ICONWARNING);
        return false;
    }
    return !pendingScripts(folder_, oracle_, version).empty();
}

bool DatabaseUpdater::run(std::string& doneList)
{
    // The outcome of an earlier run is cleared first, so an early return below leaves failed()
    // false and both texts empty.
    failed_ = false;
    errorText_.clear();
    lastDone_.clear();
    std::string current;
    if (!hasNewScripts(current))
        return false;
    // The setters must come before prepare, which lists the scripts from these values and returns
    // only when the dialog closes.
    auto dlg = std::make_unique<TUpdaterDlg>();
    dlg->setCurrentVersion(current);
    dlg->setFolder(folder_);
    dlg->setSystem(system_);
    dlg->setOracle(oracle_);
    dlg->prepare();
    bool result = false;
    const std::string ran = dlg->doneList();
    // Set once at least one script ran and had its version stored. Otherwise doneList is left
    // untouched and the result stays false, as when the operator cancels.
    if (!dlg->lastDoneVersion().empty()) {
        lastDone_ = dlg->lastDoneVersion();
        // After a script whose version could not be stored the database is not at any version.
        if (!dlg->versionNotStored())
            mng::messageBox("Baza danych została zaktualizowana prawidłowo do wersji: " + lastDone_ + "   ", "Uwaga",
                            ui::MB_ICONINFORMATION);
        // Each version was appended with a comma, so "1.2,1.3," becomes "1.2,1.3". The list cannot
        // be empty here, because the dialog extends it together with the last done version.
        doneList = ran.substr(0, ran.size() - 1);
        result = dlg->result();
    }
    // Pressed " Ok   " and the run stopped before its end.
    failed_ = !dlg->errorText().empty();
    errorText_ = dlg->errorText();
    return result;
}

bool DatabaseUpdater::runScript(const std::string& path)
{
    TUpdaterDlg dlg;
    dlg.setSingleScript(path);
    dlg.prepare();
    return dlg.result();
}

}  // namespace udb
