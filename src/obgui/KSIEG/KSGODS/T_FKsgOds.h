#pragma once
// "Księgowanie wpłaty z odsetkami": one payment on one open charge of an account, split
// into principal, interest and reminder costs and written by one call of the procedure
// OB_KSGODS in one transaction. Around the call the window reserves and confirms the
// posting ids and the payment number, announces the number, prints the receipt, offers the
// decision on the split, checks the reminders and hands the postings to the register
// (noted in the procedure's transaction, handed over after it).
// Controls: T_FKsgOds.form.
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "baseforms/T_FEDITONE.h"
#include "core/Currency.h"
#include "core/DateTime.h"
#include "konta/TIdK.h"
#include "konta/TKsiegowanie.h"
#include "konta/TLstKsg.h"

class TNumEdit;
namespace data {
class DataSet;
}
namespace ui {
class Button;
class CheckBox;
class ComboBox;
class DateTimePicker;
class Label;
class MaskEdit;
class Panel;
}  // namespace ui
namespace mng {
class StoredProcDB;
class TransactionDB;
}
namespace hvtools {
class DBCounter;
}
namespace kalk {
class KalkKK;
class KalkOdsetekKsg;
}  // namespace kalk
namespace konta {
class KsgRDK;
}
namespace kyutils {
class TMyIni;
}

namespace obgui {

class T_FKsgOds : public T_FEDITONE {
public:
    explicit T_FKsgOds(ui::Component* owner = nullptr);
    ~T_FKsgOds() override;

    // Presets of the opener, before execute.
    void setNalKwota(core::Currency kwota);
    void setForma(const std::string& forma);
    void setStatus(const std::string& status) { status_ = status; }
    void setKwota(core::Currency kwota);
    void setDataWyk(core::TDateTime data);
    virtual void setDataOd(core::TDateTime data);
    virtual core::TDateTime getDataOd() const { return dataOd_; }
    void setDataKsg(core::TDateTime data) { dataKsg_ = data; }
    void setKontrKsg(int idKsg) { idKsg_ = idKsg; }
    void setIdKW(const konta::TIdKW& idKW) { idKW_ = idKW; }
    // Run in the write's transaction before the procedure; a ZmianaKontrKsg it raises
    // writes nothing, gives the reserved numbers back and closes the window (mrCancel).
    void setSprawdzenie(std::function<void(mng::TransactionDB&)> f) { sprawdzenie_ = std::move(f); }
    // The payment amount the window opens with in place of the source's KWOTA.
    void setKwotaWplaty(core::Currency kwota) { kwotaZadana_ = kwota, jestKwotaZadana_ = true; }
    void setVat(bool vat);

    // Reads the header from the source's current row (or from a posting), recomputes and
    // shows the window modally; its modal result (1 written, 3 receipt asks to close).
    virtual int execute(data::DataSet& zrodlo);
    virtual int execute(const konta::TKsiegowanie& ksg);

    // The write behind "Zapisz"; raises when the procedure or the counters fail.
    int write();
    // Pause between two attempts of a failing procedure call (1000 ms; tests shorten it).
    static void setPauza(int ms);

    const konta::TKsiegowanie& naglowek() const { return *naglowek_; }
    int idKsgW() const { return idKsgW_; }
    int idKsgO() const { return idKsgO_; }
    int idKsgK() const { return idKsgK_; }
    int numerWpl() const { return nrWpl_; }
    mng::StoredProcDB& procedura() { return *proc_; }

    TNumEdit* edKwotaWpl;
    TNumEdit* edKwotaOds;
    TNumEdit* edKwotaK;
    TNumEdit* edRazem;
    ui::DateTimePicker* dtpDataWyk;
    ui::Label* lDataKsg;
    ui::MaskEdit* edDataOd;
    TNumEdit* edNalKwota;
    TNumEdit* edNalOds;
    TNumEdit* edNalKoszty;
    TNumEdit* edSumaNal;
    ui::Panel* paVat;
    ui::ComboBox* edProcVat;
    TNumEdit* edKwotaVat;
    ui::CheckBox* cbOds;
    ui::Button* bbKalk;
    ui::Button* bbRozKSg;
    ui::Panel* paDane;

protected:
    virtual void recalc();
    virtual void enable(bool wlacz);
    virtual void save2DB();
    // After the commit: the register hand-off of the postings execProc noted with them.
    virtual void exportRDK();
    virtual void prepareSP();
    virtual void setCounters();
    virtual void setCommonSPParams();
    virtual void setCustomSPParams();
    virtual void execProc();
    // The postings of the payment (ids above 0), for the register.
    konta::TLstKsg zapisane() const;
    virtual void message();
    virtual int printKwit();
    virtual void applyCounters();
    // The reserved ids and payment number confirmed (true) or given back.
    void rozliczLiczniki(bool zatwierdz);
    virtual void printPOR();
    virtual void checkUp();
    virtual core::TDateTime getDataKwitu() { return dataOd_; }
    virtual void Rozksieguj();
    virtual void FormShow(ui::Component* sender);
    virtual void FormClose(ui::Component* sender, ui::CloseAction& action);

    void bbWriteClick(ui::Component* sender) override;
    void Suma(ui::Component* sender = nullptr);
    void SumujNal(ui::Component* sender = nullptr);
    void KwWplChange(ui::Component* sender = nullptr);
    void DataWykChange(ui::Component* sender = nullptr);
    void edProcVatCloseUp(ui::Component* sender = nullptr);
    // The header's liability for its rounding and its interest table.
    int cyfry() const;
    // The RAZEM text for the procedures: the header's mark, one blank when empty.
    std::string razem() const;

    std::unique_ptr<konta::TKsiegowanie> naglowek_;
    // The procedure's transaction: its postings and their register notes commit together.
    std::unique_ptr<mng::TransactionDB> transakcja_;
    std::unique_ptr<mng::StoredProcDB> proc_;
    std::unique_ptr<hvtools::DBCounter> licznik_;
    std::unique_ptr<konta::KsgRDK> rdk_;
    std::exception_ptr rejestr_;  // the hand-off's failure in the procedure's transaction
    std::unique_ptr<kalk::KalkOdsetekKsg> kalkOds_;
    std::unique_ptr<kalk::KalkKK> kalkKK_;
    std::unique_ptr<kyutils::TMyIni> ini_;
    struct Vat;
    std::unique_ptr<Vat> vat_;

    core::TDateTime dataKsg_ = 0;
    core::TDateTime dataOd_ = 0;
    core::TDateTime dataWyk_ = 0;
    core::Currency naleznosc_;
    core::Currency kwota_;
    core::Currency kwotaZadana_;
    bool jestKwotaZadana_ = false;
    int idKsg_ = 0;
    std::string forma_;
    bool drukKwitu_ = true;
    std::string notes_;
    int operator_ = 0;
    int idZobow_ = 0;
    bool vatWidoczny_ = false;
    konta::TIdKW idKW_;
    std::string status_ = "N";
    int idKsgW_ = 0, idKsgO_ = 0, idKsgK_ = 0, nrWpl_ = 0;
    core::TDateTime ostatniaDataWyk_ = 0;
    core::Currency ostatniaKwota_;
    bool rozksiegowane_ = false;
    bool podlaczone_ = false;
    bool zapisane_ = false;   // committed: no second write
    std::function<void(mng::TransactionDB&)> sprawdzenie_;

private:
    void FormKeyDown(ui::Component* sender, int& key, ui::ShiftState shift);
    void FormKeyPress(ui::Component* sender, char32_t& key);
    void bbKalkClick(ui::Component* sender);
    void bbRozKSgClick(ui::Component* sender);
    void cbOdsClick(ui::Component* sender);
    void edProcVatKeyUp(ui::Component* sender, int& key, ui::ShiftState shift);
    void Kalkulator();
    void podlacz(bool wlacz);
    int pokazModalnie();
};

}  // namespace obgui
