#pragma once
// The change-log viewer ("Dziennik zdarzeń"): filters by operators, operation kinds, entry
// dates and data ids, a sort order, the result grid fetched page by page, the entry's
// details, the printout and the text export.
#include <memory>
#include <string>

#include "manager/config/SysID.h"
#include "ui/Form.h"

namespace data {
class DataSource;
}
namespace ui {
class Button;
class CheckBox;
class ComboBox;
class DBGrid;
class DateTimePicker;
class Edit;
class FileDialog;
class GroupBox;
class ListBox;
class Panel;
class SpeedButton;
}  // namespace ui

namespace mng {
class ConnectionMan;
class StreamDB;
}  // namespace mng

namespace mng::log {

class TFrmLogSysOperBase;
struct LogSearch;
namespace SlwOperatorzy {
class CheckList;
}
namespace SlwSortowania {
class Combo;
}

class TLogInfoDlg : public ui::Form {
public:
    // system undefined: the running system; connection null: the Manager's.
    TLogInfoDlg(ui::Component* owner, SysID system = {}, ConnectionMan* connection = nullptr);
    ~TLogInfoDlg() override;

    // Checks the operations of the viewed system given as "3;25,7" (unknown or invalid
    // codes are ignored), fills both data-id edits and, when given, replaces the caption;
    // the search then runs when the dialog is shown.
    void preset(int dataId, const std::string& caption, const std::string& operationCodes);

    // The search as the filters stand.
    void search();
    // The search's conditions (for tests and the benchmark).
    LogSearch currentSearch() const;
    StreamDB& stream() { return *stream_; }
    TFrmLogSysOperBase& frame() { return *frame_; }
    SlwOperatorzy::CheckList& operators() { return *operators_; }
    SysID system() const { return system_; }
    // Rows fetched per page of the result.
    static constexpr int kPacket = 100;

    void bbSearchClick(ui::Component* sender);
    void sbInfoClick(ui::Component* sender);
    void sbPrintClick(ui::Component* sender);
    void sbSaveClick(ui::Component* sender);

    ui::Panel* paTop;
    ui::GroupBox* gbOperatorzy;
    ui::ListBox* cklOperatorzy;
    ui::SpeedButton* sbSelectAllUsr;
    ui::SpeedButton* sbUnselectUsr;
    ui::GroupBox* gbDaty;
    ui::DateTimePicker* dtDataOD;
    ui::DateTimePicker* dtDataDO;
    ui::GroupBox* gbSort;
    ui::ComboBox* cbSort;
    ui::CheckBox* ckDescending;
    ui::GroupBox* gbDane;
    ui::Edit* edDaneOD;
    ui::Edit* edDaneDO;
    ui::Button* bbSearch;
    ui::Panel* paFrame;
    ui::DBGrid* dgrLog;
    ui::Panel* paBottom;
    ui::SpeedButton* sbFirst;
    ui::SpeedButton* sbPrev;
    ui::SpeedButton* sbNext;
    ui::SpeedButton* sbLast;
    ui::SpeedButton* sbPrint;
    ui::SpeedButton* sbSave;
    ui::SpeedButton* sbInfo;
    ui::Button* bbClose;
    ui::FileDialog* odsDialog;

private:
    void updateButtons();
    void FormKeyPress(ui::Component* sender, char32_t& key);
    void FormShow(ui::Component* sender);
    void FormCloseQuery(ui::Component* sender, bool& canClose);
    void sbSelectAllUsrClick(ui::Component* sender);
    void sbUnselectUsrClick(ui::Component* sender);
    void sbFirstClick(ui::Component* sender);
    void sbPrevClick(ui::Component* sender);
    void sbNextClick(ui::Component* sender);
    void sbLastClick(ui::Component* sender);

    ConnectionMan* connection_;
    SysID system_;
    std::unique_ptr<StreamDB> stream_;
    std::unique_ptr<data::DataSource> dsLog_;
    std::unique_ptr<TFrmLogSysOperBase> frame_;
    std::unique_ptr<SlwOperatorzy::CheckList> operators_;
    std::unique_ptr<SlwSortowania::Combo> sort_;
};

// The viewer of the running system, modally; errors are logged and shown by the Manager.
void showLogViewer();
// The same preset on one data id and a few operation codes ("3;25"), the search run; over the
// given system's entries (undefined: the running system's).
void showLogViewerFor(int dataId, const std::string& caption, const std::string& operationCodes,
                      SysID system = {});

}  // namespace mng::log
