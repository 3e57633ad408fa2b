#pragma once
// The preview of one local-fees account: liability, number, range and category, the main
// payer with the address, the instalments (rows of one year on one background), payers and
// documents.
// Controls: TSWMDisplayKontoCF.form, TSWMFrmListaRatCF.form, TSWMFrmListaDokumCF.form.
#include <memory>
#include <string>

#include "data/DataSource.h"
#include "swm/forms/TSWMDisplayKonto.h"
#include "swm/forms/TSWMFrmGrid.h"

namespace mng {
class QueryDB;
class StreamDB;
}  // namespace mng
namespace ui {
class Edit;
class TabSheet;
}  // namespace ui

namespace swm {

// The instalments with the fee component each belongs to.
class TSWMFrmListaRatCF : public TSWMFrmListaRat {
public:
    explicit TSWMFrmListaRatCF(ui::Component* owner = nullptr);
};

class TSWMFrmListaDokumCF : public TSWMFrmGrid {
public:
    explicit TSWMFrmListaDokumCF(ui::Component* owner = nullptr);
};

class TSWMDisplayKontoCF : public TSWMDisplayKonto {
public:
    explicit TSWMDisplayKontoCF(ui::Component* owner = nullptr);
    ~TSWMDisplayKontoCF() override;
    void loadKonto(const KontoID& konto) override;
    void FormShow(ui::Component* sender);
    void frmListaRatdbgDataDrawColumnCell(ui::Component* sender, const ui::Rect& rect, int dataCol,
                                          ui::Column& column, ui::GridDrawState state);
    // The background of an instalment row of the year: even years near-white, odd light grey.
    static ui::Color tloRoku(int rok);

private:
    std::unique_ptr<mng::QueryDB> query_;
    std::unique_ptr<mng::StreamDB> stream_;
    data::DataSource dsKonto;
    TSWMFrmListaRatCF* frmListaRat = nullptr;
    TSWMFrmListaPlat* frmListaPlat = nullptr;
    TSWMFrmListaDokumCF* frmListaDokum = nullptr;
    TSWMFrmListaFaktur* frmListaFaktur = nullptr;
    ui::TabSheet* tsRaty = nullptr;
    ui::TabSheet* tsPlatnicy = nullptr;
    ui::TabSheet* tsDokumenty = nullptr;
    ui::TabSheet* tsFaktury = nullptr;
    ui::Edit* edAdres = nullptr;
    ui::Edit* edNazwa = nullptr;
};

// The preview as the display of system 22 (a maker already set stays).
void registerDisplayKontoCF();

}  // namespace swm
