/*
 * Runs the change-log viewer: it collects the filters, opens the query on a stream and lets the
 * operator browse, view, print or export the result. The stream's dataset feeds the grid through a
 * data source, and the same dataset is handed to the detail dialog, the printout and the export.
 * Moving in it triggers the button update. The two functions at the end open the viewer, either
 * empty or preset for one data id, in which case the search runs as soon as the form is shown.
 */
#include "manager/logExt/forms/TLogInfoDlg.h"

#include "core/DateTime.h"
#include "core/Files.h"
#include "core/Text.h"
#include "core/Tokens.h"
#include "data/ClientDataSet.h"
#include "data/DataSource.h"
#include "manager/Manager.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/Query.h"
#include "manager/db/StreamDB.h"
#include "manager/formatki/BookmarkMan.h"
#include "manager/formatki/ControlsMan.h"
#include "manager/formatki/CursorMan.h"
#include "manager/formatki/SlwOperacje.h"
#include "manager/formatki/SlwOperatorzy.h"
#include "manager/formatki/SlwSortowania.h"
#include "manager/formatki/TMessageDlg.h"
#include "manager/logExt/LogExport.h"
#include "manager/logExt/LogFilter.h"
#include "manager/logExt/forms/TFrmLogSysOper.h"
#include "manager/logExt/forms/TLogDetailDlg.h"
#include "manager/logExt/forms/TLogRapDziennik.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/DBGrid.h"
#include "ui/DateTimePicker.h"
#include "ui/Edit.h"
#include "ui/FileDialog.h"
#include "ui/FormLoader.h"
#include "ui/Panel.h"
#include "ui/Screen.h"

VELMORA_FORM(TLogInfoDlg);

namespace mng::log {

TLogInfoDlg::TLogInfoDlg(ui::Component* owner, SysID system, ConnectionMan* connection)
    : ui::Form(owner),
      connection_(connection ? connection : ManagerDB::instance().getConnectionMan()),
      system_(system.isDefined() ? system : Manager::getInstance().getSystemID()) {
    // Everything below needs a connection, so the constructor stops here when neither the caller
    // nor ManagerDB supplies one.
    if (!connection_)
        throw VKEDefault("Błąd wykonania programu", "Połączenie z bazą danych nie zostało zainicjowane",
                         "source\\logExt\\log_info_dlg", "TLogInfoDlg::TLogInfoDlg", __LINE__);
    // The stream comes before the data source, which takes its dataset, and the data source before
    // the binder, which hands it to the form.
    stream_ = connection_->createStream();
    dsLog_ = std::make_unique<data::DataSource>("dsLog", &stream_->dataSet());
    ui::FormBinder b;
    b.member(paTop, "paTop")
        .member(gbOperatorzy, "gbOperatorzy")
        .member(cklOperatorzy, "cklOperatorzy")
        .member(sbSelectAllUsr, "sbSelectAllUsr")
        .member(sbUnselectUsr, "sbUnselectUsr")
        .member(gbDaty, "gbDaty")
        .member(dtDataOD, "dtDataOD")
        .member(dtDataDO, "dtDataDO")
        .member(gbSort, "gbSort")
        .member(cbSort, "cbSort")
        .member(ckDescending, "ckDescending")
        .member(gbDane, "gbDane")
        .member(edDaneOD, "edDaneOD")
        .member(edDaneDO, "edDaneDO")
        .member(bbSearch, "bbSearch")
        .member(paFrame, "paFrame")
        .member(dgrLog, "dgrLog")
        .member(paBottom, "paBottom")
        .member(sbFirst, "sbFirst")
        .member(sbPrev, "sbPrev")
        .member(sbNext, "sbNext")
        .member(sbLast, "sbLast")
        .member(sbPrint, "sbPrint")
        .member(sbSave, "sbSave")
        .member(sbInfo, "sbInfo")
        .member(bbClose, "bbClose")
        .member(odsDialog, "odsDialog")
        .source("dsLog", dsLog_.get())
        .handler("FormKeyPress", this, &TLogInfoDlg::FormKeyPress)
        .handler("FormShow", this, &TLogInfoDlg::FormShow)
        .handler("FormCloseQuery", this, &TLogInfoDlg::FormCloseQuery)
        .handler("sbSelectAllUsrClick", this, &TLogInfoDlg::sbSelectAllUsrClick)
        .handler("sbUnselectUsrClick", this, &TLogInfoDlg::sbUnselectUsrClick)
        .handler("bbSearchClick", this, &TLogInfoDlg::bbSearchClick)
        .handler("sbFirstClick", this, &TLogInfoDlg::sbFirstClick)
        .handler("sbPrevClick", this, &TLogInfoDlg::sbPrevClick)
        .handler("sbNextClick", this, &TLogInfoDlg::sbNextClick)
        .handler("sbLastClick", this, &TLogInfoDlg::sbLastClick)
        .handler("sbPrintClick", this, &TLogInfoDlg::sbPrintClick)
        .handler("sbSaveClick", this, &TLogInfoDlg::sbSaveClick)
        .handler("sbInfoClick", this, &TLogInfoDlg::sbInfoClick);
    // The destructor doesn't run when a constructor throws, so the grid has to be unbound here. It
    // is looked up by name because loading may have failed before the dgrLog member was set.
    try {
        ui::LoadForm(*this, velmora_forms::TLogInfoDlg, b);
        // The frame gets no owner, so the unique_ptr alone is responsible for deleting it.
        frame_ = createSysOperFrame(nullptr, *connection_, system_);
        operators_ = std::make_unique<SlwOperatorzy::CheckList>(cklOperatorzy, *connection_, false);
        sort_ = std::make_unique<SlwSortowania::Combo>(cbSort);
    } catch (...) {
        // The grid outlives the data source it was given.
        if (auto* grid = Find<ui::DBGrid>("dgrLog")) grid->SetDataSource(nullptr);
        throw;
    }
    // Changes reported for a single field are ignored; only those without a field, such as a move
    // to another row, can alter which buttons apply.
    dsLog_->OnDataChange = [this](data::DataSource&, data::Field* field) {
        if (!field) updateButtons();
    };

    if (system_.getID() != 1) SetCaption(Caption() + " (" + system_.getName() + ")");
    sort_->select(Defines::skDate);
    frame_->placeInto(paFrame);
    const core::TDateTime today = core::Date();
    // Both pickers start at today but unchecked, and currentSearch reads a date only when its box
    // is checked, so at first the dates limit nothing.
    for (ui::DateTimePicker* p : {dtDataOD, dtDataDO}) {
        p->SetDate(today);
        p->SetChecked(false);
    }
    updateButtons();
}

// Members are destroyed before the base form, so the grid must let go of the data source and the
// frame must leave its panel while both sides still exist.
TLogInfoDlg::~TLogInfoDlg() {
    dgrLog->SetDataSource(nullptr);
    if (frame_) frame_->detach();
}

void TLogInfoDlg::FormShow(ui::Component*) {
    // Tag 1 is set by preset(). It is cleared before searching, so showing the form again doesn't
    // repeat the search.
    if (Tag == 1) {
        Tag = 0;
        search();
    }
    bbSearch->SetFocus();
}

// Closing also drops a pending preset search.
void TLogInfoDlg::FormCloseQuery(ui::Component*, bool& canClose) {
    Tag = 0;
    canClose = true;
}

void TLogInfoDlg::sbSelectAllUsrClick(ui::Component*) { operators_->checkAll(); }
void TLogInfoDlg::sbUnselectUsrClick(ui::Component*) { operators_->uncheckAll(); }
void TLogInfoDlg::sbFirstClick(ui::Component*) { stream_->first(); }
void TLogInfoDlg::sbPrevClick(ui::Component*) { stream_->prior(); }
void TLogInfoDlg::sbNextClick(ui::Component*) { stream_->next(); }
void TLogInfoDlg::sbLastClick(ui::Component*) { stream_->last(); }

void TLogInfoDlg::FormKeyPress(ui::Component*, char32_t& key) {
    if (key != 13) return;
    ui::Control* active = ui::Screen::ActiveControl();
    // The key is left untouched so that the focused button receives Enter as a click; elsewhere
    // Enter moves to the next control.
    if (active && dynamic_cast<ui::Button*>(active)) return;  // buttons are clicked
    key = 0;
    SelectNext(active);
}

// Takes a snapshot of all filters. The frame's condition is a new object that the search now owns,
// and it may be null.
LogSearch TLogInfoDlg::currentSearch() const {
    LogSearch s;
    s.frame.reset(frame_->condition());
    s.operators = checkStateOf(*operators_);
    if (dtDataOD->Checked()) s.dateFrom = dtDataOD->Date();
    if (dtDataDO->Checked()) s.dateTo = dtDataDO->Date();
    s.dataFrom = edDaneOD->Text();
    s.dataTo = edDaneDO->Text();
    // The sort list is asked for its key only when an item is selected; otherwise skNone stands in
    // for it.
    const int selected = cbSort->ItemIndex() < 0 ? int(Defines::skNone) : int(sort_->getSelected());
    s.sortKey = selected;
    s.descending = ckDescending->Checked();
    return s;
}

void TLogInfoDlg::search() {
    // The local object keeps the wait cursor for the whole search and is released on return or on
    // an exception.
    CursorMan busy(ui::crSQLWait);
    const Query q = buildLogQuery(currentSearch(), connection_);
    // The first page only: the rest comes as the operator scrolls or a whole-result
    // operation (printout, export) walks the rows.
    stream_->openQuery(q, kPacket);
    updateButtons();
}

// A closed stream counts as empty, which switches off every button. The tests short-circuit, so
// position and record number are read only from an open stream with rows.
void TLogInfoDlg::updateButtons() {
    const bool open = stream_ && stream_->isActive();
    const bool empty = !open || stream_->isEmpty();
    // Standing on the first row doesn't by itself set the begin-of-data flag, so the record number
    // is checked as well: with RecNo 1 and isBof false, the first and previous buttons are still
    // disabled.
    const bool atFirst = empty || stream_->isBof() || stream_->dataSet().RecNo() <= 1;
    const bool atEnd = empty || stream_->isEof();
    sbFirst->SetEnabled(!atFirst);
    sbPrev->SetEnabled(!atFirst);
    sbNext->SetEnabled(!atEnd);
    sbLast->SetEnabled(!atEnd);
    sbInfo->SetEnabled(!empty);
    sbPrint->SetEnabled(!empty);
    sbSave->SetEnabled(!empty);
}

void TLogInfoDlg::bbSearchClick(ui::Component*) { search(); }

void TLogInfoDlg::sbInfoClick(ui::Component*) {
    // The handler checks for rows itself and doesn't rely on the button being disabled.
    if (!stream_->isActive() || stream_->isEmpty()) return;
    TLogDetailDlg detail(this);
    detail.showFor(stream_->dataSet());
}

void TLogInfoDlg::sbPrintClick(ui::Component*) {
    if (!stream_->isActive() || stream_->isEmpty()) return;
    TLogRapDziennik printout;
    // The printout works on the viewer's own dataset and shows the same result without a second
    // query.
    printout.showPreview(stream_->dataSet());
}

void TLogInfoDlg::sbSaveClick(ui::Component*) {
    if (!stream_->isActive() || stream_->isEmpty()) return;
    odsDialog->InitialDir = core::programFolder();
    // Cancelling the file dialog leaves before the cursor or the dataset is touched.
    if (!odsDialog->Execute()) return;
    const std::string name = odsDialog->FileName;
    CursorMan wait(ui::crSQLWait);
    data::DataSet& rows = stream_->dataSet();
    // The export walks the dataset to its end, so both guards must exist before it starts. They
    // are destroyed in reverse order, `place` before `frozen`.
    ControlsMan frozen(rows);
    BookmarkMan place(rows);
    try {
        writeLogExport(name, rows);
    } catch (const std::exception&) {
        // The normal cursor has to be back before the message waits for the operator.
        wait.restore();
        showWarning("Błąd podczas próby otwarcia pliku '" + name + "'", "Zapis dziennika zdarzeń");
    }
}

// Prepares the viewer before it is shown: checks the listed operations, fills both data-id edits
// and asks for an immediate search.
void TLogInfoDlg::preset(int dataId, const std::string& caption, const std::string& operationCodes) {
    SlwOperacje::CheckList& list = frame_->viewedOperations();
    // Codes may be separated by semicolons or commas. "3; 7" checks 3 and 7, since each piece is
    // trimmed first.
    core::Tokens codes(operationCodes, ";,");
    for (bool more = codes.first(); more; more = codes.next()) {
        int code = -1;
        try {
            std::size_t used = 0;
            const std::string t = core::Trim(codes.current());
            code = std::stoi(t, &used);
            // A number followed by other text is not accepted as its leading part: "7x" becomes
            // -1, the same as text that stoi can't read.
            if (used != t.size()) code = -1;
        } catch (...) {
            code = -1;
        }
        list.check(code);
    }
    // The same id in both edits makes the range cover just that id: 15 gives between 15 and 15.
    edDaneOD->SetCaption(std::to_string(dataId));
    edDaneDO->SetCaption(std::to_string(dataId));
    if (!caption.empty()) SetCaption(caption);
    Tag = 1;
}

namespace {
// Building the dialog happens inside the guard as well, so a missing connection or a form that
// fails to load is passed to the manager's handler and doesn't reach the caller.
void showGuarded(const std::function<void()>& body) {
    try {
        body();
    } catch (...) {
        Manager::getInstance().handleException(true);
    }
}
}  // namespace

void showLogViewer() {
    showGuarded([] {
        TLogInfoDlg dlg(nullptr);
        dlg.ShowModal();
    });
}

void showLogViewerFor(int dataId, const std::string& caption, const std::string& operationCodes, SysID system) {
    showGuarded([&] {
        TLogInfoDlg dlg(nullptr, system);
        // Must come before ShowModal, because FormShow looks at the request only when the form
        // appears.
        dlg.preset(dataId, caption, operationCodes);
        dlg.ShowModal();
    });
}

}  // namespace mng::log
