#pragma once
// The controller behind the distribution windows: the working copy of the payment, the
// sums over the chosen dues and the two distributions of an amount over the list of dues.
#include <memory>
#include <string>

#include "core/Currency.h"
#include "core/DateTime.h"
#include "konta/TKsiegowanie.h"

namespace data {
class DataSet;
}
namespace mng {
class StreamDB;
}

namespace ksiegowy {

class RozNalCtrl {
public:
    RozNalCtrl();
    ~RozNalCtrl();
    RozNalCtrl(const RozNalCtrl&) = delete;
    RozNalCtrl& operator=(const RozNalCtrl&) = delete;

    void setKsg(const konta::TKsiegowanie& k) { ksg_ = k; }
    const konta::TKsiegowanie& getKsg() const { return ksg_; }
    konta::TKsiegowanie& ksg() { return ksg_; }
    core::TDateTime getDataKsg() const { return ksg_.GetDataKsg(); }
    void setDataKsg(core::TDateTime d) { ksg_.SetDataKsg(d); }
    core::TDateTime getDataWyk() const { return ksg_.GetDataWyk(); }
    void setDataWyk(core::TDateTime d) { ksg_.SetDataWyk(d); }
    // The payment's form (the payment-form dictionary opened first).
    std::string getFormaWpl();
    void setFormaWpl(const std::string& forma) { ksg_.setForma(forma); }
    void setNotes(const std::string& t) { ksg_.SetUwagi(t); }
    core::Currency getKwota() const { return ksg_.GetKwota(); }
    core::Currency getKoszty() const { return koszty_; }
    void setKoszty(core::Currency v) { koszty_ = v; }
    core::Currency getOdsetki() const { return odsetki_; }
    void setOdsetki(core::Currency v) { odsetki_ = v; }
    core::Currency getKwotaWpl() const { return kwotaWpl_; }
    void setKwotaWpl(core::Currency v) { kwotaWpl_ = v; }

    core::Currency getSumaKwota() const { return sKwota_; }
    core::Currency getSumaOdsetki() const { return sOds_; }
    core::Currency getSumaNalr() const { return sNalr_; }
    core::Currency getSumaOdsr() const { return sOdsr_; }
    core::Currency getSumaKwWpl() const { return sKwWpl_; }
    core::Currency getSumaRazem() const { return sRazem_; }
    core::Currency getSumaNaNal() const { return sNaNal_; }
    core::Currency getRazemWpl() const { return razemWpl_; }
    core::Currency getDoZaplaty() const { return doZaplaty_; }

    // The account's liabilities with their sub-accounts (ID_ZOBOW, NAZWA, ID_KONTA_K), for
    // the overpayment's combo.
    void openKK();
    void closeKK();
    data::DataSet& getKKDataSet();
    // The full interest calculator preset with the amount and the dates; its result is
    // not used.
    void showKalk(core::Currency kwota, core::TDateTime od, core::TDateTime do_);

    // Sums over the chosen rows, the paid total and the due total.
    void m_WplCDAfterPost(data::DataSet& tabela);
    // Method 1: costs first, then each chosen due in table order with its interest, the
    // last one split so that its principal and the interest that principal earns make up
    // what is left; chosen rows the amount does not reach are cleared and unchosen.
    void rozksieguj(data::DataSet& tabela);
    // Method 2: principal only, due by due.
    void rozksiegujNaNal(data::DataSet& tabela, core::Currency kwota);

private:
    mng::StreamDB& kk();

    std::unique_ptr<mng::StreamDB> kk_;
    konta::TKsiegowanie ksg_;
    core::Currency koszty_, odsetki_, kwotaWpl_;
    core::Currency sKwota_, sOds_, sNalr_, sOdsr_, sKwWpl_, sRazem_, sNaNal_, razemWpl_, doZaplaty_;
};

// The interest share of a partly paid due: the interest F that the amount left earns,
// scaled by reszta / (reszta + F), truncated in 1/10000, then rounded to the digits.
core::Currency udzialOdsetek(core::Currency reszta, core::Currency f, int cyfry);

// The check of "&Księguj" in both methods: the payment less interest and costs must not be
// below 0 and must be what the dues and the overpayment take; otherwise an error box
// titled "BŁĄD DANYCH" and false (an overpayment below 0 always asks for a new split).
bool podzialZgodny(core::Currency kwota, core::Currency odsetki, core::Currency koszty, core::Currency naNal,
                   core::Currency nadplata);

}  // namespace ksiegowy
