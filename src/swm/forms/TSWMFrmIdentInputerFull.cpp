#include "swm/forms/TSWMFrmIdentInputerFull.h"

#include <utility>

#include "core/Convert.h"
#include "manager/formatki/TMessageDlg.h"
#include "swm/InterfacesMan.h"
#include "swm/IdentInputerState.h"
#include "swm/forms/IdentInputerMakers.h"
#include "swm/forms/TSWMFrmIdentInputer.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/FormLoader.h"
#include "ui/Panel.h"

VELMORA_FORM(TSWMFrmIdentInputerFull);

namespace swm {

TSWMFrmIdentInputerFull::TSWMFrmIdentInputerFull(ui::Component* owner) : ui::Frame(owner)
{
    registerIdentInputerMakers();
    ui::FormBinder b;
    b.member(gbSystem, "gbSystem")
        .member(gbKonto, "gbKonto")
        .member(cbSystem, "cbSystem")
        .handler("cbSystemChange", this, &TSWMFrmIdentInputerFull::cbSystemChange)
        .handler("cbSystemKeyPress", this, &TSWMFrmIdentInputerFull::cbSystemKeyPress)
        .handler("FrameExit", this, &TSWMFrmIdentInputerFull::FrameExit);
    ui::LoadForm(*this, velmora_forms::TSWMFrmIdentInputerFull, b);
    setters_.add<mng::ControlSetterEN<ui::ComboBox>>(cbSystem);
    combo_ = std::make_unique<SysInterfaces::Combo>(cbSystem);
    combo_->refresh();
    try {
        const IdentInputerState state = loadIdentInputerState(currentSystemID());
        if (state.getFrameSysID().isDefined())
            selectSystem(state.getFrameSysID());
        if (state.getKontoID().isDefined() && input_)
            input_->displayKontoID(state.getKontoID());
    } catch (...) {
        // A first start finds nothing stored; the pane starts on the first entry.
    }
    if (cbSystem->ItemIndex() < 0) {
        combo_->selectFirst();
        replaceInput();
    }
}

TSWMFrmIdentInputerFull::~TSWMFrmIdentInputerFull()
{
    if (destroyedHook_)
        std::exchange(destroyedHook_, nullptr)();
    if (remembered_.isDefined())
        saveIdentInputerState(currentSystemID(), remembered_, input_ ? input_->getSysID() : mng::SysID());
    delete input_;
    input_ = nullptr;
    for (TSWMFrmIdentInputer* old : retired_)
        delete old;
    if (ownsEvent_)
        delete event_;
}

void TSWMFrmIdentInputerFull::place(ui::Control* parent, int left, int top)
{
    if (parent == Parent())
        return;
    detachInput();
    SetAlign(ui::Align::None);
    SetLeft(left);
    SetTop(top);
    SetParent(parent);
    attachInput();
}

void TSWMFrmIdentInputerFull::setEvent(FrmIdentInputerFullEvent* event, bool owns)
{
    if (ownsEvent_ && event_ != event)
        delete event_;
    event_ = event;
    ownsEvent_ = owns;
}

KontoID TSWMFrmIdentInputerFull::getKontoID()
{
    return input_ ? input_->getEnteredKontoID() : KontoID(selectedSystem(), -1);
}

mng::SysID TSWMFrmIdentInputerFull::selectedSystem() const { return combo_->getSelected(); }

void TSWMFrmIdentInputerFull::selectSystem(mng::SysID system)
{
    combo_->select(system);
    replaceInput();
}

void TSWMFrmIdentInputerFull::setSystem(mng::SysID system, bool locked)
{
    selectSystem(system);
    setters_.setMode(locked ? 'V' : 'E');
    locked_ = locked;
}

void TSWMFrmIdentInputerFull::setKontoID(const KontoID& konto, bool remember)
{
    selectSystem(konto.getSysID());
    if (input_)
        input_->identEdit()->SetCaption(core::IntToStr(konto.getElementID()));
    if (remember)
        remembered_ = konto;
}

bool TSWMFrmIdentInputerFull::isFocused() const
{
    return Focused() || cbSystem->Focused() || (input_ && input_->isFocused());
}

void TSWMFrmIdentInputerFull::focusControl()
{
    if (Parent() && input_)
        input_->focusInput();
}

void TSWMFrmIdentInputerFull::kontoSelected(const KontoID& konto)
{
    if (event_)
        event_->kontoSelected(konto);
    remembered_ = konto;
}

bool TSWMFrmIdentInputerFull::handleKey(char32_t& key)
{
    dropRetired();
    if (!event_)
        return false;
    std::string text;
    mng::SysID system = input_ ? input_->getSysID() : selectedSystem();
    if (!event_->translateKey(key, text, system))
        return false;
    key = 0;
    if (!text.empty()) {
        // The input whose edit got the key may be replaced now: it goes after the key.
        inKey_ = true;
        try {
            selectSystem(system);
        } catch (...) {
            inKey_ = false;
            throw;
        }
        inKey_ = false;
        if (input_)
            input_->setIdentText(text, true);
    }
    return true;
}

void TSWMFrmIdentInputerFull::replaceInput()
{
    // No input shown counts as system 0: nothing to replace when none is selected.
    const mng::SysID system = selectedSystem();
    const mng::SysID previous = input_ ? input_->getSysID() : mng::SysID(0);
    if (previous == system)
        return;
    // A system whose tables this database lacks (its input reads them when made) is refused
    // plainly and the combo goes back to the system shown.
    TSWMFrmIdentInputer* made = nullptr;
    if (system.getID() != 0) {
        try {
            made = InterfacesMan::instance().createIdentInputer(system);
        } catch (const std::exception&) {
            const std::string name = cbSystem->Text();
            if (previous.getID() != 0)
                combo_->select(previous);
            else
                cbSystem->SetItemIndex(-1);
            mng::showError("Konta systemu \"" + name + "\" nie są dostępne w tej bazie danych.", "Konta wymiarowe");
            return;
        }
    }
    if (!inKey_)
        dropRetired();
    // The focus stays in the pane when the input that had it goes.
    const bool hadFocus = input_ && input_->ContainsFocus();
    if (input_) {
        detachInput();
        TSWMFrmIdentInputer* old = std::exchange(input_, nullptr);
        if (inKey_)
            retired_.push_back(old);
        else
            delete old;
    }
    // A system the combo does not list (none selected) leaves the pane without an input.
    if (system.getID() == 0)
        return;
    input_ = made;
    if (input_) {
        input_->setFull(this);
        attachInput();
        if (hadFocus)
            input_->focusInput();
    }
}

void TSWMFrmIdentInputerFull::dropRetired()
{
    for (TSWMFrmIdentInputer* old : retired_)
        delete old;
    retired_.clear();
}

void TSWMFrmIdentInputerFull::detachInput()
{
    if (!input_)
        return;
    if (Parent() && event_)
        event_->inputDetached(input_->getSysID());
    input_->PlaceInto(nullptr, ui::Align::None);
}

void TSWMFrmIdentInputerFull::attachInput()
{
    if (!input_)
        return;
    input_->PlaceInto(gbKonto, ui::Align::Client);
    if (Parent() && event_)
        event_->inputAttached(input_->getSysID());
}

void TSWMFrmIdentInputerFull::cbSystemChange(ui::Component*) { replaceInput(); }

void TSWMFrmIdentInputerFull::cbSystemKeyPress(ui::Component*, char32_t& key)
{
    if (handleKey(key))
        return;
    if (key == U'\r') {
        key = 0;
        if (ui::Form* form = ParentForm())
            form->SelectNext(cbSystem, true, true);
    }
}

void TSWMFrmIdentInputerFull::FrameExit(ui::Component*)
{
    if (event_ && !event_->canLeave())
        focusControl();
}

}  // namespace swm
