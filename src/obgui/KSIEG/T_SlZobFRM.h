#pragma once
// The dictionary of the ledger's liabilities (VK_ZOBOW): each with its short and full name,
// the interest-rate table its interest is computed from, the rounding of that interest,
// the least interest charged and whether it bears VAT. Liabilities are added and changed in
// memory and written all together by "Zapisz", which refuses an incomplete one; the ledger
// then reads the dictionary anew. Controls: T_SlZobFRM.form.
#include <memory>

#include "baseforms/T_FEDITONE.h"
#include "data/DataSource.h"

namespace mng {
class StreamDB;
}
namespace ui {
class DBCheckBox;
class DBEdit;
class DBGrid;
class DBLookupComboBox;
class GroupBox;
}  // namespace ui

namespace obgui {

class T_SlZobFRM : public T_FEDITONE {
public:
    explicit T_SlZobFRM(ui::Component* owner = nullptr);
    ~T_SlZobFRM() override;

    // Reads the liabilities and the rate tables, then shows the window.
    int ShowModal() override;
    bool save() override;
    bool canCancel() override;
    bool canClose() override;

    mng::StreamDB& zobowiazania() { return *zobow_; }

    ui::DBGrid* dgrZobow;
    ui::GroupBox* gbZobow;
    ui::DBEdit* edIdZobow;
    ui::DBEdit* edNazwa;
    ui::DBEdit* edPelnaNazwa;
    ui::DBLookupComboBox* cbOdsetki;
    ui::DBEdit* edZaokr;
    ui::DBEdit* edOdsetkiOd;
    ui::DBCheckBox* ckVat;
    ui::Button* bbDodaj;

private:
    void bbDodajClick(ui::Component* sender);
    // Every row complete and its id unique; the first fault is shown and its row made current.
    bool sprawdz();
    bool zmiany();

    std::unique_ptr<mng::StreamDB> zobow_;
    std::unique_ptr<mng::StreamDB> stopy_;
    data::DataSource dsZobow;
    data::DataSource dsStopy;
};

}  // namespace obgui
