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
#include "ui/Panel.h"
#include "ui/Screen.h"

namespace mng::log {

TLogInfoDlg::TLogInfoDlg(ui::Component* owner, SysID system, ConnectionMan* connection)
    : ui::Form(owner),
      connection_(connection ? connection : ManagerDB::instance().getConnectionMan()),
      system_(system.isDefined() ? system : Manager::getInstance().getSystemID()) {
    if (!connection_)
        throw VKEDefault("Błąd wykonania programu", "Połączenie z bazą danych nie zostało zainicjowane",
                         "source\\logExt\\log_info_dlg", "TLogInfoDlg::TLogInfoDlg", __LINE__);
    SetName("LogInfoDlg");
    SetCaption(" Dziennik zdarzeń");
    SetPosition(ui::Position::DesktopCenter);
    SetClientSize(900, 640);
    KeyPreview = true;
    OnKeyPress = [this](ui::Component* s, char32_t& key) { FormKeyPress(s, key); };

    paTop = new ui::Panel(this, this);
    paTop->SetName("paTop");
    paTop->SetBounds(0, 0, 900, 322);

    gbOperatorzy = new ui::GroupBox(this, paTop);
    gbOperatorzy->SetName("gbOperatorzy");
    gbOperatorzy->SetCaption(" Operatorzy ");
    gbOperatorzy->SetBounds(8, 4, 300, 136);
    cklOperatorzy = new ui::ListBox(this, gbOperatorzy);
    cklOperatorzy->SetName("cklOperatorzy");
    cklOperatorzy->SetBounds(8, 20, 250, 108);
    auto speed = [this](ui::Control* parent, const char* name, const char* text, const char* hint, int x, int y,
                        int w) {
        auto* b = new ui::SpeedButton(this, parent);
        b->SetName(name);
        b->SetCaption(text);
        b->SetHint(hint);
        b->SetBounds(x, y, w, 24);
        return b;
    };
    sbSelectAllUsr = speed(gbOperatorzy, "sbSelectAllUsr", "+", "Zaznacz wszystkich operatorów", 266, 20, 26);
    sbUnselectUsr = speed(gbOperatorzy, "sbUnselectUsr", "-", "Odznacz wszystkich operatorów", 266, 48, 26);

    gbDaty = new ui::GroupBox(this, paTop);
    gbDaty->SetName("gbDaty");
    gbDaty->SetCaption(" Zakres dat wpisu ");
    gbDaty->SetBounds(316, 4, 200, 84);
    dtDataOD = new ui::DateTimePicker(this, gbDaty);
    dtDataOD->SetName("dtDataOD");
    dtDataOD->SetBounds(8, 22, 184, 24);
    dtDataDO = new ui::DateTimePicker(this, gbDaty);
    dtDataDO->SetName("dtDataDO");
    dtDataDO->SetBounds(8, 52, 184, 24);

    gbSort = new ui::GroupBox(this, paTop);
    gbSort->SetName("gbSort");
    gbSort->SetCaption(" Sposób uporządkowania danych ");
    gbSort->SetBounds(524, 4, 240, 84);
    cbSort = new ui::ComboBox(this, gbSort);
    cbSort->SetName("cbSort");
    cbSort->SetBounds(8, 22, 224, 24);
    ckDescending = new ui::CheckBox(this, gbSort);
    ckDescending->SetName("ckDescending");
    ckDescending->SetCaption("Malejąco");
    ckDescending->SetBounds(8, 54, 200, 20);
    ckDescending->SetChecked(true);

    gbDane = new ui::GroupBox(this, paTop);
    gbDane->SetName("gbDane");
    gbDane->SetCaption(" Zakres identyfikatorów danych ");
    gbDane->SetBounds(316, 92, 448, 48);
    edDaneOD = new ui::Edit(this, gbDane);
    edDaneOD->SetName("edDaneOD");
    edDaneOD->SetBounds(8, 18, 140, 22);
    edDaneDO = new ui::Edit(this, gbDane);
    edDaneDO->SetName("edDaneDO");
    edDaneDO->SetBounds(160, 18, 140, 22);

    bbSearch = new ui::Button(this, paTop);
    bbSearch->SetName("bbSearch");
    bbSearch->SetCaption("Wczytaj");
    bbSearch->SetBounds(776, 12, 116, 30);
    bbSearch->OnClick = [this](ui::Component* s) { bbSearchClick(s); };

    paFrame = new ui::Panel(this, paTop);
    paFrame->SetName("paFrame");
    paFrame->SetBounds(8, 144, 884, 176);

    dgrLog = new ui::DBGrid(this, this);
    dgrLog->SetName("dgrLog");
    dgrLog->SetBounds(8, 326, 884, 268);
    dgrLog->SetOptions(ui::dgTitles | ui::dgColLines | ui::dgRowLines | ui::dgRowSelect | ui::dgAlwaysShowSelection |
                       ui::dgColumnResize);
    dgrLog->SetReadOnly(true);
    auto column = [this](const char* field, const char* title, int width, ui::Alignment a) {
        dgrLog->AddColumn(field, title, width).SetAlignment(a);
    };
    column("DATA", "Data wpisu", 140, ui::Alignment::Center);
    column("OP_NAZWA", "Operator", 120, ui::Alignment::Center);
    column("OPER_OPIS", "Rodzaj operacji", 190, ui::Alignment::Left);
    column("OPIS", "Opis", 250, ui::Alignment::Left);
    column("ID_DANYCH", "Id danych", 70, ui::Alignment::Right);
    column("SYS_NAZWA", "System", 90, ui::Alignment::Center);
    dgrLog->OnDblClick = [this](ui::Component* s) { sbInfoClick(s); };

    paBottom = new ui::Panel(this, this);
    paBottom->SetName("paBottom");
    paBottom->SetBounds(0, 598, 900, 42);
    sbFirst = speed(paBottom, "sbFirst", "|<", "Pierwszy rekord", 8, 9, 32);
    sbPrev = speed(paBottom, "sbPrev", "<", "Poprzedni rekord", 42, 9, 32);
    sbNext = speed(paBottom, "sbNext", ">", "Następny rekord", 76, 9, 32);
    sbLast = speed(paBottom, "sbLast", ">|", "Ostatni rekord", 110, 9, 32);
    sbPrint = speed(paBottom, "sbPrint", "Drukuj", "Drukuj", 160, 9, 80);
    sbSave = speed(paBottom, "sbSave", "Zapisz", "Zapisz do pliku", 244, 9, 80);
    sbInfo = speed(paBottom, "sbInfo", "Szczegóły", "Informacja o wybranym zdarzeniu", 328, 9, 90);
    bbClose = new ui::Button(this, paBottom);
    bbClose->SetName("bbClose");
    bbClose->SetCaption("Zamknij");
    bbClose->Cancel = true;
    bbClose->ModalResult = ui::mrCancel;
    bbClose->SetBounds(800, 7, 92, 28);

    odsDialog = new ui::FileDialog(this, ui::FileDialog::Kind::Save);
    odsDialog->SetName("odsDialog");
    odsDialog->DefaultExt = ".txt";
    odsDialog->FileName = "DziennikZdarzen.txt";
    odsDialog->Filter = "Pliki tekstowe (*.txt)|*.txt|Wszystkie pliki (*.*)|*.*";
    odsDialog->Options |= ui::ofOverwritePrompt;

    try {
        stream_ = connection_->createStream();
        frame_ = createSysOperFrame(nullptr, *connection_, system_);
        operators_ = std::make_unique<SlwOperatorzy::CheckList>(cklOperatorzy, *connection_, false);
        sort_ = std::make_unique<SlwSortowania::Combo>(cbSort);
        dsLog_ = std::make_unique<data::DataSource>("dsLog", &stream_->dataSet());
        dgrLog->SetDataSource(dsLog_.get());
    } catch (...) {
        dgrLog->SetDataSource(nullptr);
        throw;
    }
    dsLog_->OnDataChange = [this](data::DataSource&, data::Field* field) {
        if (!field) updateButtons();
    };
    sbSelectAllUsr->OnClick = [this](ui::Component*) { operators_->checkAll(); };
    sbUnselectUsr->OnClick = [this](ui::Component*) { operators_->uncheckAll(); };
    sbFirst->OnClick = [this](ui::Component*) { stream_->first(); };
    sbPrev->OnClick = [this](ui::Component*) { stream_->prior(); };
    sbNext->OnClick = [this](ui::Component*) { stream_->next(); };
    sbLast->OnClick = [this](ui::Component*) { stream_->last(); };
    sbInfo->OnClick = [this](ui::Component* s) { sbInfoClick(s); };
    sbPrint->OnClick = [this](ui::Component* s) { sbPrintClick(s); };
    sbSave->OnClick = [this](ui::Component* s) { sbSaveClick(s); };

    if (system_.getID() != 1) SetCaption(Caption() + " (" + system_.getName() + ")");
    sort_->select(Defines::skDate);
    frame_->placeInto(paFrame);
    const core::TDateTime today = core::Date();
    for (ui::DateTimePicker* p : {dtDataOD, dtDataDO}) {
        p->SetShowCheckbox(true);
        p->SetDate(today);
        p->SetChecked(false);
    }
    OnShow = [this](ui::Component*) {
        if (Tag == 1) {
            Tag = 0;
            search();
        }
        bbSearch->SetFocus();
    };
    OnCloseQuery = [this](ui::Component*, bool& canClose) {
        Tag = 0;
        canClose = true;
    };
    updateButtons();
}

TLogInfoDlg::~TLogInfoDlg() {
    dgrLog->SetDataSource(nullptr);
    if (frame_) frame_->detach();
}

void TLogInfoDlg::FormKeyPress(ui::Component*, char32_t& key) {
    if (key != 13) return;
    ui::Control* active = ui::Screen::ActiveControl();
    if (active && dynamic_cast<ui::Button*>(active)) return;  // buttons are clicked
    key = 0;
    SelectNext(active);
}

LogSearch TLogInfoDlg::currentSearch() const {
    LogSearch s;
    s.frame.reset(frame_->condition());
    s.operators = checkStateOf(*operators_);
    if (dtDataOD->Checked()) s.dateFrom = dtDataOD->Date();
    if (dtDataDO->Checked()) s.dateTo = dtDataDO->Date();
    s.dataFrom = edDaneOD->Text();
    s.dataTo = edDaneDO->Text();
    const int selected = cbSort->ItemIndex() < 0 ? int(Defines::skNone) : int(sort_->getSelected());
    s.sortKey = selected;
    s.descending = ckDescending->Checked();
    return s;
}

void TLogInfoDlg::search() {
    CursorMan busy(ui::crSQLWait);
    const Query q = buildLogQuery(currentSearch(), connection_);
    // The first page only: the rest comes as the operator scrolls or a whole-result
    // operation (printout, export) walks the rows.
    stream_->openQuery(q, kPacket);
    updateButtons();
}

void TLogInfoDlg::updateButtons() {
    const bool open = stream_ && stream_->isActive();
    const bool empty = !open || stream_->isEmpty();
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
    if (!stream_->isActive() || stream_->isEmpty()) return;
    TLogDetailDlg detail(this);
    detail.showFor(stream_->dataSet());
}

void TLogInfoDlg::sbPrintClick(ui::Component*) {
    if (!stream_->isActive() || stream_->isEmpty()) return;
    TLogRapDziennik printout;
    printout.showPreview(stream_->dataSet());
}

void TLogInfoDlg::sbSaveClick(ui::Component*) {
    if (!stream_->isActive() || stream_->isEmpty()) return;
    odsDialog->InitialDir = core::programFolder();
    if (!odsDialog->Execute()) return;
    const std::string name = odsDialog->FileName;
    CursorMan wait(ui::crSQLWait);
    data::DataSet& rows = stream_->dataSet();
    ControlsMan frozen(rows);
    BookmarkMan place(rows);
    try {
        writeLogExport(name, rows);
    } catch (const std::exception&) {
        wait.restore();
        showWarning("Błąd podczas próby otwarcia pliku '" + name + "'", "Zapis dziennika zdarzeń");
    }
}

void TLogInfoDlg::preset(int dataId, const std::string& caption, const std::string& operationCodes) {
    SlwOperacje::CheckList& list = frame_->viewedOperations();
    core::Tokens codes(operationCodes, ";,");
    for (bool more = codes.first(); more; more = codes.next()) {
        int code = -1;
        try {
            std::size_t used = 0;
            const std::string t = core::Trim(codes.current());
            code = std::stoi(t, &used);
            if (used != t.size()) code = -1;
        } catch (...) {
            code = -1;
        }
        list.check(code);
    }
    edDaneOD->SetCaption(std::to_string(dataId));
    edDaneDO->SetCaption(std::to_string(dataId));
    if (!caption.empty()) SetCaption(caption);
    Tag = 1;
}

namespace {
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

void showLogViewerFor(int dataId, const std::string& caption, const std::string& operationCodes) {
    showGuarded([&] {
        TLogInfoDlg dlg(nullptr);
        dlg.preset(dataId, caption, operationCodes);
        dlg.ShowModal();
    });
}

}  // namespace mng::log
