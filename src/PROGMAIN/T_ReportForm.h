#pragma once
// Base of the register's printed reports: an A4 portrait page with 15 mm margins, a
// silver title band (system and version, report title, owner), the column header, detail
// and summary bands the derived reports fill, and a silver page footer ("Strona", page
// number, date and time of printing). Printed even without rows. Derived reports keep
// their sums as currency and clear them in beforeRun(), once per run.
#include "core/Currency.h"

#include <memory>
#include <string>

namespace data {
class DataSet;
class Field;
}  // namespace data
namespace prn {
class PageList;
class Report;
class ReportBand;
class ReportControl;
}  // namespace prn

class T_ReportForm {
public:
    explicit T_ReportForm(const std::string& name);
    virtual ~T_ReportForm();
    T_ReportForm(const T_ReportForm&) = delete;
    T_ReportForm& operator=(const T_ReportForm&) = delete;

    prn::Report& qrRaport() { return *report_; }

    // The rows the report runs over (not owned; null: none).
    virtual void setData(data::DataSet* rows);
    data::DataSet* dataSet() const;
    // The heading in the title band; "\n\r" breaks the line.
    void setTitle(const std::string& title);
    std::string title() const;

    // Lays the report out (title band filled, sums cleared first).
    const prn::PageList& prepare();
    void preview();
    void print();
    void exportToPdf(const std::string& path);

    // "####,###,##0.00" and the like, over an exact amount.
    static std::string amount(core::Currency value, const char* mask = "####,###,##0.00");
    static core::Currency currencyOf(const data::Field& field);

    // The field printed as the fee's number (LP or NUMER_GEN) and the caption over it, in
    // reports with the "dbNr" detail and "lbNrTyt" header controls.
    void setNumberColumn(const std::string& field, const std::string& caption);
    // A right-aligned label (amounts).
    static prn::ReportControl& rightLabel(prn::ReportBand& band, const std::string& name, double left, double top,
                                          double width, const std::string& caption = {});

    prn::ReportBand* baTitle;
    prn::ReportBand* baColHeader;
    prn::ReportBand* baDetail;
    prn::ReportBand* baSummary;
    prn::ReportBand* baPageFooter;
    prn::ReportControl* lbSystem;
    prn::ReportControl* lbReportTitle;
    prn::ReportControl* lbSysOwner;

protected:
    // Bands are added in print order: title and column header here, then the derived
    // report's groups, then detail, summary and page footer (addBodyBands).
    void addBodyBands(double detailHeight, double summaryHeight);
    // The width between the margins, in millimetres.
    double pageWidth() const;
    void setLandscape();
    virtual void beforeRun() {}

private:
    void qrRaportBeforePrint();
    std::unique_ptr<prn::Report> report_;
};
