/*
 * Builds the framed box that the filters share and assembles the condition text in layers:
 * GetCondition puts " WHERE " before what GetStringList returns, and GetStringList wraps GetList
 * in an IN expression on the key column. A subclass can replace just the innermost list or the
 * whole expression and still use the outer layer. An empty list passes through as an empty string,
 * so it adds no condition. Parameter values take a separate path, from GetParams through
 * BindParams into the query.
 */
#include "DBFILTER/DBFilter.h"

#include "data/Query.h"
#include "ui/Label.h"

#include <cctype>

// Package entry of DBFilter.
extern "C" const char* DBFilterPackageName() { return "DBFilter"; }

const char* const SKeyFieldEmpty = "Właściwość KeyField nie ma wartości";
const char* const SListSourceEmpty = "Właściwość ListSource nie ma wartości";
const char* const SListDataSetEmpty = "Właściwość DataSet z ListSource nie ma wartości";
const char* const SItemsValuesCount = "Items i Values nie mają tej samej ilości linii";

TDBFilter::TDBFilter(ui::Component* owner, ui::Control* parent) : ui::Panel(owner)
{
    SetBevelOuter(ui::BevelCut::None);
    SetBounds(0, 0, 250, 150);
    SetColor(ui::clBtnFace);
    paTop = new ui::Panel(this);
    paTop->SetName("paTop");
    paTop->SetCaption("");
    paBotttom = new ui::Panel(this);
    paBotttom->SetName("paBotttom");
    paBotttom->SetCaption("");
    // Inside the constructor these virtual calls reach TDBFilter's own versions, not a subclass
    // override. The panels must exist first, because ShowCaption parents the label to paTop.
    ShowPanels();
    lbCaption = new ui::Label(this);
    lbCaption->SetName("lbCaption");
    ShowCaption();
    OnResize = [this](ui::Component* s) { OnResizeFilter(s); };
    if (parent)
        SetParent(parent);
}

TDBFilter::~TDBFilter() = default;

void TDBFilter::ShowPanels()
{
    paTop->SetParent(this);
    paTop->SetAlign(ui::Align::Top);
    paTop->SetHeight(27);
    paTop->SetBorderSingle(true);
    paTop->Show();
    paBotttom->SetParent(this);
    paBotttom->SetAlign(ui::Align::Client);
    paBotttom->SetHeight(32);
    paBotttom->SetBevelInner(ui::BevelCut::Space);
    paBotttom->SetBorderSingle(true);
    paBotttom->Show();
}

void TDBFilter::ShowCaption()
{
    lbCaption->SetParent(paTop);
    lbCaption->SetBounds(5, 5, Width(), lbCaption->Height());
    lbCaption->SetCaption(Name());
    lbCaption->Show();
}

std::string TDBFilter::Caption() const { return lbCaption ? lbCaption->Caption() : std::string(); }
void TDBFilter::SetCaption(const std::string& text)
{
    if (lbCaption)
        lbCaption->SetCaption(text);
}

void TDBFilter::SetBorderStyle(TFormBorderStyle style)
{
    borderStyle_ = style;
    paBotttom->SetBorderSingle(style == bsSingle);
    paTop->SetBorderSingle(style == bsSingle);
}

void TDBFilter::SetKeyField(const std::string& name) { keyField_ = name; }
void TDBFilter::SetListSource(data::DataSource* source) { listSource_ = source; }

ui::Color TDBFilter::DisabledColor() { return ui::clInactiveCaptionText; }

void TDBFilter::SetEnabled(bool b)
{
    ui::Panel::SetEnabled(b);
    SetColor(b ? ui::clBtnFace : DisabledColor());
}

void TDBFilter::SetFocus()
{
    if (ui::Control* c = FirstControl(); c && c->CanFocus())
        c->SetFocus();
    else
        ui::Panel::SetFocus();
}

// Keeps letters, digits and underscores, and puts FLT in front when the result is empty or starts
// with a digit: "2-rok" becomes "FLT2rok". Filters that share a query need names that still differ
// after this.
std::string TDBFilter::ParamName() const
{
    std::string n = paramName_.empty() ? Name() : paramName_;
    std::string out;
    for (char c : n)
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_')
            out += c;
    if (out.empty() || std::isdigit(static_cast<unsigned char>(out[0])))
        out = "FLT" + out;
    return out;
}

void TDBFilter::BindParams(data::Query& query)
{
    for (const TFilterParam& p : GetParams())
        query.ParamByName(p.Name).SetValue(p.Value);
}

void TDBFilter::DBFilterClick(ui::Component* sender)
{
    if (OnClick)
        OnClick(sender);
}

void TDBFilter::OnResizeFilter(ui::Component*) {}

void TDBFilter::DoChange(ui::Component* sender)
{
    if (OnChange)
        OnChange(sender);
}

void TDBFilter::DoKeyPress(ui::Component* sender, char32_t& key)
{
    if (OnKeyPress)
        OnKeyPress(sender, key);
}

void TDBFilter::DoKeyDown(ui::Component* sender, int& key, ui::ShiftState shift)
{
    if (OnKeyDown)
        OnKeyDown(sender, key, shift);
}

void TDBFilter::Loaded() { OnResizeFilter(this); }

// GetList runs before the KeyField test, so its own exceptions come first, and a missing KeyField
// is an error even when nothing is selected. With KeyField KOD and the list 'A','B' the result is
// KOD IN ('A','B').
std::string TDBFilter::GetStringList()
{
    if (Designing)
        return "Zwraca wyrażenie KeyVal  IN ('VAL1', 'VAL2', 'VAL3' ) ";
    const std::string list = GetList();
    if (keyField_.empty())
        throw EFilterExc(SKeyFieldEmpty);
    if (list.empty())
        return {};
    return keyField_ + " IN (" + list + ")";
}

std::string TDBFilter::GetCondition()
{
    if (Designing)
        return "Zwraca wyrażenie WHERE KeyVal IN ('VAL1', 'VAL2', 'VAL3' ) ";
    // Going through the virtual GetStringList lets a subclass with another operator, such as
    // BETWEEN, get the same WHERE prefix.
    const std::string s = GetStringList();
    return s.empty() ? std::string() : " WHERE " + s;
}
