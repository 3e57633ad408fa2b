#include "swm/forms/KontaOsbKSG.h"

#include "swm/forms/TSWMFrmKontaOsbADM.h"
#include "swm/forms/TSWMFrmKontaOsbKSG.h"

namespace swm {

ui::Control* KontaOsbKSG::createDetail(ui::Component* owner, data::DataSource*)
{
    frame_ = new TSWMFrmKontaOsbKSG(owner);
    frame_->setSysID(system_);
    return frame_;
}

void KontaOsbKSG::onRecordChange(const ::OsobaID& osoba, const ::AdresID& adres)
{
    if (frame_)
        frame_->load(osoba.getValue(), adres.getValue());
}

void KontaOsbKSG::onSelect(const ::OsobaID&, const ::AdresID&)
{
    konto_ = frame_ ? frame_->getKontoID() : KontoID(system_, -1);
}

void KontaOsbKSG::onCancel() { konto_ = KontoID(system_, -1); }

void KontaOsbKSG::onEnter()
{
    if (frame_)
        frame_->setFocus();
}

ui::Control* KontaOsbADM::createDetail(ui::Component* owner, data::DataSource*)
{
    frame_ = new TSWMFrmKontaOsbADM(owner);
    return frame_;
}

void KontaOsbADM::onRecordChange(const ::OsobaID& osoba, const ::AdresID& adres)
{
    if (frame_)
        frame_->load(osoba.getValue(), adres.getValue());
}

void KontaOsbADM::onSelect(const ::OsobaID&, const ::AdresID&)
{
    konto_ = frame_ ? frame_->getKontoID() : KontoID();
}

void KontaOsbADM::onCancel() { konto_ = KontoID(konto_.getSysID(), -1); }

void KontaOsbADM::onEnter()
{
    if (frame_)
        frame_->setFocus();
}

}  // namespace swm
