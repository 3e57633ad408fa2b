#pragma once
// The skeleton every settlement writer stands on: it reserves posting ids and one payment
// number as rows are written, writes each row through the shared posting-row insert in one
// transaction (a failing insert is tried again after a pause, 11 attempts in all), and
// after the commit hands the written postings to the register and confirms the reserved
// values; a failed write rolls back and gives every reserved value back.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Currency.h"
#include "core/DateTime.h"

namespace data {
class DataSet;
class Param;
}  // namespace data
namespace kalk {
class KalkKK;
}
namespace mng {
class QueryDB;
class TransactionDB;
}  // namespace mng
namespace hvtools {
class DBCounter;
}
namespace konta {
class KsgRDK;
class TKsiegowanie;
class TIdKW;
}  // namespace konta

namespace ksiegowy {

struct LiniaKwitu;

class KsgZapis {
public:
    KsgZapis();
    virtual ~KsgZapis();
    KsgZapis(const KsgZapis&) = delete;
    KsgZapis& operator=(const KsgZapis&) = delete;

    // The pause between two attempts of a failing insert (1000 ms; tests shorten it).
    static void setPauza(int ms);
    static int pauza();

    const std::vector<int>& idBufor() const { return ids_; }
    const std::vector<int>& nrBufor() const { return numery_; }
    konta::KsgRDK& rdk() { return *rdk_; }

protected:
    // Counters "OBIDKS" (year 1) and "OBNRWP" (the calendar year of DATA_KSG) of the
    // header's system; a value they cannot reserve raises.
    void wybierzLiczniki(const konta::TKsiegowanie& naglowek);
    // Empty buffers, the transaction started and the insert prepared.
    void rozpocznij();
    // The values common to the write: account, year, dates, status, operator, notes and
    // marks; ID_RATY, ID_ZOBOW_W, STAWKA_VAT, PROC_VAT, KWOTA_VAT, OLD_ID_KSG, RODZAJ_PO,
    // DATA_RLZ, ID_DOK, ROK_OBR, ID_SKL as typed NULLs; FORMA NULL for an empty or blank
    // form when bezFormy is false, and NULL always when it is true.
    void szablon(const konta::TKsiegowanie& naglowek, bool bezFormy = false);
    mng::QueryDB& insert();
    data::Param& par(const char* nazwa);
    void parNull(const char* nazwa);
    // The receipt line of the row the insert holds now, on the given account.
    LiniaKwitu liniaKwitu(const konta::TIdKW& konto);

    // A new "OBIDKS" value, kept for confirmation.
    int getIdKsg();
    // The write's one "OBNRWP" value, reserved at the first call.
    int getNumerWpl();
    // Executes the insert (retried); then, unless told otherwise, the written posting goes
    // to the register's buffer.
    void send2DB(bool doRejestru = true);
    // The register buffer's side of send2DB: a failure is reported and the write goes on.
    void exportRDK();
    // A ticked due of a list of dues written off: found in the calculator by its row (the
    // list shows it one day after its due date), one row per sub-account part, each naming
    // the charge it settles; with zDataWyk the part's row carries the due's date. A due the
    // calculator does not hold raises.
    void ksiegujCzesciRaty(data::DataSet& wiersz, kalk::KalkKK& kalkKK, bool zDataWyk);
    // The interest's shares of the liabilities, in the map's order, by the principal written
    // to each (konta::podzielOdsetki with each liability's rounding digits).
    static std::vector<core::Currency> udzialyOdsetek(core::Currency odsetki,
                                                      const std::map<int, core::Currency>& nal4Zobow);

    // Commits the transaction; then the register hand-off and the confirmation of the
    // reserved values (ids first). What fails after the commit is reported alone: the
    // rows stand and no value they carry is given back.
    void zatwierdz();
    // Drops the register buffer, rolls back and gives every reserved value back.
    void wycofaj();

    void applyCounters();
    void cancelCounters();

    std::unique_ptr<mng::TransactionDB> transakcja_;
    std::unique_ptr<mng::QueryDB> insert_;
    std::unique_ptr<hvtools::DBCounter> licznikId_;
    std::unique_ptr<hvtools::DBCounter> licznikNr_;
    std::unique_ptr<konta::KsgRDK> rdk_;
    std::vector<int> ids_;
    std::vector<int> numery_;

private:
    void acCounter(hvtools::DBCounter& licznik, std::vector<int>& bufor, bool zatwierdz);
};

// The VAT contained in a gross amount at a VAT letter (A 22, B 7, D 23, E 8, F 5, else 0),
// rounded to the digits.
int procentVat(char litera);
core::Currency kwotaVat(char litera, core::Currency kwota, int cyfry = 2);

}  // namespace ksiegowy
