#pragma once
// "Generator SQR": lists the report scripts of the script folder by group, shows the
// selected report's parameters in the value grid and produces the report in the output its
// script asks for (or one the operator picks), after checking its access code.
#include <memory>
#include <string>
#include <vector>

#include "sqr/SQRScript.h"
#include "sqr/SQRScriptFile.h"
#include "ui/Form.h"

namespace ui {
class Button;
class Label;
class MenuItem;
class Panel;
class PopupMenu;
class FileDialog;
class Splitter;
class StatusBar;
class TreeView;
struct Rect;
class Column;
}  // namespace ui

namespace sqr {

class SQRMakro;
class ScriptEventManager;
class T_SQRraps;
class TfrmSQRParamsCG;

class TFSQLraps : public ui::Form, public MacroExpander {
public:
    // The reduced edition offers the report-template output and fixed dictionary lists.
    // The event manager (not owned) runs the script's [EVENTS] around each run; none runs nothing.
    explicit TFSQLraps(ui::Component* owner = nullptr, ScriptEventManager* eventManager = nullptr,
                       bool reducedEdition = true);
    ~TFSQLraps() override;

    // Raises "Błąd 1: Nie mogę utowrzyć katalogu " when the folder cannot be made.
    void setWorkFolder(const std::string& folder);
    const std::string& workFolder() const { return workFolder_; }
    void addMacro(SQRMakro* macro) { macros_.push_back(macro); }
    void setCheckRights(bool on) { checkRights_ = on; }
    bool checkRights() const { return checkRights_; }
    // The script folder (the program's SQR folder unless set otherwise), with a delimiter.
    const std::string& scriptRoot() const { return scriptRoot_; }
    void setScriptRoot(const std::string& folder);

    std::string expandMacros(const std::string& text) override;

    void addScriptEntry(const std::string& relativeName);
    // Fills the script and the parameter grid; the parameter list NAME=default.
    core::StringList loadScript(const std::string& fileName);
    void refreshAll();
    void scanTree(const std::string& relativeFolder);
    void scanFolder(const std::string& relativeFolder);

    // The output file's path, empty when nothing was produced.
    std::string runReport(bool open);
    std::string produceReport(T_SQRraps& manager, bool open);
    std::string runText(bool open);
    std::string runHtmlChart(bool open);
    std::string runXml(bool open);
    std::string runHtmlTable(bool open);
    std::string runTemplate(bool open);
    void pickParamValue();
    // Whether the loaded script may be produced by the operator (shows the refusal).
    bool rightGranted();

    SQRScript& script() { return script_; }
    const std::vector<PlikiSQR>& entries() const { return entries_; }
    double panelRatio() const { return panelRatio_; }

    ui::Panel *paMain = nullptr, *paMClient = nullptr, *paMCTop = nullptr, *paRight = nullptr, *paBottom = nullptr;
    ui::TreeView* TreeView = nullptr;
    ui::StatusBar* StatusBar = nullptr;
    ui::Splitter* Splitter1 = nullptr;
    TfrmSQRParamsCG* frmParams = nullptr;
    ui::Button *bbGenDrukHtml = nullptr, *bbGenDrukTxt = nullptr, *bbClose = nullptr;
    ui::PopupMenu* pmRaps = nullptr;
    ui::FileDialog *odExecute = nullptr, *sdExecute = nullptr;

    // Handlers (public so that tests drive them as the operator would).
    void FormShow(ui::Component*);
    void FormResize(ui::Component*);
    void Splitter1Moved(ui::Component*);
    void TreeViewChange(ui::Component*);
    void TreeViewDblClick(ui::Component*);
    void bbGenDrukHtmlClick(ui::Component*);
    void bbGenDrukTxtClick(ui::Component*);
    void bbCloseClick(ui::Component*);
    void pmiEditClick(ui::Component*);
    void pmiNewClick(ui::Component*);
    void pmiOpenClick(ui::Component*);
    void pmiRefreshClick(ui::Component*);
    void pmiRefreshAllClick(ui::Component*);
    void pmiSaveAsClick(ui::Component*);
    void pmiExecuteScriptClick(ui::Component*);
    void pmiRaportTXTClick(ui::Component*);
    void pmiRaportHTMLClick(ui::Component*);
    void pmiRaportChartClick(ui::Component*);
    void pmiRaportXMLClick(ui::Component*);
    void pmiRaportXLSClick(ui::Component*);
    void pmiRaportODSClick(ui::Component*);
    void frmParamsdgrDataDrawColumnCell(ui::Component*, const ui::Rect& rect, int dataCol, ui::Column& column,
                                        unsigned state);
    void frmParamsdgrDataDblClick(ui::Component*);

private:
    std::string runKind(int reportType, bool open);
    void runSpreadsheet(bool excel);
    void openFile(const std::string& path);
    // The entry of the selected report node, or null.
    const PlikiSQR* selectedEntry() const;

    ScriptEventManager* eventManager_;
    bool reduced_;
    double panelRatio_ = 0.34;
    std::string scriptRoot_;
    std::string workFolder_;
    bool checkRights_ = false;
    std::vector<SQRMakro*> macros_;
    SQRScript script_;
    std::vector<PlikiSQR> entries_;
};

}  // namespace sqr
