#pragma once
// The printed list of the module's debtors or creditors ("Lista osób"): the rows of the data
// module's party list under a title band, a column header and a summary line.
#include <memory>
#include <string>

namespace prn {
class PageList;
class Report;
}  // namespace prn

namespace przelewy {

class TfmOsobyRap {
public:
    TfmOsobyRap();
    ~TfmOsobyRap();
    TfmOsobyRap(const TfmOsobyRap&) = delete;
    TfmOsobyRap& operator=(const TfmOsobyRap&) = delete;

    // Sets the title, moves the party list to its first row and opens the print preview.
    void drukuj(const std::string& title);
    // Title and first row as drukuj, then only the layout (for the preview or a file).
    const prn::PageList& przygotuj(const std::string& title);
    prn::Report& qrOsoby() { return *report_; }

private:
    void ustaw(const std::string& title);
    std::unique_ptr<prn::Report> report_;
};

}  // namespace przelewy
