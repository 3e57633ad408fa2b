/*
 * Lays out the change-log printout once, in the constructor, and afterwards only swaps its header
 * texts and its rows. The column table drives both the titles in the page header and the data
 * fields in the detail band, so the two line up. Binding fills the header labels and points the
 * report at a data set, which has to happen before an export; the preview does it itself. The rows
 * are not owned here.
 */
#include "manager/logExt/forms/TLogRapDziennik.h"

#include "manager/Manager.h"
#include "manager/config/SystemInfo.h"
#include "print/Report.h"

namespace mng::log {

namespace {
// One column of the printout. Positions share the 190-wide space that the report's lines use: the
// last column starts at 127 and is 63 wide, so it ends at 190. A widened column has to take its
// space from a neighbour.
struct Column {
    const char* title;
    const char* field;
    double left, width;
    ui::Alignment alignment;
};
// Under their titles: date, operator, data id, operation, description.
const Column kColumns[] = {
    {"Data", "DATA", 0, 31, ui::Alignment::Left},
    {"Operator", "OP_NAZWA", 32, 30, ui::Alignment::Left},
    {"Dane", "ID_DANYCH", 63, 16, ui::Alignment::Right},
    {"Operacja", "OPER_OPIS", 82, 44, ui::Alignment::Left},
    {"Opis", "OPIS", 127, 63, ui::Alignment::Left},
};
}  // namespace

TLogRapDziennik::TLogRapDziennik() : report_(std::make_unique<prn::Report>("qrMain")) {
    prn::Report& r = *report_;
    r.ReportTitle = "DZIENNIK ZDARZEŃ";
    r.Page.LeftMargin = r.Page.TopMargin = r.Page.RightMargin = r.Page.BottomMargin = 10;
    r.PrintIfEmpty = true;
    r.FirstPageHeader = true;
    r.LastPageFooter = true;

    // The band is 30 high and everything in it is placed by hand: column titles at 23 and the rule
    // at 28.5, ending at 29. Further header lines need a taller band.
    prn::ReportBand& header = r.AddBand(prn::BandType::rbPageHeader, "bPageHeader", 30);
    prn::ReportControl& title = header.AddLabel("qrlTitle", 0, 0, 190, "DZIENNIK ZDARZEŃ");
    title.Alignment = ui::Alignment::Center;
    title.Font.Size = 14;
    title.Font.Bold = true;
    title.Height = 7;
    // These three labels start empty and are later looked up by name in setHeader, so a renamed
    // label must be renamed there too.
    header.AddLabel("qrlSysName", 0, 9, 120, "");
    header.AddLabel("qrlVersion", 130, 9, 60, "").Alignment = ui::Alignment::Right;
    header.AddLabel("qrlOwner", 0, 14, 190, "");
    for (const Column& c : kColumns) {
        prn::ReportControl& t = header.AddLabel(std::string("qrlT") + c.field, c.left, 23, c.width, c.title);
        t.Font.Bold = true;
        t.Alignment = c.alignment;
    }
    header.AddShape("qrsLine", 0, 28.5, 190, 0.5, prn::ShapeKind::qrsHorLine);

    prn::ReportBand& detail = r.AddBand(prn::BandType::rbDetail, "bDetail", 5);
    for (const Column& c : kColumns) {
        prn::ReportControl& f = detail.AddDBText(std::string("qrd") + c.field, c.left, 0.5, c.width, c.field);
        f.Alignment = c.alignment;
        // Only the description wraps; the other columns keep to one line.
        f.WordWrap = std::string(c.field) == "OPIS";
    }

    prn::ReportBand& summary = r.AddBand(prn::BandType::rbSummary, "bSummary", 9);
    summary.AddLabel("qrlKoniec", 0, 3, 190, "<< KONIEC WYDRUKU >>").Alignment = ui::Alignment::Center;

    prn::ReportBand& footer = r.AddBand(prn::BandType::rbPageFooter, "bPageFooter", 7);
    footer.AddShape("qrsFootLine", 0, 0.5, 190, 0.5, prn::ShapeKind::qrsHorLine);
    footer.AddSysData("qrsDateTime", 0, 2, 60, prn::SysDataKind::qrsDateTime);
    prn::ReportControl& page = footer.AddSysData("qrsPage", 150, 2, 40, prn::SysDataKind::qrsPageNumber);
    page.Caption = "Strona ";
    page.Alignment = ui::Alignment::Right;
}

TLogRapDziennik::~TLogRapDziennik() = default;

void TLogRapDziennik::setHeader(const std::string& sysName, const std::string& version, const std::string& owner) {
    report_->FindControl("qrlSysName")->Caption = sysName;
    report_->FindControl("qrlVersion")->Caption = version;
    report_->FindControl("qrlOwner")->Caption = owner;
}

void TLogRapDziennik::bind(data::DataSet& rows) {
    try {
        // All three values are read before setHeader runs, so a failure in any of them leaves the
        // labels as they were, including texts set earlier by setHeader.
        SystemInfo* info = Manager::getInstance().getSystemInfo();
        setHeader(info->getName() + " do Windows", info->getVersion(), info->getOwner());
    } catch (...) {
        // Without a running system the header lines stay empty.
    }
    // The report keeps a plain pointer, so the rows must outlive any export or preview made from
    // it.
    report_->DataSet = &rows;
}

void TLogRapDziennik::exportToPdf(const std::string& path) { report_->ExportToPdf(path); }

void TLogRapDziennik::showPreview(data::DataSet& rows) {
    bind(rows);
    report_->Preview();
}

}  // namespace mng::log
