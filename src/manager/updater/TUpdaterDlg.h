#pragma once
// The updater dialog: lists the pending scripts of the database and runs them when the
// operator presses " Ok   "; in single-script mode it runs one named file without showing.
#include <string>
#include <vector>

#include "manager/config/SysID.h"
#include "ui/Form.h"

namespace ui {
class Button;
class Label;
class Panel;
}  // namespace ui

namespace udb {

class ScriptSession;

class TUpdaterDlg : public ui::Form {
public:
    explicit TUpdaterDlg(ui::Component* owner = nullptr);
    ~TUpdaterDlg() override;

    void setCurrentVersion(const std::string& v) { currentVersion_ = v; }
    void setFolder(const std::string& f) { folder_ = f; }
    void setSystem(mng::SysID s) { system_ = s; }
    void setOracle(bool o) { oracle_ = o; }
    void setSingleScript(const std::string& path);

    // Normal mode: lists the scripts and shows the dialog modally; single-script mode: runs
    // the script. Then restores the normal cursor.
    void prepare();
    void collectScripts();
    bool runAll();
    bool runSingle();
    // Runs one script file; false when it stopped (the error is reported).
    bool runScript(ScriptSession& session, const std::string& path);
    void reconnect();

    const std::string& lastDoneVersion() const { return lastDone_; }
    const std::string& doneList() const { return doneList_; }
    bool result() const { return result_; }
    // The text of the error that stopped the run ("" when none).
    const std::string& errorText() const { return errorText_; }
    // A script ran but its version could not be stored: the run stopped there.
    bool versionNotStored() const { return versionNotStored_; }
    const std::vector<std::string>& scripts() const { return scripts_; }

    ui::Panel* paMain;
    ui::Label* laUwaga;
    ui::Label* laWersjaOpis;
    ui::Label* LWersja;
    ui::Label* laPlikiOpis;
    ui::Label* LPliki;
    ui::Label* laOk;
    ui::Label* laInni;
    ui::Label* laPozniej;
    ui::Panel* paBottom;
    ui::Button* bbWrite;
    ui::Button* bbCancel;

private:
    void bbWriteClick(ui::Component* sender);

    std::string currentVersion_;
    std::string lastDone_;
    std::string doneList_;
    std::string folder_;
    mng::SysID system_;
    bool oracle_ = false;
    std::vector<std::string> scripts_;
    bool result_ = false;
    bool singleMode_ = false;
    std::string singleScript_;
    std::string errorText_;
    bool versionNotStored_ = false;
};

}  // namespace udb
