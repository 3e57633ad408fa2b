#include "T_ReportForm.h"

#include "core/NumberFormat.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "manager/Manager.h"
#include "manager/config/SystemInfo.h"
#include "print/PageList.h"
#include "print/Report.h"

namespace {
const char* kNotice = "Dravik Systemy Informatyczne";
}

T_ReportForm::T_ReportForm(const std::string& name) : report_(std::make_unique<prn::Report>(name))
{
    prn::Report& r = *report_;
    r.PrintIfEmpty = true;
    r.FirstPageHeader = true;
    r.LastPageFooter = true;
    r.Font.Name = "Arial";
    r.Font.Size = 8;
    r.BeforePrint = [this](prn::Report&, bool&) { qrRaportBeforePrint(); };

    baTitle = &r.AddBand(prn::BandType::rbTitle, "baTitle", 18);
    baTitle->Transparent = false;
    baTitle->Color = ui::clSilver;
    lbSystem = &baTitle->AddLabel("lbSystem", 1, 1, 46, "");
    lbSystem->WordWrap = true;
    lbSystem->Font.Size = 8;
    lbReportTitle = &baTitle->AddLabel("lbReportTitle", 48, 2, 0, "");
    lbReportTitle->Alignment = ui::Alignment::Center;
    lbReportTitle->WordWrap = true;
    lbReportTitle->Font.Size = 11;
    lbReportTitle->Font.Bold = true;
    lbSysOwner = &baTitle->AddLabel("lbSysOwner", 1, 13, 0, "");
    lbSysOwner->Font.Size = 8;
    baColHeader = &r.AddBand(prn::BandType::rbColumnHeader, "baColHeader", 6);
    baDetail = nullptr;
    baSummary = nullptr;
    baPageFooter = nullptr;
    setTitle("");
    // Widths follow the page: set again when a derived report turns it.
    const double w = pageWidth();
    lbReportTitle->Width = w - 2 * 48;
    lbSysOwner->Width = w - 2;
}

T_ReportForm::~T_ReportForm() = default;

void T_ReportForm::addBodyBands(double detailHeight, double summaryHeight)
{
    prn::Report& r = *report_;
    baDetail = &r.AddBand(prn::BandType::rbDetail, "baDetail", detailHeight);
    baSummary = &r.AddBand(prn::BandType::rbSummary, "baSummary", summaryHeight);
    baPageFooter = &r.AddBand(prn::BandType::rbPageFooter, "baPageFooter", 6);
    baPageFooter->Transparent = false;
    baPageFooter->Color = ui::clSilver;
    const double w = pageWidth();
    prn::ReportControl& page = baPageFooter->AddSysData("qrsStrona", 1, 1, 40, prn::SysDataKind::qrsPageNumber);
    page.Caption = "Strona ";
    prn::ReportControl& at = baPageFooter->AddSysData("qrsDataCzas", w - 61, 1, 60, prn::SysDataKind::qrsDateTime);
    at.Alignment = ui::Alignment::Right;
}

double T_ReportForm::pageWidth() const
{
    return report_->Page.pageWidth() - report_->Page.LeftMargin - report_->Page.RightMargin;
}

void T_ReportForm::setLandscape()
{
    report_->Page.Orientation = prn::Orientation::poLandscape;
    const double w = pageWidth();
    lbReportTitle->Left = 70;
    lbReportTitle->Width = w - 140;
    lbSysOwner->Width = w - 2;
}

void T_ReportForm::setData(data::DataSet* rows) { report_->DataSet = rows; }

data::DataSet* T_ReportForm::dataSet() const { return report_->DataSet; }

void T_ReportForm::setTitle(const std::string& title)
{
    lbReportTitle->Caption = title;
    std::string plain;
    for (char c : title)
        if (c != '\r')
            plain += c == '\n' ? ' ' : c;
    report_->ReportTitle = plain;
}

std::string T_ReportForm::title() const { return lbReportTitle->Caption; }

void T_ReportForm::qrRaportBeforePrint()
{
    std::string name, version, owner;
    try {
        mng::SystemInfo* info = mng::Manager::getInstance().getSystemInfo();
        if (info) {
            name = info->getName();
            version = info->getVersion();
            owner = info->getOwner();
        }
    } catch (...) {
        // Without a running system the lines stay short.
    }
    lbSystem->Caption = name + "\n" + version + "\n" + kNotice;
    lbSysOwner->Caption = owner;
    beforeRun();
}

const prn::PageList& T_ReportForm::prepare() { return report_->Prepare(); }

void T_ReportForm::preview() { report_->Preview(); }

void T_ReportForm::print() { report_->Print(); }

void T_ReportForm::exportToPdf(const std::string& path) { prn::SavePdf(report_->Prepare(), path); }

std::string T_ReportForm::amount(core::Currency value, const char* mask) { return core::FormatCurr(mask, value); }

core::Currency T_ReportForm::currencyOf(const data::Field& field)
{
    return field.IsNull() ? core::Currency() : field.AsCurrency();
}

void T_ReportForm::setNumberColumn(const std::string& field, const std::string& caption)
{
    if (prn::ReportControl* nr = baDetail->FindControl("dbNr"))
        nr->DataField = field;
    if (prn::ReportControl* title = baColHeader->FindControl("lbNrTyt"))
        title->Caption = caption;
}

prn::ReportControl& T_ReportForm::rightLabel(prn::ReportBand& band, const std::string& name, double left, double top,
                                             double width, const std::string& caption)
{
    prn::ReportControl& c = band.AddLabel(name, left, top, width, caption);
    c.Alignment = ui::Alignment::Right;
    return c;
}
