/*
 * Wraps an identifier input in a frame and translates between the ledger's two-number account ids
 * and the input's EntityID, passing observers, system and focus on to that input.
 */
#include "konta/GUI/T_WyborKontaFR.h"

#include "ui/FormLoader.h"
#include "utils/kyutils/TMyIni.h"

VELMORA_FORM(T_WyborKontaFR);

namespace obgui {

T_WyborKontaFR::T_WyborKontaFR(ui::Component* owner) : ui::Frame(owner)
{
    ui::FormBinder b;
    // Registered before LoadForm, which receives the binder as an argument.
    b.handler("FrameEnter", this, &T_WyborKontaFR::FrameEnter);
    ui::LoadForm(*this, velmora_forms::T_WyborKontaFR, b);
    ini_ = std::make_unique<kyutils::TMyIni>();
    inputer_ = swm::IdentInputer::create(this);
}

T_WyborKontaFR::~T_WyborKontaFR() = default;

void T_WyborKontaFR::show() { SetVisible(true); }

void T_WyborKontaFR::addObserver(swm::IdentInputer::Observer* observer) { inputer_->addObserver(observer); }

void T_WyborKontaFR::removeObserver(swm::IdentInputer::Observer* observer) { inputer_->removeObserver(observer); }

konta::TIdKW T_WyborKontaFR::getIdKW() const
{
    const mng::EntityID id = inputer_->getKontoID();
    if (!id.isDefined())
        return konta::TIdKW(-1, -1);
    return konta::TIdKW(id.getSysID().getID(), id.getElementID());
}

void T_WyborKontaFR::focusInput()
{
    ui::Control* input = inputer_->input();
    // Focus moves only when the input control exists and already sits in a parent; otherwise the
    // call does nothing.
    if (input && input->Parent())
        inputer_->setFocus();
}

void T_WyborKontaFR::setSystem(mng::SysID system) { inputer_->setSystem(system); }

void T_WyborKontaFR::setIdKW(const konta::TIdK& id)
{
    // The system goes first and the account second, the order in which getIdKW takes the EntityID
    // apart.
    inputer_->setKontoID(mng::EntityID(mng::SysID(id.getId1()), id.getId2()), true);
}

void T_WyborKontaFR::FrameEnter(ui::Component*)
{
    if (!inputer_->hasFocus())
        focusInput();
}

}  // namespace obgui
