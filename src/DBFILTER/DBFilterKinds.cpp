// The filters as kinds of form descriptions: TDBListFilter, TDBItemFilter, TDBEditFilter,
// TDBEditsFilter, with their settings and the OnChange event.
#include "DBFILTER/DBEqualFilter.h"
#include "DBFILTER/DBLookupFilter.h"
#include "ui/FormLoader.h"

#include <stdexcept>

namespace {

// Refuses identifiers and numbers with an exception instead of converting them; texts applies the
// same rule to each element of a list.
std::string text(const ui::FormValue& v)
{
    if (v.kind != ui::FormValue::Str)
        throw std::invalid_argument("expects a text in quotes");
    return v.text;
}

// The two words must come as bare identifiers, so a quoted "true" is refused.
bool boolean(const ui::FormValue& v)
{
    if (v.kind == ui::FormValue::Ident && (v.text == "true" || v.text == "false"))
        return v.text == "true";
    throw std::invalid_argument("expects true or false");
}

std::vector<std::string> texts(const ui::FormValue& v)
{
    if (v.kind != ui::FormValue::List)
        throw std::invalid_argument("expects a list of texts");
    std::vector<std::string> out;
    for (const ui::FormValue& i : v.items)
        out.push_back(text(i));
    return out;
}

// Serves all the registered kinds by testing the component against each filter class in turn. It
// returns true once a setter has run, false when no branch takes the name, and throws when a known
// setting has a value of the wrong form. The comma operator runs the setter and then yields true.
bool setting(ui::Component& c, const std::string& n, const ui::FormValue& v)
{
    auto* f = dynamic_cast<TDBFilter*>(&c);
    if (!f)
        return false;
    if (n == "KeyField") return f->SetKeyField(text(v)), true;
    if (n == "ParamName") return f->SetParamName(text(v)), true;
    if (n == "ReadOnly") return f->SetReadOnly(boolean(v)), true;
    if (n == "BorderStyle")
    {
        if (v.kind == ui::FormValue::Ident && (v.text == "bsNone" || v.text == "bsSingle"))
            return f->SetBorderStyle(v.text == "bsNone" ? TDBFilter::bsNone : TDBFilter::bsSingle), true;
        throw std::invalid_argument("expects bsNone or bsSingle");
    }
    if (auto* l = dynamic_cast<TDBLookupFilter*>(f); l && n == "Single") return l->SetSingle(boolean(v)), true;
    if (auto* l = dynamic_cast<TDBListFilter*>(f))
    {
        if (n == "ListField") return l->SetListField(text(v)), true;
        if (n == "ListFieldIndex" && v.kind == ui::FormValue::Int) return l->ListFieldIndex = int(v.num), true;
    }
    if (auto* i = dynamic_cast<TDBItemFilter*>(f))
    {
        // Items has to be applied before Values: SetValues compares its count with the rows
        // already in the list, so two values on a filter without rows raise EFilterExc.
        if (n == "Items") return i->SetItems(texts(v)), true;
        if (n == "Values") return i->SetValues(texts(v)), true;
    }
    if (auto* e = dynamic_cast<TDBEqualFilter*>(f))
    {
        if (n == "Text") return e->SetText(text(v)), true;
        if (n == "EqualKind")
        {
            static const std::pair<const char*, TEqualKind> kinds[] = {
                {"ekEqual", ekEqual}, {"ekLike", ekLike}, {"ekIs", ekIs}, {"ekGreater", ekGreater}, {"ekLess", ekLess}};
            // A spelling that is absent from the table ends the loop and reaches the exception
            // below, so a new kind needs an entry here and in the message.
            for (const auto& [name, k] : kinds)
                if (v.kind == ui::FormValue::Ident && v.text == name)
                    return e->SetEqualKind(k), true;
            throw std::invalid_argument("expects ekEqual, ekLike, ekIs, ekGreater or ekLess");
        }
    }
    if (auto* e = dynamic_cast<TDBEditFilter*>(f); e && n == "EditMask") return e->SetEditMask(text(v)), true;
    if (auto* b = dynamic_cast<TDBBetweenFilter*>(f))
    {
        // The range filters do not derive from TDBEqualFilter, so "Text" reaches this branch and
        // sets the lower bound.
        if (n == "Text") return b->SetTextOd(text(v)), true;
        if (n == "TextDo") return b->SetTextDo(text(v)), true;
    }
    if (auto* e = dynamic_cast<TDBEditsFilter*>(f); e && n == "EditMask") return e->SetEditMask(text(v)), true;
    return false;
}

// OnChange gets the result of FormEventSlot; another event name, or a component that is not a
// filter, gets 1.
int event(ui::Component& c, const std::string& ev, const std::any& fn)
{
    if (auto* f = dynamic_cast<TDBFilter*>(&c); f && ev == "OnChange")
        return ui::FormEventSlot(f->OnChange, fn);
    return 1;
}

// SetListSource is virtual: a TDBListFilter attaches its link and refills its rows at once, while
// the other kinds here just store the pointer.
bool source(ui::Component& c, const std::string& n, data::DataSource* s)
{
    auto* f = dynamic_cast<TDBFilter*>(&c);
    if (!f || n != "ListSource")
        return false;
    f->SetListSource(s);
    return true;
}

// The kinds differ only in the class that create builds; the setting, event and source handlers
// are shared and sort out the class at run time.
template <class T> void kind(const char* name)
{
    ui::FormKind k;
    k.create = [](ui::Component* owner, ui::Control* parent) -> ui::Component* { return new T(owner, parent); };
    k.setting = setting;
    k.event = event;
    k.source = source;
    k.loaded = [](ui::Component& c) {
        if (auto* f = dynamic_cast<TDBFilter*>(&c))
            f->Loaded();
    };
    ui::RegisterFormKind(name, std::move(k));
}

}  // namespace

void RegisterDBFilters()
{
    kind<TDBListFilter>("TDBListFilter");
    kind<TDBItemFilter>("TDBItemFilter");
    kind<TDBEditFilter>("TDBEditFilter");
    kind<TDBEditsFilter>("TDBEditsFilter");
}

namespace {
// The comma expression makes the registration a side effect of initialising this constant, so
// RegisterFormKind must already work during static initialisation.
const bool registered = (RegisterDBFilters(), true);
}
