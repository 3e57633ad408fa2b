#pragma once
// "Edytor SQR": creates a report script or changes one. The file is updated in place:
// what the editor does not write ([REPORT] name, name_ext, footer, code, [EVENTS], the
// definitions of parameters it did not load) stays as the file holds it.
#include <map>
#include <string>
#include <vector>

#include "sqr/SQRScriptParam.h"
#include "ui/Form.h"

namespace ui {
class Button;
class CheckBox;
class ComboBox;
class Edit;
class FileDialog;
class Memo;
class MenuItem;
class PageControl;
class PopupMenu;
class SpeedButton;
class SpinEdit;
class StringGrid;
class TabSheet;
class Label;
}  // namespace ui

namespace sqr {

class TSQREdytor : public ui::Form {
public:
    explicit TSQREdytor(ui::Component* owner = nullptr, bool reducedEdition = true);

    void addMacroRow(const std::string& code, const std::string& description);
    // A new script; the name of the file written (never one that existed), or "" when
    // cancelled.
    std::string newScript(const std::string& folder);
    void loadScript(const std::string& folder, const std::string& fileName);
    std::string saveScript(const std::string& fileName);
    // The caller's folder, else SQR below the program's folder (created when missing, the
    // program's folder when that fails); with a trailing delimiter.
    std::string scriptFolder() const;

    // The parameter names the SQL, header, extended header and footer refer to,
    // upper-cased, once each, in order of first use.
    std::vector<std::string> referencedParams() const;
    void storeParam(const std::string& name);
    const std::map<std::string, SQRScriptParam>& params() const { return params_; }
    bool saved() const { return saved_; }

    ui::PageControl* PageControl1 = nullptr;
    ui::TabSheet *tsEdytorA = nullptr, *tsEdytorB = nullptr, *tsEdytorC = nullptr, *tsWykres = nullptr,
                 *tsParametry = nullptr, *tsObjasnienia = nullptr;
    ui::Button *bbWrite = nullptr, *bbCancel = nullptr, *bbFonty = nullptr;
    ui::Edit *edComment = nullptr, *edRapGroup = nullptr, *edIndex = nullptr, *edTemplateFile = nullptr,
             *edLPwidth = nullptr, *ledSepPoziom = nullptr, *ledSepPion = nullptr, *edHChart = nullptr,
             *edWChart = nullptr, *edChartLabelAngle = nullptr, *edChartXField = nullptr,
             *edKeyFieldParam = nullptr, *edListFieldsParam = nullptr, *edDisplayNamesParam = nullptr,
             *edLongName = nullptr;
    ui::ComboBox *cbType = nullptr, *cbLegend = nullptr, *cbWyborNapisu = nullptr, *cbTypWykresu = nullptr,
                 *cbOsX = nullptr, *cbParams = nullptr, *cbRodzajParam = nullptr, *cbTypParam = nullptr;
    ui::Memo *memHeader = nullptr, *memHeaderExt = nullptr, *memFooter = nullptr, *memSQL = nullptr,
             *memDispN = nullptr, *memGroups = nullptr, *memParams = nullptr, *memFieldSizes = nullptr,
             *memDispFormats = nullptr, *memSumFields = nullptr, *memAlignCol = nullptr,
             *memChartSeriesFields = nullptr, *edParamSQL = nullptr;
    ui::CheckBox *ckWrapLine = nullptr, *ckLP = nullptr, *ckNoTableHdr = nullptr, *ckFixedTable = nullptr,
                 *ckLegenda = nullptr, *ckNapisWykresu = nullptr, *ckTytul = nullptr, *ckTytulNewPage = nullptr;
    ui::SpinEdit *neFirstPageCnt = nullptr, *neNextPageCnt = nullptr;
    ui::SpeedButton* sbGetFile = nullptr;
    ui::StringGrid* sgMacros = nullptr;
    ui::PopupMenu* PopupMenu1 = nullptr;
    ui::MenuItem* mipEdytuj = nullptr;
    ui::FileDialog* odTemplate = nullptr;
    ui::Label* lbTemplateFile = nullptr;

    // Handlers (public so that tests drive them as the operator would).
    void bbWriteClick(ui::Component*);
    void bbCancelClick(ui::Component*);
    void bbFontyClick(ui::Component*);
    void memSQLDblClick(ui::Component* sender);
    void mipEdytujClick(ui::Component*);
    void memSQLContextPopup(ui::Component*);
    void PageControl1Change(ui::Component*);
    void PageControl1Changing(ui::Component*, bool& allow);
    void cbParamsChange(ui::Component*);
    void cbParamsEnter(ui::Component*);
    void cbRodzajParamChange(ui::Component*);
    void sbGetFileClick(ui::Component*);

private:
    void readFile(const std::string& path);
    void showFontButton();
    void showParam();
    void editMemo(ui::Memo* memo);

    std::string fileName_;
    std::string folder_;
    std::string fontName_ = "Arial";
    int fontSize_ = 10;
    ui::Memo* popupMemo_ = nullptr;
    std::string shownParam_;
    std::map<std::string, SQRScriptParam> params_;
    bool saved_ = false;
    bool macroHeading_ = false;
};

}  // namespace sqr
