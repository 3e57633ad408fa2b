#pragma once
// "Rozksięgowanie wpłaty na saldo i bieżące": part of a payment (the base payment, the current
// row of the data module's all-postings dataset) reversed and booked again, with its interest
// and costs, against a chosen counter-posting on the balance or on the current postings.
// The window only appends the postings to that dataset; the opener stores them (applies the
// dataset) and calls wTransakcji in that transaction, which notes the postings for the register
// and writes the change-log item with them, and once committed poZapisie, which confirms the
// posting ids and hands the postings over; odrzuc gives the ids back when nothing was stored.
// Controls: T_FRozKsg.form.
#include <exception>
#include <memory>
#include <vector>

#include "baseforms/T_FEDITONE.h"
#include "core/Currency.h"
#include "data/DataSource.h"
#include "konta/TKsiegowanie.h"
#include "konta/TLstKsg.h"

class TDM_INTF;
class TNumEdit;
namespace data {
class ClientDataSet;
}
namespace hvtools {
class DBCounter;
}
namespace kalk {
class KalkOdsetekKsg;
}
namespace konta {
class KsgRDK;
}
namespace mng {
class TransactionDB;
}
namespace ui {
class Button;
class CheckBox;
class ComboBox;
class DateTimePicker;
class DBLookupComboBox;
class Edit;
class FormBinder;
class Label;
class Panel;
}  // namespace ui

class T_FRozKsg : public T_FEDITONE {
public:
    // Over a data module of its own.
    explicit T_FRozKsg(ui::Component* owner = nullptr);
    // Over the caller's data module, which it does not free.
    explicit T_FRozKsg(TDM_INTF& dm);
    ~T_FRozKsg() override;

    // The new payment on the current postings (true) or on the balance: reloads the
    // counter-posting candidates and shows the choice.
    void setDotyczy(bool biezace);
    bool getDotyczy() const { return biezace_; }
    // 1: counter-posting candidates of the whole account, else of the payment's sub-account.
    void setPoKoncie(int poKoncie) { poKoncie_ = poKoncie; }

    bool save() override;
    // In the transaction that stores the appended postings: their register notes and the
    // change-log item.
    void wTransakcji(mng::TransactionDB& transakcja);
    // The appended postings are stored: ids confirmed, register hand-off.
    void poZapisie();
    // The appended postings were not stored: the ids go back.
    void odrzuc();
    // The postings the last save appended.
    const konta::TLstKsg& noweKsiegowania() const { return lista_; }

    ui::Panel *paKwoty, *paDane;
    ui::Label *lbInfo, *lbNadpl, *lbSecond, *lbFourth, *lbFirst, *lbKontrKsg, *lbDotyczy, *lbDataKsg, *lbDataWyk,
        *lbOpis;
    TNumEdit *edInfo, *edNadpl, *edSecond, *edFourth, *edFirst;
    ui::DBLookupComboBox* cbKontrKsg;
    ui::ComboBox* cbDotyczy;
    ui::CheckBox* cbLZP;
    ui::DateTimePicker *dtpDataKsg, *dtpDataWyk;
    ui::Edit* edOpis;
    ui::Button* bbKalk;

protected:
    // For a derived window that loads its own description through wiaz.
    T_FRozKsg(TDM_INTF* dm, bool wlasny);
    // The members and handlers of this class for a description.
    void wiaz(ui::FormBinder& b);

    virtual void FormShow(ui::Component* sender);
    virtual void cbDotyczyChange(ui::Component* sender);
    void FormKeyPress(ui::Component* sender, char32_t& key);
    void cbKontrKsgCloseUp(ui::Component* sender);
    void bbKalkClick(ui::Component* sender);

    // The posting date in the open period of the header's system; otherwise the error box.
    bool okresOtwarty();
    void wybierzLiczniki();
    // The next posting id, reserved until poZapisie or odrzuc.
    int nowyId();
    // The list appended to the all-postings dataset; on a failure nothing stays appended.
    void dolaczDoZbioru();
    void exportRDK();
    virtual void zapiszLog(mng::TransactionDB& transakcja);
    data::ClientDataSet& caleKsieg();

    TDM_INTF* dm_;
    bool wlasny_;
    bool biezace_ = true;
    int poKoncie_ = 0;
    konta::TKsiegowanie naglowek_;
    konta::TLstKsg lista_;
    std::vector<int> ids_;
    std::unique_ptr<kalk::KalkOdsetekKsg> kalkOds_;
    std::unique_ptr<konta::KsgRDK> rdk_;
    std::exception_ptr rejestr_;  // the register notes' failure in the storing transaction
    std::unique_ptr<hvtools::DBCounter> licznikId_;
    data::DataSource dsKontrKsg;

private:
    void przygotuj();
    // The change-log item of the last save.
    core::Currency logKwota_, logWplata_, logOdsetki_, logKoszty_;
};
