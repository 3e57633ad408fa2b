/*
 * Shows rows with check boxes and turns the checked ones into a list of keys, taken either from a
 * data set or from a fixed list of values. Position is the only tie between a box and its key: box
 * i belongs to record i or value i, so rows and keys must keep the same order. In the data set
 * variant a link to the source triggers a refill through listChanged. On reading, collectKeys
 * walks the keys, appendKey adds each with a trailing separator, and dropTail removes the last
 * separator.
 */
#include "DBFILTER/DBLookupFilter.h"

#include "core/Text.h"
#include "data/DataSet.h"
#include "data/DataSource.h"
#include "data/Field.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"

#include <algorithm>

// ---------------------------------------------------------------- TDBLookupFilter

TDBLookupFilter::TDBLookupFilter(ui::Component* owner, ui::Control* parent) : TDBFilter(owner)
{
    // The base class gave this panel the whole client area; it becomes a button strip at the
    // bottom so that the check list can take the rest.
    paBotttom->SetAlign(ui::Align::Bottom);
    paBotttom->SetHeight(32);
    checkList_ = new ui::ListBox(this, this);
    checkList_->SetName("CheckListBox");
    checkList_->SetCheckable(true);
    checkList_->SetAlign(ui::Align::Client);
    checkList_->SetColor(ui::clWindow);
    checkList_->OnClickCheck = [this](ui::Component* s) { DBFilterClick(s); };
    checkList_->OnKeyPress = [this](ui::Component* s, char32_t& k) { ListKeyPress(s, k); };

    auto button = [this](const char* name, const char* caption, ui::Align align) {
        auto* b = new ui::Button(this, paBotttom);
        b->SetName(name);
        b->SetCaption(caption);
        b->SetAlign(align);
        return b;
    };
    btAll = button("btAll", "Wszystkie", ui::Align::Left);
    btReverse = button("btReverse", "Zamień", ui::Align::Right);
    btNone = button("btNone", "Żadne", ui::Align::Client);
    btAll->OnClick = [this](ui::Component* s) { btAllClick(s); };
    btNone->OnClick = [this](ui::Component* s) { btNoneClick(s); };
    btReverse->OnClick = [this](ui::Component* s) { btReverseClick(s); };
    DrawButtons();
    paBotttom->OnResize = [this](ui::Component*) { DrawButtons(); };
    // The base constructor was called without the parent, so the filter joins it only now, with
    // its list and buttons in place.
    if (parent)
        SetParent(parent);
}

TDBLookupFilter::~TDBLookupFilter() = default;

void TDBLookupFilter::DrawButtons()
{
    // Three buttons of (nearly) equal width: the middle one fills what the outer leave.
    const int w = std::max(0, (paBotttom->ClientWidth()) / 3);
    // With a client width of 250, w is 83 and btNone, aligned to the client area, gets the
    // remaining 84.
    btAll->SetWidth(w);
    btReverse->SetWidth(w);
}

bool TDBLookupFilter::IsChecked() const { return GetSelected() > 0; }
// Also true for an empty list, where both counts are 0.
bool TDBLookupFilter::IsAllChecked() const { return GetSelected() == GetItemsCount(); }
int TDBLookupFilter::GetItemsCount() const { return checkList_->Count(); }
int TDBLookupFilter::GetSelected() const { return checkList_->CheckedCount(); }
bool TDBLookupFilter::GetCheckedItem(int i) const { return checkList_->Checked(i); }
void TDBLookupFilter::SetCheckedItem(int i, bool b) { checkList_->SetChecked(i, b); }
void TDBLookupFilter::CheckAll(bool b) { checkList_->CheckAll(b); }
void TDBLookupFilter::Reverse() { checkList_->InvertChecks(); }

std::vector<std::string> TDBLookupFilter::Items() const { return checkList_->Items(); }
void TDBLookupFilter::SetItems(const std::vector<std::string>& items)
{
    checkList_->SetItems(items);
    checkList_->SetCheckable(true);
}

// The three buttons call OnClick directly instead of DBFilterClick, whose SingleChose step could
// undo a change to several rows.
void TDBLookupFilter::btAllClick(ui::Component* sender)
{
    CheckAll(true);
    if (OnClick)
        OnClick(sender);
}

void TDBLookupFilter::btNoneClick(ui::Component* sender)
{
    CheckAll(false);
    if (OnClick)
        OnClick(sender);
}

void TDBLookupFilter::btReverseClick(ui::Component* sender)
{
    Reverse();
    if (OnClick)
        OnClick(sender);
}

// SingleChose must run first, so that a handler reading the selection sees the other rows already
// cleared.
void TDBLookupFilter::DBFilterClick(ui::Component*)
{
    SingleChose();
    if (OnClick)
        OnClick(checkList_);
}

// Clears every row but the current one and leaves that row's own state alone, so unchecking it
// results in no selection. With no current row (index -1) all the checks are cleared.
void TDBLookupFilter::SingleChose()
{
    if (!single_)
        return;
    const int sel = checkList_->ItemIndex();
    for (int i = 0; i < GetItemsCount(); ++i)
        if (i != sel)
            SetCheckedItem(i, false);
}

void TDBLookupFilter::SetSingle(bool b)
{
    single_ = b;
    // The buttons can check several rows at once, so they are hidden in single mode. Existing
    // checks are dropped too, since more than one may be set; leaving single mode keeps them.
    paBotttom->SetVisible(!b);
    if (b)
        CheckAll(false);
}

void TDBLookupFilter::ListKeyPress(ui::Component* sender, char32_t& key) { DoKeyPress(sender, key); }

void TDBLookupFilter::doEnter()
{
    if (OnEnter)
        OnEnter(this);
}

void TDBLookupFilter::doExit()
{
    checkList_->SetItemIndex(-1);
    TDBFilter::doExit();
}

ui::Control* TDBLookupFilter::FirstControl() const { return checkList_; }

void TDBLookupFilter::SetBorderStyle(TFormBorderStyle style)
{
    TDBFilter::SetBorderStyle(style);
}

void TDBLookupFilter::SetEnabled(bool b)
{
    TDBFilter::SetEnabled(b);
    checkList_->SetEnabled(b);
    paBotttom->SetEnabled(b);
    for (ui::Button* bt : {btAll, btNone, btReverse})
        bt->SetVisible(b);
    // The disabled colour is read back from the panel, so TDBFilter::SetEnabled has to have set it
    // before this line.
    checkList_->SetColor(b ? ui::clWindow : GetColor());
}

// Returns the first checked row's key in single mode and an empty string otherwise. With nothing
// checked it falls back to the key of row 0, so callers that must tell the two cases apart should
// ask IsChecked.
std::string TDBLookupFilter::GetSelectedKey()
{
    if (Designing)
        return "Zwraca wartość zaznaczonego wiersza";
    if (!single_)
        return {};
    for (int i = 0; i < GetItemsCount(); ++i)
        if (GetCheckedItem(i))
            return GetKey(i);
    return GetKey(0);
}

std::string TDBLookupFilter::GetKey(int) { return {}; }

std::string TDBLookupFilter::GetSelectedValues()
{
    if (Designing)
        return "Lista wartości po przecinkach";
    std::string out;
    bool any = false;
    for (int i = 0; i < GetItemsCount(); ++i)
        if (GetCheckedItem(i))
        {
            // Trimming the joined text removes the space that FieldsValues leaves after each row.
            // Rows "A " and "B " give "A, " and then "A, B, ", and the return below cuts the last
            // two characters.
            out = core::Trim(out + checkList_->Item(i)) + ", ";
            any = true;
        }
    return any ? out.substr(0, out.size() - 2) : std::string();
}

// Quoted keys become SQL literals with inner apostrophes doubled: D'A is appended as 'D''A' and a
// comma. Unquoted keys are copied unchanged and followed by a comma and a space.
void TDBLookupFilter::appendKey(std::string& out, const std::string& key, bool quoted)
{
    if (!quoted)
    {
        out += key + ", ";
        return;
    }
    out += '\'';
    for (char c : key)
    {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    out += "',";
}

// The length cut must match the separator in appendKey: one character when quoted, two when not.
// An empty string, from no checked rows, stays empty.
static std::string dropTail(const std::string& s, bool quoted)
{
    const std::size_t n = quoted ? 1 : 2;
    return s.size() >= n ? s.substr(0, s.size() - n) : std::string();
}

// ---------------------------------------------------------------- TDBListFilter

struct TDBListFilter::Link : data::DataLink {
    TDBListFilter& f;
    data::DataSource* source = nullptr;
    explicit Link(TDBListFilter& filter) : f(filter) {}
    // Detaching here keeps the source from calling a link that has been destroyed along with its
    // filter.
    ~Link() override { attach(nullptr); }
    // Leaves the old source before joining the new one, so the link is registered with one source
    // at most; null just detaches.
    void attach(data::DataSource* s)
    {
        if (source)
            source->RemoveLink(this);
        source = s;
        if (source)
            source->AddLink(this);
    }
    void activeChanged(bool) override { f.listChanged(); }
    void dataSetDestroyed(data::DataSet&) override { f.listChanged(); }
    void sourceDestroyed(data::DataSource&) override
    {
        // The source is going away, so the pointer is dropped without RemoveLink. The qualified
        // call below clears the stored source without running the override, which would attach and
        // refill again.
        source = nullptr;
        f.TDBFilter::SetListSource(nullptr);
    }
};

TDBListFilter::TDBListFilter(ui::Component* owner, ui::Control* parent)
    : TDBLookupFilter(owner, parent), link_(std::make_unique<Link>(*this))
{
}

TDBListFilter::~TDBListFilter() = default;

void TDBListFilter::SetListSource(data::DataSource* source)
{
    // The base must store the source first, because listChanged reads it back through
    // ListSource().
    TDBFilter::SetListSource(source);
    link_->attach(source);
    listChanged();
}

void TDBListFilter::SetKeyField(const std::string& name)
{
    TDBFilter::SetKeyField(name);
    listChanged();
}

void TDBListFilter::SetListField(const std::string& name)
{
    // An empty name is ignored, so the field already set stays in force.
    if (name.empty())
        return;
    listField_ = name;
    listChanged();
}

void TDBListFilter::UpdateListFields() { FillItems(); }

// A database error, such as one for an unknown field, is handed to the application instead of the
// caller. The field name is cleared so that later refills do not repeat the error; ListField must
// be set again before rows appear. Other exceptions pass through.
void TDBListFilter::listChanged()
{
    try
    {
        UpdateListFields();
    }
    catch (const core::EDatabaseError&)
    {
        listField_.clear();
        CheckListBox()->ClearItems();
        ui::Application::instance().HandleException(this, std::current_exception());
    }
}

void TDBListFilter::Refresh()
{
    if (!listField_.empty())
        FillItems();
}

void TDBListFilter::DataChange(ui::Component*) { FillItems(); }

int TDBListFilter::FieldCount(const std::string& text, char separator)
{
    if (text.empty())
        return 0;
    // Stopping one character short ignores a trailing separator: "A;B" and "A;B;" both give 2. The
    // test for empty text above is needed because end() - 1 would be invalid there.
    return int(std::count(text.begin(), text.end() - 1, separator)) + 1;
}

// Splits the list at semicolons, drops blank names and clamps the index to the names kept: for "A;
// ;B" index 1 gives B, and so does index 5. Without names the result is empty.
std::string TDBListFilter::ReturnFieldName(int i) const
{
    std::vector<std::string> kept;
    std::size_t start = 0;
    while (start <= listField_.size())
    {
        const std::size_t end = std::min(listField_.find(';', start), listField_.size());
        const std::string n = core::Trim(std::string_view(listField_).substr(start, end - start));
        if (!n.empty())
            kept.push_back(n);
        // After the last piece end equals the size, so start moves beyond it and the loop ends.
        start = end + 1;
    }
    if (kept.empty())
        return {};
    return kept[std::size_t(std::clamp(i, 0, int(kept.size()) - 1))];
}

std::string TDBListFilter::FieldsValues() const
{
    data::DataSet& ds = listDataSet();
    std::string out;
    const int n = FieldCount(listField_, ';');
    for (int i = 0; i < n; ++i)
        out += ds.FieldByName(ReturnFieldName(i)).AsString() + " ";
    return out;
}

// Callers get a reference that is valid to use, because a missing source or data set ends in
// EFilterExc here.
data::DataSet& TDBListFilter::listDataSet() const
{
    if (!ListSource())
        throw EFilterExc(SListSourceEmpty);
    if (!ListSource()->GetDataSet())
        throw EFilterExc(SListDataSetEmpty);
    return *ListSource()->GetDataSet();
}

// Makes one row for each record in data set order, the order collectKeys relies on. A closed data
// set is not opened and gives an empty list. The walk moves the data set's own cursor and leaves
// it on the first record.
void TDBListFilter::FillItems()
{
    std::vector<std::string> items;
    data::DataSource* src = ListSource();
    data::DataSet* ds = src ? src->GetDataSet() : nullptr;
    if (ds && ds->Active() && !listField_.empty())
    {
        ds->First();
        while (!ds->Eof())
        {
            items.push_back(FieldsValues());
            ds->Next();
        }
        ds->First();
    }
    SetItems(items);
}

// Steps through records and boxes together, i being the index of both; records beyond the last box
// are passed over. A data set that was closed is closed again, also when an exception is thrown,
// while one already open stays open with its cursor at the end.
std::string TDBListFilter::collectKeys(bool quoted)
{
    data::DataSet& ds = listDataSet();
    const bool wasActive = ds.Active();
    std::string out;
    try
    {
        ds.Open();
        ds.First();
        for (int i = 0; !ds.Eof(); ++i)
        {
            if (i < GetItemsCount() && GetCheckedItem(i))
                appendKey(out, ds.FieldByName(KeyField()).AsString(), quoted);
            ds.Next();
        }
    }
    catch (...)
    {
        if (!wasActive)
            ds.Close();
        throw;
    }
    if (!wasActive)
        ds.Close();
    return dropTail(out, quoted);
}

std::string TDBListFilter::GetList()
{
    if (Designing)
        return "Lista wartości w ciutkach po przecinkach";
    return collectKeys(true);
}

std::string TDBListFilter::GetSelectedKeys()
{
    if (Designing)
        return "Lista wartości po przecinkach";
    return collectKeys(false);
}

// Reads the key by moving to record i, opening the data set if needed and restoring its closed
// state on both paths. If it was open, the cursor stays on the record read.
std::string TDBListFilter::GetKey(int i)
{
    if (Designing)
        return "Zwraca wartość pola KeyField o indeksie Indx";
    data::DataSet& ds = listDataSet();
    const bool wasActive = ds.Active();
    std::string key;
    try
    {
        ds.Open();
        ds.First();
        ds.MoveBy(i);  // stops at the last row
        key = ds.FieldByName(KeyField()).AsString();
    }
    catch (...)
    {
        if (!wasActive)
            ds.Close();
        throw;
    }
    if (!wasActive)
        ds.Close();
    return key;
}

// ---------------------------------------------------------------- TDBItemFilter

TDBItemFilter::TDBItemFilter(ui::Component* owner, ui::Control* parent) : TDBLookupFilter(owner, parent) {}
TDBItemFilter::~TDBItemFilter() = default;

void TDBItemFilter::SetItems(const std::vector<std::string>& items)
{
    TDBLookupFilter::SetItems(items);
    // Without values of their own the items serve as keys. Values already present are kept, so
    // replacing three items with four raises EFilterExc until the counts agree, although the rows
    // have changed by then.
    if (values_.empty())
        values_ = items;
    checkCounts();
}

void TDBItemFilter::SetValues(const std::vector<std::string>& values)
{
    values_ = values;
    checkCounts();
}

void TDBItemFilter::checkCounts() const
{
    if (int(values_.size()) != GetItemsCount())
        throw EFilterExc(SItemsValuesCount);
}

// An index outside the values gives an empty key, which also covers GetSelectedKey asking for row
// 0 of an empty filter.
std::string TDBItemFilter::GetKey(int i)
{
    return i >= 0 && i < int(values_.size()) ? values_[std::size_t(i)] : std::string();
}

// With items Tak and Nie, values T and N and the second row checked, the quoted result is 'N' and
// the unquoted one N. Unequal counts throw before a key is read, since positions would no longer
// match.
std::string TDBItemFilter::collectKeys(bool quoted) const
{
    checkCounts();
    std::string out;
    const int n = std::min(int(values_.size()), GetItemsCount());
    for (int i = 0; i < n; ++i)
        if (GetCheckedItem(i))
            appendKey(out, values_[std::size_t(i)], quoted);
    return dropTail(out, quoted);
}

std::string TDBItemFilter::GetList() { return collectKeys(true); }
std::string TDBItemFilter::GetSelectedKeys() { return collectKeys(false); }
