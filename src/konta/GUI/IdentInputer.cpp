/*
 * Lets a user enter an account as a system number and an identifier, and tells observers of the
 * choice. The two edits' captions hold the input, and getSystem and getKontoID parse them on each
 * call. A typed key goes to the observers first; if none consumes it, Enter sends the parsed
 * account to onSelect. When setSystem finds a different system, observers get a detach of the old
 * one, then an attach of the new.
 */
#include "konta/GUI/IdentInputer.h"

#include <algorithm>
#include <charconv>

#include "manager/config/SysRegistry.h"
#include "ui/Edit.h"
#include "ui/Label.h"
#include "ui/Panel.h"

namespace swm {

namespace {

IdentInputer::Creator& identCreator()
{
    static IdentInputer::Creator creator;
    return creator;
}

// Gives -1 unless the whole text is a number that fits an int: "12" gives 12, while "12a" and an
// empty text give -1.
int numberOf(const std::string& text)
{
    int v = -1;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    return ec == std::errc() && p == end ? v : -1;
}

}  // namespace

void IdentInputer::setCreator(Creator creator) { identCreator() = std::move(creator); }

std::unique_ptr<IdentInputer> IdentInputer::create(ui::Control* parent)
{
    if (identCreator())
        return identCreator()(parent);
    return std::make_unique<PlainIdentInputer>(parent);
}

PlainIdentInputer::PlainIdentInputer(ui::Control* parent)
{
    panel_ = new ui::Panel(parent, parent);
    panel_->SetName("paIdentInputer");
    panel_->SetBevelOuter(ui::BevelCut::None);
    panel_->SetBounds(0, 0, 360, 30);
    auto* laSystem = new ui::Label(panel_, panel_);
    laSystem->SetCaption("System:");
    laSystem->SetBounds(4, 7, 56, 17);
    edSystem_ = new ui::Edit(panel_, panel_);
    edSystem_->SetName("edSystem");
    edSystem_->SetBounds(62, 3, 60, 23);
    auto* laIdent = new ui::Label(panel_, panel_);
    laIdent->SetCaption("Konto:");
    laIdent->SetBounds(132, 7, 48, 17);
    edIdent_ = new ui::Edit(panel_, panel_);
    edIdent_->SetName("edIdent");
    edIdent_->SetBounds(182, 3, 170, 23);
    edIdent_->OnKeyPress = [this](ui::Component*, char32_t& key) { keyPress(key); };
    edIdent_->OnExit = [this](ui::Component*) { exitInput(); };
    edSystem_->OnExit = [this](ui::Component*) {
        const int s = numberOf(edSystem_->Caption());
        setSystem(mng::SysID(s < 0 ? 0 : s));
    };
}

PlainIdentInputer::~PlainIdentInputer() = default;

void PlainIdentInputer::addObserver(Observer* observer)
{
    if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void PlainIdentInputer::removeObserver(Observer* observer)
{
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

mng::EntityID PlainIdentInputer::getKontoID() const
{
    return mng::EntityID(getSystem(), numberOf(edIdent_->Caption()));
}

// Observers may hear of a changed system here but get no onSelect; an element id of 0 or less
// clears the identifier's text.
void PlainIdentInputer::setKontoID(const mng::EntityID& id, bool remember)
{
    setSystem(id.getSysID());
    edIdent_->SetCaption(id.getElementID() > 0 ? std::to_string(id.getElementID()) : std::string());
    if (remember)
        current_ = id;
}

void PlainIdentInputer::setSystem(mng::SysID system)
{
    const mng::SysID old = getSystem();
    // Written before the observers run, so getSystem called from onDetach or onAttach already
    // reads the new caption.
    edSystem_->SetCaption(system.isDefined() ? std::to_string(system.getID()) : std::string());
    if (old == system)
        return;
    // Looping over a copy keeps the iteration valid when a callback adds or removes observers.
    for (Observer* o : std::vector<Observer*>(observers_))
        o->onDetach(old);
    for (Observer* o : std::vector<Observer*>(observers_))
        o->onAttach(system);
}

mng::SysID PlainIdentInputer::getSystem() const
{
    const int s = numberOf(edSystem_->Caption());
    return mng::SysID(s < 0 ? 0 : s);
}

void PlainIdentInputer::setFocus()
{
    if (edIdent_->CanFocus())
        edIdent_->SetFocus();
}

bool PlainIdentInputer::hasFocus() const { return panel_->ContainsFocus(); }

ui::Control* PlainIdentInputer::input() const { return edIdent_; }

void PlainIdentInputer::keyPress(char32_t& key)
{
    // The first observer to return true ends the search, and later ones don't see the key. If it
    // hands back "123" with system 2, both captions are set first, then onSelect gets account 123
    // of system 2.
    for (Observer* o : std::vector<Observer*>(observers_)) {
        std::string text;
        mng::SysID system;
        if (!o->onKeyPress(key, text, system))
            continue;
        key = 0;
        if (!text.empty()) {
            setSystem(system);
            edIdent_->SetCaption(text);
            choose(mng::EntityID(system, numberOf(text)));
        }
        return;
    }
    if (key == U'\r') {
        key = 0;
        // With no valid number typed, the observers get element -1.
        choose(getKontoID());
    }
}

void PlainIdentInputer::exitInput()
{
    bool leave = true;
    // The call stands before && so that every observer is asked, even after one has refused.
    for (Observer* o : std::vector<Observer*>(observers_))
        leave = o->onFrameExit() && leave;
    if (!leave)
        setFocus();
}

void PlainIdentInputer::choose(const mng::EntityID& id)
{
    current_ = id;
    for (Observer* o : std::vector<Observer*>(observers_))
        o->onSelect(id);
}

}  // namespace swm
