/*
 * Filter panels that turn typed text into an SQL condition with named parameters. GetStringList
 * or, in the between filters, GetList builds the condition, and GetParams supplies the values for
 * its placeholders; both apply the same emptiness tests, so text and parameters must be taken from
 * the same state of the edits. The base classes do layout, colours and SQL, while TDBEditFilter
 * and TDBEditsFilter create mask edits and widen "empty" to a mask with nothing filled in.
 */
#include "DBFILTER/DBEqualFilter.h"

#include "core/Text.h"
#include "ui/Label.h"
#include "ui/MaskEdit.h"

#include <cctype>

const char* const SIsOperand = "Po IS można wpisać tylko NULL albo NOT NULL";

namespace {

// A text typed as an SQL text literal ('KOW%', 'O''Brien') stands for its content.
std::string operand(const std::string& typed)
{
    // Both quotes are needed, so a lone ' stays as typed. Inside them a doubled quote becomes one:
    // 'O''Brien' gives O'Brien, and '' gives an empty text, which still counts as something typed.
    if (typed.size() < 2 || typed.front() != '\'' || typed.back() != '\'')
        return typed;
    std::string out;
    for (std::size_t i = 1; i + 1 < typed.size(); ++i)
    {
        out += typed[i];
        if (typed[i] == '\'' && i + 2 < typed.size() && typed[i + 1] == '\'')
            ++i;
    }
    return out;
}

// Nothing typed into a masked field: no letter or digit among its literals and blanks.
bool maskBlank(const ui::Edit* e)
{
    // The edit must not be null. Without a mask, plain emptiness decides. With one, "__.__" is
    // blank and "12.__" is not; bytes from 0x80 up count as typed because they belong to UTF-8
    // letters such as Ł.
    auto* m = dynamic_cast<const ui::MaskEdit*>(e);
    const std::string t = m ? m->EditText() : e->Caption();
    if (!m || m->EditMask().empty())
        return t.empty();
    for (char c : t)
        if (std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

void colourEdit(ui::Edit* e, bool enabled)
{
    // The filter may be enabled or disabled while it has no edit yet.
    if (!e)
        return;
    e->SetEnabled(enabled);
    e->SetColor(enabled ? ui::clWindow : ui::clInactiveCaptionText);
}

ui::MaskEdit* newMaskEdit(TDBFilter& f, ui::Control* parent, const char* name)
{
    // The filter owns the edit, and the handlers hold the filter by reference, so the edit must
    // not outlive it. The caption is emptied before OnChange is set, which keeps that change from
    // reaching DoChange.
    auto* e = new ui::MaskEdit(&f, parent);
    e->SetName(name);
    e->SetCaption("");
    e->OnChange = [&f](ui::Component* s) { f.DoChange(s); };
    e->OnKeyPress = [&f](ui::Component* s, char32_t& k) { f.DoKeyPress(s, k); };
    e->OnKeyDown = [&f](ui::Component* s, int& k, ui::ShiftState sh) { f.DoKeyDown(s, k, sh); };
    return e;
}

}  // namespace

// ---------------------------------------------------------------- TDBEqualFilter

TDBEqualFilter::TDBEqualFilter(ui::Component* owner, ui::Control* parent) : TDBFilter(owner)
{
    SetHeight(65);
    if (parent)
        SetParent(parent);
}

TDBEqualFilter::~TDBEqualFilter() = default;

void TDBEqualFilter::attachEdit(ui::Edit* edit)
{
    // A null edit is accepted and leaves the filter without one. A new edit goes into the bottom
    // panel and is placed at once, without waiting for the next resize.
    edit_ = edit;
    if (edit_)
        edit_->SetParent(paBotttom);
    OnResizeFilter(this);
}

std::string TDBEqualFilter::GetEqualKind() const
{
    // The operators carry their own spaces, since GetStringList joins them straight to the field
    // name and the placeholder.
    switch (equalKind_)
    {
    case ekEqual: return " = ";
    case ekLike: return " LIKE ";
    case ekIs: return " IS ";
    case ekGreater: return " > ";
    case ekLess: return " < ";
    }
    return {};
}

std::string TDBEqualFilter::GetText() const { return edit_ ? edit_->Caption() : std::string(); }
void TDBEqualFilter::SetText(const std::string& text)
{
    if (edit_)
        edit_->SetCaption(text);
}

void TDBEqualFilter::OnResizeFilter(ui::Component*)
{
    // Leaves 5 pixels on the left and 10 on the right: in a panel 130 wide the edit runs from 5 to
    // 120.
    if (edit_)
        edit_->SetBounds(5, 5, paBotttom->Width() - 15, paBotttom->Height() - 15);
}

void TDBEqualFilter::SetBorderStyle(TFormBorderStyle style)
{
    TDBFilter::SetBorderStyle(style);
    const ui::BevelCut cut = style == bsSingle ? ui::BevelCut::Raised : ui::BevelCut::None;
    for (ui::Panel* p : {paBotttom, paTop})
    {
        p->SetBevelInner(cut);
        p->SetBevelOuter(cut);
    }
}

void TDBEqualFilter::SetEnabled(bool b)
{
    TDBFilter::SetEnabled(b);
    colourEdit(edit_, b);
}

ui::Control* TDBEqualFilter::FirstControl() const { return edit_; }

void TDBEqualFilter::doEnter()
{
    if (OnEnter)
        OnEnter(this);
}

// What counts as typed for GetStringList and GetParams; TDBEditFilter has its own version that
// leaves out a blank mask.
std::string TDBEqualFilter::GetList() { return GetText(); }

std::string TDBEqualFilter::GetStringList()
{
    const std::string typed = GetList();
    // Tested before the key field, so an unused filter adds no condition and does not complain
    // about a missing field.
    if (typed.empty())
        return {};
    if (KeyField().empty())
        throw EFilterExc(SKeyFieldEmpty);
    // The operand of IS goes into the SQL as text and not as a parameter, so nothing but these two
    // phrases may pass; " null " is trimmed and raised to NULL first.
    if (equalKind_ == ekIs)
    {
        const std::string t = core::AnsiUpperCase(core::Trim(typed));
        if (t != "NULL" && t != "NOT NULL")
            throw EFilterExc(SIsOperand);
        return KeyField() + " IS " + t;
    }
    // With key field NAZWA, parameter P and ekLike this gives "NAZWA LIKE :P"; the typed text
    // itself stays out of the SQL.
    return KeyField() + GetEqualKind() + ":" + ParamName();
}

std::vector<TFilterParam> TDBEqualFilter::GetParams()
{
    const std::string typed = GetList();
    // Must match GetStringList: no placeholder is written for an empty text or for IS, so no value
    // may be given either.
    if (typed.empty() || equalKind_ == ekIs)
        return {};
    return {{ParamName(), core::Variant(operand(typed))}};
}

// ---------------------------------------------------------------- TDBEditFilter

TDBEditFilter::TDBEditFilter(ui::Component* owner, ui::Control* parent) : TDBEqualFilter(owner)
{
    // During construction this calls TDBEditFilter's own CreateEdit, even when a derived class is
    // being built. The parent is set last, once the edit is in place.
    attachEdit(CreateEdit());
    SetWidth(130);
    if (parent)
        SetParent(parent);
}

ui::Edit* TDBEditFilter::CreateEdit() { return newMaskEdit(*this, paBotttom, "EditPoj"); }

std::string TDBEditFilter::GetEditMask() const
{
    // The cast gives null both for a missing edit and for one that is no MaskEdit; the mask is
    // then reported as empty.
    auto* m = dynamic_cast<ui::MaskEdit*>(EditField());
    return m ? m->EditMask() : std::string();
}

void TDBEditFilter::SetEditMask(const std::string& mask)
{
    if (auto* m = dynamic_cast<ui::MaskEdit*>(EditField()))
        m->SetEditMask(mask);
}

void TDBEditFilter::SetBorderStyle(TFormBorderStyle style)
{
    TDBEqualFilter::SetBorderStyle(style);
    if (EditField())
        EditField()->SetFlat(style == bsNone);
}

std::string TDBEditFilter::GetList() { return maskBlank(EditField()) ? std::string() : GetText(); }

// ---------------------------------------------------------------- TDBBetweenFilter

TDBBetweenFilter::TDBBetweenFilter(ui::Component* owner, ui::Control* parent) : TDBFilter(owner)
{
    // Makes the labels only; the two edits come later from a derived class through attachEdits.
    TDBBetweenFilter::CreateEdit();
    SetHeight(65);
    if (parent)
        SetParent(parent);
}

TDBBetweenFilter::~TDBBetweenFilter() = default;

void TDBBetweenFilter::CreateEdit()
{
    // TDBEditsFilter's constructor gets here a second time, after the base constructor; the labels
    // must not be made twice.
    if (lbOd)
        return;
    lbOd = new ui::Label(this, paBotttom);
    lbOd->SetCaption("Od");
    lbDo = new ui::Label(this, paBotttom);
    lbDo->SetCaption("do");
}

void TDBBetweenFilter::attachEdits(ui::Edit* od, ui::Edit* doEdit)
{
    editOd_ = od;
    editDo_ = doEdit;
    // Neither edit may be null here. The key handlers set below replace those from newMaskEdit, so
    // that Enter or Tab in the first edit leads to the second.
    for (ui::Edit* e : {od, doEdit})
        e->SetParent(paBotttom);
    editOd_->OnKeyPress = [this](ui::Component* s, char32_t& k) { GotoNextOd(s, k); };
    editDo_->OnKeyPress = [this](ui::Component* s, char32_t& k) { GotoNextDo(s, k); };
    OnResizeFilter(this);
}

void TDBBetweenFilter::OnResizeFilter(ui::Component*)
{
    if (!editOd_ || !editDo_)
        return;
    const int ph = paBotttom->Height();
    // The edits share what the labels and gaps leave. With a panel 231 wide and labels of 20, w is
    // 80: the first edit spans 30 to 110, the second label 115 to 135, the second edit 140 to 220.
    // Each position builds on the one before, so the order matters.
    const int w = (paBotttom->Width() - lbOd->Width() - lbDo->Width() - 31) / 2;
    lbOd->SetBounds(5, 8, lbOd->Width(), ph - 15);
    editOd_->SetBounds(lbOd->Width() + 10, 5, w, ph - 15);
    lbDo->SetBounds(editOd_->Left() + w + 5, 8, lbDo->Width(), ph - 15);
    editDo_->SetBounds(lbDo->Left() + lbDo->Width() + 5, 5, w, ph - 15);
}

void TDBBetweenFilter::SetBorderStyle(TFormBorderStyle style)
{
    TDBFilter::SetBorderStyle(style);
    const ui::BevelCut cut = style == bsSingle ? ui::BevelCut::Raised : ui::BevelCut::None;
    for (ui::Panel* p : {paBotttom, paTop})
    {
        p->SetBevelInner(cut);
        p->SetBevelOuter(cut);
    }
}

void TDBBetweenFilter::SetEnabled(bool b)
{
    TDBFilter::SetEnabled(b);
    colourEdit(editOd_, b);
    colourEdit(editDo_, b);
}

ui::Control* TDBBetweenFilter::FirstControl() const { return editOd_; }

void TDBBetweenFilter::doEnter()
{
    if (OnEnter)
        OnEnter(this);
}

void TDBBetweenFilter::GotoNextOd(ui::Component*, char32_t& key)
{
    if (key == 13 || key == 9)
    {
        if (editDo_)
            editDo_->SetFocus();
        // A zeroed key tells EventRouter that it was used, so Enter does not go on to the default
        // button. For Tab the router moves the focus itself only if it has not moved.
        key = 0;
    }
}

// The last edit has no neighbour to go to, so its keys take the filter's general path.
void TDBBetweenFilter::GotoNextDo(ui::Component* sender, char32_t& key) { DoKeyPress(sender, key); }

std::string TDBBetweenFilter::GetTextOd() const { return editOd_ ? editOd_->Caption() : std::string(); }
void TDBBetweenFilter::SetTextOd(const std::string& text)
{
    if (editOd_)
        editOd_->SetCaption(text);
}
std::string TDBBetweenFilter::GetTextDo() const { return editDo_ ? editDo_->Caption() : std::string(); }
void TDBBetweenFilter::SetTextDo(const std::string& text)
{
    if (editDo_)
        editDo_->SetCaption(text);
}

bool TDBBetweenFilter::sideEmpty(const ui::Edit* e) const { return !e || e->Caption().empty(); }

std::string TDBBetweenFilter::GetList()
{
    // sideEmpty is asked rather than the captions, so that TDBEditsFilter's blank masks count as
    // empty here and in GetParams alike.
    const bool noOd = sideEmpty(editOd_);
    const bool noDo = sideEmpty(editDo_);
    if (noOd && noDo)
        return {};
    if (KeyField().empty())
        throw EFilterExc(SKeyFieldEmpty);
    std::string p(1, ':');
    p += ParamName();
    // One filled side gives an open range. For field DATA and parameter P: "DATA >= :P_OD", "DATA
    // <= :P_DO", or with both "DATA BETWEEN :P_OD AND :P_DO"; the limits themselves are included
    // in each form.
    if (noDo)
        return KeyField() + " >= " + p + "_OD";
    if (noOd)
        return KeyField() + " <= " + p + "_DO";
    return KeyField() + " BETWEEN " + p + "_OD AND " + p + "_DO";
}

std::vector<TFilterParam> TDBBetweenFilter::GetParams()
{
    // A value is added just for the sides whose placeholder GetList writes, under the same _OD and
    // _DO names.
    std::vector<TFilterParam> out;
    if (!sideEmpty(editOd_))
        out.push_back({ParamName() + "_OD", core::Variant(operand(GetTextOd()))});
    if (!sideEmpty(editDo_))
        out.push_back({ParamName() + "_DO", core::Variant(operand(GetTextDo()))});
    return out;
}

// ---------------------------------------------------------------- TDBEditsFilter

TDBEditsFilter::TDBEditsFilter(ui::Component* owner, ui::Control* parent) : TDBBetweenFilter(owner)
{
    TDBEditsFilter::CreateEdit();
    if (parent)
        SetParent(parent);
}

void TDBEditsFilter::CreateEdit()
{
    // The labels must exist first, because attachEdits lays out the panel at once and reads their
    // widths.
    TDBBetweenFilter::CreateEdit();
    attachEdits(newMaskEdit(*this, paBotttom, "FeditOd"), newMaskEdit(*this, paBotttom, "FeditDo"));
}

std::string TDBEditsFilter::GetEditMask() const
{
    // The first edit speaks for both, since SetEditMask gives them the same mask.
    auto* m = dynamic_cast<ui::MaskEdit*>(EditOd());
    return m ? m->EditMask() : std::string();
}

void TDBEditsFilter::SetEditMask(const std::string& mask)
{
    for (ui::Edit* e : {EditOd(), EditDo()})
        if (auto* m = dynamic_cast<ui::MaskEdit*>(e))
            m->SetEditMask(mask);
}

// The null test has to come first, as maskBlank reads the edit without checking it.
bool TDBEditsFilter::sideEmpty(const ui::Edit* e) const { return !e || maskBlank(e); }
