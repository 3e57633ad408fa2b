/*
 * Runs update scripts against the application database, either a list confirmed in the dialog or
 * one file without showing it. Each script goes to UpdateScript, which works through a session
 * object that supplies the transaction, version access and messages. In a list run the version is
 * stored after each script, and the first failure ends the run. Progress and error text stay in
 * the dialog's fields for the caller to read after prepare returns. A successful run ends by
 * reopening the Manager's connection.
 */
#include "manager/updater/TUpdaterDlg.h"

#include <memory>

#include "core/Text.h"
#include "manager/Manager.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/QueryDB.h"
#include "manager/db/TransactionDB.h"
#include "manager/db/UpdateScript.h"
#include "manager/formatki/CursorMan.h"
#include "manager/formatki/TMessageDlg.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/Screen.h"

VELMORA_FORM(TUpdaterDlg);

namespace udb {

namespace {

// Scripts on the application connection: one transaction for the statements of a script,
// versions through the Manager, messages in the framework's boxes.
class ManagerSession : public ScriptSession {
public:
    // The transaction is only created here; it starts with the first statement or query that needs
    // it.
    ManagerSession() : tx_(mng::ManagerDB::instance().createTransaction()) {}
    ~ManagerSession() override {
        // Work left uncommitted when a run is abandoned is rolled back here. Exceptions are
        // swallowed because one leaving a destructor would end the program.
        try {
            if (tx_ && tx_->isActive()) tx_->rollback();
        } catch (...) {
        }
    }

    void execute(const std::string& sqlText) override {
        if (!tx_->isActive()) tx_->startTransaction();
        auto q = tx_->newQuery();
        // Script text is not searched for parameters, since none are ever supplied here.
        q->setParamCheck(false);
        q->execSQL(sqlText);
    }
    bool exists(const std::string& sqlText) override {
        // The check runs in the same transaction as the script's statements, so it sees changes
        // they have made but not yet committed.
        if (!tx_->isActive()) tx_->startTransaction();
        auto q = tx_->newQuery();
        q->setParamCheck(false);
        q->setSQL(sqlText);
        q->open();
        const bool row = !q->isEmpty();
        q->close();
        return row;
    }
    bool inTransaction() const override { return tx_ && tx_->isActive(); }
    // Unlike rollback, this does not test for an active transaction; the caller can ask
    // inTransaction first.
    void commit() override { tx_->commit(); }
    void rollback() override {
        if (tx_ && tx_->isActive()) tx_->rollback();
    }
    void reconnect() override {
        // The order matters: open work is rolled back and the transaction object released while
        // its connection still exists, and a new one is created only after connecting again.
        rollback();
        tx_.reset();
        mng::Manager& m = mng::Manager::getInstance();
        m.disconnect();
        m.connect();
        tx_ = mng::ManagerDB::instance().createTransaction();
    }
    std::string getVersion(int system) override {
        return mng::Manager::getInstance().getDBVersion(mng::SysID(system));
    }
    bool setVersion(mng::SysID system, const std::string& version) override {
        return mng::Manager::getInstance().setDBVersion(system, version);
    }
    void showMessage(bool warning, const std::string& text) override {
        if (warning)
            mng::showWarning(text, "Uwaga");
        else
            mng::showInfo(text, "Uwaga");
    }
    void requirementNotMet(const std::string& text) override {
        mng::MessageDialogSetter bold('B');
        mng::showWarning(text, "Uwaga");
    }
    void normalCursor() override {
        ui::Screen::SetCursor(ui::crDefault);
        ui::Application::instance().ProcessMessages();
    }

private:
    std::unique_ptr<mng::TransactionDB> tx_;
};

}  // namespace

TUpdaterDlg::TUpdaterDlg(ui::Component* owner) : ui::Form(owner)
{
    // The binder ties names in the form description to these members and the click handler, so it
    // must be complete before LoadForm. The labels can be used only after that.
    ui::FormBinder b;
    b.member(paMain, "paMain")
        .member(laUwaga, "laUwaga")
        .member(laWersjaOpis, "laWersjaOpis")
        .member(LWersja, "LWersja")
        .member(laPlikiOpis, "laPlikiOpis")
        .member(LPliki, "LPliki")
        .member(laOk, "laOk")
        .member(laInni, "laInni")
        .member(laPozniej, "laPozniej")
        .member(paBottom, "paBottom")
        .member(bbWrite, "bbWrite")
        .member(bbCancel, "bbCancel")
        .handler("bbWriteClick", this, &TUpdaterDlg::bbWriteClick);
    ui::LoadForm(*this, velmora_forms::TUpdaterDlg, b);
}

TUpdaterDlg::~TUpdaterDlg() = default;

void TUpdaterDlg::setSingleScript(const std::string& path)
{
    singleMode_ = true;
    singleScript_ = path;
}

void TUpdaterDlg::prepare()
{
    LWersja->SetCaption(currentVersion_);
    // Single-script mode runs at once, and result_ is ready on return. In normal mode result_
    // changes only if the operator starts the run, so closing the dialog otherwise leaves it
    // false.
    if (singleMode_) {
        result_ = runSingle();
    } else {
        collectScripts();
        ShowModal();
    }
    ui::Screen::SetCursor(ui::crDefault);
}

void TUpdaterDlg::collectScripts()
{
    LPliki->SetCaption("");
    // The list built here is exactly what runAll later works through, so the operator confirms
    // what will be run.
    scripts_ = pendingScripts(folder_, oracle_, currentVersion_);
    std::string shown;
    for (const auto& path : scripts_)
        shown += scriptVersion(path) + "; ";
    if (shown.size() > 6)
        shown.resize(shown.size() - 2);
    LPliki->SetCaption(shown);
}

bool TUpdaterDlg::runScript(ScriptSession& session, const std::string& path)
{
    try {
        // A false result is not an exception: the script needs a newer version of another system.
        // Only the error text is set here, with no report through the Manager.
        if (UpdateScript(session, path).run(readScriptText(path)))
            return true;
        errorText_ = "Skrypt '" + path + "' wymaga nowszej wersji innego systemu";
        return false;
    } catch (const ScriptError& e) {
        errorText_ = e.getScriptDetails() + "\n" + e.getServerMessage();
        mng::Manager::getInstance().handleExceptionEx(e.getTitle(), e.getDescription(), true);
    } catch (const std::exception& e) {
        errorText_ = e.what();
        mng::Manager::getInstance().handleExceptionEx("Błąd podczas aktualizacji bazy danych", e.what(), true);
    }
    ui::Screen::SetCursor(ui::crDefault);
    return false;
}

bool TUpdaterDlg::runAll()
{
    doneList_.clear();
    versionNotStored_ = false;
    ManagerSession session;
    for (const auto& path : scripts_) {
        if (!runScript(session, path))
            return false;
        const std::string version = scriptVersion(path);
        // Storing after each script keeps finished work out of the next run: with 1.2, 1.3 and 1.4
        // pending and 1.3 failing, 1.2 is recorded and the list is "1.2,". The udb:: qualifier
        // below is needed because the member versionNotStored hides the free function.
        if (!storeVersion(session, system_, version)) {
            // Its work is in the database under the old version: the next script must not run.
            const ScriptError e = udb::versionNotStored(path, version);
            versionNotStored_ = true;
            errorText_ = e.getScriptDetails();
            mng::Manager::getInstance().handleExceptionEx(e.getTitle(), e.getDescription(), true);
            ui::Screen::SetCursor(ui::crDefault);
            return false;
        }
        lastDone_ = version;
        doneList_ += lastDone_ + ",";
    }
    session.reconnect();
    return true;
}

bool TUpdaterDlg::runSingle()
{
    // The session is local, so a failed script's open transaction is rolled back on return. No
    // version is stored in this mode.
    ManagerSession session;
    if (!runScript(session, singleScript_))
        return false;
    session.reconnect();
    return true;
}

void TUpdaterDlg::reconnect()
{
    mng::Manager& m = mng::Manager::getInstance();
    m.disconnect();
    m.connect();
}

void TUpdaterDlg::bbWriteClick(ui::Component*)
{
    ui::Screen::SetCursor(ui::crHourGlass);
    // Pending messages are handled before the run starts, because the scripts then occupy this
    // thread.
    ui::Application::instance().ProcessMessages();
    result_ = singleMode_ ? runSingle() : runAll();
    ui::Screen::SetCursor(ui::crDefault);
    // The dialog closes with mrOk even after a failure; callers must look at result() and
    // errorText() instead.
    SetModalResult(ui::mrOk);
}

}  // namespace udb
