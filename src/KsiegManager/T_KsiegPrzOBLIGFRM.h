#pragma once
// "Ksiegowanie Przelewu": one statement line booked against the dues of the transfer form
// named in its title, through the commit ("&Księguj") or by hand in the ledger's posting
// window. Controls: T_KsiegPrzOBLIGFRM.form.
#include <memory>

#include "ui/Form.h"

namespace konta {
class OsobyDS;
class TKsiegowanie;
}  // namespace konta
namespace kyutils {
class TMyIni;
}
namespace ui {
class Button;
class DateTimePicker;
class Edit;
class Label;
class Memo;
class Panel;
}  // namespace ui
class TNumEdit;

namespace vxl {

class KsiegPrzOBLIGCtrl;
class Przelew;
class T_ListaPrzFRM;

class T_KsiegPrzOBLIGFRM : public ui::Form {
public:
    explicit T_KsiegPrzOBLIGFRM(ui::Component* owner = nullptr);
    ~T_KsiegPrzOBLIGFRM() override;

    void setId(int id);
    void setPrzelew(const Przelew* line);
    void setKsg(konta::TKsiegowanie* ksg);

    // Fills the dues, the account header, the totals and the dates, then shows the dialog.
    int ShowModal() override;

    void FormClose(ui::Component*, ui::CloseAction& action);
    void bbCancelClick(ui::Component*);
    void bbWriteClick(ui::Component*);
    void BitBtn1Click(ui::Component*);
    void FormKeyPress(ui::Component*, char32_t& key);

    KsiegPrzOBLIGCtrl& ctrl() { return *ctrl_; }
    // Postings the manual booking wrote while the dialog was shown.
    int zapisaneRecznie() const { return zapisaneRecznie_; }

    ui::Panel* paTop;
    ui::Panel* paMiddle;
    ui::Panel* paLista;
    ui::Panel* paBottom;
    ui::DateTimePicker* m_DataKsgDTP;
    ui::Edit* m_DataWykED;
    ui::Edit* m_KontoED;
    ui::Edit* m_NazwaED;
    ui::Memo* m_AdresMM;
    TNumEdit* m_OdsetkiNE;
    TNumEdit* m_KosztyNE;
    TNumEdit* m_RazemNE;
    ui::Button* bbCancel;
    ui::Button* bbWrite;
    ui::Button* BitBtn1;
    T_ListaPrzFRM* m_ListaPrzFRM = nullptr;

private:
    void przygotuj();

    std::unique_ptr<KsiegPrzOBLIGCtrl> ctrl_;
    int zapisaneRecznie_ = 0;
    std::unique_ptr<konta::OsobyDS> osoby_;
    std::unique_ptr<kyutils::TMyIni> ini_;
};

}  // namespace vxl
