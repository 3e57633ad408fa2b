#pragma once
// Forms described in files. A description (`<Class>.form` beside the form's class) gives the
// controls with their kinds, settings and layouts, and binds events to handlers by name;
// the class keeps behaviour only: it names its members and handlers in a FormBinder and
// loads its description. Every mismatch (unknown kind, setting, member, handler, or a
// member or handler the description never uses) fails the load with a message naming the
// form, the control and the name. The format is described in docs/architecture.md.
#include <any>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace data {
class DataSource;
}

namespace ui {

class Component;
class Control;

// One description as the build embeds it (see velmora_embed_forms).
struct FormSource {
    const char* name;  // the class name, as the file stem
    const char* file;  // the file name, for messages
    const char* text;
};

// Every description linked into the program.
class FormLibrary {
public:
    static void add(const FormSource& source);
    static const FormSource* find(const std::string& name);
    static std::vector<const FormSource*> all();
};

struct FormRegistrar {
    explicit FormRegistrar(const FormSource& source) { FormLibrary::add(source); }
};

class FormBinder {
public:
    // After loading, `slot` points at the control (or component) of that name.
    template <class T> FormBinder& member(T*& slot, std::string name)
    {
        members_.push_back({std::move(name), [&slot](Component* c) {
                                T* t = dynamic_cast<T*>(c);
                                if (t)
                                    slot = t;
                                return t != nullptr;
                            }});
        return *this;
    }

    // A member function of the form, for the events the description binds to `name`.
    template <class O, class C, class R, class... A>
    FormBinder& handler(std::string name, O* object, R (C::*fn)(A...))
    {
        C* target = object;
        std::function<R(A...)> f = [target, fn](A... args) -> R {
            return (target->*fn)(std::forward<A>(args)...);
        };
        handlers_.push_back({std::move(name), std::any(std::move(f))});
        return *this;
    }
    template <class R, class... A> FormBinder& handler(std::string name, std::function<R(A...)> fn)
    {
        handlers_.push_back({std::move(name), std::any(std::move(fn))});
        return *this;
    }

    // A data source that data-aware controls name in their DataSource setting.
    FormBinder& source(std::string name, data::DataSource* s)
    {
        sources_.push_back({std::move(name), s});
        return *this;
    }

    struct Member {
        std::string name;
        std::function<bool(Component*)> assign;
    };
    struct Handler {
        std::string name;
        std::any fn;  // std::function of the handler's signature
        bool used = false;
    };
    struct Source {
        std::string name;
        data::DataSource* source;
        bool used = false;
    };
    std::vector<Member>& members() { return members_; }
    std::vector<Handler>& handlers() { return handlers_; }
    std::vector<Source>& sources() { return sources_; }

private:
    std::vector<Member> members_;
    std::vector<Handler> handlers_;
    std::vector<Source> sources_;
};

// A setting's value as the description writes it (for kinds registered from outside).
struct FormValue {
    enum Kind { Str, Int, Ident, List } kind = Ident;
    std::string text;  // a text's content, a name, or a number as written
    long long num = 0;
    std::vector<FormValue> items;
};

// A kind of control made above this layer (a component package). `create` makes one owned
// by the form under its parent; `setting` is offered every setting of a control of any kind
// before the layer's own settings: it returns false for names it does not know and throws
// (any std::exception) for a bad value; `event` binds an event the layer does not know
// (0 bound, 1 no such event, 2 the handler does not fit: see FormEventSlot); `source` takes
// a data source setting (DataSource, ListSource) resolved by the class's binder; `loaded`
// runs for each such control once its description is applied.
struct FormKind {
    std::function<Component*(Component* owner, Control* parent)> create;
    std::function<bool(Component& c, const std::string& name, const FormValue& v)> setting;
    std::function<int(Component& c, const std::string& event, const std::any& fn)> event;
    std::function<bool(Component& c, const std::string& name, data::DataSource* source)> source;
    std::function<void(Component& c)> loaded;
};
void RegisterFormKind(const std::string& name, FormKind kind);

// Binds a handler (as the binder holds it) to an event slot: 0 bound, 2 wrong signature.
template <class E> int FormEventSlot(E& slot, const std::any& fn)
{
    if (const E* f = std::any_cast<E>(&fn))
    {
        slot = *f;
        return 0;
    }
    return 2;
}

// Builds the description's controls on `form`, a form or a frame (a description that inherits another one
// changes the controls its base's description made), binds members and handlers, and sizes
// the form to its content. Throws core::Exception on any mismatch.
void LoadForm(Control& form, const FormSource& source, FormBinder& binder);

// The names of the descriptions applied to the form, base first.
std::vector<std::string> FormDescriptions(const Control& form);

}  // namespace ui

// Declares the embedded description of a class (at file scope): VELMORA_FORM(TfmLoginUser);
// then ui::LoadForm(*this, velmora_forms::TfmLoginUser, binder).
#define VELMORA_FORM(cls)                        \
    namespace velmora_forms {                    \
    extern const ::ui::FormSource cls;           \
    }                                            \
    static_assert(true, "")
