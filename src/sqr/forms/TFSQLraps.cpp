/*
 * Shows the tree of .sqr report scripts, lets the operator fill in parameters and runs the chosen
 * report. Selecting a report parses its file into script_ and the parameter grid, the shared state
 * that runs, value pickers and cell colours read. A run checks rights, expands macros, takes the
 * grid's values, fires the events around the report manager and yields the path of the file made,
 * or "" when refused or failed. Tree nodes refer to entries_ by index, so both are rebuilt
 * together. SQRMan::run sets the work folder, macros and rights flag before the window is shown.
 */
#include "sqr/forms/TFSQLraps.h"

#include <filesystem>

#include "core/Convert.h"
#include "core/DateTime.h"
#include "core/DateTimeFormat.h"
#include "core/Exception.h"
#include "core/Files.h"
#include "core/Process.h"
#include "core/Text.h"
#include "data/Field.h"
#include "manager/Manager.h"
#include "manager/config/VKException.h"
#include "manager/formatki/TMessageDlg.h"
#include "sqr/SQRParamRefs.h"
#include "sqr/ScriptEventManager.h"
#include "sqr/T_SQRraps.h"
#include "sqr/forms/SQRMakro.h"
#include "sqr/forms/SQRMan.h"
#include "sqr/forms/SpreadsheetConverter.h"
#include "sqr/forms/TSQREdytor.h"
#include "sqr/forms/TfmEditParamsGrid.h"
#include "sqr/forms/TfmSQRParamGetCheckList.h"
#include "sqr/forms/TfmSQRParamGetDate.h"
#include "sqr/forms/TfmSQRParamGetGrid.h"
#include "sqr/forms/TfrmSQRParamsCG.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/DBGrid.h"
#include "ui/FileDialog.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"
#include "ui/Menu.h"
#include "ui/Panel.h"
#include "ui/Screen.h"
#include "ui/Splitter.h"
#include "ui/StatusBar.h"
#include "ui/TreeView.h"

VELMORA_FORM(TFSQLraps);

namespace sqr {

namespace {

constexpr const char* kRefused = "Brak uprawnień do sporządzenia raportu.";
constexpr const char* kRunError = "Błąd wewnętrzny programu";

bool isRelativeDot(const std::string& f, const char* what)
{
    return core::ExcludeTrailingPathDelimiter(f) == what;
}

// Characters from..from+len-1 (1-based) read as a number, else the fallback.
int datePart(const std::string& s, std::size_t from, std::size_t len, int fallback)
{
    // For "2024.03.05", from 6 and len 2 need at least 7 characters and read "03" at offset 5,
    // giving 3. A shorter text or one that is no number yields the fallback.
    int v = 0;
    if (s.size() < from - 1 + len || !core::TryStrToInt(s.substr(from - 1, len), v))
        return fallback;
    return v;
}

}  // namespace

TFSQLraps::TFSQLraps(ui::Component* owner, ScriptEventManager* eventManager, bool reducedEdition)
    : ui::Form(owner), eventManager_(eventManager), reduced_(reducedEdition)
{
    ui::FormBinder b;
    b.member(paMain, "paMain")
        .member(paMClient, "paMClient")
        .member(paMCTop, "paMCTop")
        .member(paRight, "paRight")
        .member(paBottom, "paBottom")
        .member(TreeView, "TreeView")
        .member(StatusBar, "StatusBar")
        .member(Splitter1, "Splitter1")
        .member(bbGenDrukHtml, "bbGenDrukHtml")
        .member(bbGenDrukTxt, "bbGenDrukTxt")
        .member(bbClose, "bbClose")
        .member(pmRaps, "pmRaps")
        .member(odExecute, "odExecute")
        .member(sdExecute, "sdExecute")
        .handler("FormShow", this, &TFSQLraps::FormShow)
        .handler("FormResize", this, &TFSQLraps::FormResize)
        .handler("TreeViewDblClick", this, &TFSQLraps::TreeViewDblClick)
        .handler("bbGenDrukHtmlClick", this, &TFSQLraps::bbGenDrukHtmlClick)
        .handler("bbGenDrukTxtClick", this, &TFSQLraps::bbGenDrukTxtClick)
        .handler("bbCloseClick", this, &TFSQLraps::bbCloseClick)
        .handler("pmiEditClick", this, &TFSQLraps::pmiEditClick)
        .handler("pmiNewClick", this, &TFSQLraps::pmiNewClick)
        .handler("pmiOpenClick", this, &TFSQLraps::pmiOpenClick)
        .handler("pmiRefreshClick", this, &TFSQLraps::pmiRefreshClick)
        .handler("pmiRefreshAllClick", this, &TFSQLraps::pmiRefreshAllClick)
        .handler("pmiSaveAsClick", this, &TFSQLraps::pmiSaveAsClick)
        .handler("pmiExecuteScriptClick", this, &TFSQLraps::pmiExecuteScriptClick)
        .handler("pmiRaportTXTClick", this, &TFSQLraps::pmiRaportTXTClick)
        .handler("pmiRaportHTMLClick", this, &TFSQLraps::pmiRaportHTMLClick)
        .handler("pmiRaportChartClick", this, &TFSQLraps::pmiRaportChartClick)
        .handler("pmiRaportXMLClick", this, &TFSQLraps::pmiRaportXMLClick)
        .handler("pmiRaportXLSClick", this, &TFSQLraps::pmiRaportXLSClick)
        .handler("pmiRaportODSClick", this, &TFSQLraps::pmiRaportODSClick);
    ui::LoadForm(*this, velmora_forms::TFSQLraps, b);
    // Sorting makes the tree's order differ from that of entries_, so a node finds its entry by
    // the index stored in it, not by its position.
    TreeView->SetSorted(true);
    TreeView->OnChange = [this](ui::Component* s) { TreeViewChange(s); };
    Splitter1->MinSize = 50;
    Splitter1->OnMoved = [this](ui::Component* s) { Splitter1Moved(s); };

    frmParams = new TfrmSQRParamsCG(this);
    frmParams->SetName("frmParams");
    frmParams->PlaceInto(paRight);
    ui::DBGrid* g = frmParams->dgrData;
    g->SetHint("Dwuklik na parametry \"niebieskie\" otwiera słownik");
    g->SetShowHint(true);
    // The widths below apply to positions after the move: 99 goes to LONGNAME and 121 to VALUE.
    g->MoveColumn(1, 0);  // PARAM, LONGNAME, VALUE
    g->Columns(1).Width = 99;
    g->Columns(2).Width = 121;
    g->ColumnsChanged();
    g->OnDrawColumnCell = [this](ui::Component* s, const ui::Rect& r, int col, ui::Column& c, unsigned st) {
        frmParamsdgrDataDrawColumnCell(s, r, col, c, st);
    };
    g->OnDblClick = [this](ui::Component* s) { frmParamsdgrDataDblClick(s); };

    scriptRoot_ = core::programFolder() + "SQR/";
    refreshAll();
}

TFSQLraps::~TFSQLraps() = default;

void TFSQLraps::setScriptRoot(const std::string& folder)
{
    scriptRoot_ = core::IncludeTrailingPathDelimiter(folder);
    refreshAll();
}

void TFSQLraps::setWorkFolder(const std::string& folder) { workFolder_ = SQRMan::workFolderFor(folder); }

std::string TFSQLraps::expandMacros(const std::string& text) { return sqr::expandMacros(text, macros_); }

// --- the report list ------------------------------------------------------------------

void TFSQLraps::refreshAll()
{
    if (!core::DirectoryExists(scriptRoot_) && !core::ForceDirectories(core::ExcludeTrailingPathDelimiter(scriptRoot_)))
        throw mng::VKEDefault("Błąd 1: Nie mogę utworzyć katalogu " + scriptRoot_, "", "sqr\\TFSQLraps",
                              "TFSQLraps::refreshAll", __LINE__);
    // Nodes hold indexes into entries_, so the two are emptied together; pointers from
    // selectedEntry end here too.
    entries_.clear();
    TreeView->Clear();
    scanTree("");
    TreeView->FullExpand();
}

// Lists the files of one folder, then descends into its subfolders. Names stay relative to
// scriptRoot_: folder b inside a is visited as scanTree("a/b") and its files are listed as
// "a/b/x.sqr".
void TFSQLraps::scanTree(const std::string& relativeFolder)
{
    const std::string f = relativeFolder.empty() ? std::string() : core::IncludeTrailingPathDelimiter(relativeFolder);
    scanFolder(f);
    namespace fs = std::filesystem;
    std::error_code ec;
    for (fs::directory_iterator it(scriptRoot_ + f, ec), end; !ec && it != end; it.increment(ec))
    {
        // Folders only, never followed through a link (no loops).
        if (it->is_directory(ec) && !it->is_symlink(ec))
            scanTree(f + it->path().filename().string());
    }
}

void TFSQLraps::scanFolder(const std::string& relativeFolder)
{
    std::string f = relativeFolder;
    if (isRelativeDot(f, "."))
        f.clear();
    else if (isRelativeDot(f, ".."))
        return;
    if (!f.empty())
        f = core::IncludeTrailingPathDelimiter(f);
    namespace fs = std::filesystem;
    std::error_code ec;
    for (fs::directory_iterator it(scriptRoot_ + f, ec), end; !ec && it != end; it.increment(ec))
    {
        const std::string name = it->path().filename().string();
        if (it->is_regular_file(ec) && core::MatchesMask(name, "*.sqr"))
            addScriptEntry(f + name);
    }
}

void TFSQLraps::addScriptEntry(const std::string& relativeName)
{
    PlikiSQR e = readScriptEntry(scriptRoot_, relativeName);
    const std::string group = core::AnsiUpperCase(e.group);
    ui::TreeNode node;
    // Group names are compared in upper case, so "Sales" and "SALES" share one node, captioned as
    // in the first script met.
    for (ui::TreeNode n : TreeView->Children({}))
        if (core::AnsiUpperCase(TreeView->NodeText(n)) == group)
        {
            node = n;
            break;
        }
    if (!node)
        node = TreeView->AddChild({}, e.group, -1, 1);
    // The entry goes in first, so size() - 1 is its index: the third script gets 2. Group nodes
    // carry -1 instead.
    entries_.push_back(e);
    const std::string text = core::Trim(e.comment).empty() ? e.header : e.comment;
    TreeView->AddChild(node, text, static_cast<long long>(entries_.size() - 1), 0);
}

// The result points into entries_ and holds only until that vector grows or is cleared. A group
// node, at level 0, gives nullptr, as does no selection.
const PlikiSQR* TFSQLraps::selectedEntry() const
{
    const ui::TreeNode n = TreeView->Selected();
    if (!n || TreeView->Level(n) == 0)
        return nullptr;
    const long long i = TreeView->NodeData(n);
    return i >= 0 && i < static_cast<long long>(entries_.size()) ? &entries_[std::size_t(i)] : nullptr;
}

core::StringList TFSQLraps::loadScript(const std::string& fileName)
{
    // Emptied first, so that a script which fails to load does not leave the previous one's
    // parameters in the grid.
    frmParams->clear();
    core::StringList list = sqr::loadScript(fileName, script_, this);
    frmParams->load(list.lines(), &script_);
    return list;
}

// Also serves as the refresh: with a report selected, its file is parsed again on every call, so
// changes on disk reach script_, the grid and the captions. With a group or nothing selected the
// buttons go off and script_ keeps its last content.
void TFSQLraps::TreeViewChange(ui::Component*)
{
    const ui::TreeNode n = TreeView->Selected();
    const bool report = n && TreeView->Level(n) > 0;
    bbGenDrukHtml->SetEnabled(report);
    bbGenDrukTxt->SetEnabled(report);
    if (!report)
    {
        TreeView->SetHint("");
        StatusBar->SetSimpleText("");
        return;
    }
    // Header and comment are written back to the entry, so the node's text follows an edited file.
    // The node stays under its group; refreshAll sorts the scripts into groups anew.
    PlikiSQR& e = entries_[std::size_t(TreeView->NodeData(n))];
    loadScript(scriptRoot_ + e.fileName);
    e.header = script_.header();
    e.comment = script_.comment();
    TreeView->SetNodeText(n, core::Trim(e.comment).empty() ? e.header : e.comment);
    TreeView->SetHint(e.header);
    StatusBar->SetSimpleText(e.header + " (" + e.fileName + ")");
}

// --- running ------------------------------------------------------------------------

bool TFSQLraps::rightGranted()
{
    // A script with an access code is checked even when checkRights_ is off. Without a code the
    // check runs only when checkRights_ is on, and hasReportRight then gets an empty code.
    if ((!script_.accessCode().empty() || checkRights_) && !hasReportRight(script_.accessCode()))
    {
        mng::showMessageDlg(kRefused, mng::kCaptionWarning, 'W', 0);
        return false;
    }
    return true;
}

std::string TFSQLraps::runReport(bool open)
{
    if (!rightGranted())
        return {};
    // Type 4 has its own output only when reduced_ is set; otherwise it joins 0 and unknown types
    // in the HTML table.
    switch (script_.reportType())
    {
    case 1: return runText(open);
    case 2: return runHtmlChart(open);
    case 3: return runXml(open);
    case 4:
        if (reduced_)
            return runTemplate(open);
        [[fallthrough]];
    default: return runHtmlTable(open);
    }
}

// Rights are not checked here or in the methods below that call it, so each caller has to ask
// rightGranted first.
std::string TFSQLraps::runKind(int reportType, bool open)
{
    std::unique_ptr<T_SQRraps> m = createSQRraps(reportType, !reduced_);
    return produceReport(*m, open);
}

std::string TFSQLraps::runText(bool open) { return runKind(1, open); }
std::string TFSQLraps::runHtmlChart(bool open) { return runKind(2, open); }
std::string TFSQLraps::runXml(bool open) { return runKind(3, open); }
std::string TFSQLraps::runHtmlTable(bool open) { return runKind(0, open); }
std::string TFSQLraps::runTemplate(bool open) { return runKind(4, open); }

std::string TFSQLraps::produceReport(T_SQRraps& manager, bool open)
{
    ui::CursorGuard hourglass;
    std::string path;
    try
    {
        // The expanded texts go back into script_ because the events and manager.run are given
        // that object. Values from the grid are passed as they are, without macro expansion.
        script_.setHeaderExt(expandMacros(script_.headerExt()));
        script_.setFooter(expandMacros(script_.footer()));
        script_.setSqlText(expandMacros(script_.sqlText()));
        std::vector<std::string> values;
        frmParams->store(values);
        script_.setParamValues(core::StringList(values));
        script_.setHeader(expandMacros(script_.header()));
        // These events come after the macros and values are set, so they get the script as it will
        // run; an exception leaving them skips the report.
        runScriptEvents(eventManager_, script_.eventsBefore(), script_);
        path = manager.run(script_, workFolder_);
        // openFile shows its own message when the file cannot be opened, so eventsAfter still run
        // in that case.
        if (open)
            openFile(path);
        runScriptEvents(eventManager_, script_.eventsAfter(), script_);
    }
    catch (const core::Exception& e)
    {
        // Callers learn of a failure only from the empty path, since the message is shown here.
        // This also covers an exception from eventsAfter, when the file already exists.
        mng::showMessageDlg(e.message(), kRunError, 'W', 0);
        return {};
    }
    return path;
}

void TFSQLraps::openFile(const std::string& path)
{
    if (!core::ShellOpen(path, core::ShowMode::Normal))
        mng::showMessageDlg("Nie można otworzyć pliku:\n" + path, mng::kCaptionWarning, 'W', 0);
}

void TFSQLraps::runSpreadsheet(bool excel)
{
    // An empty path means refused or failed, and the operator has been told already. The suffix is
    // added to the whole name: r.html becomes r.html.xls.
    const std::string p = runReport(false);
    if (p.empty())
        return;
    const std::string target = p + (excel ? ".xls" : ".ods");
    try
    {
        ui::CursorGuard hourglass;
        convertToSpreadsheet(p, target, excel ? SpreadsheetKind::Excel : SpreadsheetKind::OpenOffice);
    }
    catch (const core::Exception& e)
    {
        mng::showMessageDlg(e.message(), mng::kCaptionError, 'C', 0);
        return;
    }
    openFile(target);
}

void TFSQLraps::pickParamValue()
{
    data::DataSet& ds = frmParams->cdsData;
    const std::string name = ds.FieldByName("PARAM").AsString();
    const SQRScriptParam def = script_.paramDefinition(name);
    std::string value;
    bool chosen = false;
    if (def.kind() == spkCalendar)
    {
        const std::string v = ds.FieldByName("VALUE").AsString();
        const core::TDateTime today = core::Date();
        core::TDateTime start = 0;
        // Missing parts come from today: "2024.05" keeps 2024 and 5 and takes today's day, and an
        // empty VALUE gives today whole. A full but impossible date such as 2024.13.01 fails to
        // encode and raises.
        if (!core::TryEncodeDate(datePart(v, 1, 4, core::YearOf(today)), datePart(v, 6, 2, core::MonthOf(today)),
                                 datePart(v, 9, 2, core::DayOf(today)), start))
            throw mng::VKEDefault("Niepoprawna data parametru " + name + ": " + v, "", "sqr\\TFSQLraps",
                                  "TFSQLraps::pickParamValue", __LINE__);
        TfmSQRParamGetDate w(this);
        w.setDate(start);
        if ((chosen = w.execute(def)))
            value = core::FormatDateTime("yyyy.mm.dd", w.date());
    }
    else if (def.kind() == spkTable)
    {
        TfmSQRParamGetGrid w(this, reduced_);
        if ((chosen = w.execute(def)))
            value = w.value();
    }
    else if (def.kind() == spkCheckList)
    {
        TfmSQRParamGetCheckList w(this, reduced_);
        if ((chosen = w.execute(def)))
        {
            // The next step drops the first and last character, so five characters keep the middle
            // three; with fewer than two the result is empty.
            value = w.value();
            value = value.size() >= 2 ? value.substr(1, value.size() - 2) : std::string();
        }
    }
    if (!chosen)
        return;
    ds.Edit();
    ds.FieldByName("VALUE").SetAsString(value);
    ds.Post();
}

// --- handlers -------------------------------------------------------------------------

void TFSQLraps::FormShow(ui::Component* s) { TreeViewChange(s); }

void TFSQLraps::FormResize(ui::Component*)
{
    // Keeps the right panel's share: 250 of 1000 is 0.25, so at 1200 it gets 300, fractions cut. A
    // width of 0 is left out, here to keep the panel and in Splitter1Moved to avoid dividing by
    // zero.
    const int w = paMain->Width();
    if (w > 0)
        paRight->SetWidth(int(w * panelRatio_));
}

// A splitter move made by the operator is the share kept from then on.
void TFSQLraps::Splitter1Moved(ui::Component*)
{
    if (paMain->Width() > 0)
        panelRatio_ = double(paRight->Width()) / paMain->Width();
}

void TFSQLraps::TreeViewDblClick(ui::Component* s)
{
    if (selectedEntry())
        bbGenDrukHtmlClick(s);
}

// Runs the type the script itself names, which need not be HTML; the text button forces text.
void TFSQLraps::bbGenDrukHtmlClick(ui::Component*) { runReport(true); }
void TFSQLraps::bbGenDrukTxtClick(ui::Component* s) { pmiRaportTXTClick(s); }
void TFSQLraps::bbCloseClick(ui::Component*) { Close(); }

void TFSQLraps::pmiEditClick(ui::Component* s)
{
    const PlikiSQR* e = selectedEntry();
    if (!e)
        return;
    // Copied, because e points into entries_ and holds only while that vector is left alone, and
    // the editor runs in between.
    const std::string file = e->fileName;
    {
        TSQREdytor ed(this, reduced_);
        for (SQRMakro* m : macros_)
            ed.addMacroRow(m->token(), m->description());
        ed.loadScript(scriptRoot_, file);
    }
    pmiRefreshClick(s);
}

void TFSQLraps::pmiNewClick(ui::Component* s)
{
    std::string name;
    {
        TSQREdytor ed(this, reduced_);
        for (SQRMakro* m : macros_)
            ed.addMacroRow(m->token(), m->description());
        name = ed.newScript(scriptRoot_);
    }
    if (!core::Trim(name).empty())
        addScriptEntry(name);
    pmiRefreshClick(s);
}

void TFSQLraps::pmiOpenClick(ui::Component*)
{
    if (const PlikiSQR* e = selectedEntry())
        openFile(scriptRoot_ + e->fileName);
}

void TFSQLraps::pmiRefreshClick(ui::Component* s) { TreeViewChange(s); }
void TFSQLraps::pmiRefreshAllClick(ui::Component*) { refreshAll(); }

void TFSQLraps::pmiSaveAsClick(ui::Component*)
{
    const PlikiSQR* e = selectedEntry();
    if (!e || !sdExecute->Execute())
        return;
    core::writeFileBytes(sdExecute->FileName, core::readFileBytes(scriptRoot_ + e->fileName));
}

void TFSQLraps::pmiExecuteScriptClick(ui::Component* s)
{
    if (!odExecute->Execute())
        return;
    // Replaces the selected report in script_ and the grid for a while; the closing TreeViewChange
    // loads the selected one again, also after a refusal or cancel.
    const core::StringList list = loadScript(odExecute->FileName);
    if (rightGranted())
    {
        TfmEditParamsGrid w(this);
        if (w.execute(list.lines(), 400, 400))
        {
            std::vector<std::string> values;
            w.getValues(values);
            // The edited values go through the grid because produceReport takes them from there,
            // not from the dialog.
            frmParams->load(values, &script_);
            bbGenDrukHtmlClick(s);
        }
    }
    TreeViewChange(s);
}

void TFSQLraps::pmiRaportTXTClick(ui::Component*)
{
    // The script's own type is passed over here, and so is runReport, which is why rights are
    // asked for in this handler and the three after it.
    if (rightGranted())
        runText(true);
}
void TFSQLraps::pmiRaportHTMLClick(ui::Component*)
{
    if (rightGranted())
        runHtmlTable(true);
}
void TFSQLraps::pmiRaportChartClick(ui::Component*)
{
    if (rightGranted())
        runHtmlChart(true);
}
void TFSQLraps::pmiRaportXMLClick(ui::Component*)
{
    if (rightGranted())
        runXml(true);
}
// No rights check here: runSpreadsheet goes through runReport, which makes it.
void TFSQLraps::pmiRaportXLSClick(ui::Component*) { runSpreadsheet(true); }
void TFSQLraps::pmiRaportODSClick(ui::Component*) { runSpreadsheet(false); }

void TFSQLraps::frmParamsdgrDataDrawColumnCell(ui::Component*, const ui::Rect& rect, int dataCol,
                                               ui::Column& column, unsigned state)
{
    ui::Canvas& c = frmParams->dgrData->GetCanvas();
    c.Font.Color = ui::clBlack;
    if (column.FieldName == "VALUE")
    {
        const SQRScript& s = script_;
        // A kind() of -1 marks a parameter without a prompt: its VALUE is pinkish, the others
        // light blue, the colour named in the grid's hint. The brush is set before
        // DefaultDrawColumnCell does the drawing.
        const bool prompt = s.paramDefinition(frmParams->cdsData.FieldByName("PARAM").AsString()).kind() != -1;
        c.Brush.Color = prompt ? ui::RGB(204, 255, 255) : ui::RGB(255, 230, 255);
    }
    else
        c.Brush.Color = ui::RGB(255, 255, 225);
    frmParams->dgrData->DefaultDrawColumnCell(rect, dataCol, column, state);
}

void TFSQLraps::frmParamsdgrDataDblClick(ui::Component*)
{
    try
    {
        // An empty grid has no current row to read PARAM from. Whatever pickParamValue raises,
        // such as its bad-date error, goes to handleException.
        if (frmParams->cdsData.Active() && !frmParams->cdsData.IsEmpty())
            pickParamValue();
    }
    catch (...)
    {
        mng::Manager::getInstance().handleException(true);
    }
}

}  // namespace sqr
