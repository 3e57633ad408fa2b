/*
 * Keeps the shared state of a command and tells the registered clients of each change made through
 * a setter, so that they can read the new values back. A command runs through Execute, called
 * directly or by dispatchShortcut, which searches the component tree for a matching action or menu
 * item. TextToShortCut turns text into the key codes compared there.
 */
#include "ui/Action.h"

#include "ui/Menu.h"
#include "ui/detail/QtBridge.h"

#include <QKeySequence>
#include <algorithm>

namespace ui {

Action::Action(Component* owner) : Component(owner) {}

Action::~Action()
{
    // Works on a copy because a client may unregister itself while being told.
    for (ActionClient* c : std::vector<ActionClient*>(clients_))
        c->actionDestroyed();
}

void Action::changed()
{
    for (ActionClient* c : std::vector<ActionClient*>(clients_))
        c->actionChanged();
}

void Action::SetCaption(const std::string& s)
{
    caption_ = s;
    changed();
}
void Action::SetHint(const std::string& s)
{
    hint_ = s;
    changed();
}
void Action::SetShortCut(ShortCut sc)
{
    shortCut_ = sc;
    changed();
}
void Action::SetVisible(bool v)
{
    visible_ = v;
    changed();
}
void Action::SetEnabled(bool v)
{
    enabled_ = v;
    changed();
}
void Action::SetChecked(bool v)
{
    checked_ = v;
    changed();
}

bool Action::Execute()
{
    // OnUpdate runs first, so it can still switch enabled_ before the test below.
    Update();
    if (!enabled_ || !OnExecute)
        return false;
    OnExecute(this);
    return true;
}

void Action::Update()
{
    if (OnUpdate)
        OnUpdate(this);
}

static bool dispatchIn(Component& root, ShortCut sc)
{
    for (Component* c : root.Components())
    {
        if (auto* a = dynamic_cast<Action*>(c))
        {
            if (a->GetShortCut() == sc && a->Visible() && a->Enabled() && a->OnExecute)
            {
                // The search ends here even if Execute then declines, for example because OnUpdate
                // has just disabled the action.
                detail::guarded(a, [&] { a->Execute(); });
                return true;
            }
        }
        else if (auto* m = dynamic_cast<MenuItem*>(c))
        {
            // An item bound to an action is passed over, as its action answers for the shortcut.
            if (!m->GetAction() && m->GetShortCut() == sc && m->Visible() && m->Enabled() && m->OnClick)
            {
                detail::guarded(m, [&] { m->Click(); });
                return true;
            }
        }
        if (dispatchIn(*c, sc))
            return true;
    }
    return false;
}

bool Action::dispatchShortcut(Component& root, ShortCut sc)
{
    // Zero means no shortcut and is also an action's default, so without this test it would match
    // the first runnable action lacking one.
    return sc && dispatchIn(root, sc);
}

void Action::addClient(ActionClient* c)
{
    if (std::find(clients_.begin(), clients_.end(), c) == clients_.end())
        clients_.push_back(c);
}

void Action::removeClient(ActionClient* c)
{
    clients_.erase(std::remove(clients_.begin(), clients_.end(), c), clients_.end());
}

std::vector<Action*> ActionList::Actions() const
{
    std::vector<Action*> out;
    for (Component* c : Components())
        if (auto* a = dynamic_cast<Action*>(c))
            out.push_back(a);
    return out;
}

ShortCut TextToShortCut(const std::string& text)
{
    const QKeySequence seq(detail::qs(text));
    if (seq.isEmpty())
        return 0;
    // Only the first combination counts: "Ctrl+K, Ctrl+C" gives Ctrl+K.
    const QKeyCombination k = seq[0];
    const int vk = detail::vkFromQt(int(k.key()), false);
    if (!vk)
        return 0;
    ShortCut sc = vk;
    if (k.keyboardModifiers() & Qt::ShiftModifier)
        sc |= scShift;
    if (k.keyboardModifiers() & Qt::ControlModifier)
        sc |= scCtrl;
    if (k.keyboardModifiers() & Qt::AltModifier)
        sc |= scAlt;
    return sc;
}

}  // namespace ui
