#pragma once
// What the lease and perpetual-usufruct previews (TSWMDisplayKontoLE, TSWMDisplayKontoPU)
// share: the contract's stream on dsKonto, the instalments' and invoices' tabs, the owners'
// and invoices' grids, the contract's current main owner, the first tab on showing, and
// Enter in a year edit left to that edit.
#include <memory>
#include <string>

#include "data/DataSource.h"
#include "swm/forms/TSWMDisplayKonto.h"

namespace mng {
class StreamDB;
}
namespace nms {
class Podmiot;
}
namespace ui {
class FormBinder;
class TabSheet;
}  // namespace ui

namespace swm {

class TSWMFrmListaFaktur;
class TSWMFrmListaPlat;

class TSWMDisplayKontoUm : public TSWMDisplayKonto {
public:
    ~TSWMDisplayKontoUm() override;

    void FormShow(ui::Component* sender);
    // Enter moves to the next control, except in a year edit, which lists that year.
    void FormKeyPressRok(ui::Component* sender, char32_t& key);

protected:
    explicit TSWMDisplayKontoUm(ui::Component* owner);

    // tsRaty, tsFaktury, dsKonto and FormShow, into the dialog's binder.
    void wiazWspolne(ui::FormBinder& b);
    // After the description is loaded: the contract's stream on dsKonto.
    void otworzStrumien();
    // The owners' grid on the tab given and the invoices' grid on tsFaktury.
    void wstawPlatnikow(ui::TabSheet* tsOsoby);
    // The current main owner the statement (bound to the account) names; a contract without
    // one raises `brak` from `zrodlo` and `funkcja`.
    static nms::Podmiot glownyPodmiot(const std::string& sql, const char* brak, const char* zrodlo,
                                      const char* funkcja);

    ui::TabSheet* tsRaty = nullptr;
    ui::TabSheet* tsFaktury = nullptr;
    TSWMFrmListaPlat* frmListaPlat = nullptr;
    TSWMFrmListaFaktur* frmListaFaktur = nullptr;
    data::DataSource dsKonto;
    std::unique_ptr<mng::StreamDB> stream_;
};

}  // namespace swm
