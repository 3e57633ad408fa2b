/*
 * Holds the default printouts behind the replaceable function variables. The listings dialog is
 * wrapped in an adapter that lives as long as its caller keeps it, while the two lists create a
 * report for each call and pass it to a shared helper that sets data and title before output.
 */
#include "FeeReports.h"

#include "TOpcjeWydrukow.h"
#include "TPARAMS.h"
#include "TRP_WykazOS.h"
#include "TRP_WykazRozliczen.h"
#include "ui/CheckBox.h"

namespace FeeReports {

namespace {

// Forwards the interface to a dialog it holds by value, so data and description set earlier are
// still there when it is shown.
class DialogListings : public Listings {
public:
    explicit DialogListings(bool reduced) : dialog_(nullptr, reduced) {}
    void setData(data::DataSet* fees) override { dialog_.setData(fees); }
    void setDescription(const std::string& description) override { dialog_.setDescription(description); }
    void enableOrdered(bool byKinds, bool byDate) override
    {
        dialog_.rbWgRodzajow->SetEnabled(byKinds);
        dialog_.rbDziennik->SetEnabled(byDate);
    }
    void show() override { dialog_.ShowModal(); }

private:
    TOpcjeWydrukow dialog_;
};

void run(T_ReportForm& report, data::DataSet& rows, const std::string& title, bool preview)
{
    report.setData(&rows);
    report.setTitle(title);
    if (preview)
        report.preview();
    else
        report.print();
}

}  // namespace

std::function<std::unique_ptr<Listings>(bool)> makeListings = [](bool reduced) -> std::unique_ptr<Listings> {
    return std::make_unique<DialogListings>(reduced);
};

std::function<void(data::DataSet&, const std::string&, bool)> printFees = [](data::DataSet& fees,
                                                                             const std::string& title, bool preview) {
    TRP_WykazOS report;
    TPARAMS& p = Parametry();
    // The settings are read again at each printout, so a changed choice of number column applies
    // to the next list.
    p.read();
    if (p.DrukNumeruOperatora)
        report.setNumberColumn("NUMER_GEN", "Nr opł.");
    else
        report.setNumberColumn("LP", "ID opł.");
    run(report, fees, title, preview);
};

// This list has no choice of number column, so no settings are read.
std::function<void(data::DataSet&, const std::string&, bool)> printSettlements =
    [](data::DataSet& settlements, const std::string& title, bool preview) {
        TRP_WykazRozliczen report;
        run(report, settlements, title, preview);
    };

}  // namespace FeeReports
