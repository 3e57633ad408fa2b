/*
 * Fills the script editor's controls from a report script's ini file, runs the dialog modally and
 * writes the controls back when the operator accepts. newScript and loadScript are the entry
 * points: both clear saved_, call ShowModal, and call saveScript afterwards if bbWriteClick has
 * set saved_. Parameter definitions take a second path, because one set of fields serves all of
 * them: params_ holds the definitions by upper-cased name, shownParam_ names the one now in the
 * fields, and storeParam must run before the fields are given to another name or the dialog
 * closes. The list of parameters is not kept separately but worked out from the SQL, header and
 * footer memos by referencedParams, so those memos have to be filled first.
 */
#include "sqr/forms/TSQREdytor.h"

#include <algorithm>

#include "core/Convert.h"
#include "core/DateTime.h"
#include "core/DateTimeFormat.h"
#include "core/Files.h"
#include "core/IniFile.h"
#include "core/StringList.h"
#include "core/Text.h"
#include "sqr/SQRParamRefs.h"
#include "sqr/SQRScriptFile.h"
#include "sqr/forms/TfmEditParamsMem.h"
#include "sqr/forms/TfrmSQRParams.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/FileDialog.h"
#include "ui/FontDialog.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"
#include "ui/Memo.h"
#include "ui/Menu.h"
#include "ui/PageControl.h"
#include "ui/Panel.h"
#include "ui/SpinEdit.h"
#include "ui/StringGrid.h"

VELMORA_FORM(TSQREdytor);

namespace sqr {

namespace {

// A memo's lines; an empty memo holds none.
std::vector<std::string> memoLines(const ui::Memo* m)
{
    std::vector<std::string> lines = m->Lines();
    // Without this, a cleared memo could be saved as a section holding one blank line. Two or more
    // blank lines are kept as typed.
    if (lines.size() == 1 && lines[0].empty())
        lines.clear();
    return lines;
}

// Reads text stored as a count and numbered lines: no=2, line1=SELECT *, line2=FROM T gives two
// lines. The count decides: missing or zero gives no lines, a numbered line absent within the
// count becomes an empty line, and lines numbered above it are ignored.
std::vector<std::string> textLines(const core::IniFile& ini, const std::string& section)
{
    std::vector<std::string> lines;
    const int n = ini.readInteger(section, "no", 0);
    for (int i = 1; i <= n; ++i)
        lines.push_back(ini.readString(section, "line" + core::IntToStr(i), ""));
    return lines;
}

// Spaces out the stored pairs for display: NAME=Title becomes "NAME = Title". The split is at the
// first equals sign, so A=B=C becomes "A = B=C", and an entry without one is shown unchanged.
std::vector<std::string> pairLines(const core::IniFile& ini, const std::string& section)
{
    std::vector<std::string> lines;
    for (const std::string& kv : ini.readSectionValues(section))
    {
        const std::size_t eq = kv.find('=');
        lines.push_back(eq == std::string::npos ? kv : kv.substr(0, eq) + " = " + kv.substr(eq + 1));
    }
    return lines;
}

// A whole number in the edit, else the save default.
int numberOr(const ui::Edit* e, int def)
{
    int v = 0;
    return core::TryStrToInt(core::Trim(e->Caption()), v) ? v : def;
}

// Both bounds are inclusive. The default may lie outside them: readFile passes -1 for the report
// type so that a bad number leaves the combo box without a selection.
int inRange(int v, int lo, int hi, int def) { return v < lo || v > hi ? def : v; }

}  // namespace

TSQREdytor::TSQREdytor(ui::Component* owner, bool reducedEdition) : ui::Form(owner)
{
    ui::FormBinder b;
    b.member(PageControl1, "PageControl1")
        .member(tsEdytorA, "tsEdytorA")
        .member(tsEdytorB, "tsEdytorB")
        .member(tsEdytorC, "tsEdytorC")
        .member(tsWykres, "tsWykres")
        .member(tsParametry, "tsParametry")
        .member(tsObjasnienia, "tsObjasnienia")
        .member(bbWrite, "bbWrite")
        .member(bbCancel, "bbCancel")
        .member(bbFonty, "bbFonty")
        .member(edComment, "edComment")
        .member(edRapGroup, "edRapGroup")
        .member(edIndex, "edIndex")
        .member(edTemplateFile, "edTemplateFile")
        .member(edLPwidth, "edLPwidth")
        .member(ledSepPoziom, "ledSepPoziom")
        .member(ledSepPion, "ledSepPion")
        .member(edHChart, "edHChart")
        .member(edWChart, "edWChart")
        .member(edChartLabelAngle, "edChartLabelAngle")
        .member(edChartXField, "edChartXField")
        .member(edKeyFieldParam, "edKeyFieldParam")
        .member(edListFieldsParam, "edListFieldsParam")
        .member(edDisplayNamesParam, "edDisplayNamesParam")
        .member(edLongName, "edLongName")
        .member(cbType, "cbType")
        .member(cbLegend, "cbLegend")
        .member(cbWyborNapisu, "cbWyborNapisu")
        .member(cbTypWykresu, "cbTypWykresu")
        .member(cbOsX, "cbOsX")
        .member(cbParams, "cbParams")
        .member(cbRodzajParam, "cbRodzajParam")
        .member(cbTypParam, "cbTypParam")
        .member(memHeader, "memHeader")
        .member(memHeaderExt, "memHeaderExt")
        .member(memFooter, "memFooter")
        .member(memSQL, "memSQL")
        .member(memDispN, "memDispN")
        .member(memGroups, "memGroups")
        .member(memParams, "memParams")
        .member(memFieldSizes, "memFieldSizes")
        .member(memDispFormats, "memDispFormats")
        .member(memSumFields, "memSumFields")
        .member(memAlignCol, "memAlignCol")
        .member(memChartSeriesFields, "memChartSeriesFields")
        .member(edParamSQL, "edParamSQL")
        .member(ckWrapLine, "ckWrapLine")
        .member(ckLP, "ckLP")
        .member(ckNoTableHdr, "ckNoTableHdr")
        .member(ckFixedTable, "ckFixedTable")
        .member(ckLegenda, "ckLegenda")
        .member(ckNapisWykresu, "ckNapisWykresu")
        .member(ckTytul, "ckTytul")
        .member(ckTytulNewPage, "ckTytulNewPage")
        .member(neFirstPageCnt, "neFirstPageCnt")
        .member(neNextPageCnt, "neNextPageCnt")
        .member(sbGetFile, "sbGetFile")
        .member(sgMacros, "sgMacros")
        .member(PopupMenu1, "PopupMenu1")
        .member(mipEdytuj, "mipEdytuj")
        .member(odTemplate, "odTemplate")
        .member(lbTemplateFile, "lbTemplateFile")
        .handler("bbWriteClick", this, &TSQREdytor::bbWriteClick)
        .handler("bbCancelClick", this, &TSQREdytor::bbCancelClick)
        .handler("bbFontyClick", this, &TSQREdytor::bbFontyClick)
        .handler("memSQLDblClick", this, &TSQREdytor::memSQLDblClick)
        .handler("mipEdytujClick", this, &TSQREdytor::mipEdytujClick)
        .handler("memSQLContextPopup", this, &TSQREdytor::memSQLContextPopup)
        .handler("PageControl1Change", this, &TSQREdytor::PageControl1Change)
        .handler("cbParamsChange", this, &TSQREdytor::cbParamsChange)
        .handler("cbParamsEnter", this, &TSQREdytor::cbParamsEnter)
        .handler("cbRodzajParamChange", this, &TSQREdytor::cbRodzajParamChange)
        .handler("sbGetFileClick", this, &TSQREdytor::sbGetFileClick);
    // The control pointers are null until this call fills them from the names bound above, so
    // every statement that touches a control has to come after it.
    ui::LoadForm(*this, velmora_forms::TSQREdytor, b);
    // This event hands over a bool& for the handler to set, unlike the single-argument handlers
    // given to the binder, so it is connected by hand.
    PageControl1->OnChanging = [this](ui::Component* s, bool& allow) { PageControl1Changing(s, allow); };
    // The position in cbType is the number saved as the report type, so the order of its items is
    // part of the file format. The extra item must be in place before a script is read, since
    // readFile checks the stored type against the length of the list.
    if (reducedEdition)
        cbType->AddItem("WZORZEC");
    else
        lbTemplateFile->SetCaption("Plik  wzorca dla formatu XML");
    sgMacros->SetColCount(2);
    sgMacros->SetRowCount(1);
    sgMacros->SetColWidth(0, 169);
    sgMacros->SetColWidth(1, 432);
    sgMacros->SetReadOnly(true);
    // A new script starts from the form's own settings.
    cbType->SetItemIndex(-1);
    // The values from here to the page counts equal the defaults readFile uses for missing keys.
    // Keep the two in step, or a new script and a file without those keys will start differently.
    cbTypWykresu->SetItemIndex(0);
    cbLegend->SetItemIndex(1);
    cbOsX->SetItemIndex(0);
    cbWyborNapisu->SetItemIndex(0);
    ckTytul->SetChecked(true);
    neFirstPageCnt->SetValue(-1);
    neNextPageCnt->SetValue(-1);
    PageControl1->SetActivePageIndex(0);
}

// The first call turns row 0 into a fixed heading, and macroHeading_ keeps later calls from
// resetting the grid. With the heading in place RowCount is 1, so the first macro goes to row 1,
// the next to row 2.
void TSQREdytor::addMacroRow(const std::string& code, const std::string& description)
{
    if (!macroHeading_)
    {
        macroHeading_ = true;
        sgMacros->SetRowCount(1);
        sgMacros->SetFixedRows(1);
        sgMacros->SetCells(0, 0, "Kod");
        sgMacros->SetCells(1, 0, "Opis");
    }
    const int row = sgMacros->RowCount();
    sgMacros->SetRowCount(row + 1);
    sgMacros->SetCells(0, row, code);
    sgMacros->SetCells(1, row, description);
}

std::string TSQREdytor::scriptFolder() const
{
    if (!folder_.empty())
        return core::IncludeTrailingPathDelimiter(folder_);
    // The path is built with its delimiter because callers append the file name directly;
    // CreateDir gets it without one. Asking for the folder can therefore create it, even before
    // anything is saved.
    const std::string sqr = core::programFolder() + "SQR/";
    if (core::DirectoryExists(sqr) || core::CreateDir(core::ExcludeTrailingPathDelimiter(sqr)))
        return sqr;
    return core::programFolder();
}

// The controls are not reset here, so the dialog opens with what they hold, which on a fresh form
// is the constructor's settings. params_ is cleared so that definitions from an earlier script are
// not written into the new one. Nothing reaches the disk unless the operator accepts.
std::string TSQREdytor::newScript(const std::string& folder)
{
    fileName_.clear();
    folder_ = folder;
    saved_ = false;
    params_.clear();
    showFontButton();
    ShowModal();
    if (!saved_)
        return {};
    // The name is made after the dialog closes, so it carries the time of saving. Dropping the
    // separators leaves characters fit for a file name: a time of 09:05:30 contributes 090530.
    std::string stamp;
    for (char c : core::DateTimeToStr(core::Now()))
        if (c != ' ' && c != ':' && c != '.' && c != '-' && c != '/')
            stamp += c;
    // A taken name (a script of the same second) gets a suffix: nothing is overwritten.
    std::string name = "SQR" + stamp + ".sqr";
    // A folder of the same name counts as taken too. Each pass tests the name built by the one
    // before, giving _1, then _2, until one is free.
    for (int i = 1; core::FileExists(scriptFolder() + name) || core::DirectoryExists(scriptFolder() + name); ++i)
        name = "SQR" + stamp + "_" + core::IntToStr(i) + ".sqr";
    fileName_ = name;
    return saveScript(name);
}

// Reads the file before the dialog opens and saves under the same name after it closes, so
// cancelling leaves the script untouched. The form's caption is put back because the same form can
// be used again for another script.
void TSQREdytor::loadScript(const std::string& folder, const std::string& fileName)
{
    const std::string caption = Caption();
    SetCaption("Edytor SQR : " + fileName);
    fileName_ = fileName;
    folder_ = folder;
    saved_ = false;
    readFile(scriptFolder() + fileName);
    showFontButton();
    ShowModal();
    SetCaption(caption);
    if (saved_)
        saveScript(fileName);
}

// Replaces the content of the controls with the file's, using a default for each missing key. The
// parameter definitions come last because finding their names depends on the memos.
void TSQREdytor::readFile(const std::string& path)
{
    const core::IniFile ini(path);
    edComment->SetCaption(ini.readString("REPORT", "comment", ""));
    edRapGroup->SetCaption(ini.readString("REPORT", "rapgroup", ""));
    // A type beyond the list, or none at all, leaves nothing selected (-1), and saveScript writes
    // that -1 back if the operator makes no choice.
    cbType->SetItemIndex(inRange(ini.readInteger("REPORT", "type", -1), 0, cbType->Count() - 1, -1));
    // Headers and footers can be stored in two ways. The numbered lines of the section win; if it
    // has none, the single value under [REPORT] is split into lines, and if that is empty too the
    // memo is emptied.
    auto text = [&](ui::Memo* m, const char* section, const char* key) {
        std::vector<std::string> lines = textLines(ini, section);
        if (lines.empty())
        {
            const std::string t = ini.readString("REPORT", key, "");
            if (!t.empty())
                lines = core::splitLines(t);
        }
        m->SetLines(lines);
    };
    text(memHeader, "HEADER", "name");
    text(memHeaderExt, "HEADER_EXT", "name_ext");
    text(memFooter, "FOOTER", "footer");
    memSQL->SetLines(textLines(ini, "SQL"));
    memDispN->SetLines(pairLines(ini, "DISPLAYNAMES"));
    // Here, as for SUMFIELDS and CHARTSERIES, the entries are the key names themselves, so the
    // section is read as names and not as pairs.
    memGroups->SetLines(ini.readSection("GROUPS"));
    memParams->SetLines(pairLines(ini, "PARAMS"));
    memFieldSizes->SetLines(pairLines(ini, "FIELDSIZES"));
    memDispFormats->SetLines(pairLines(ini, "DISPLAYFORMATS"));
    memSumFields->SetLines(ini.readSection("SUMFIELDS"));
    edIndex->SetCaption(ini.readString("REPORT", "index", ""));

    edTemplateFile->SetCaption(ini.readString("REPORT", "templatefile", ""));
    ckWrapLine->SetChecked(ini.readBool("CFG", "wrapline", true));
    ckLP->SetChecked(ini.readBool("CFG", "no", false));
    edLPwidth->SetCaption(ini.readString("CFG", "width_no", "3"));
    // An empty separator is a valid setting and differs from a missing one: "horizontal=" stays
    // empty, while no key at all gives "-". The vertical separator below follows the same rule
    // with "|".
    ledSepPoziom->SetCaption(ini.valueExists("CFG", "horizontal") ? ini.readString("CFG", "horizontal", "") : "-");
    ledSepPion->SetCaption(ini.valueExists("CFG", "vertical") ? ini.readString("CFG", "vertical", "") : "|");
    fontName_ = ini.readString("HTML", "font", "Arial");
    fontSize_ = ini.readInteger("HTML", "sizef", 10);
    ckNoTableHdr->SetChecked(ini.readBool("HTML", "notablehdr", false));
    neFirstPageCnt->SetValue(ini.readInteger("HTML", "firstpagecnt", -1));
    neNextPageCnt->SetValue(ini.readInteger("HTML", "nextpagecnt", -1));
    ckFixedTable->SetChecked(ini.readBool("HTML", "fixedtable", false));
    memAlignCol->SetLines(pairLines(ini, "ALIGNCOL"));

    ckLegenda->SetChecked(ini.readBool("CHART", "legend", true));
    cbLegend->SetItemIndex(inRange(ini.readInteger("CHART", "legendalignment", 1), 0, 3, 1));
    ckNapisWykresu->SetChecked(ini.readBool("CHART", "mark", true));
    cbWyborNapisu->SetItemIndex(inRange(ini.readInteger("CHART", "markstyle", 0), 0, 7, 0));
    ckTytul->SetChecked(ini.readBool("CHART", "description", true));
    ckTytulNewPage->SetChecked(ini.readBool("CHART", "descriptionnewpage", false));
    edHChart->SetCaption(ini.readString("CHART", "height", "600"));
    edWChart->SetCaption(ini.readString("CHART", "width", "800"));
    edChartLabelAngle->SetCaption(ini.readString("CHART", "chartlabelangle", "0"));
    cbTypWykresu->SetItemIndex(inRange(ini.readInteger("CHART", "style", 0), 0, 7, 0));
    // The file and the list number this differently. Any non-zero value selects entry 1, which
    // saveScript writes as 2; zero selects entry 0 and is written as 0.
    cbOsX->SetItemIndex(ini.readInteger("CHART", "xstyle", 0) == 0 ? 0 : 1);
    edChartXField->SetCaption(ini.readString("CHART", "xfield", ""));
    memChartSeriesFields->SetLines(ini.readSection("CHARTSERIES"));

    // Must follow the memos above, because referencedParams reads them. The names come back
    // upper-cased, so a parameter written as Data is looked up in section PARAM_DATA. A parameter
    // without a section gets a definition built from no lines.
    params_.clear();
    for (const std::string& name : referencedParams())
    {
        const core::StringList lines(ini.readSectionValues("PARAM_" + name));
        params_[name] = SQRScriptParam(lines);
    }
}

// Writes every control into the file in the script folder and returns the name it was given, not
// the full path. Fields of the parameter page are not read here: they must already be in params_,
// which bbWriteClick and the page change see to.
std::string TSQREdytor::saveScript(const std::string& fileName)
{
    core::IniFile ini(scriptFolder() + fileName);
    ini.writeString("REPORT", "comment", edComment->Caption());
    ini.writeString("REPORT", "index", edIndex->Caption());
    ini.writeString("REPORT", "rapgroup", edRapGroup->Caption());
    ini.writeInteger("REPORT", "type", cbType->ItemIndex());
    ini.writeString("REPORT", "templatefile", edTemplateFile->Caption());
    writeTextSection(ini, "HEADER", core::StringList(memoLines(memHeader)));
    writeTextSection(ini, "HEADER_EXT", core::StringList(memoLines(memHeaderExt)));
    writeTextSection(ini, "FOOTER", core::StringList(memoLines(memFooter)));
    ini.writeBool("CHART", "legend", ckLegenda->Checked());
    // A list with nothing selected reports -1, which is replaced by the default readFile uses for
    // the same key. The other chart lists below are treated alike.
    ini.writeInteger("CHART", "legendalignment", cbLegend->ItemIndex() < 0 ? 1 : cbLegend->ItemIndex());
    ini.writeBool("CHART", "description", ckTytul->Checked());
    ini.writeBool("CHART", "descriptionnewpage", ckTytulNewPage->Checked());
    ini.writeBool("CHART", "mark", ckNapisWykresu->Checked());
    ini.writeInteger("CHART", "markstyle", cbWyborNapisu->ItemIndex() < 0 ? 0 : cbWyborNapisu->ItemIndex());
    // Text that is not a whole number is replaced without a message: "80O" is saved as 800, the
    // same default readFile gives a missing width.
    ini.writeInteger("CHART", "width", numberOr(edWChart, 800));
    ini.writeInteger("CHART", "height", numberOr(edHChart, 600));
    ini.writeInteger("CHART", "style", cbTypWykresu->ItemIndex() < 0 ? 0 : cbTypWykresu->ItemIndex());
    ini.writeInteger("CHART", "xstyle", cbOsX->ItemIndex() == 1 ? 2 : 0);
    ini.writeString("CHART", "xfield", edChartXField->Caption());
    writeKeysSection(ini, "CHARTSERIES", core::StringList(memoLines(memChartSeriesFields)));
    ini.writeInteger("CHART", "chartlabelangle", numberOr(edChartLabelAngle, 0));
    writeTextSection(ini, "SQL", core::StringList(memoLines(memSQL)));
    writePairsSection(ini, "DISPLAYNAMES", core::StringList(memoLines(memDispN)));
    ini.writeString("CFG", "vertical", ledSepPion->Caption());
    ini.writeString("CFG", "horizontal", ledSepPoziom->Caption());
    ini.writeInteger("CFG", "width_no", numberOr(edLPwidth, 3));
    ini.writeBool("CFG", "no", ckLP->Checked());
    ini.writeBool("CFG", "wrapline", ckWrapLine->Checked());
    writePairsSection(ini, "FIELDSIZES", core::StringList(memoLines(memFieldSizes)));
    writePairsSection(ini, "DISPLAYFORMATS", core::StringList(memoLines(memDispFormats)));
    writePairsSection(ini, "PARAMS", core::StringList(memoLines(memParams)));
    writePairsSection(ini, "ALIGNCOL", core::StringList(memoLines(memAlignCol)));
    writeKeysSection(ini, "SUMFIELDS", core::StringList(memoLines(memSumFields)));
    writeKeysSection(ini, "GROUPS", core::StringList(memoLines(memGroups)));
    ini.writeString("HTML", "font", fontName_);
    ini.writeInteger("HTML", "sizef", fontSize_);
    ini.writeBool("HTML", "notablehdr", ckNoTableHdr->Checked());
    ini.writeInteger("HTML", "firstpagecnt", neFirstPageCnt->Value());
    ini.writeInteger("HTML", "nextpagecnt", neNextPageCnt->Value());
    ini.writeBool("HTML", "fixedtable", ckFixedTable->Checked());
    // Writes all definitions held, including one whose parameter has since been removed from the
    // texts; dropping a reference does not drop its definition from params_.
    for (const auto& [name, param] : params_)
        writeParamSection(ini, name, param);
    return fileName;
}

// Gathers the lines of the four memos in a fixed order, which sets the order of the names in the
// list. Names differing in case alone are merged after upper-casing: Data in the SQL and DATA in
// the footer give one entry. The result reflects the memos at the moment of the call, saved or
// not.
std::vector<std::string> TSQREdytor::referencedParams() const
{
    core::StringList texts;
    for (const ui::Memo* m : {memSQL, memHeader, memHeaderExt, memFooter})
        for (const std::string& l : memoLines(m))
            texts.add(l);
    core::StringList names;
    collectParamNames(names, texts, false);
    std::vector<std::string> result;
    for (const std::string& n : names)
    {
        const std::string u = core::AnsiUpperCase(n);
        if (std::find(result.begin(), result.end(), u) == result.end())
            result.push_back(u);
    }
    return result;
}

// Builds a new definition from the fields and puts it in place of the old one. An empty name is
// ignored, which lets callers pass shownParam_ even when no parameter is shown.
void TSQREdytor::storeParam(const std::string& name)
{
    const std::string n = core::AnsiUpperCase(core::Trim(name));
    if (n.empty())
        return;
    SQRScriptParam p;
    // The first entry of both lists stands for "not set", stored as -1, so each index is one above
    // its value: entry 0 is -1, entry 1 is 0. showParam adds the one back.
    p.setKind(cbRodzajParam->ItemIndex() - 1);
    p.setType(cbTypParam->ItemIndex() - 1);
    p.setKeyField(edKeyFieldParam->Caption());
    p.setListFields(edListFieldsParam->Caption());
    p.setDisplayNames(edDisplayNamesParam->Caption());
    p.setLongName(edLongName->Caption());
    p.setSqlText(edParamSQL->Caption());
    params_[n] = p;
}

// Moves the definition of the selected name into the fields and records that name in shownParam_.
// It does not store what the fields held before; that has to be done first. With no selection the
// fields show an empty definition.
void TSQREdytor::showParam()
{
    const std::string name = cbParams->ItemIndex() < 0 ? std::string() : cbParams->Item(cbParams->ItemIndex());
    SQRScriptParam p;
    shownParam_ = name;
    if (!name.empty())
    {
        // A referenced parameter gets its definition as soon as it is shown.
        p = params_[name];
    }
    // Values outside the known range fall back to -1, then the shift gives the list index: kind 2
    // selects entry 3, kind 7 selects entry 0.
    cbRodzajParam->SetItemIndex(inRange(p.kind(), -1, 2, -1) + 1);
    cbTypParam->SetItemIndex(inRange(p.type(), -1, 4, -1) + 1);
    edKeyFieldParam->SetCaption(p.keyField());
    edListFieldsParam->SetCaption(p.listFields());
    edDisplayNamesParam->SetCaption(p.displayNames());
    edLongName->SetCaption(p.longName());
    edParamSQL->SetLines(std::vector<std::string>(p.sql().begin(), p.sql().end()));
    // Called last so that the enabled state fits the kind just shown, and so that a calendar
    // parameter's fixed type overrides the one set above.
    cbRodzajParamChange(cbRodzajParam);
}

// Starts from the button's current font and changes name and size alone, so its other attributes
// survive. Needs calling whenever fontName_ or fontSize_ changes, as the button does not follow
// them by itself.
void TSQREdytor::showFontButton()
{
    ui::Font f = bbFonty->GetFont();
    f.Name = fontName_;
    f.Size = fontSize_;
    bbFonty->SetFont(f);
    bbFonty->SetCaption("Czcionka : " + fontName_ + "[" + core::IntToStr(fontSize_) + "]");
}

// Edits a memo's lines in a separate dialog, given this form's width and height, and puts them
// back if it is accepted. A null memo is ignored, which covers callers whose cast found some other
// control.
void TSQREdytor::editMemo(ui::Memo* memo)
{
    if (!memo)
        return;
    TfmEditParamsMem w(this);
    w.frmSQRParams1->paRTop->SetVisible(false);
    if (w.execute(memoLines(memo), Width(), Height()))
    {
        std::vector<std::string> lines;
        w.getLines(lines);
        memo->SetLines(lines);
    }
}

void TSQREdytor::bbWriteClick(ui::Component*)
{
    // Leaving the parameter page stores its fields, but saving from that page does not leave it.
    // Without this step the last edits to the shown parameter would be missing from the file.
    if (PageControl1->ActivePage() == tsParametry)
        storeParam(shownParam_);
    // Marks the result and closes the dialog; the writing itself happens in newScript or
    // loadScript once ShowModal returns.
    saved_ = true;
    SetModalResult(ui::mrOk);
}

// Edits already stored in params_ stay there, but with saved_ false neither caller writes them to
// the file.
void TSQREdytor::bbCancelClick(ui::Component*)
{
    saved_ = false;
    SetModalResult(ui::mrCancel);
}

// The dialog starts from the button's font, which showFontButton keeps equal to the script's. Name
// and size are the parts taken over; other attributes picked there are not saved.
void TSQREdytor::bbFontyClick(ui::Component*)
{
    ui::FontDialog d(this);
    d.Font = bbFonty->GetFont();
    d.Execute();
    fontName_ = d.Font.Name;
    fontSize_ = d.Font.Size;
    showFontButton();
}

void TSQREdytor::memSQLDblClick(ui::Component* sender) { editMemo(dynamic_cast<ui::Memo*>(sender)); }

void TSQREdytor::mipEdytujClick(ui::Component*)
{
    // Normally memSQLContextPopup has remembered the memo already. This covers a menu command that
    // arrives before any memo was recorded.
    if (!popupMemo_)
        popupMemo_ = dynamic_cast<ui::Memo*>(PopupMenu1->PopupComponent);
    editMemo(popupMemo_);
}

// Runs at each right-click, so the menu command acts on the memo clicked last. Some other control
// gives null, and editMemo then has nothing to do if the cast in mipEdytujClick fails as well.
void TSQREdytor::memSQLContextPopup(ui::Component*)
{
    popupMemo_ = dynamic_cast<ui::Memo*>(PopupMenu1->PopupComponent);
}

void TSQREdytor::PageControl1Change(ui::Component*)
{
    // Tabs added while the description loads change the page too.
    if (!cbParams || PageControl1->ActivePage() != tsParametry)
        return;
    // Cleared before the list is refilled, so that an event raised during the filling cannot store
    // the old fields under a stale name: storeParam ignores an empty one.
    shownParam_.clear();
    cbParams->ClearItems();
    for (const std::string& n : referencedParams())
        cbParams->AddItem(n);
    // Selects the last name. With no parameters the count is 0 and the index becomes -1, for which
    // showParam empties the fields.
    cbParams->SetItemIndex(cbParams->Count() - 1);
    showParam();
}

// Runs while the page being left is still the active one, the last chance to store its fields
// before PageControl1Change rebuilds the list on the next visit. Leaving is always allowed.
void TSQREdytor::PageControl1Changing(ui::Component*, bool& allow)
{
    allow = true;
    if (PageControl1->ActivePage() == tsParametry)
        storeParam(shownParam_);
}

// Shows without storing, because cbParamsEnter has already stored the previous parameter when the
// list was entered. Editing a field means leaving the list, so coming back to it stores again.
void TSQREdytor::cbParamsChange(ui::Component*) { showParam(); }

// The fields hold the definition of the name shown last (the list may already show
// another name, as the combo box selects its first entry when filled).
void TSQREdytor::cbParamsEnter(ui::Component*) { storeParam(shownParam_); }

// Entry 1 is kind 0, the calendar, which needs no query, fields or type of its own. The other
// inputs are disabled but keep their text, so choosing another kind brings it back into use.
void TSQREdytor::cbRodzajParamChange(ui::Component*)
{
    const bool calendar = cbRodzajParam->ItemIndex() == 1;
    for (ui::Control* c : std::initializer_list<ui::Control*>{edParamSQL, edDisplayNamesParam, edListFieldsParam,
                                                              edKeyFieldParam, cbTypParam})
        c->SetEnabled(!calendar);
    // Entry 1 is stored as type 0. The type chosen earlier is overwritten and does not return when
    // the kind is changed again.
    if (calendar)
        cbTypParam->SetItemIndex(1);
}

// Opens the dialog at the current template and stores the choice as a full path, so that it does
// not depend on the current folder. Cancelling leaves the field as it was.
void TSQREdytor::sbGetFileClick(ui::Component*)
{
    odTemplate->FileName = edTemplateFile->Caption();
    if (odTemplate->Execute())
        edTemplateFile->SetCaption(core::ExpandFileName(odTemplate->FileName));
}

}  // namespace sqr
