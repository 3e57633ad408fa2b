#pragma once
// The skeleton every settlement writer stands on: it reserves posting ids and one payment
// number as rows are written, writes each row through the shared posting-row insert in one
// transaction (a failing insert is tried again after a pause, 11 attempts in all), notes
// the written postings for the register in that transaction, and after the commit hands
// them over and confirms the reserved values; a failed write rolls back and gives every
// reserved value back.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <map>

#include "core/Currency.h"
#include "core/DateTime.h"
#include "core/Exception.h"
#include "Obligon/KALK/KalkKK.h"

namespace data {
class DataSet;
class Param;
struct Bookmark;
}  // namespace data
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

// A write refused because a due it settles is no longer open as the window's list showed it.
class NaleznosciZmienione : public core::Exception {
public:
    using core::Exception::Exception;
    std::string className() const override { return "NaleznosciZmienione"; }
};

class KsgZapis {
public:
    KsgZapis();
    virtual ~KsgZapis();
    KsgZapis(const KsgZapis&) = delete;
    KsgZapis& operator=(const KsgZapis&) = delete;

    // The pause between two attempts of a failing insert (1000 ms; tests shorten it).
    static void setPauza(int ms);
    static int pauza();

    // True after a write refused because its dues changed: the window reads its list again.
    bool naleznosciZmienione() const { return zmienione_; }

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
    // The due's instalment on the row: RATA, ID_RATY, ID_ZOBOW_W, its VAT letter (STAWKA_VAT)
    // and percent (PROC_VAT); the letter.
    char parametryRaty(const kalk::KalkKK::M_Key& klucz);
    // The overpayment, interest and costs rows carry no VAT of the principal row before them.
    void bezVat();
    // The interest's shares of the liabilities, in the map's order, by the principal written
    // to each (konta::podzielOdsetki with each liability's rounding digits).
    static std::vector<core::Currency> udzialyOdsetek(core::Currency odsetki,
                                                      const std::map<int, core::Currency>& nal4Zobow);

    // A due the write settles (its charge's ID_KSG) and what was open of it when the list
    // was read.
    void naleznosc(int idKsg, core::Currency otwarte);
    // Before the commit, in the write's transaction: locks the charges of the dues noted and
    // reads what is open of each now from the committed postings. Another workstation
    // settling one of them meanwhile has committed (the amount differs) or holds its lock
    // (the lock waits and the server refuses it when that commits). Raises
    // NaleznosciZmienione when a due differs, is gone or is being settled elsewhere.
    void sprawdzNaleznosci(const konta::TKsiegowanie& naglowek);
    // In a writer's handler of NaleznosciZmienione, after wycofaj(): tells the operator that
    // nothing was written and the list is read again.
    void zglosZmienione(const NaleznosciZmienione& e);

    // Notes the register hand-off in the transaction and commits it; then the hand-off and
    // the confirmation of the reserved values (ids first). What fails after the commit is reported alone: the
    // rows stand and no value they carry is given back.
    void zatwierdz();
    // Drops the register buffer, rolls back and gives every reserved value back.
    void wycofaj();
    // The same, and the window's list back at its row with its controls enabled.
    void wycofaj(data::DataSet& lista, const data::Bookmark& poz);

    void applyCounters();
    void cancelCounters();

    std::unique_ptr<mng::TransactionDB> transakcja_;
    std::unique_ptr<mng::QueryDB> insert_;
    std::unique_ptr<hvtools::DBCounter> licznikId_;
    std::unique_ptr<hvtools::DBCounter> licznikNr_;
    std::unique_ptr<konta::KsgRDK> rdk_;
    std::vector<int> ids_;
    std::vector<int> numery_;
    std::map<int, core::Currency> naleznosci_;
    bool zmienione_ = false;

private:
    void acCounter(hvtools::DBCounter& licznik, std::vector<int>& bufor, bool zatwierdz);
};

// The VAT contained in a gross amount at a VAT letter (A 22, B 7, D 23, E 8, F 5, else 0),
// rounded to the digits.
int procentVat(char litera);
core::Currency kwotaVat(char litera, core::Currency kwota, int cyfry = 2);

}  // namespace ksiegowy
