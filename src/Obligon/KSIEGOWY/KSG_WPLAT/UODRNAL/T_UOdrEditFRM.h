#pragma once
// "Dane nowego przypisu": the dialog of one new charge of a deferral. It edits the current
// row of the given table of new charges in place; its opener posts the row after "Zapisz"
// (result 1) and cancels it otherwise (2). Controls: T_UOdrEditFRM.form.
#include <memory>

#include "data/ClientDataSet.h"
#include "data/DataSource.h"
#include "ui/Form.h"

namespace ui {
class Button;
class ComboBox;
class DateTimePicker;
class DBEdit;
class DBLookupComboBox;
}  // namespace ui
namespace kyutils {
class TMyIni;
}
namespace Data4Ksg {
class StawkaVAT;
}

namespace ksiegowy {

class T_UOdrEditFRM : public ui::Form {
public:
    explicit T_UOdrEditFRM(ui::Component* owner = nullptr);
    ~T_UOdrEditFRM() override;

    void setDataSet(data::DataSet* ds);
    void setIdSystemu(int id) { idSystemu_ = id; }
    void setIdKontaW(int id) { idKontaW_ = id; }
    void setRodzajPO(int rodzaj) { rodzajPO_ = rodzaj; }

    // The account's sub-accounts (ID_ZOBOW, ID_KONTA_K, NAZWA, KONTOKSG "14-2").
    void openKontaK();
    void setDefaults();
    // STAWKA_VAT, PROC_VAT and KWOTA_VAT from the chosen VAT line and the amount.
    void ustawVat();

    data::DataSource dsOdr;
    data::DataSource dsSlowPO;
    data::DataSource dsBiezace;
    data::DataSource dsKontaK;
    data::ClientDataSet m_KontaKCD;
    ui::DateTimePicker* m_DataWykDTP;
    ui::DBEdit* m_RataDBE;
    ui::DBLookupComboBox* m_RodzajLCB;
    ui::DBLookupComboBox* m_BiezaceLCB;
    ui::DBLookupComboBox* m_KontoKsgCB;
    ui::DBEdit* m_KwotaDBE;
    ui::ComboBox* m_StawkaVCB;
    ui::DBEdit* m_KwotaVatDBE;
    ui::DBEdit* m_NotesDBE;
    ui::Button* BitBtn1;
    ui::Button* BitBtn2;

private:
    void FormShow(ui::Component* sender);
    void FormClose(ui::Component* sender, ui::CloseAction& action);
    void FormKeyPress(ui::Component* sender, char32_t& key);
    void FormKeyDown(ui::Component* sender, int& key, ui::ShiftState shift);
    void BitBtn1Click(ui::Component* sender);
    void BitBtn2Click(ui::Component* sender);
    void m_StawkaVCBCloseUp(ui::Component* sender);
    void m_StawkaVCBKeyUp(ui::Component* sender, int& key, ui::ShiftState shift);
    void m_KwotaDBEExit(ui::Component* sender);
    void ComboKeyDown(ui::Component* sender, int& key, ui::ShiftState shift);

    struct Vat;
    std::unique_ptr<Vat> vat_;
    std::unique_ptr<kyutils::TMyIni> ini_;
    int idSystemu_ = 0;
    int idKontaW_ = 0;
    int rodzajPO_ = -1;
};

}  // namespace ksiegowy
