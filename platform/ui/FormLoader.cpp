#include "ui/FormLoader.h"

#include "ui/Action.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/DBCheckBox.h"
#include "ui/DBComboBox.h"
#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/DBLookupComboBox.h"
#include "ui/DBNavigator.h"
#include "ui/DBRadioGroup.h"
#include "ui/DateTimePicker.h"
#include "ui/Edit.h"
#include "ui/FileDialog.h"
#include "ui/Form.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/MaskEdit.h"
#include "ui/Memo.h"
#include "ui/Menu.h"
#include "ui/PageControl.h"
#include "ui/PaintBox.h"
#include "ui/Panel.h"
#include "ui/RadioGroup.h"
#include "ui/TabControl.h"
#include "ui/SpinEdit.h"
#include "ui/Splitter.h"
#include "ui/StatusBar.h"
#include "ui/StringGrid.h"
#include "ui/Timer.h"
#include "ui/ToolBar.h"
#include "ui/TreeView.h"
#include "ui/detail/ControlImpl.h"
#include "ui/detail/FormWidget.h"
#include "ui/detail/QtBridge.h"

#include "core/Exception.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>

namespace ui {

// ---------------------------------------------------------------- library

namespace {
std::vector<const FormSource*>& library()
{
    static std::vector<const FormSource*> all;
    return all;
}
}  // namespace

void FormLibrary::add(const FormSource& source)
{
    auto& all = library();
    if (std::find(all.begin(), all.end(), &source) == all.end())
        all.push_back(&source);
}

const FormSource* FormLibrary::find(const std::string& name)
{
    for (const FormSource* s : library())
        if (name == s->name)
            return s;
    return nullptr;
}

std::vector<const FormSource*> FormLibrary::all() { return library(); }

// ---------------------------------------------------------------- parser

namespace {

using Value = FormValue;

struct Prop {
    std::string name;
    Value value;
    int line = 0;
};

struct Node {
    enum Type { Object, Inherited, Stretch } type = Object;
    std::string name;
    std::string kind;
    std::vector<Prop> props;
    std::vector<Node> children;
    int line = 0;
};

struct Description {
    std::string formName;
    std::string base;
    Node root;  // the form itself: its settings and top-level children
};

class Parser {
public:
    Parser(const FormSource& src) : src_(src), s_(src.text ? src.text : "") {}

    Description parse()
    {
        Description d;
        expectWord("form");
        d.formName = ident("the form's name");
        d.root.line = line_;
        if (peekWord("inherits"))
        {
            word();
            d.base = ident("the base description's name");
        }
        body(d.root);
        skip();
        if (pos_ < s_.size())
            fail("unexpected text after the form's end");
        return d;
    }

private:
    [[noreturn]] void fail(const std::string& what) const
    {
        throw core::Exception("Opis formularza " + std::string(src_.name) + " (" + src_.file + ", wiersz " +
                              std::to_string(line_) + "): " + what);
    }

    void skip()
    {
        while (pos_ < s_.size())
        {
            const char c = s_[pos_];
            if (c == '\n')
            {
                ++line_;
                ++pos_;
            }
            else if (std::isspace(static_cast<unsigned char>(c)))
                ++pos_;
            else if (c == '#')
                while (pos_ < s_.size() && s_[pos_] != '\n')
                    ++pos_;
            else
                break;
        }
    }

    static bool identChar(char c)
    {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
    }

    std::string word()
    {
        skip();
        const std::size_t start = pos_;
        while (pos_ < s_.size() && identChar(s_[pos_]))
            ++pos_;
        return s_.substr(start, pos_ - start);
    }

    bool peekWord(const char* w)
    {
        skip();
        const std::size_t n = std::char_traits<char>::length(w);
        return s_.compare(pos_, n, w) == 0 && (pos_ + n >= s_.size() || !identChar(s_[pos_ + n]));
    }

    void expectWord(const char* w)
    {
        if (!peekWord(w))
            fail(std::string("expected \"") + w + "\"");
        word();
    }

    std::string ident(const char* what)
    {
        skip();
        if (pos_ >= s_.size() || !(std::isalpha(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '_'))
            fail(std::string("expected ") + what);
        return word();
    }

    bool peekChar(char c)
    {
        skip();
        return pos_ < s_.size() && s_[pos_] == c;
    }

    void expectChar(char c)
    {
        if (!peekChar(c))
            fail(std::string("expected \"") + c + "\"");
        ++pos_;
    }

    void body(Node& node)
    {
        while (true)
        {
            skip();
            if (pos_ >= s_.size())
                fail("missing \"end\"");
            if (peekWord("end"))
            {
                word();
                return;
            }
            if (peekWord("object") || peekWord("inherited"))
            {
                Node child;
                child.type = word() == "object" ? Node::Object : Node::Inherited;
                child.line = line_;
                child.name = ident("a control's name");
                if (child.type == Node::Object)
                {
                    expectChar(':');
                    child.kind = ident("a control's kind");
                }
                body(child);
                node.children.push_back(std::move(child));
                continue;
            }
            if (peekWord("stretch"))
            {
                word();
                Node st;
                st.type = Node::Stretch;
                st.line = line_;
                node.children.push_back(std::move(st));
                continue;
            }
            Prop p;
            p.line = line_;
            p.name = ident("a setting, \"object\", \"inherited\", \"stretch\" or \"end\"");
            expectChar('=');
            p.value = value();
            node.props.push_back(std::move(p));
        }
    }

    Value value()
    {
        skip();
        if (pos_ >= s_.size())
            fail("missing value");
        Value v;
        const char c = s_[pos_];
        if (c == '"')
        {
            v.kind = Value::Str;
            // Adjacent strings join, so a long text can span lines.
            while (peekChar('"'))
                v.text += string();
            return v;
        }
        if (c == '[')
        {
            ++pos_;
            v.kind = Value::List;
            if (peekChar(']'))
            {
                ++pos_;
                return v;
            }
            while (true)
            {
                v.items.push_back(value());
                if (peekChar(','))
                {
                    ++pos_;
                    continue;
                }
                expectChar(']');
                return v;
            }
        }
        if (c == '-' || std::isdigit(static_cast<unsigned char>(c)))
        {
            const std::size_t start = pos_++;
            while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_])))
                ++pos_;
            v.kind = Value::Int;
            v.text = s_.substr(start, pos_ - start);
            if (v.text == "-")
                fail("expected a number");
            v.num = std::stoll(v.text);
            return v;
        }
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_')
        {
            v.kind = Value::Ident;
            v.text = word();
            return v;
        }
        fail(std::string("unexpected \"") + c + "\"");
    }

    std::string string()
    {
        ++pos_;  // opening quote
        std::string out;
        while (true)
        {
            if (pos_ >= s_.size() || s_[pos_] == '\n')
                fail("unterminated string");
            const char c = s_[pos_++];
            if (c == '"')
                return out;
            if (c == '\\' && pos_ < s_.size())
            {
                const char e = s_[pos_++];
                out += e == 'n' ? '\n' : e == 't' ? '\t' : e;
            }
            else
                out += c;
        }
    }

    const FormSource& src_;
    std::string s_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

// Embedded texts do not change: each is parsed once (keyed by the text itself).
const Description& parsed(const FormSource& src)
{
    static std::map<const char*, Description> cache;
    auto it = cache.find(src.text);
    if (it == cache.end())
        it = cache.emplace(src.text, Parser(src).parse()).first;
    return it->second;
}

// ---------------------------------------------------------------- kinds

using Factory = std::function<Component*(Control& form, Component* parent)>;

template <class T> Factory controlKind()
{
    return [](Control& form, Component* parent) -> Component* {
        return new T(&form, dynamic_cast<Control*>(parent));
    };
}

const std::map<std::string, Factory>& kinds()
{
    static const std::map<std::string, Factory> k = {
        {"Bevel", controlKind<Bevel>()},
        {"Button", controlKind<Button>()},
        {"CheckBox", controlKind<CheckBox>()},
        {"ComboBox", controlKind<ComboBox>()},
        {"DateTimePicker", controlKind<DateTimePicker>()},
        {"DBCheckBox", controlKind<DBCheckBox>()},
        {"DBComboBox", controlKind<DBComboBox>()},
        {"DBEdit", controlKind<DBEdit>()},
        {"DBGrid", controlKind<DBGrid>()},
        {"DBLookupComboBox", controlKind<DBLookupComboBox>()},
        {"DBMemo", controlKind<DBMemo>()},
        {"DBNavigator", controlKind<DBNavigator>()},
        {"DBRadioGroup", controlKind<DBRadioGroup>()},
        {"DBText", controlKind<DBText>()},
        {"Edit", controlKind<Edit>()},
        {"GroupBox", controlKind<GroupBox>()},
        {"Image", controlKind<Image>()},
        {"Label", controlKind<Label>()},
        {"ListBox", controlKind<ListBox>()},
        {"MaskEdit", controlKind<MaskEdit>()},
        {"Memo", controlKind<Memo>()},
        {"PageControl", controlKind<PageControl>()},
        {"PaintBox", controlKind<PaintBox>()},
        {"Panel", controlKind<Panel>()},
        {"ProgressBar", controlKind<ProgressBar>()},
        {"RadioButton", controlKind<RadioButton>()},
        {"RadioGroup", controlKind<RadioGroup>()},
        {"ScrollBox", controlKind<ScrollBox>()},
        {"SpeedButton", controlKind<SpeedButton>()},
        {"SpinEdit", controlKind<SpinEdit>()},
        {"Splitter", controlKind<Splitter>()},
        {"StatusBar", controlKind<StatusBar>()},
        {"StringGrid", controlKind<StringGrid>()},
        {"TabControl", controlKind<TabControl>()},
        {"ToolBar", controlKind<ToolBar>()},
        {"TreeView", controlKind<TreeView>()},
        {"TabSheet",
         [](Control& form, Component* parent) -> Component* {
             return new TabSheet(&form, dynamic_cast<PageControl*>(parent));
         }},
        {"MainMenu",
         [](Control& form, Component*) -> Component* {
             auto* f = dynamic_cast<Form*>(&form);
             return f ? new MainMenu(f) : nullptr;
         }},
        {"PopupMenu", [](Control& form, Component*) -> Component* { return new PopupMenu(&form); }},
        {"MenuItem",
         [](Control& form, Component* parent) -> Component* {
             MenuItem* under = nullptr;
             if (auto* m = dynamic_cast<MainMenu*>(parent))
                 under = m->Items();
             else if (auto* p = dynamic_cast<PopupMenu*>(parent))
                 under = p->Items();
             else
                 under = dynamic_cast<MenuItem*>(parent);
             if (!under)
                 return nullptr;
             auto* item = new MenuItem(&form);
             under->Add(item);
             return item;
         }},
        {"ActionList", [](Control& form, Component*) -> Component* { return new ActionList(&form); }},
        {"Action",
         [](Control& form, Component* parent) -> Component* {
             auto* list = dynamic_cast<ActionList*>(parent);
             return new Action(list ? static_cast<Component*>(list) : &form);
         }},
        {"Timer", [](Control& form, Component*) -> Component* { return new Timer(&form); }},
        {"OpenDialog",
         [](Control& form, Component*) -> Component* { return new FileDialog(&form, FileDialog::Kind::Open); }},
        {"SaveDialog",
         [](Control& form, Component*) -> Component* { return new FileDialog(&form, FileDialog::Kind::Save); }},
    };
    return k;
}

struct ExtraKind {
    std::string name;
    FormKind kind;
};
std::vector<ExtraKind>& extraKinds()
{
    static std::vector<ExtraKind> k;
    return k;
}
std::mutex& extraKindsLock()
{
    static std::mutex m;
    return m;
}

// ---------------------------------------------------------------- loading

enum class LayoutKind { None, Row, Column, Grid };

struct Cell {
    int row = -1, col = -1, rowSpan = 1, colSpan = 1;
    int stretch = 0;
    Qt::Alignment align;
    int minWidth = -1, minHeight = -1;
    int fixedWidth = -1, fixedHeight = -1;
    bool aligned = false;  // placed by its Align over the layout, not in it
};

class Builder {
public:
    Builder(Control& form, const FormSource& src, FormBinder& binder, const Description& d)
        : form_(form), src_(src), binder_(binder), d_(d)
    {
    }

    void run()
    {
        std::vector<std::string> applied = FormDescriptions(form_);
        if (!d_.base.empty() && std::find(applied.begin(), applied.end(), d_.base) == applied.end())
            fail(d_.root.line, d_.formName, "the base description " + d_.base + " was not loaded first");
        if (std::find(applied.begin(), applied.end(), std::string(src_.name)) != applied.end())
            fail(d_.root.line, d_.formName, "the description is loaded twice");
        if (d_.base.empty() && !applied.empty())
            fail(d_.root.line, d_.formName, "the form already has the description " + applied.back() +
                                                ": say \"inherits " + applied.back() + "\"");

        form_.SetName(d_.formName);
        Cell unused;
        for (const Prop& p : d_.root.props)
            apply(form_, nullptr, d_.formName, p, unused);
        children(form_, d_.root);
        for (const auto& [c, k] : loaded)
            if (k->loaded)
                k->loaded(*c);

        for (FormBinder::Member& m : binder_.members())
        {
            Component* c = form_.FindComponentDeep(m.name);
            if (!c && equalsName(form_.Name(), m.name))
                c = &form_;
            if (!c)
                fail(d_.root.line, m.name, "the class's member has no control of that name in the description");
            if (!m.assign(c))
                fail(d_.root.line, m.name, "the control's kind does not match the class's member");
        }
        for (const FormBinder::Handler& h : binder_.handlers())
            if (!h.used)
                fail(d_.root.line, d_.formName,
                     "the class's handler " + h.name + " is bound to no event in the description");
        for (const FormBinder::Source& s : binder_.sources())
            if (!s.used)
                fail(d_.root.line, d_.formName,
                     "the class's data source " + s.name + " is named by no control in the description");

        applied.push_back(src_.name);
        QStringList list;
        for (const std::string& a : applied)
            list << detail::qs(a);
        detail::widgetOf(&form_)->setProperty("uiDescriptions", list);
        if (auto* f = dynamic_cast<Form*>(&form_))
            detail::fitContents(*f);
    }

private:
    static bool equalsName(const std::string& a, const std::string& b)
    {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
               });
    }

    [[noreturn]] void fail(int line, const std::string& control, const std::string& what) const
    {
        throw core::Exception("Opis formularza " + d_.formName + " (" + src_.file + ", wiersz " +
                              std::to_string(line) + "), " + control + ": " + what);
    }

    static const FormKind* extraKind(const std::string& name)
    {
        std::lock_guard<std::mutex> g(extraKindsLock());
        for (const ExtraKind& k : extraKinds())
            if (k.name == name)
                return &k.kind;
        return nullptr;
    }

    void children(Component& parent, const Node& node)
    {
        for (const Node& n : node.children)
        {
            if (n.type == Node::Stretch)
            {
                auto* box = dynamic_cast<QBoxLayout*>(layoutOf(parent));
                if (!box)
                    fail(n.line, parent.Name(), "\"stretch\" needs a Row or Column layout");
                box->addStretch(1);
                continue;
            }
            Component* c = nullptr;
            if (n.type == Node::Inherited)
            {
                c = form_.FindComponentDeep(n.name);
                if (!c)
                    fail(n.line, n.name, "the base description has no control of that name");
            }
            else
            {
                if (form_.FindComponentDeep(n.name))
                    fail(n.line, n.name, "a control of that name exists already");
                auto k = kinds().find(n.kind);
                if (k != kinds().end())
                    c = k->second(form_, &parent);
                else if (const FormKind* x = extraKind(n.kind))
                {
                    c = x->create(&form_, dynamic_cast<Control*>(&parent));
                    loaded.push_back({c, x});
                }
                else
                    fail(n.line, n.name, "unknown kind " + n.kind);
                if (!c)
                    fail(n.line, n.name, "a " + n.kind + " cannot be placed in " + parent.Name());
                c->SetName(n.name);
            }
            Cell cell;
            for (const Prop& p : n.props)
                apply(*c, &parent, n.name, p, cell);
            if (n.type == Node::Object)
                place(*c, parent, n, cell);
            children(*c, n);
        }
    }

    static QLayout* layoutOf(Component& c)
    {
        auto* ctl = dynamic_cast<Control*>(&c);
        QWidget* client = ctl ? detail::ControlAccess::client(*ctl) : nullptr;
        return client ? client->layout() : nullptr;
    }

    void place(Component& c, Component& parent, const Node& n, const Cell& cell)
    {
        QLayout* lay = layoutOf(parent);
        auto* ctl = dynamic_cast<Control*>(&c);
        if (!lay || !ctl || cell.aligned || dynamic_cast<TabSheet*>(ctl))
        {
            if (cell.row >= 0 || cell.stretch || cell.align)
                fail(n.line, n.name, "Cell, Grow and CellAlign need a parent with a Layout");
            return;
        }
        QWidget* w = detail::widgetOf(ctl);
        if (cell.minWidth >= 0)
            w->setMinimumWidth(cell.minWidth);
        if (cell.fixedWidth >= 0)
            w->setFixedWidth(cell.fixedWidth);
        if (cell.fixedHeight >= 0)
            w->setFixedHeight(cell.fixedHeight);
        if (cell.minHeight >= 0)
            w->setMinimumHeight(cell.minHeight);
        if (auto* grid = dynamic_cast<QGridLayout*>(lay))
        {
            if (cell.row < 0)
                fail(n.line, n.name, "a control in a Grid layout needs Cell = [row, column]");
            grid->addWidget(w, cell.row, cell.col, cell.rowSpan, cell.colSpan, cell.align);
        }
        else if (auto* box = dynamic_cast<QBoxLayout*>(lay))
            box->addWidget(w, cell.stretch, cell.align);
    }

    // ---- values

    std::string str(const Prop& p, const std::string& ctl) const
    {
        if (p.value.kind != Value::Str)
            fail(p.line, ctl, p.name + " expects a text in quotes");
        return p.value.text;
    }
    int num(const Prop& p, const std::string& ctl) const
    {
        if (p.value.kind != Value::Int)
            fail(p.line, ctl, p.name + " expects a number");
        return int(p.value.num);
    }
    bool boolean(const Prop& p, const std::string& ctl) const
    {
        if (p.value.kind == Value::Ident && (p.value.text == "true" || p.value.text == "false"))
            return p.value.text == "true";
        fail(p.line, ctl, p.name + " expects true or false");
    }
    std::vector<int> nums(const Prop& p, const std::string& ctl) const
    {
        std::vector<int> out;
        if (p.value.kind == Value::Int)
            return {int(p.value.num)};
        if (p.value.kind != Value::List)
            fail(p.line, ctl, p.name + " expects a list of numbers");
        for (const Value& v : p.value.items)
        {
            if (v.kind != Value::Int)
                fail(p.line, ctl, p.name + " expects a list of numbers");
            out.push_back(int(v.num));
        }
        return out;
    }
    std::vector<std::string> strs(const Prop& p, const std::string& ctl) const
    {
        std::vector<std::string> out;
        if (p.value.kind != Value::List)
            fail(p.line, ctl, p.name + " expects a list of texts");
        for (const Value& v : p.value.items)
        {
            if (v.kind != Value::Str)
                fail(p.line, ctl, p.name + " expects a list of texts");
            out.push_back(v.text);
        }
        return out;
    }
    template <class E>
    E pick(const Prop& p, const std::string& ctl, std::initializer_list<std::pair<const char*, E>> names) const
    {
        if (p.value.kind == Value::Ident)
            for (const auto& [n, e] : names)
                if (p.value.text == n)
                    return e;
        std::string list;
        for (const auto& [n, e] : names)
            list += (list.empty() ? "" : ", ") + std::string(n);
        fail(p.line, ctl, p.name + " expects one of: " + list);
    }

    // [flagA, flagB, ...]: the flags or-ed together.
    unsigned flags(const Prop& p, const std::string& ctl, std::initializer_list<std::pair<const char*, unsigned>> names) const
    {
        if (p.value.kind != Value::List)
            fail(p.line, ctl, p.name + " expects a list");
        unsigned out = 0;
        for (const Value& v : p.value.items)
        {
            bool found = false;
            for (const auto& [n, f] : names)
                if (v.kind == Value::Ident && v.text == n)
                {
                    out |= f;
                    found = true;
                }
            if (!found)
                fail(p.line, ctl, p.name + ": unknown flag " + v.text);
        }
        return out;
    }

    Color color(const Prop& p, const std::string& ctl) const
    {
        static const std::map<std::string, Color> named = {
            {"clBlack", clBlack},     {"clWhite", clWhite},     {"clRed", clRed},
            {"clNavy", clNavy},       {"clBlue", clBlue},       {"clGray", clGray},
            {"clSilver", clSilver},   {"clMaroon", clMaroon},   {"clGreen", clGreen},
            {"clYellow", clYellow},   {"clWindow", clWindow},   {"clWindowText", clWindowText},
            {"clBtnFace", clBtnFace}, {"clInfoBk", clInfoBk},   {"clInfoText", clInfoText},
            {"clHighlight", clHighlight}, {"clGrayText", clGrayText}, {"clDefault", clDefault},
        };
        if (p.value.kind == Value::Ident)
        {
            auto it = named.find(p.value.text);
            if (it != named.end())
                return it->second;
        }
        if (p.value.kind == Value::Str && p.value.text.size() == 7 && p.value.text[0] == '#')
        {
            const unsigned long rgb = std::stoul(p.value.text.substr(1), nullptr, 16);
            return RGB(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
        }
        fail(p.line, ctl, p.name + " expects a colour (clWhite, ..., or \"#RRGGBB\")");
    }

    Qt::Alignment cellAlign(const Prop& p, const std::string& ctl) const
    {
        std::vector<Value> items = p.value.kind == Value::List ? p.value.items : std::vector<Value>{p.value};
        Qt::Alignment a;
        for (const Value& v : items)
        {
            if (v.text == "Left")
                a |= Qt::AlignLeft;
            else if (v.text == "Right")
                a |= Qt::AlignRight;
            else if (v.text == "Center")
                a |= Qt::AlignHCenter;
            else if (v.text == "Top")
                a |= Qt::AlignTop;
            else if (v.text == "Bottom")
                a |= Qt::AlignBottom;
            else if (v.text == "Middle")
                a |= Qt::AlignVCenter;
            else
                fail(p.line, ctl, "CellAlign expects Left, Right, Center, Top, Bottom or Middle");
        }
        return a;
    }

    data::DataSource* dataSource(const Prop& p, const std::string& ctl)
    {
        if (p.value.kind != Value::Ident)
            fail(p.line, ctl, p.name + " expects a data source's name");
        for (FormBinder::Source& s : binder_.sources())
            if (s.name == p.value.text)
            {
                s.used = true;
                return s.source;
            }
        fail(p.line, ctl, "unknown data source " + p.value.text + " (the class names none such)");
    }

    // ---- events

    template <class E> static int assign(E& slot, const std::any& fn)
    {
        if (const E* f = std::any_cast<E>(&fn))
        {
            slot = *f;
            return 0;
        }
        return 2;
    }

    // 0 bound, 1 no such event, 2 the handler's signature does not fit the event.
    static int bindEvent(Component& c, const std::string& ev, const std::any& fn)
    {
        {
            std::vector<FormKind> extra;
            {
                std::lock_guard<std::mutex> g(extraKindsLock());
                for (const ExtraKind& k : extraKinds())
                    extra.push_back(k.kind);
            }
            for (const FormKind& k : extra)
                if (k.event)
                    if (const int r = k.event(c, ev, fn); r != 1)
                        return r;
        }
        if (auto* f = dynamic_cast<Form*>(&c))
        {
            if (ev == "OnCreate") return assign(f->OnCreate, fn);
            if (ev == "OnShow") return assign(f->OnShow, fn);
            if (ev == "OnHide") return assign(f->OnHide, fn);
            if (ev == "OnActivate") return assign(f->OnActivate, fn);
            if (ev == "OnDeactivate") return assign(f->OnDeactivate, fn);
            if (ev == "OnDestroy") return assign(f->OnDestroy, fn);
            if (ev == "OnCloseQuery") return assign(f->OnCloseQuery, fn);
            if (ev == "OnClose") return assign(f->OnClose, fn);
        }
        if (auto* e = dynamic_cast<Edit*>(&c); e && ev == "OnChange") return assign(e->OnChange, fn);
        if (auto* m = dynamic_cast<Memo*>(&c); m && ev == "OnChange") return assign(m->OnChange, fn);
        if (auto* sp = dynamic_cast<SpinEdit*>(&c); sp && ev == "OnChange") return assign(sp->OnChange, fn);
        if (auto* cb = dynamic_cast<ComboBox*>(&c))
        {
            if (ev == "OnChange") return assign(cb->OnChange, fn);
            if (ev == "OnCloseUp") return assign(cb->OnCloseUp, fn);
            if (ev == "OnDropDown") return assign(cb->OnDropDown, fn);
        }
        if (auto* pc = dynamic_cast<PageControl*>(&c); pc && ev == "OnChange") return assign(pc->OnChange, fn);
        if (auto* tc = dynamic_cast<TabControl*>(&c); tc && ev == "OnChange") return assign(tc->OnChange, fn);
        if (auto* dp = dynamic_cast<DateTimePicker*>(&c))
        {
            if (ev == "OnChange") return assign(dp->OnChange, fn);
            if (ev == "OnCloseUp") return assign(dp->OnCloseUp, fn);
        }
        if (auto* g = dynamic_cast<DBGrid*>(&c))
        {
            if (ev == "OnDrawColumnCell") return assign(g->OnDrawColumnCell, fn);
            if (ev == "OnGetCellText") return assign(g->OnGetCellText, fn);
            if (ev == "OnTitleClick") return assign(g->OnTitleClick, fn);
            if (ev == "OnCellClick") return assign(g->OnCellClick, fn);
            if (ev == "OnColEnter") return assign(g->OnColEnter, fn);
        }
        if (auto* lc = dynamic_cast<DBLookupComboBox*>(&c); lc && ev == "OnCloseUp") return assign(lc->OnCloseUp, fn);
        if (auto* nav = dynamic_cast<DBNavigator*>(&c); nav && ev == "OnNavClick") return assign(nav->OnNavClick, fn);
        if (auto* ctl = dynamic_cast<Control*>(&c))
        {
            if (ev == "OnClick") return assign(ctl->OnClick, fn);
            if (ev == "OnDblClick") return assign(ctl->OnDblClick, fn);
            if (ev == "OnEnter") return assign(ctl->OnEnter, fn);
            if (ev == "OnExit") return assign(ctl->OnExit, fn);
            if (ev == "OnResize") return assign(ctl->OnResize, fn);
            if (ev == "OnKeyDown") return assign(ctl->OnKeyDown, fn);
            if (ev == "OnKeyUp") return assign(ctl->OnKeyUp, fn);
            if (ev == "OnKeyPress") return assign(ctl->OnKeyPress, fn);
            if (ev == "OnMouseDown") return assign(ctl->OnMouseDown, fn);
            if (ev == "OnMouseUp") return assign(ctl->OnMouseUp, fn);
            if (ev == "OnMouseMove") return assign(ctl->OnMouseMove, fn);
            return 1;
        }
        if (auto* mi = dynamic_cast<MenuItem*>(&c); mi && ev == "OnClick") return assign(mi->OnClick, fn);
        if (auto* pm = dynamic_cast<PopupMenu*>(&c); pm && ev == "OnPopup") return assign(pm->OnPopup, fn);
        if (auto* a = dynamic_cast<Action*>(&c))
        {
            if (ev == "OnExecute") return assign(a->OnExecute, fn);
            if (ev == "OnUpdate") return assign(a->OnUpdate, fn);
        }
        if (auto* t = dynamic_cast<Timer*>(&c); t && ev == "OnTimer") return assign(t->OnTimer, fn);
        return 1;
    }

    // ---- settings

    void apply(Component& c, Component* parent, const std::string& ctl, const Prop& p, Cell& cell)
    {
        const std::string& n = p.name;
        if (n.size() > 2 && n.compare(0, 2, "On") == 0 && std::isupper(static_cast<unsigned char>(n[2])))
        {
            if (p.value.kind != Value::Ident)
                fail(p.line, ctl, n + " expects a handler's name");
            auto& hs = binder_.handlers();
            auto it = std::find_if(hs.begin(), hs.end(), [&](const auto& h) { return h.name == p.value.text; });
            if (it == hs.end())
                fail(p.line, ctl, "unknown handler " + p.value.text + " for " + n + " (the class registers none such)");
            const int r = bindEvent(c, n, it->fn);
            if (r == 1)
                fail(p.line, ctl, "unknown event " + n);
            if (r == 2)
                fail(p.line, ctl, "handler " + p.value.text + " does not fit the event " + n);
            it->used = true;
            return;
        }
        if (applyLayout(c, parent, ctl, p, cell) || applyExtra(c, ctl, p) || applyKind(c, ctl, p) ||
            applyControl(c, parent, ctl, p, cell))
            return;
        fail(p.line, ctl, "unknown setting " + n);
    }

    bool applyExtra(Component& c, const std::string& ctl, const Prop& p)
    {
        std::vector<FormKind> extra;
        {
            std::lock_guard<std::mutex> g(extraKindsLock());
            for (const ExtraKind& k : extraKinds())
                extra.push_back(k.kind);
        }
        for (const FormKind& k : extra)
        {
            if (k.source && (p.name == "DataSource" || p.name == "ListSource"))
            {
                data::DataSource* ds = dataSource(p, ctl);
                if (k.source(c, p.name, ds))
                    return true;
            }
            if (!k.setting)
                continue;
            try
            {
                if (k.setting(c, p.name, p.value))
                    return true;
            }
            catch (const std::exception& e)
            {
                fail(p.line, ctl, p.name + ": " + e.what());
            }
        }
        return false;
    }

    bool applyLayout(Component& c, Component* parent, const std::string& ctl, const Prop& p, Cell& cell)
    {
        const std::string& n = p.name;
        auto* ctlp = dynamic_cast<Control*>(&c);
        if (n == "Layout" && ctlp)
        {
            QWidget* client = detail::ControlAccess::client(*ctlp);
            if (client->layout())
                fail(p.line, ctl, "the control has a layout already");
            const auto kind = pick<LayoutKind>(
                p, ctl, {{"Row", LayoutKind::Row}, {"Column", LayoutKind::Column}, {"Grid", LayoutKind::Grid}});
            QLayout* lay = nullptr;
            if (kind == LayoutKind::Grid)
                lay = new QGridLayout(client);
            else
                lay = new QBoxLayout(kind == LayoutKind::Row ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom,
                                     client);
            lay->setContentsMargins(6, 6, 6, 6);
            lay->setSpacing(6);
            return true;
        }
        QLayout* own = ctlp ? layoutOf(c) : nullptr;
        if (n == "Margins" || n == "Spacing" || n == "ColumnStretch" || n == "RowStretch" ||
            n == "ColumnMinWidth")
        {
            if (!own)
                fail(p.line, ctl, n + " needs a Layout set before it");
            const std::vector<int> v = nums(p, ctl);
            if (n == "Margins")
            {
                if (v.size() == 1)
                    own->setContentsMargins(v[0], v[0], v[0], v[0]);
                else if (v.size() == 4)
                    own->setContentsMargins(v[0], v[1], v[2], v[3]);
                else
                    fail(p.line, ctl, "Margins expects one number or [left, top, right, bottom]");
            }
            else if (n == "Spacing")
                own->setSpacing(v.at(0));
            else
            {
                auto* grid = dynamic_cast<QGridLayout*>(own);
                if (!grid)
                    fail(p.line, ctl, n + " needs a Grid layout");
                for (std::size_t i = 0; i < v.size(); ++i)
                {
                    if (n == "ColumnStretch")
                        grid->setColumnStretch(int(i), v[i]);
                    else if (n == "RowStretch")
                        grid->setRowStretch(int(i), v[i]);
                    else
                        grid->setColumnMinimumWidth(int(i), v[i]);
                }
            }
            return true;
        }
        const bool inLayout = parent && layoutOf(*parent);
        if (n == "Cell" || n == "Grow" || n == "CellAlign")
        {
            if (!inLayout)
                fail(p.line, ctl, n + " needs a parent with a Layout");
            if (n == "Cell")
            {
                const std::vector<int> v = nums(p, ctl);
                if (v.size() != 2 && v.size() != 4)
                    fail(p.line, ctl, "Cell expects [row, column] or [row, column, rows, columns]");
                cell.row = v[0];
                cell.col = v[1];
                if (v.size() == 4)
                {
                    cell.rowSpan = v[2];
                    cell.colSpan = v[3];
                }
            }
            else if (n == "Grow")
                cell.stretch = num(p, ctl);
            else
                cell.align = cellAlign(p, ctl);
            return true;
        }
        if (inLayout && ctlp)
        {
            // The layout places the control (unless it is aligned over it); a size given
            // in pixels is its least size.
            if (n == "Align")
                cell.aligned = true;
            else if (!cell.aligned && (n == "Width" || n == "Height"))
            {
                (n == "Width" ? cell.minWidth : cell.minHeight) = num(p, ctl);
                return true;
            }
            // A size the layout keeps (a page number box, a narrow column).
            else if (!cell.aligned && (n == "FixedWidth" || n == "FixedHeight"))
            {
                (n == "FixedWidth" ? cell.fixedWidth : cell.fixedHeight) = num(p, ctl);
                return true;
            }
            else if (!cell.aligned && (n == "Left" || n == "Top"))
                fail(p.line, ctl, n + " is not used in a parent with a Layout");
        }
        return false;
    }

    bool applyControl(Component& c, Component* /*parent*/, const std::string& ctl, const Prop& p, Cell&)
    {
        const std::string& n = p.name;
        if (auto* f = dynamic_cast<Form*>(&c))
        {
            if (n == "ClientWidth") return f->SetClientWidth(num(p, ctl)), true;
            if (n == "ClientHeight") return f->SetClientHeight(num(p, ctl)), true;
            if (n == "MinSize")
            {
                const std::vector<int> v = nums(p, ctl);
                if (v.size() != 2)
                    fail(p.line, ctl, n + " expects [width, height]");
                return f->SetMinSize(v[0], v[1]), true;
            }
            if (n == "BorderStyle")
                return f->SetBorderStyle(pick<BorderStyle>(p, ctl,
                                                           {{"None", BorderStyle::None},
                                                            {"Single", BorderStyle::Single},
                                                            {"Sizeable", BorderStyle::Sizeable},
                                                            {"Dialog", BorderStyle::Dialog},
                                                            {"ToolWindow", BorderStyle::ToolWindow},
                                                            {"SizeToolWin", BorderStyle::SizeToolWin}})),
                       true;
            if (n == "BorderIcons")
            {
                BorderIcons icons = 0;
                if (p.value.kind != Value::List)
                    fail(p.line, ctl, "BorderIcons expects a list");
                for (const Value& v : p.value.items)
                {
                    if (v.text == "biSystemMenu") icons |= biSystemMenu;
                    else if (v.text == "biMinimize") icons |= biMinimize;
                    else if (v.text == "biMaximize") icons |= biMaximize;
                    else if (v.text == "biHelp") icons |= biHelp;
                    else fail(p.line, ctl, "BorderIcons: unknown icon " + v.text);
                }
                f->SetBorderIcons(icons);
                return true;
            }
            if (n == "Position")
                return f->SetPosition(pick<Position>(p, ctl,
                                                     {{"Designed", Position::Designed},
                                                      {"ScreenCenter", Position::ScreenCenter},
                                                      {"DesktopCenter", Position::DesktopCenter},
                                                      {"OwnerFormCenter", Position::OwnerFormCenter},
                                                      {"MainFormCenter", Position::MainFormCenter}})),
                       true;
            if (n == "WindowState")
                return f->SetWindowState(pick<WindowState>(p, ctl,
                                                           {{"Normal", WindowState::Normal},
                                                            {"Minimized", WindowState::Minimized},
                                                            {"Maximized", WindowState::Maximized}})),
                       true;
            if (n == "KeyPreview") return f->KeyPreview = boolean(p, ctl), true;
            if (n == "EnterAsTab") return f->EnterAsTab = boolean(p, ctl), true;
            if (n == "CloseBoxQueries") return f->CloseBoxQueries = boolean(p, ctl), true;
            if (n == "StayOnTop") return f->SetStayOnTop(boolean(p, ctl)), true;
        }
        if (auto* x = dynamic_cast<Control*>(&c))
        {
            if (n == "Caption" || n == "Text") return x->SetCaption(str(p, ctl)), true;
            if (n == "Left") return x->SetLeft(num(p, ctl)), true;
            if (n == "Top") return x->SetTop(num(p, ctl)), true;
            if (n == "Width") return x->SetWidth(num(p, ctl)), true;
            if (n == "Height") return x->SetHeight(num(p, ctl)), true;
            if (n == "Align")
                return x->SetAlign(pick<Align>(p, ctl,
                                               {{"None", Align::None},
                                                {"Top", Align::Top},
                                                {"Bottom", Align::Bottom},
                                                {"Left", Align::Left},
                                                {"Right", Align::Right},
                                                {"Client", Align::Client}})),
                       true;
            if (n == "Visible") return x->SetVisible(boolean(p, ctl)), true;
            if (n == "Enabled") return x->SetEnabled(boolean(p, ctl)), true;
            if (n == "Hint") return x->SetHint(str(p, ctl)), true;
            if (n == "ShowHint") return x->SetShowHint(boolean(p, ctl)), true;
            if (n == "TabStop") return x->SetTabStop(boolean(p, ctl)), true;
            if (n == "TabOrder") return x->SetTabOrder(num(p, ctl)), true;
            if (n == "Color") return x->SetColor(color(p, ctl)), true;
            if (n == "Font.Name" || n == "Font.Size" || n == "Font.Bold" || n == "Font.Italic" ||
                n == "Font.Underline" || n == "Font.Color")
            {
                Font f = x->GetFont();
                if (n == "Font.Name") f.Name = str(p, ctl);
                else if (n == "Font.Size") f.Size = num(p, ctl);
                else if (n == "Font.Bold") f.Bold = boolean(p, ctl);
                else if (n == "Font.Italic") f.Italic = boolean(p, ctl);
                else if (n == "Font.Underline") f.Underline = boolean(p, ctl);
                else f.Color = color(p, ctl);
                x->SetFont(f);
                return true;
            }
            if (n == "PopupMenu")
            {
                auto* pm = p.value.kind == Value::Ident ? form_.Find<PopupMenu>(p.value.text) : nullptr;
                if (!pm)
                    fail(p.line, ctl, "PopupMenu names no popup menu described before it");
                x->SetPopupMenu(pm);
                return true;
            }
        }
        return false;
    }

    static Alignment alignment(const Value& v, bool& ok)
    {
        ok = true;
        if (v.text == "Left") return Alignment::Left;
        if (v.text == "Right") return Alignment::Right;
        if (v.text == "Center") return Alignment::Center;
        ok = false;
        return Alignment::Left;
    }

    Alignment alignmentOf(const Prop& p, const std::string& ctl) const
    {
        bool ok = false;
        const Alignment a = alignment(p.value, ok);
        if (!ok)
            fail(p.line, ctl, p.name + " expects Left, Right or Center");
        return a;
    }

    int modalResult(const Prop& p, const std::string& ctl) const
    {
        return pick<int>(p, ctl,
                         {{"mrNone", mrNone},
                          {"mrOk", mrOk},
                          {"mrCancel", mrCancel},
                          {"mrAbort", mrAbort},
                          {"mrRetry", mrRetry},
                          {"mrIgnore", mrIgnore},
                          {"mrYes", mrYes},
                          {"mrNo", mrNo},
                          {"mrAll", mrAll}});
    }

    BevelCut bevel(const Prop& p, const std::string& ctl) const
    {
        return pick<BevelCut>(p, ctl,
                              {{"None", BevelCut::None},
                               {"Lowered", BevelCut::Lowered},
                               {"Raised", BevelCut::Raised},
                               {"Space", BevelCut::Space}});
    }

    Action* action(const Prop& p, const std::string& ctl) const
    {
        auto* a = p.value.kind == Value::Ident ? form_.Find<Action>(p.value.text) : nullptr;
        if (!a)
            fail(p.line, ctl, "Action names no action described before it");
        return a;
    }

    ShortCut shortCut(const Prop& p, const std::string& ctl) const
    {
        const ShortCut sc = TextToShortCut(str(p, ctl));
        if (!sc)
            fail(p.line, ctl, "ShortCut: unknown key " + p.value.text);
        return sc;
    }

    bool applyKind(Component& c, const std::string& ctl, const Prop& p)
    {
        const std::string& n = p.name;
        if (auto* x = dynamic_cast<Label*>(&c))
        {
            if (n == "AutoSize") return x->SetAutoSize(boolean(p, ctl)), true;
            if (n == "WordWrap") return x->SetWordWrap(boolean(p, ctl)), true;
            if (n == "Alignment") return x->SetAlignment(alignmentOf(p, ctl)), true;
            if (n == "Transparent") return x->SetTransparent(boolean(p, ctl)), true;
            if (n == "FocusControl")
            {
                auto* target = p.value.kind == Value::Ident ? form_.Find<Control>(p.value.text) : nullptr;
                if (!target)
                    fail(p.line, ctl, "FocusControl names no control described before it");
                x->SetFocusControl(target);
                return true;
            }
        }
        if (auto* x = dynamic_cast<Button*>(&c))
        {
            if (n == "Default") return x->Default = boolean(p, ctl), true;
            if (n == "Cancel") return x->Cancel = boolean(p, ctl), true;
            if (n == "ModalResult") return x->ModalResult = modalResult(p, ctl), true;
            if (n == "Action") return x->SetAction(action(p, ctl)), true;
            if (n == "Kind")
                return x->SetKind(pick<ButtonKind>(p, ctl,
                                                   {{"Custom", ButtonKind::Custom},
                                                    {"OK", ButtonKind::OK},
                                                    {"Cancel", ButtonKind::Cancel},
                                                    {"Yes", ButtonKind::Yes},
                                                    {"No", ButtonKind::No},
                                                    {"Close", ButtonKind::Close},
                                                    {"Abort", ButtonKind::Abort},
                                                    {"Retry", ButtonKind::Retry},
                                                    {"Ignore", ButtonKind::Ignore},
                                                    {"Help", ButtonKind::Help},
                                                    {"All", ButtonKind::All}})),
                       true;
            if (auto* sb = dynamic_cast<SpeedButton*>(&c))
            {
                if (n == "Flat") return sb->SetFlat(boolean(p, ctl)), true;
                if (n == "GroupIndex") return sb->GroupIndex = num(p, ctl), true;
                if (n == "AllowAllUp") return sb->AllowAllUp = boolean(p, ctl), true;
            }
        }
        if (auto* x = dynamic_cast<Edit*>(&c))
        {
            if (n == "PasswordChar")
            {
                const std::string s = str(p, ctl);
                const std::u32string u = detail::qs(s).toStdU32String();
                x->SetPasswordChar(u.empty() ? U'\0' : u[0]);
                return true;
            }
            if (n == "MaxLength") return x->SetMaxLength(num(p, ctl)), true;
            if (n == "ReadOnly") return x->SetReadOnly(boolean(p, ctl)), true;
            if (n == "Alignment") return x->SetAlignment(alignmentOf(p, ctl)), true;
            if (n == "AutoSelect") return x->AutoSelect = boolean(p, ctl), true;
            if (n == "CharCase")
                return x->SetCharCase(pick<CharCase>(
                           p, ctl,
                           {{"Normal", CharCase::Normal}, {"Upper", CharCase::Upper}, {"Lower", CharCase::Lower}})),
                       true;
        }
        if (auto* x = dynamic_cast<ComboBox*>(&c))
        {
            if (n == "Style")
                return x->SetStyle(pick<ComboStyle>(
                           p, ctl, {{"DropDown", ComboStyle::DropDown}, {"DropDownList", ComboStyle::DropDownList}})),
                       true;
            if (n == "Items") return x->SetItems(strs(p, ctl)), true;
            if (n == "ItemIndex") return x->SetItemIndex(num(p, ctl)), true;
            if (n == "Sorted") return x->SetSorted(boolean(p, ctl)), true;
            if (n == "DropDownCount") return x->SetDropDownCount(num(p, ctl)), true;
            if (n == "MaxLength") return x->SetMaxLength(num(p, ctl)), true;
        }
        if (auto* x = dynamic_cast<ListBox*>(&c))
        {
            if (n == "Items") return x->SetItems(strs(p, ctl)), true;
            if (n == "Sorted") return x->SetSorted(boolean(p, ctl)), true;
            if (n == "MultiSelect") return x->SetMultiSelect(boolean(p, ctl)), true;
            if (n == "Checkable") return x->SetCheckable(boolean(p, ctl)), true;
        }
        if (auto* x = dynamic_cast<Memo*>(&c))
        {
            if (n == "Lines") return x->SetLines(strs(p, ctl)), true;
            if (n == "ReadOnly") return x->SetReadOnly(boolean(p, ctl)), true;
            if (n == "WordWrap") return x->SetWordWrap(boolean(p, ctl)), true;
            if (n == "MaxLength") return x->SetMaxLength(num(p, ctl)), true;
            if (n == "Alignment") return x->SetAlignment(alignmentOf(p, ctl)), true;
            if (n == "WantTabs") return x->WantTabs = boolean(p, ctl), true;
            if (n == "WantReturns") return x->WantReturns = boolean(p, ctl), true;
            if (n == "ScrollBars")
                return x->SetScrollBars(pick<ScrollBars>(p, ctl,
                                                         {{"None", ScrollBars::None},
                                                          {"Horizontal", ScrollBars::Horizontal},
                                                          {"Vertical", ScrollBars::Vertical},
                                                          {"Both", ScrollBars::Both}})),
                       true;
        }
        if (auto* x = dynamic_cast<Panel*>(&c))
        {
            if (n == "BevelOuter") return x->SetBevelOuter(bevel(p, ctl)), true;
            if (n == "BevelInner") return x->SetBevelInner(bevel(p, ctl)), true;
            if (n == "BorderSingle") return x->SetBorderSingle(boolean(p, ctl)), true;
            if (n == "CaptionAlignment") return x->SetCaptionAlignment(alignmentOf(p, ctl)), true;
        }
        if (auto* x = dynamic_cast<GroupBox*>(&c))
        {
            if (n == "Checkable") return x->SetCheckable(boolean(p, ctl)), true;
            if (n == "Checked") return x->SetChecked(boolean(p, ctl)), true;
        }
        if (auto* x = dynamic_cast<Image*>(&c))
        {
            if (n == "Stretch") return x->SetStretch(boolean(p, ctl)), true;
            if (n == "Center") return x->SetCenter(boolean(p, ctl)), true;
            if (n == "Transparent") return x->SetTransparent(boolean(p, ctl)), true;
            if (n == "Icon")
                return x->SetIcon(pick<StdIcon>(p, ctl,
                                                {{"None", StdIcon::None},
                                                 {"Information", StdIcon::Information},
                                                 {"Question", StdIcon::Question},
                                                 {"Warning", StdIcon::Warning},
                                                 {"Error", StdIcon::Error}})),
                       true;
        }
        if (auto* x = dynamic_cast<CheckBox*>(&c))
        {
            if (n == "Checked") return x->SetChecked(boolean(p, ctl)), true;
            if (n == "AllowGrayed") return x->AllowGrayed = boolean(p, ctl), true;
        }
        if (auto* x = dynamic_cast<RadioButton*>(&c); x && n == "Checked")
            return x->SetChecked(boolean(p, ctl)), true;
        if (auto* x = dynamic_cast<RadioGroup*>(&c))
        {
            if (n == "Items") return x->SetItems(strs(p, ctl)), true;
            if (n == "Columns") return x->SetColumns(num(p, ctl)), true;
            if (n == "ItemIndex") return x->SetItemIndex(num(p, ctl)), true;
        }
        if (auto* x = dynamic_cast<TabControl*>(&c))
        {
            if (n == "Tabs") return x->SetTabs(strs(p, ctl)), true;
            if (n == "TabIndex") return x->SetTabIndex(num(p, ctl)), true;
        }
        if (auto* x = dynamic_cast<StatusBar*>(&c))
        {
            if (n == "SimplePanel") return x->SetSimplePanel(boolean(p, ctl)), true;
            if (n == "SimpleText") return x->SetSimpleText(str(p, ctl)), true;
            if (n == "Panels")
            {
                for (int w : nums(p, ctl))
                    x->AddPanel(w);
                return true;
            }
            // [Left, Right, ...]: the alignment of each panel Panels made, in order.
            if (n == "PanelAlignments")
            {
                if (p.value.kind != Value::List || int(p.value.items.size()) > x->PanelCount())
                    fail(p.line, ctl, n + " expects a list of alignments, one for each of the Panels before it");
                for (std::size_t i = 0; i < p.value.items.size(); ++i)
                {
                    bool ok = false;
                    const Alignment a = alignment(p.value.items[i], ok);
                    if (!ok)
                        fail(p.line, ctl, n + " expects Left, Right or Center");
                    x->SetPanelAlignment(int(i), a);
                }
                return true;
            }
        }
        if (auto* x = dynamic_cast<SpinEdit*>(&c))
        {
            if (n == "MinValue") return x->SetRange(num(p, ctl), std::max(num(p, ctl), x->MaxValue())), true;
            if (n == "MaxValue") return x->SetRange(std::min(num(p, ctl), x->MinValue()), num(p, ctl)), true;
            if (n == "Value") return x->SetValue(num(p, ctl)), true;
        }
        if (auto* x = dynamic_cast<Bevel*>(&c); x && n == "Shape")
            return x->SetShape(pick<Bevel::Shape>(p, ctl,
                                                  {{"Box", Bevel::Shape::Box},
                                                   {"Frame", Bevel::Shape::Frame},
                                                   {"TopLine", Bevel::Shape::TopLine},
                                                   {"BottomLine", Bevel::Shape::BottomLine},
                                                   {"LeftLine", Bevel::Shape::LeftLine},
                                                   {"RightLine", Bevel::Shape::RightLine}})),
                   true;
        if (auto* x = dynamic_cast<ProgressBar*>(&c))
        {
            if (n == "Min") return x->SetMin(num(p, ctl)), true;
            if (n == "Max") return x->SetMax(num(p, ctl)), true;
        }
        // Data-aware controls: the data source by the name the class gives it.
        if (n == "DataSource" || n == "DataField" || n == "ListSource" || n == "KeyField" || n == "ListField")
        {
            const bool isSource = n == "DataSource" || n == "ListSource";
            data::DataSource* ds = isSource ? dataSource(p, ctl) : nullptr;
            const std::string field = isSource ? std::string() : str(p, ctl);
            if (auto* x = dynamic_cast<DBEdit*>(&c))
                return n == "DataSource" ? (x->SetDataSource(ds), true)
                       : n == "DataField" ? (x->SetDataField(field), true)
                                          : false;
            if (auto* x = dynamic_cast<DBMemo*>(&c))
                return n == "DataSource" ? (x->SetDataSource(ds), true)
                       : n == "DataField" ? (x->SetDataField(field), true)
                                          : false;
            if (auto* x = dynamic_cast<DBCheckBox*>(&c))
                return n == "DataSource" ? (x->SetDataSource(ds), true)
                       : n == "DataField" ? (x->SetDataField(field), true)
                                          : false;
            if (auto* x = dynamic_cast<DBComboBox*>(&c))
                return n == "DataSource" ? (x->SetDataSource(ds), true)
                       : n == "DataField" ? (x->SetDataField(field), true)
                                          : false;
            if (auto* x = dynamic_cast<DBText*>(&c))
                return n == "DataSource" ? (x->SetDataSource(ds), true)
                       : n == "DataField" ? (x->SetDataField(field), true)
                                          : false;
            if (auto* x = dynamic_cast<DBRadioGroup*>(&c))
                return n == "DataSource" ? (x->SetDataSource(ds), true)
                       : n == "DataField" ? (x->SetDataField(field), true)
                                          : false;
            if (auto* x = dynamic_cast<DBGrid*>(&c); x && n == "DataSource")
                return x->SetDataSource(ds), true;
            if (auto* x = dynamic_cast<DBNavigator*>(&c); x && n == "DataSource")
                return x->SetDataSource(ds), true;
            if (auto* x = dynamic_cast<DBLookupComboBox*>(&c))
            {
                if (n == "DataSource") return x->SetDataSource(ds), true;
                if (n == "DataField") return x->SetDataField(field), true;
                if (n == "ListSource") return x->SetListSource(ds), true;
                if (n == "KeyField") return x->SetKeyField(field), true;
                if (n == "ListField") return x->SetListField(field), true;
            }
            return false;
        }
        if (auto* x = dynamic_cast<DBLookupComboBox*>(&c); x && n == "DropDownRows")
            return x->SetDropDownRows(num(p, ctl)), true;
        if (auto* x = dynamic_cast<DBLookupComboBox*>(&c); x && n == "DropDownWidth")
            return x->SetDropDownWidth(num(p, ctl)), true;
        if (auto* x = dynamic_cast<DBLookupComboBox*>(&c); x && n == "ListFieldIndex")
            return x->SetListFieldIndex(num(p, ctl)), true;
        if (auto* x = dynamic_cast<DBRadioGroup*>(&c); x && n == "Values")
            return x->SetValues(strs(p, ctl)), true;
        if (auto* x = dynamic_cast<DBNavigator*>(&c); x && n == "VisibleButtons")
        {
            if (p.value.kind == Value::Ident && p.value.text == "nbMoveOnly")
                return x->SetVisibleButtons(nbMoveOnly), true;
            return x->SetVisibleButtons(NavButtons(num(p, ctl))), true;
        }
        if (auto* x = dynamic_cast<DBGrid*>(&c))
        {
            if (n == "DefaultDrawing") return x->DefaultDrawing = boolean(p, ctl), true;
            if (n == "Options")
                return x->SetOptions(flags(p, ctl,
                                           {{"dgEditing", dgEditing},
                                            {"dgTitles", dgTitles},
                                            {"dgIndicator", dgIndicator},
                                            {"dgColumnResize", dgColumnResize},
                                            {"dgColLines", dgColLines},
                                            {"dgRowLines", dgRowLines},
                                            {"dgTabs", dgTabs},
                                            {"dgRowSelect", dgRowSelect},
                                            {"dgAlwaysShowSelection", dgAlwaysShowSelection},
                                            {"dgConfirmDelete", dgConfirmDelete},
                                            {"dgCancelOnExit", dgCancelOnExit}})),
                       true;
            if (n == "ReadOnly") return x->SetReadOnly(boolean(p, ctl)), true;
            if (n == "Columns")
            {
                // [["FIELD", "Title", width], ...]
                if (p.value.kind != Value::List)
                    fail(p.line, ctl, "Columns expects [[\"FIELD\", \"Title\", width, Alignment, TitleAlignment], ...]");
                for (const Value& col : p.value.items)
                {
                    if (col.kind != Value::List || col.items.empty() || col.items[0].kind != Value::Str)
                        fail(p.line, ctl, "Columns expects [[\"FIELD\", \"Title\", width], ...]");
                    const std::string title = col.items.size() > 1 ? col.items[1].text : std::string();
                    const int width = col.items.size() > 2 ? int(col.items[2].num) : -1;
                    Column& added = x->AddColumn(col.items[0].text, title, width);
                    // then the cell's alignment and the title's
                    bool ok = true;
                    if (col.items.size() > 3)
                        added.SetAlignment(alignment(col.items[3], ok));
                    if (ok && col.items.size() > 4)
                        added.TitleAlignment = alignment(col.items[4], ok);
                    if (!ok)
                        fail(p.line, ctl, "Columns: the alignments are Left, Right or Center");
                }
                return true;
            }
        }
        if (auto* x = dynamic_cast<TabSheet*>(&c); x && n == "TabVisible")
            return x->SetTabVisible(boolean(p, ctl)), true;
        if (auto* x = dynamic_cast<MenuItem*>(&c))
        {
            if (n == "Caption") return x->SetCaption(str(p, ctl)), true;
            if (n == "Checked") return x->SetChecked(boolean(p, ctl)), true;
            if (n == "Visible") return x->SetVisible(boolean(p, ctl)), true;
            if (n == "Enabled") return x->SetEnabled(boolean(p, ctl)), true;
            if (n == "Hint") return x->Hint = str(p, ctl), true;
            if (n == "Action") return x->SetAction(action(p, ctl)), true;
            if (n == "ShortCut") return x->SetShortCut(shortCut(p, ctl)), true;
        }
        if (auto* x = dynamic_cast<Action*>(&c))
        {
            if (n == "ShortCut") return x->SetShortCut(shortCut(p, ctl)), true;
            if (n == "Caption") return x->SetCaption(str(p, ctl)), true;
            if (n == "Hint") return x->SetHint(str(p, ctl)), true;
            if (n == "Visible") return x->SetVisible(boolean(p, ctl)), true;
            if (n == "Enabled") return x->SetEnabled(boolean(p, ctl)), true;
            if (n == "Checked") return x->SetChecked(boolean(p, ctl)), true;
            if (n == "ImageIndex") return x->ImageIndex = num(p, ctl), true;
        }
        if (auto* x = dynamic_cast<DateTimePicker*>(&c); x && n == "ShowCheckbox")
            return x->SetShowCheckbox(boolean(p, ctl)), true;
        if (auto* x = dynamic_cast<FileDialog*>(&c))
        {
            if (n == "Filter") return x->Filter = str(p, ctl), true;
            if (n == "FileName") return x->FileName = str(p, ctl), true;
            if (n == "DefaultExt") return x->DefaultExt = str(p, ctl), true;
            if (n == "Title") return x->Title = str(p, ctl), true;
            if (n == "Options")
                return x->Options = flags(p, ctl,
                                          {{"ofOverwritePrompt", ofOverwritePrompt},
                                           {"ofHideReadOnly", ofHideReadOnly},
                                           {"ofNoChangeDir", ofNoChangeDir},
                                           {"ofFileMustExist", ofFileMustExist},
                                           {"ofEnableSizing", ofEnableSizing}}),
                       true;
        }
        if (auto* x = dynamic_cast<Timer*>(&c))
        {
            if (n == "Interval") return x->SetInterval(num(p, ctl)), true;
            if (n == "Enabled") return x->SetEnabled(boolean(p, ctl)), true;
        }
        return false;
    }

    Control& form_;
    const FormSource& src_;
    FormBinder& binder_;
    const Description& d_;
    std::vector<std::pair<Component*, const FormKind*>> loaded;
};

}  // namespace

void LoadForm(Control& form, const FormSource& source, FormBinder& binder)
{
    static std::mutex parseLock;
    const Description* d = nullptr;
    {
        std::lock_guard<std::mutex> g(parseLock);
        d = &parsed(source);
    }
    Builder(form, source, binder, *d).run();
}

void RegisterFormKind(const std::string& name, FormKind kind)
{
    std::lock_guard<std::mutex> g(extraKindsLock());
    for (ExtraKind& k : extraKinds())
        if (k.name == name)
        {
            k.kind = std::move(kind);
            return;
        }
    extraKinds().push_back({name, std::move(kind)});
}

std::vector<std::string> FormDescriptions(const Control& form)
{
    std::vector<std::string> out;
    if (QWidget* w = detail::widgetOf(&form))
        for (const QString& s : w->property("uiDescriptions").toStringList())
            out.push_back(detail::ss(s));
    return out;
}

// ---------------------------------------------------------------- sizing

namespace detail {

namespace {

bool inLayout(QWidget* client, QWidget* w)
{
    return client && client->layout() && client->layout()->indexOf(w) >= 0;
}

// The least size of the control's content; aligned children grow to theirs on the way.
QSize fit(Control& c, bool isForm)
{
    QWidget* w = widgetOf(&c);
    QWidget* client = ControlAccess::client(c);
    if (!w || !client || c.Controls().empty() || (client != w && !isForm))
        return QSize(c.Width(), c.Height());

    int tbH = 0, tbW = 0, lrW = 0, lrH = 0, clW = 0, clH = 0, absW = 0, absH = 0;
    for (Control* ch : c.Controls())
    {
        if (!ch->Visible())
            continue;
        QWidget* cw = widgetOf(ch);
        QSize p = fit(*ch, false);
        if (inLayout(client, cw))
        {
            if (!ch->Controls().empty())
                cw->setMinimumSize(p.expandedTo(cw->minimumSize()));
            continue;
        }
        switch (ch->GetAlign())
        {
        case Align::Top:
        case Align::Bottom:
            // A bar along an edge needs its height; its width is what its content needs.
            if (ch->Controls().empty())
                p.setWidth(std::max(0, cw->minimumSizeHint().expandedTo(cw->minimumSize()).width()));
            if (p.height() > ch->Height())
                ch->SetHeight(p.height());
            tbH += std::max(p.height(), ch->Height());
            tbW = std::max(tbW, p.width());
            break;
        case Align::Left:
        case Align::Right:
            if (ch->Controls().empty())
                p.setHeight(std::max(0, cw->minimumSizeHint().expandedTo(cw->minimumSize()).height()));
            if (p.width() > ch->Width())
                ch->SetWidth(p.width());
            lrW += std::max(p.width(), ch->Width());
            lrH = std::max(lrH, p.height());
            break;
        case Align::Client:
            // A control filling the rest needs only its own least size, not the room it
            // has now (a grid or a page view shrinks with its window).
            if (ch->Controls().empty())
                p = cw->minimumSizeHint().expandedTo(cw->minimumSize()).expandedTo(QSize(0, 0));
            clW = std::max(clW, p.width());
            clH = std::max(clH, p.height());
            break;
        case Align::None:
            absW = std::max(absW, ch->Left() + std::max(p.width(), ch->Width()));
            absH = std::max(absH, ch->Top() + std::max(p.height(), ch->Height()));
            break;
        }
    }
    const QMargins m = client->contentsMargins();
    QSize need(std::max(tbW, lrW + clW) + m.left() + m.right(), tbH + std::max(lrH, clH) + m.top() + m.bottom());
    need = need.expandedTo(QSize(absW + m.right(), absH + m.bottom()));
    if (QLayout* lay = client->layout())
    {
        lay->invalidate();
        lay->activate();
        need = need.expandedTo(lay->totalSizeHint());
    }
    return need;
}

}  // namespace

void fitContents(Form& form)
{
    QWidget* w = widgetOf(&form);
    const QMargins m = w->contentsMargins();
    const QSize need = fit(form, true) - QSize(m.left() + m.right(), m.top() + m.bottom());
    const int cw = std::max(form.ClientWidth(), need.width());
    const int ch = std::max(form.ClientHeight(), need.height());
    if (cw != form.ClientWidth() || ch != form.ClientHeight())
        form.SetClientSize(cw, ch);
    if (form.GetBorderStyle() == BorderStyle::Sizeable || form.GetBorderStyle() == BorderStyle::SizeToolWin)
        w->setMinimumSize((need + QSize(m.left() + m.right(), m.top() + m.bottom())).expandedTo(w->property("uiMinSize").toSize()));
}

bool describedForm(const Form& form)
{
    QWidget* w = widgetOf(&form);
    return w && w->property("uiDescriptions").isValid();
}

}  // namespace detail

}  // namespace ui
