#include "Obligon/KSIEGOWY/KSG_WPLAT/UODRNAL/UOdrNalCtrl.h"

#include <string>

#include "Obligon/KSIEGOWY/FRAMES/LISTANAL/T_ListaNalFRA.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/UODRNAL/T_UOdrEditFRM.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/UODRNAL/T_UOdrNalFRM.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/UODRNAL/UOdrNalCommit.h"
#include "data/Field.h"
#include "manager/config/VKException.h"
#include "ui/Button.h"

namespace ksiegowy {

namespace {

const char* const uOdrNalCtrlZrodlo = "Obligon\\KSIEGOWY\\KSG_WPLAT\\UODRNAL\\UOdrNalCtrl";
const char* const uOdrNalDomyslne = "WARTOŚCI DOMYŚLNE";

// Σ KWOTA over the rows (only the ticked ones when asked), the current row kept.
core::Currency uOdrNalSuma(data::DataSet& ds, bool tylkoWybrane) {
    core::Currency suma;
    if (!ds.Active()) return suma;
    const data::Bookmark poz = ds.GetBookmark();
    ds.DisableControls();
    for (ds.First(); !ds.Eof(); ds.Next())
        if (!tylkoWybrane || ds.FieldByName("WYBOR").AsString() == "T") suma += ds.FieldByName("KWOTA").AsCurrency();
    if (poz.valid()) ds.GotoBookmark(poz);
    ds.EnableControls();
    return suma;
}

}  // namespace

UOdrNalCtrl::UOdrNalCtrl() : okno_(std::make_unique<T_UOdrNalFRM>()), commit_(std::make_unique<UOdrNalCommit>()) {
    okno_->bbWrite->OnClick = [this](ui::Component*) { commit(); };
    okno_->m_DodajBB->OnClick = [this](ui::Component*) { m_DodajBBClick(); };
    okno_->m_EdytujBB->OnClick = [this](ui::Component*) { m_EdytujBBClick(); };
    okno_->m_UsunBB->OnClick = [this](ui::Component*) { m_UsunBBClick(); };
}

UOdrNalCtrl::~UOdrNalCtrl() = default;

int UOdrNalCtrl::run() {
    T_UOdrNalFRM& w = *okno_;
    data::ClientDataSet& lista = w.m_ListaNalFRA->m_WplCD;
    w.m_ListaNalFRA->fillDataSet(ksg_);
    w.setDataKsg(ksg_.GetDataKsg());
    const std::string typ = ini_.readString(uOdrNalDomyslne, "Typ odroczenia", "O");
    w.setTyp(!typ.empty() && typ[0] == 'M' ? 'M' : 'O');
    w.setRodzajOdpUm(ini_.readInteger(uOdrNalDomyslne, "Rodzaj odpisu odroczenia", -1));
    w.setRodzajPrz(ini_.readInteger(uOdrNalDomyslne, "Rodzaj przypisu odroczenia", -1));
    m_WplCDAfterPost(lista);
    m_OdrCDAfterPost(w.m_OdrCD);
    lista.AfterPost = [this](data::DataSet& ds) { m_WplCDAfterPost(ds); };
    w.m_OdrCD.AfterPost = [this](data::DataSet& ds) { m_OdrCDAfterPost(ds); };
    w.m_OdrCD.AfterDelete = [this](data::DataSet& ds) { m_OdrCDAfterPost(ds); };
    lista.First();
    const int wynik = w.ShowModal();
    ini_.writeString(uOdrNalDomyslne, "Typ odroczenia", std::string(1, w.getTyp()));
    ini_.writeInteger(uOdrNalDomyslne, "Rodzaj przypisu odroczenia", w.getRodzajPrz());
    ini_.writeInteger(uOdrNalDomyslne, "Rodzaj odpisu odroczenia", w.getRodzajOdpUm());
    // The next deferral numbers its new charges from 1.
    ini_.writeInteger("UOdrEditFRM", "RATA", 0);
    return wynik;
}

void UOdrNalCtrl::m_WplCDAfterPost(data::DataSet& ds) {
    mng::guardAsDefault(uOdrNalCtrlZrodlo, "UOdrNalCtrl::m_WplCDAfterPost",
                        "void __fastcall UOdrNalCtrl::m_WplCDAfterPost(TDataSet *DataSet)", 172, [&] {
                            okno_->setSumaNal(uOdrNalSuma(ds, true));
                            checkKwoty();
                        });
}

void UOdrNalCtrl::m_OdrCDAfterPost(data::DataSet& ds) {
    mng::guardAsDefault(uOdrNalCtrlZrodlo, "UOdrNalCtrl::m_OdrCDAfterPost",
                        "void __fastcall UOdrNalCtrl::m_WplCDAfterPost(TDataSet *DataSet)", 200, [&] {
                            okno_->setSumaNal2(uOdrNalSuma(ds, false));
                            checkKwoty();
                        });
}

void UOdrNalCtrl::checkKwoty() {
    mng::guardAsDefault(uOdrNalCtrlZrodlo, "UOdrNalCtrl::checkKwoty", "void __fastcall UOdrNalCtrl::checkKwoty(void)", 235,
                        [&] {
                            const core::Currency nowe = okno_->getSumaNal2();
                            // After the write nothing more is written from this window.
                            okno_->bbWrite->SetEnabled(!zapisano_ && okno_->getSumaNal() == nowe &&
                                                       nowe > core::Currency());
                        });
}

void UOdrNalCtrl::commit() {
    mng::guardAsDefault(
        uOdrNalCtrlZrodlo, "UOdrNalCtrl::commit", "void __fastcall T_UOdrNalFRM::bbWriteClick(TObject *Sender)", 89, [&] {
            if (zapisano_) return;
            T_UOdrNalFRM& w = *okno_;
            konta::TKsiegowanie odpis(ksg_);
            odpis.setTyp(w.getTyp());
            odpis.SetRodzajPO(w.getRodzajOdpUm());
            odpis.SetDataKsg(w.getDataKsg());
            konta::TKsiegowanie przypis(odpis);
            przypis.setTyp('P');
            przypis.SetRodzajPO(w.getRodzajPrz());
            T_ListaNalFRA& lista = *w.m_ListaNalFRA;
            if (commit_->commit(odpis, lista.m_WplCD, lista.getKalkKK(), przypis, w.m_OdrCD)) {
                zapisano_ = true;
                w.bbWrite->SetEnabled(false);
                w.SetModalResult(ui::mrOk);
            } else if (commit_->naleznosciZmienione()) {
                lista.fillDataSet(ksg_);
                m_WplCDAfterPost(lista.m_WplCD);
            }
        });
}

void UOdrNalCtrl::edytuj(bool nowy) {
    T_UOdrNalFRM& w = *okno_;
    data::ClientDataSet& t = w.m_OdrCD;
    if (nowy)
        t.Append();
    else if (t.IsEmpty())
        return;
    else
        t.Edit();
    T_UOdrEditFRM dlg(okno_.get());
    dlg.setDataSet(&t);
    dlg.setIdKontaW(ksg_.getIdKW().getId2());
    dlg.setIdSystemu(ksg_.getIdKW().getId1());
    dlg.setRodzajPO(w.getRodzajPrz());
    int wynik = ui::mrCancel;
    try {
        wynik = dlg.ShowModal();
    } catch (...) {
        t.Cancel();
        throw;
    }
    if (wynik == ui::mrOk)
        t.Post();
    else
        t.Cancel();
}

void UOdrNalCtrl::m_DodajBBClick() { edytuj(true); }
void UOdrNalCtrl::m_EdytujBBClick() { edytuj(false); }

void UOdrNalCtrl::m_UsunBBClick() {
    data::ClientDataSet& t = okno_->m_OdrCD;
    if (t.Active() && !t.IsEmpty()) t.Delete();
}

}  // namespace ksiegowy
