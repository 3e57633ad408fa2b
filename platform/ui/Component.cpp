#include "ui/Component.h"

#include "core/Exception.h"
#include "core/Text.h"

#include <algorithm>

namespace ui {

Component::Component(Component* owner)
{
    if (owner)
        owner->insertOwned(this);
}

Component::~Component()
{
    // Newest first, as the owner created them; each removes itself from our list.
    while (!owned_.empty())
        delete owned_.back();
    if (owner_)
        owner_->removeOwned(this);
}

void Component::SetName(const std::string& name)
{
    if (core::SameText(name, name_))
    {
        name_ = name;
        return;
    }
    if (owner_ && !name.empty() && owner_->FindComponent(name))
        throw core::Exception("Komponent o nazwie \"" + name + "\" już istnieje");
    name_ = name;
}

void Component::SetOwner(Component* owner)
{
    if (owner == owner_)
        return;
    if (owner && !name_.empty() && owner->FindComponent(name_))
        throw core::Exception("Komponent o nazwie \"" + name_ + "\" już istnieje");
    if (owner_)
        owner_->removeOwned(this);
    if (owner)
        owner->insertOwned(this);
}

Component* Component::FindComponent(const std::string& name) const
{
    if (name.empty())
        return nullptr;
    for (Component* c : owned_)
        if (core::SameText(c->name_, name))
            return c;
    return nullptr;
}

Component* Component::FindComponentDeep(const std::string& name) const
{
    if (Component* c = FindComponent(name))
        return c;
    for (Component* c : owned_)
        if (Component* found = c->FindComponentDeep(name))
            return found;
    return nullptr;
}

void Component::insertOwned(Component* c)
{
    owned_.push_back(c);
    c->owner_ = this;
}

void Component::removeOwned(Component* c)
{
    auto it = std::find(owned_.begin(), owned_.end(), c);
    if (it != owned_.end())
        owned_.erase(it);
    c->owner_ = nullptr;
    ownedRemoved(c);
}

}  // namespace ui
