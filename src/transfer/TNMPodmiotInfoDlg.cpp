#include "transfer/TNMPodmiotInfoDlg.h"

#include <memory>

#include "NOMARIS/Podmiot.h"
#include "ui/Button.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"
#include "ui/Panel.h"

VELMORA_FORM(TNMFramePodmiotAdr);
VELMORA_FORM(TNMPodmiotInfoDlg);

namespace nms {

TNMFramePodmiotAdr::TNMFramePodmiotAdr(ui::Component* owner) : TNMFramePodmiotBase(owner) {
    ui::FormBinder b;
    b.member(edMiejscowosc, "edMiejscowosc")
        .member(edTypUl, "edTypUl")
        .member(edUlica, "edUlica")
        .member(edDom, "edDom")
        .member(edLokal, "edLokal")
        .member(edKodP, "edKodP")
        .member(edPoczta, "edPoczta")
        .member(edGmina, "edGmina")
        .member(edPowiat, "edPowiat")
        .member(edWojewodztwo, "edWojewodztwo");
    ui::LoadForm(*this, velmora_forms::TNMFramePodmiotAdr, b);
}

void TNMFramePodmiotAdr::setPodmiot(const Podmiot& p) {
    edMiejscowosc->SetCaption(p.getMiasto().text());
    edTypUl->SetCaption(p.getTypUlicy().text());
    edUlica->SetCaption(p.getUlica().text());
    edDom->SetCaption(p.getDom().text());
    edLokal->SetCaption(p.getLokal().text());
    edKodP->SetCaption(p.getKod().text());
    edPoczta->SetCaption(p.getPoczta().text());
    edGmina->SetCaption(p.getGmina().text());
    edPowiat->SetCaption(p.getPowiat().text());
    edWojewodztwo->SetCaption(p.getWojewodztwo().text());
}

TNMPodmiotInfoDlg::TNMPodmiotInfoDlg(ui::Component* owner) : ui::Form(owner) {
    ui::FormBinder b;
    b.member(paDaneOsb, "paDaneOsb")
        .member(paDaneAdr, "paDaneAdr")
        .member(bbClose, "bbClose")
        .handler("FormShow", this, &TNMPodmiotInfoDlg::FormShow);
    ui::LoadForm(*this, velmora_forms::TNMPodmiotInfoDlg, b);
    frameAdr_ = new TNMFramePodmiotAdr(this);
}

TNMPodmiotInfoDlg::~TNMPodmiotInfoDlg() = default;

void TNMPodmiotInfoDlg::setPodmiot(const Podmiot& p) {
    if (frameOsb_) {
        frameOsb_->SetParent(nullptr);
        delete frameOsb_;
        frameOsb_ = nullptr;
    }
    std::unique_ptr<FactoryNM> factory(FactoryNM::create(p.getRodzajObslugiwany()));
    frameOsb_ = factory->createSummaryFrame(this);
    frameOsb_->SetParent(paDaneOsb);
    frameOsb_->SetAlign(ui::Align::Client);
    frameOsb_->showPodmiot(p);
    frameAdr_->SetParent(paDaneAdr);
    frameAdr_->SetAlign(ui::Align::Client);
    frameAdr_->setPodmiot(p);
    std::string caption = "Dane podmiotu";
    const mng::PodmiotID id = p.getPodmiotID();
    if (id.isDefined())
        caption += " (id osoby: " + std::to_string(id.getIdOsoby()) + ", id adresu: " +
                   std::to_string(p.getAdresId().getValue()) + ")";
    SetCaption(caption);
}

void TNMPodmiotInfoDlg::showPodmiot(const Podmiot& p) {
    setPodmiot(p);
    ShowModal();
}

void TNMPodmiotInfoDlg::FormShow(ui::Component*) { bbClose->SetFocus(); }

}  // namespace nms
