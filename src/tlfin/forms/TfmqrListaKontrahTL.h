#pragma once
// "Lista kontrahentów": the contractors of B_KONTRA in a number range, optionally the
// members of one group, in the order of a column; short (number and name) or full (with
// the address line and a line of other data).
#include <memory>
#include <string>

#include "tlfin/forms/TfmRapBazTL.h"

namespace mng {
class ConnectionMan;
class StreamDB;
}  // namespace mng

namespace tlfin {

class TfmqrListaKontrahTL : public TfmRapBazTL {
public:
    TfmqrListaKontrahTL();
    ~TfmqrListaKontrahTL() override;

    int numberFrom = 0;
    int numberTo = 99999;
    bool full = false;
    std::string groupCode;
    std::string orderColumn = "NR_KONTRAH";

    // Previews the report on the connection, or prints it at once.
    void run(mng::ConnectionMan* connection, bool print);
    // Lays the pages out on the connection (for a PDF).
    const prn::PageList& prepare(mng::ConnectionMan* connection);
    // The statement with the range as :OD and :DO (and the group as :KOD).
    std::string statement() const;

protected:
    void beforePrint() override;
    void afterPrint() override;

private:
    void attach(mng::ConnectionMan* connection);
    std::unique_ptr<mng::StreamDB> data_;
    prn::ReportControl* lbAdres;
    prn::ReportControl* lbInne;
};

}  // namespace tlfin
