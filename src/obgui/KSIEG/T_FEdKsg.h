#pragma once
// "Edycja księgowań": one stored posting of an account corrected in its fields, within the
// edit restrictions (automatic postings, closed periods, the rights OBNED and OBNET leave
// only the notes; F12 in the notes with OBADM unlocks everything). The form writes nothing:
// the caller applies the row's changes with zastosujZmiany, which writes the edit's
// change-log row in the change's own transaction. Controls: T_FEdKsg.form.
#include <memory>
#include <optional>

#include "data/DataSource.h"
#include "obgui/GUI/T_FWbKonta.h"
#include "konta/TKsiegowanie.h"
#include "manager/config/SysID.h"
#include "manager/logExt/LogItem.h"

class TDM_INTF;
namespace data {
class ClientDataSet;
}
namespace Data4Ksg {
class StawkaVAT;
}
namespace konta {
class KK2KWDAO;
class TKonto;
}  // namespace konta
namespace kyutils {
class TMyIni;
}
namespace mng {
class StreamDB;
}
namespace ui {
class Control;
class Button;
class ComboBox;
class DBCheckBox;
class DBEdit;
class DBLookupComboBox;
class GroupBox;
class Label;
}  // namespace ui

namespace obgui {

// A wrong balance correction found while the post button is updated.
class EZlaKorSalda : public core::Exception {
public:
    using core::Exception::Exception;
};

// Before Enter leaves a data-aware edit: its text is put into its field, and a field or
// conversion error is shown as the edit form's warning ("BŁĄD EDYCJI"); false keeps the focus.
bool sprawdzPoleEnter(ui::Control* aktywna);

class T_FEdKsg : public T_FWbKonta {
public:
    explicit T_FEdKsg(ui::Component* owner = nullptr);
    explicit T_FEdKsg(TDM_INTF* dm, ui::Component* owner = nullptr);
    ~T_FEdKsg() override;

    void setKonto(konta::TKonto* konto) { konto_ = konto; }
    void setSysId(int id) { sysId_ = mng::SysID(id); }

    virtual void OpenKontrKsg(char typ, bool biezace);
    // Builds the change-log item of the edited row (while its old values are there); it is
    // written by zastosujZmiany with the change.
    virtual void LogKsg();
    virtual void UstawEdycje();
    virtual bool SprawdzKsg();

    // Applies the cached changes of the posting rows with the pending log item in one
    // transaction: true. Refused (the data module has shown the server's message): neither
    // is stored, the changes and the item are dropped, false.
    bool zastosujZmiany();
    // 1: everything editable; 4: only the notes.
    int poziomEdycji() const { return poziom_; }
    const std::optional<mng::LogItem>& oczekujacyLog() const { return log_; }

    ui::Panel *paDane, *paVAT, *paForma, *paWymiar, *paKontrKsg, *paStatus;
    ui::Label *lbForma, *lbRata, *lbDataWyk, *lbDataRlz, *lbWymiar;
    ui::DBEdit *edDataKsieg, *edTyp, *edKwota, *edKwotaVat, *edForma, *edRata, *edDataWyk, *edDataRlz, *edWymiar,
        *edKontrKsg, *edStat, *edNotes;
    ui::ComboBox* edProcVat;
    ui::DBLookupComboBox *cbForma, *cbPrzOdp, *cbWymiar, *cbKontrKsg, *cbStatus, *cbBiezace;
    ui::DBCheckBox* DBCheckBox1;
    ui::Button* btKsieguj;
    ui::GroupBox* gbKontrKsg;

    data::DataSource dsKsieg{"dsKsieg"}, dsTypy{"dsTypy"}, dsFormy{"dsFormy"}, dsKorSalda{"dsKorSalda"},
        dsPrzOdp{"dsPrzOdp"}, dsKontaW{"dsKontaW"}, dsKontrKsg{"dsKontrKsg"}, dsStatus{"dsStatus"},
        dsBiezace{"dsBiezace"}, dsKK2KW{"dsKK2KW"}, m_KontrKsgDS{"m_KontrKsgDS"};

protected:
    void FormKeyPress(ui::Component* sender, char32_t& key) override;
    void bbWriteClick(ui::Component* sender) override;
    void bbCancelClick(ui::Component* sender) override;
    void FormDeactivate(ui::Component*);
    void FormClose(ui::Component*, ui::CloseAction& action);
    void cbWymiarExit(ui::Component*);
    void edProcVatCloseUp(ui::Component*);
    // Down opens a lookup's closed list; Delete empties the choice and its field.
    void ComboDown(ui::Component* sender, int& key, ui::ShiftState);
    void UstawForme(bool naleznosc, bool edycja);
    void SprawdzPoprawnosc();
    // The rate combo shows the posting's STAWKA_VAT (no line for a code it does not list).
    void pokazStawke();
    // The combo's rate and the VAT part of the amount (the posting's KWOTA when none is given).
    void ustawVat(std::optional<core::Currency> kwota = std::nullopt);
    data::DataSet& ksieg();
    konta::KK2KWDAO& kontaKK() { return *kk2kw_; }

    konta::TKonto* konto_ = nullptr;
    mng::SysID sysId_{0};
    bool zPustym_ = false;
    int przesuniecie_ = 125;
    konta::TKsiegowanie ksiegowanie_;
    ui::Control* kontrolkaFocus_ = nullptr;

private:
    void zbuduj(TDM_INTF* dm);
    void FormActivate(ui::Component*);
    void edDataKsiegExit(ui::Component*);
    void edRataExit(ui::Component*);
    void cbPrzOdpExit(ui::Component*);
    void cbKontrKsgEnter(ui::Component*);
    void edNotesExit(ui::Component*);
    void edNotesKeyDown(ui::Component*, int& key, ui::ShiftState);
    void edProcVatKeyUp(ui::Component*, int& key, ui::ShiftState);

    TDM_INTF* dm_ = nullptr;
    std::unique_ptr<Data4Ksg::StawkaVAT> stawka_;
    struct Vat;
    std::unique_ptr<Vat> vat_;
    std::unique_ptr<kyutils::TMyIni> ini_;
    std::unique_ptr<mng::StreamDB> kontrStream_;
    std::unique_ptr<konta::KK2KWDAO> kk2kw_;
    std::optional<mng::LogItem> log_;
    int poziom_ = 1;
    bool aktywny_ = false;
};

}  // namespace obgui
