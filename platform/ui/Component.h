#pragma once
// Base of everything placed on a form: a name unique within its owner, a tag, and
// ownership (an owner destroys what it owns, newest first).
#include <string>
#include <vector>

namespace ui {

class Component {
public:
    explicit Component(Component* owner = nullptr);
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    const std::string& Name() const { return name_; }
    // Throws core::Exception when the owner already has a component of that name.
    virtual void SetName(const std::string& name);

    Component* Owner() const { return owner_; }
    // Moves the component to another owner (or to none: then the caller owns it).
    void SetOwner(Component* owner);

    const std::vector<Component*>& Components() const { return owned_; }
    int ComponentCount() const { return int(owned_.size()); }
    // Direct owned component of that name (case-insensitive, as names are), or null.
    Component* FindComponent(const std::string& name) const;
    // Searches the whole ownership tree below this component.
    Component* FindComponentDeep(const std::string& name) const;
    template <class T> T* Find(const std::string& name) const
    {
        return dynamic_cast<T*>(FindComponentDeep(name));
    }

    long long Tag = 0;

protected:
    // Called when an owned component leaves (destroyed or re-owned).
    virtual void ownedRemoved(Component*) {}

private:
    void insertOwned(Component* c);
    void removeOwned(Component* c);

    std::string name_;
    Component* owner_ = nullptr;
    std::vector<Component*> owned_;
};

}  // namespace ui
