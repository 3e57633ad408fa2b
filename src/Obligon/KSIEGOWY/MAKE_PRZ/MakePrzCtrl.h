#pragma once
// Transfer slips for chosen dues of an account: the sums of the chosen dues, the payment
// order prepared for the order editor (payee from the program INI file, payer from the
// window, tagged title), the slip number and, unless printed by hand, the slip recorded
// under its marker "NR<n>VK ". MakePrzRozCtrl does the same for an amount distributed over
// the chosen dues.
#include <functional>
#include <memory>
#include <string>

#include "core/Currency.h"
#include "konta/TKsiegowanie.h"

namespace data {
class DataSet;
}
namespace kalk {
class KalkKK;
}
namespace przelewy {
class TPrzelew;
struct PrzelParams;
}  // namespace przelewy

namespace ksiegowy {

class MakePrzIns;

// The payment-order manager as the slip windows use it: the operator's login and the order
// editor, which returns the id of the order it stored, -1 when nothing was printed.
class PrzelewyDruk {
public:
    virtual ~PrzelewyDruk() = default;
    virtual bool login() = 0;
    virtual int edytujPrzelew(przelewy::TPrzelew& przelew, przelewy::PrzelParams* parametry) = 0;
};
// Makes the manager of a slip window: by default the transfers module's (tests put theirs).
std::function<std::unique_ptr<PrzelewyDruk>()>& przelewyDruk();

// "NR", the number, "VK ".
std::string prefiksPrzelewu(int nrPrz);
// The period tag of a date: "11.K.01" for 15 March 2011.
std::string okresPrzelewu(core::TDateTime data);

class MakePrzCtrl {
public:
    MakePrzCtrl();
    virtual ~MakePrzCtrl();
    MakePrzCtrl(const MakePrzCtrl&) = delete;
    MakePrzCtrl& operator=(const MakePrzCtrl&) = delete;

    void setKsg(const konta::TKsiegowanie& ksg) { ksg_ = ksg; }
    const konta::TKsiegowanie& getKsg() const { return ksg_; }
    // The manager and the order, made at the first call; lent to the distributed slip.
    PrzelewyDruk& getPrzelewyMng();
    przelewy::TPrzelew& getPrzelew() { return przelewPozyczony_ ? *przelewPozyczony_ : *przelew_; }
    void setPrzelewyMng(PrzelewyDruk* mng) { mngPozyczony_ = mng; }
    void setPrzelew(przelewy::TPrzelew* p) { przelewPozyczony_ = p; }

    void setNazwa(const std::string& v) { nazwa_ = v; }
    const std::string& getNazwa() const { return nazwa_; }
    void setRachunek(const std::string& v) { rachunek_ = v; }
    const std::string& getRachunek() const { return rachunek_; }
    void setNip(const std::string& v) { nip_ = v; }
    const std::string& getNip() const { return nip_; }
    const std::string& getRaty() const { return raty_; }
    void setReczny(bool v) { reczny_ = v; }
    bool getReczny() const { return reczny_; }
    // The costs; the total follows them.
    virtual void setKoszty(core::Currency v) {
        koszty_ = v;
        razem_ = nal_ + ods_ + koszty_;
    }
    core::Currency getKoszty() const { return koszty_; }
    core::Currency getNal() const { return nal_; }
    core::Currency getOds() const { return ods_; }
    void setRazem(core::Currency v) { razem_ = v; }
    core::Currency getRazem() const { return razem_; }
    int getNrPrz() const { return nrPrz_; }

    // Sums of the chosen dues and the instalment list.
    virtual void m_WplCDAfterPost(data::DataSet& tabela);
    void showKalk();
    // Prepares, prints and records the slip; the editor's result, -1 when nothing printed.
    int drukujPrzelewy(data::DataSet& tabela, kalk::KalkKK& kalk);
    void readIni();
    void writeIni();
    void setTagi(const std::string& a, const std::string& b);

protected:
    // What the slip of each kind takes: the amount the step-2 test looks at, the liability
    // name, the keep-choices flag and the writer with its sums.
    virtual core::Currency doZaplaty() const { return nal_; }
    virtual std::string nazwaZobow(int idZobow);
    virtual bool zachowajWybory() const { return true; }
    virtual MakePrzIns& pisarz();
    virtual void sumyPisarza(MakePrzIns& w);
    virtual const char* zrodlo() const;

    std::string nazwa_;
    std::string rachunek_;
    std::string nip_;
    std::string raty_;
    bool reczny_ = false;
    core::Currency nal_;
    core::Currency ods_;
    core::Currency koszty_;
    core::Currency razem_;
    int nrPrz_ = 0;
    konta::TKsiegowanie ksg_;
    bool zalogowany_ = false;

private:
    std::unique_ptr<MakePrzIns> pisarz_;
    std::unique_ptr<PrzelewyDruk> mng_;
    std::unique_ptr<przelewy::TPrzelew> przelew_;
    PrzelewyDruk* mngPozyczony_ = nullptr;
    przelewy::TPrzelew* przelewPozyczony_ = nullptr;
};

}  // namespace ksiegowy
