#pragma once
// Base of the budget client's printouts: an A4 portrait report with a title band (system
// and version, report name and parameters, owner), a page footer (page, date and time of
// printing, version), a column header, detail, summary and the end band ("Koniec wydruku",
// who prepared it) that derived reports fill or switch off. "LewyMargin" of [DRUK] in the
// program INI file, when above 0, is the page's left margin in millimetres.
#include <memory>
#include <string>

namespace prn {
class PageList;
class Report;
class ReportBand;
class ReportControl;
}  // namespace prn

namespace tlfin {

class TfmRapBazTL {
public:
    explicit TfmRapBazTL(const std::string& name);
    virtual ~TfmRapBazTL();
    TfmRapBazTL(const TfmRapBazTL&) = delete;
    TfmRapBazTL& operator=(const TfmRapBazTL&) = delete;

    prn::Report& qrRaport() { return *report_; }
    // Lays the report out with the stored duplex choice applied.
    const prn::PageList& prepare();
    void preview();
    void print();

    prn::ReportBand* qbTytul;
    prn::ReportBand* qbNaglowek;
    prn::ReportBand* qbDetail;
    prn::ReportBand* qbPodsumowanie;
    prn::ReportBand* chbEND;
    prn::ReportBand* qbStopkaStrony;
    prn::ReportControl* rlSystem;
    prn::ReportControl* rlNazwaRaportu;
    prn::ReportControl* rlParametry;
    prn::ReportControl* rlUzytkownik;
    prn::ReportControl* qrlbNazwaJednostki;
    prn::ReportControl* rlStrona;
    prn::ReportControl* rlData;
    prn::ReportControl* rlSys_Jedn;
    prn::ReportControl* lbEND;
    prn::ReportControl* lbSporz;

    // The operator's description, or the login name when it is blank.
    static std::string preparedBy();

protected:
    // Width between the margins, in millimetres.
    double pageWidth() const;
    // Before the report lays its pages out (after the base's labels are filled).
    virtual void beforePrint() {}
    // After it was printed or previewed.
    virtual void afterPrint() {}

private:
    void fillLabels();
    std::unique_ptr<prn::Report> report_;
};

}  // namespace tlfin
