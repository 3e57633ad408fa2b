#include "Obligon/KSIEGOWY/KSG_WPLAT/ODPUMNAL/OdpUmNalCtrl.h"

#include "Obligon/KSIEGOWY/FRAMES/LISTANAL/T_ListaNalFRA.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ODPUMNAL/OdpUmNalCommit.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ODPUMNAL/T_OdpUmNalFRM.h"
#include "data/Field.h"
#include "manager/config/VKException.h"
#include "ui/Button.h"

namespace ksiegowy {

OdpUmNalCtrl::OdpUmNalCtrl() : okno_(std::make_unique<T_OdpUmNalFRM>()), commit_(std::make_unique<OdpUmNalCommit>()) {
    okno_->bbWrite->OnClick = [this](ui::Component*) { write(); };
}

OdpUmNalCtrl::~OdpUmNalCtrl() = default;

int OdpUmNalCtrl::execute() {
    data::ClientDataSet& t = okno_->m_ListaNalFRA->m_WplCD;
    okno_->m_ListaNalFRA->fillDataSet(ksg_);
    okno_->setDataWyk(ksg_.GetDataWyk());
    okno_->setDataKsg(ksg_.GetDataKsg());
    okno_->setRodzajPO(ksg_.GetRodzajPO());
    okno_->setTyp();
    m_WplCDAfterPost(t);
    t.AfterPost = [this](data::DataSet& ds) { m_WplCDAfterPost(ds); };
    t.First();
    return okno_->ShowModal();
}

void OdpUmNalCtrl::m_WplCDAfterPost(data::DataSet& ds) {
    mng::guardAsDefault("Obligon\\KSIEGOWY\\KSG_WPLAT\\ODPUMNAL\\OdpUmNalCtrl", "OdpUmNalCtrl::m_WplCDAfterPost",
                        "void __fastcall OdpUmNalCtrl::m_WplCDAfterPost(TDataSet *DataSet)", 116, [&] {
                            const data::Bookmark poz = ds.GetBookmark();
                            ds.DisableControls();
                            core::Currency suma;
                            for (ds.First(); !ds.Eof(); ds.Next())
                                if (ds.FieldByName("WYBOR").AsString() == "T") suma += ds.FieldByName("KWOTA").AsCurrency();
                            if (poz.valid()) ds.GotoBookmark(poz);
                            ds.EnableControls();
                            okno_->setSuma(suma);
                        });
}

void OdpUmNalCtrl::write() {
    ksg_.SetRodzajPO(okno_->getRodzajPO());
    ksg_.setTyp(okno_->getTyp().at(0));
    ksg_.SetDataKsg(okno_->getDataKsg());
    ksg_.SetDataWyk(okno_->getDataWyk());
    T_ListaNalFRA& lista = *okno_->m_ListaNalFRA;
    if (commit_->commit(ksg_, lista.m_WplCD, lista.getKalkKK())) {
        okno_->SetModalResult(ui::mrOk);
    } else if (commit_->naleznosciZmienione()) {
        lista.fillDataSet(ksg_);
        m_WplCDAfterPost(lista.m_WplCD);
    }
}

}  // namespace ksiegowy
