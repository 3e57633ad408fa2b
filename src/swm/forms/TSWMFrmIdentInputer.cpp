/*
 * Turns the text of an edit into an account id and steps or searches from it. The step actions ask
 * the subclass for the neighbouring id and merely change the edit and the buttons, while aciSelect
 * resolves the text through findKontoID() and hands a defined result to the surrounding pane.
 * Searches share one selection dialog, which gets a new search frame and a list each time. The
 * key-down handler leaves a flag for the key-press handler, so the two work as a pair.
 */
#include "swm/forms/TSWMFrmIdentInputer.h"

#include <charconv>

#include "core/Convert.h"
#include "core/Text.h"
#include "manager/formatki/TMessageDlg.h"
#include "swm/forms/TSWMFrmIdentInputerFull.h"
#include "swm/forms/TSWMFrmListaKont.h"
#include "swm/forms/TSWMFrmQueryBuilder.h"
#include "swm/forms/TSWMSelectKontoDlg.h"
#include "ui/Action.h"
#include "ui/Button.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"
#include "ui/Panel.h"

VELMORA_FORM(TSWMFrmIdentInputer);

namespace swm {

// The whole trimmed text has to be one int: " 123 " gives 123, while "", "12a", "+5" and a number
// too large for int give -1. A leading minus is read as part of the number.
int identNumber(const std::string& text)
{
    const std::string t = core::Trim(text);
    int v = -1;
    const char* end = t.data() + t.size();
    auto [p, ec] = std::from_chars(t.data(), end, v);
    if (t.empty() || ec != std::errc() || p != end)
        return -1;
    return v;
}

TSWMFrmIdentInputer::TSWMFrmIdentInputer(ui::Component* owner) : ui::Frame(owner)
{
    ui::FormBinder b;
    b.member(edIdent, "edIdent")
        .member(paButtons, "paButtons")
        .member(aclActions, "aclActions")
        .member(aciFirst, "aciFirst")
        .member(aciPrior, "aciPrior")
        .member(aciNext, "aciNext")
        .member(aciLast, "aciLast")
        .member(aciSelect, "aciSelect")
        .member(aciPodmiot, "aciPodmiot")
        .member(aciAdresNier, "aciAdresNier")
        .member(sbSelect, "sbSelect")
        .member(sbFirst, "sbFirst")
        .member(sbPrior, "sbPrior")
        .member(sbNext, "sbNext")
        .member(sbLast, "sbLast")
        .member(sbPodmiot, "sbPodmiot")
        .handler("aciFirstExecute", this, &TSWMFrmIdentInputer::aciFirstExecute)
        .handler("aciPriorExecute", this, &TSWMFrmIdentInputer::aciPriorExecute)
        .handler("aciNextExecute", this, &TSWMFrmIdentInputer::aciNextExecute)
        .handler("aciLastExecute", this, &TSWMFrmIdentInputer::aciLastExecute)
        .handler("aciSelectExecute", this, &TSWMFrmIdentInputer::aciSelectExecute)
        .handler("edIdentKeyDown", this, &TSWMFrmIdentInputer::edIdentKeyDown)
        .handler("edIdentKeyPress", this, &TSWMFrmIdentInputer::edIdentKeyPress);
    ui::LoadForm(*this, velmora_forms::TSWMFrmIdentInputer, b);
    // Created without an owner, so the unique_ptr alone decides when the dialog goes; the
    // destructor depends on that.
    dialog_ = std::make_unique<TSWMSelectKontoDlg>(nullptr);
}

TSWMFrmIdentInputer::~TSWMFrmIdentInputer()
{
    // The dialog lets go of the input's own list before the list goes.
    dialog_.reset();
    delete lista_;
}

KontoID TSWMFrmIdentInputer::getKontoID() { return KontoID(getSysID(), identNumber(edIdent->Caption())); }

// The qualified call skips overrides of getKontoID(), so a subclass that wants its own reading
// here must override this method too.
KontoID TSWMFrmIdentInputer::getEnteredKontoID() { return TSWMFrmIdentInputer::getKontoID(); }

bool TSWMFrmIdentInputer::isFocused() const { return Focused() || edIdent->Focused(); }

void TSWMFrmIdentInputer::displayKontoID(const KontoID& konto) { setKontoID(konto); }

void TSWMFrmIdentInputer::setKontoID(const KontoID& konto)
{
    edIdent->SetCaption(konto.isDefined() ? core::IntToStr(konto.getElementID()) : std::string());
}

// Does nothing without a pane or with an undefined id, so callers need not check either.
void TSWMFrmIdentInputer::notifyFull(const KontoID& konto)
{
    if (full_ && konto.isDefined())
        full_->kontoSelected(konto);
}

void TSWMFrmIdentInputer::setNavigationState(bool atFirst, bool atLast)
{
    aciFirst->SetEnabled(!atFirst);
    aciPrior->SetEnabled(!atFirst);
    aciNext->SetEnabled(!atLast);
    aciLast->SetEnabled(!atLast);
}

void TSWMFrmIdentInputer::showMessage(const std::string& text)
{
    mng::showInfo(text, "Określanie identyfikatora konta");
}

void TSWMFrmIdentInputer::showNotFound()
{
    showMessage("Nie zostało znalezione żadne konto o podanym identyfikatorze");
}

// Takes ownership and deletes the former list. Passing the list already held must return early, or
// it would be deleted and then kept.
void TSWMFrmIdentInputer::setListaKont(TSWMFrmListaKont* list)
{
    if (list == lista_)
        return;
    // The dialog may still hold the old list from an earlier search, so it is detached before the
    // delete.
    if (lista_ && dialog_->listaKont() == lista_)
        dialog_->setListaKont(nullptr, false);
    delete lista_;
    lista_ = list;
}

KontoID TSWMFrmIdentInputer::searchWith(TSWMFrmQueryBuilder* query, TSWMFrmListaKont* list, const std::string& text)
{
    dialog_->setQueryBuilder(query);
    // The flag true passes the list's ownership to the dialog; the overload below passes false
    // because lista_ stays with the input.
    dialog_->setListaKont(list, true);
    return dialog_->execute(text);
}

KontoID TSWMFrmIdentInputer::searchWith(TSWMFrmQueryBuilder* query, const std::string& text)
{
    dialog_->setQueryBuilder(query);
    dialog_->setListaKont(lista_, false);
    return dialog_->execute(text);
}

// An undefined result, such as a search that chose nothing, leaves the typed text as it was and
// does not reach the pane.
void TSWMFrmIdentInputer::show(const KontoID& konto)
{
    if (!konto.isDefined())
        return;
    setKontoID(konto);
    notifyFull(konto);
}

void TSWMFrmIdentInputer::searchAndApply(TSWMFrmQueryBuilder* query, TSWMFrmListaKont* list, const std::string& text)
{
    show(searchWith(query, list, text));
}

void TSWMFrmIdentInputer::searchAndApply(TSWMFrmQueryBuilder* query, const std::string& text)
{
    show(searchWith(query, text));
}

void TSWMFrmIdentInputer::setIdentText(const std::string& text, bool load)
{
    edIdent->SetCaption(text);
    // Goes through the action, so loading from code takes the same path as Enter in the edit.
    if (load)
        aciSelect->Execute();
}

void TSWMFrmIdentInputer::focusInput()
{
    if (Parent() && edIdent->CanFocus())
        edIdent->SetFocus();
}

// Unlike the prior and next steps, this writes the result unchecked, so an undefined id empties
// the edit.
void TSWMFrmIdentInputer::aciFirstExecute(ui::Component*)
{
    setKontoID(firstKontoID());
    setNavigationState(true, false);
}

// No usable id in the edit means a jump to the first account. Otherwise an undefined or unchanged
// answer marks the start: from 5, an answer of 3 leaves the back buttons enabled, while 5 or
// nothing disables them and keeps 5 shown.
void TSWMFrmIdentInputer::aciPriorExecute(ui::Component*)
{
    const KontoID current = getKontoID();
    KontoID found;
    bool atFirst = true;
    if (current.isDefined()) {
        found = priorKontoID(current);
        atFirst = !found.isDefined() || found == current;
    } else {
        found = firstKontoID();
    }
    if (found.isDefined())
        setKontoID(found);
    setNavigationState(atFirst, false);
}

// Mirrors the prior step, but with no usable id it goes to the last account and disables the
// forward buttons.
void TSWMFrmIdentInputer::aciNextExecute(ui::Component*)
{
    const KontoID current = getKontoID();
    KontoID found;
    bool atLast = true;
    if (current.isDefined()) {
        found = nextKontoID(current);
        atLast = !found.isDefined() || found == current;
    } else {
        found = lastKontoID();
    }
    if (found.isDefined())
        setKontoID(found);
    setNavigationState(false, atLast);
}

void TSWMFrmIdentInputer::aciLastExecute(ui::Component*)
{
    setKontoID(lastKontoID());
    setNavigationState(false, true);
}

void TSWMFrmIdentInputer::aciSelectExecute(ui::Component*)
{
    if (core::Trim(edIdent->Caption()).empty()) {
        showMessage("Wyszukiwanie konta nie zostanie przeprowadzone, ponieważ nie wprowadzono żadnego identyfikatora");
        return;
    }
    show(findKontoID());
}

// Keypad plus runs next and minus prior; with Ctrl they run last and first. altStep_ is true just
// while the action runs, so the subclass's step methods can ask isAltStep().
void TSWMFrmIdentInputer::edIdentKeyDown(ui::Component*, int& key, ui::ShiftState shift)
{
    keyStep_ = false;
    if (key == ui::VK_ADD || key == ui::VK_SUBTRACT) {
        const bool ctrl = (shift & ui::ssCtrl) != 0;
        ui::Action* step = key == ui::VK_ADD ? (ctrl ? aciLast : aciNext) : (ctrl ? aciFirst : aciPrior);
        altStep_ = (shift & ui::ssAlt) != 0;
        try {
            step->Execute();
        } catch (...) {
            // When a step fails, the Alt mark must not linger and the key's character must still
            // be swallowed, so both flags are set before the error passes on.
            altStep_ = false;
            keyStep_ = true;
            throw;
        }
        keyStep_ = true;
    }
    altStep_ = false;
}

void TSWMFrmIdentInputer::edIdentKeyPress(ui::Component*, char32_t& key)
{
    // The plus or minus that has just stepped would otherwise be typed into the id. Next the pane
    // may take the key, and Enter loads only if the pane did not.
    if (keyStep_) {
        keyStep_ = false;
        key = 0;
        return;
    }
    if (full_ && full_->handleKey(key))
        return;
    if (key == U'\r') {
        key = 0;
        aciSelect->Execute();
    }
}

}  // namespace swm
