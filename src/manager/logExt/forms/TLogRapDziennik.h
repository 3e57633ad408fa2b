#pragma once
// The change-log printout "DZIENNIK ZDARZEŃ": A4 portrait, the system's name, version and
// owner over the column titles, one band per result row, "<< KONIEC WYDRUKU >>" at the
// end, date, time and page number at the foot of every page.
#include <memory>
#include <string>

namespace data {
class DataSet;
}
namespace prn {
class Report;
}

namespace mng::log {

class TLogRapDziennik {
public:
    TLogRapDziennik();
    ~TLogRapDziennik();

    // Fills the header labels (from the running system when the Manager has one) and binds
    // the report to the rows.
    void bind(data::DataSet& rows);
    void setHeader(const std::string& sysName, const std::string& version, const std::string& owner);
    // The printout to a PDF file.
    void exportToPdf(const std::string& path);
    // Binds and shows the printout in the program's preview, which prints and saves PDF.
    void showPreview(data::DataSet& rows);

    prn::Report& qrMain() { return *report_; }

private:
    std::unique_ptr<prn::Report> report_;
};

}  // namespace mng::log
