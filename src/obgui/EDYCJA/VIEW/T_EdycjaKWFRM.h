#pragma once
// The assessment-account edit dialog: the account's properties, owners, ledger
// sub-accounts and mortgage links in client datasets. The controller loads them and
// handles the buttons; the mortgage links are written and removed at once.
#include <memory>

#include "data/ClientDataSet.h"
#include "data/DataSource.h"
#include "ui/Form.h"

class ComboKategorie;
namespace obgui {
class T_WyborKontaFR;
}
namespace ui {
class Button;
class ComboBox;
class DBEdit;
class DBGrid;
class DBLookupComboBox;
class Edit;
class PageControl;
class Panel;
class SpeedButton;
class TabSheet;
}  // namespace ui

class T_EdycjaKWFRM : public ui::Form {
public:
    // filtrSystemow: only the ledger's own systems 8, 33, 39 in the systems list.
    explicit T_EdycjaKWFRM(bool filtrSystemow, ui::Component* owner = nullptr);
    ~T_EdycjaKWFRM() override;

    void open();
    int showModal();
    // Whether the next open lists only the ledger's own systems.
    void setFiltrSystemow(bool filtr) { filtrSystemow_ = filtr; }
    void openSys();
    void openStat();
    void openHipoteki();
    void ready2Commit();
    // Empties the account, sub-account, owner and link datasets.
    void closeDataSets();
    ComboKategorie& kategorie() { return *kategorie_; }

    data::ClientDataSet m_KontaWCD, m_WlascCD, m_KontaKCD, m_HipCD, m_SysCD, m_StatCD;
    data::DataSource m_KontaWDS, m_WlascDS, m_KontaKDS, m_HipDS, m_SysDS, m_StatDS;

    ui::Button* bbWrite;
    ui::Button* bbCancel;
    ui::Panel* paTop;
    ui::Panel* paNrKonta;
    ui::PageControl* m_TopPC;
    ui::TabSheet* m_WlasciwosciTS;
    ui::TabSheet* m_WlascTS;
    ui::TabSheet* m_KontaKTS;
    ui::TabSheet* m_KWTS;
    ui::DBLookupComboBox* m_IdSysLCB;
    ui::Edit* m_SysED;
    ui::DBEdit* m_IdKontaWDBE;
    ui::DBEdit* m_UwagiDBE;
    ui::DBLookupComboBox* m_StatusLCB;
    ui::DBEdit* m_IdPodmiotuDBE;
    ui::DBEdit* m_UwagiKsgDBE;
    ui::ComboBox* m_KategCB;
    ui::SpeedButton* m_DodajWlascSB;
    ui::SpeedButton* m_EdytujWlascSB;
    ui::SpeedButton* m_UsunWlascSB;
    ui::DBGrid* m_DBG;
    ui::SpeedButton* m_DodajKKSB;
    ui::DBGrid* m_KontaKDBG;
    ui::SpeedButton* m_DodajHipSB;
    ui::SpeedButton* m_UsunHipSB;
    ui::Panel* m_WybKWPA;
    ui::DBGrid* m_HipDBG;
    obgui::T_WyborKontaFR* m_WybKWFR = nullptr;

    // The dialog's own Enter handling; the controller takes it away until an account is loaded.
    void FormKeyPress(ui::Component* sender, char32_t& key);
    void FormClose(ui::Component* sender, ui::CloseAction& action);

private:
    void m_TopPCChange(ui::Component* sender);
    void m_IdSysLCBCloseUp(ui::Component* sender);
    void LookupKeyDown(ui::Component* sender, int& key, ui::ShiftState shift);
    void m_KategCBCloseUp(ui::Component* sender);
    void m_DodajHipSBClick(ui::Component* sender);
    void m_UsunHipSBClick(ui::Component* sender);
    void pokazHipoteki();
    void utworz(data::ClientDataSet& ds, const std::vector<data::FieldDef>& pola);

    bool filtrSystemow_;
    std::unique_ptr<ComboKategorie> kategorie_;
};
