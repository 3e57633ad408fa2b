#pragma once
// Writes the liabilities-ledger postings of one bank payment over a list of dues: a payment
// posting per due, the interest spread over the sub-accounts paid, one posting for the
// costs, all with one payment number, in one transaction. The written postings go to the
// document register and the reserved values are confirmed after the commit; the account's
// open reminders are offered when costs were paid.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Currency.h"
#include "core/DateTime.h"
#include "konta/TIdK.h"

namespace data {
class DataSet;
}
namespace hvtools {
class DBCounter;
}
namespace konta {
class KsgRDK;
class TKsiegowanie;
}  // namespace konta
namespace kyutils {
class TMyIni;
}
namespace mng {
class QueryDB;
class TransactionDB;
}  // namespace mng

namespace vxl {

class KsiegPrzOBLIGCommit {
public:
    // Principal booked per sub-account in one call, in the sub-accounts' key order.
    using Nal4Zobow = std::map<konta::TIdKK, core::Currency>;

    KsiegPrzOBLIGCommit();
    ~KsiegPrzOBLIGCommit();
    KsiegPrzOBLIGCommit(const KsiegPrzOBLIGCommit&) = delete;
    KsiegPrzOBLIGCommit& operator=(const KsiegPrzOBLIGCommit&) = delete;

    // Books the dues of the dataset (every row, from the first) on the record's account at
    // the booking date; the record takes DATA_KSG and the INI's FORMA. Raises on a failure
    // before the commit (nothing stored, every reserved value given back) and for a
    // dataset without rows. Once committed the booking stands: a later failure (register
    // hand-off, confirmation of the values, reminders) is shown with the payment number
    // and true is returned.
    //
    // With the statement line's split set, the split is marked booked (its KWOTAZAKS takes
    // its amount) in the booking's transaction, and a split already booked, or being booked
    // on another workstation, refuses the booking: a warning, nothing written, false.
    bool commit(konta::TKsiegowanie& ksg, data::DataSet& ds, core::TDateTime dataKsg);
    // The split of the statement line the booking pays (ID_PRZELEWDET; 0 or less: none, or
    // a statement not stored).
    void setRozbicie(int idPrzelewDet) { rozbicie_ = idPrzelewDet; }
    // The payment number of the last committed call (0 before one).
    int numerWpl() const { return numerWpl_; }

    // The wait between two attempts of a failing posting (1000 ms); tests replace it.
    using Czekanie = std::function<void(int ms)>;
    static void setCzekanie(Czekanie czekanie);
    // The trace of the posting statement (its text and parameter names, no values): off
    // unless VELMORA_KSIEG_TRACE is set; then $XDG_STATE_HOME/velmora/ksieg_przelew.sql (or
    // ~/.local/state/velmora). "" when off.
    static std::string sciezkaSladu();

private:
    // False when the split is booked already or is being booked elsewhere.
    bool oznaczRozbicie();
    void prepareSP();
    void ksiegujRate(data::DataSet& ds);
    void ksiegujOds(data::DataSet& ds);
    void ksiegujKoszty(data::DataSet& ds);
    void checkUp();
    void send2DB();
    void save2RDK();
    int getIdKsg();
    int getNumerWpl();
    void clearCounters();
    void applyCounters();
    void cancelCounters();
    void acCounter(hvtools::DBCounter& licznik, std::vector<int>& wartosci, bool zatwierdz);
    void wybierzLicznik(hvtools::DBCounter& licznik, int rok, const std::string& kod);
    void sledz();

    Nal4Zobow nal4Zobow_;
    std::vector<int> idKsg_;
    std::vector<int> numeryWpl_;
    std::unique_ptr<kyutils::TMyIni> ini_;
    std::unique_ptr<konta::KsgRDK> rdk_;
    konta::TKsiegowanie* ksg_ = nullptr;
    std::unique_ptr<mng::TransactionDB> transakcja_;
    std::unique_ptr<mng::QueryDB> insert_;
    std::unique_ptr<mng::QueryDB> forma_;
    std::unique_ptr<hvtools::DBCounter> licznikId_;
    std::unique_ptr<hvtools::DBCounter> licznikNr_;
    bool czyscForme_ = false;
    core::Currency koszty_;
    int numerWpl_ = 0;
    int rozbicie_ = 0;
};

}  // namespace vxl
