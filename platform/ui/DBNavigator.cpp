#include "ui/DBNavigator.h"

#include "ui/Button.h"
#include "ui/MessageBox.h"
#include "ui/detail/ControlImpl.h"

#include "data/DataSet.h"
#include "data/DataSource.h"

#include <array>

namespace ui {

namespace {
class NavLink : public data::DataLink {
public:
    std::function<void()> changed;
    void activeChanged(bool) override { changed(); }
    void dataSetChanged() override { changed(); }
    void recordChanged(data::Field* f) override
    {
        if (!f)
            changed();
    }
    void stateChanged(data::DataSetState) override { changed(); }
    void dataSetDestroyed(data::DataSet&) override { changed(); }
    void sourceDestroyed(data::DataSource&) override { gone = true; changed(); }
    bool gone = false;
};

const char* const kCaptions[] = {"|<", "<", ">", ">|", "+", "-", "^", "\u2713", "x", "\u21bb"};
const char* const kHints[] = {"Pierwszy", "Poprzedni", "Następny", "Ostatni", "Dodaj", "Usuń",
                              "Edytuj", "Zapisz", "Anuluj", "Odśwież"};
const char* const kNames[] = {"nbFirst", "nbPrior", "nbNext", "nbLast", "nbInsert", "nbDelete",
                              "nbEdit", "nbPost", "nbCancel", "nbRefresh"};
}  // namespace

struct DBNavigator::Impl {
    data::DataSource* source = nullptr;
    NavLink link;
    std::array<SpeedButton*, 10> buttons{};
    NavButtons visible = nbAll;
};

DBNavigator::DBNavigator(Component* owner, Control* parent) : Panel(owner, parent), p_(std::make_unique<Impl>())
{
    SetBevelOuter(BevelCut::None);
    for (int i = 0; i < 10; ++i)
    {
        auto* b = new SpeedButton(this, this);
        b->SetName(kNames[i]);
        b->SetCaption(kCaptions[i]);
        b->SetHint(kHints[i]);
        const auto which = NavigateButton(i);
        b->OnClick = [this, which](Component*) { BtnClick(which); };
        p_->buttons[std::size_t(i)] = b;
    }
    p_->link.changed = [this] {
        if (p_->link.gone)
            p_->source = nullptr;
        updateButtons();
    };
    SetBounds(0, 0, 240, 25);
    OnResize = [this](Component*) { layoutButtons(); };
    layoutButtons();
    updateButtons();
}

DBNavigator::~DBNavigator()
{
    if (p_->source)
        p_->source->RemoveLink(&p_->link);
}

data::DataSource* DBNavigator::DataSource() const { return p_->source; }

void DBNavigator::SetDataSource(data::DataSource* s)
{
    if (p_->source)
        p_->source->RemoveLink(&p_->link);
    p_->source = s;
    p_->link.gone = false;
    if (s)
        s->AddLink(&p_->link);
    updateButtons();
}

void DBNavigator::SetVisibleButtons(NavButtons buttons)
{
    p_->visible = buttons;
    for (int i = 0; i < 10; ++i)
        p_->buttons[std::size_t(i)]->SetVisible(buttons & (1u << i));
    layoutButtons();
}

void DBNavigator::layoutButtons()
{
    int n = 0;
    for (int i = 0; i < 10; ++i)
        if (p_->visible & (1u << i))
            ++n;
    if (!n)
        return;
    const int w = std::max(1, Width() / n);
    int x = 0;
    for (int i = 0; i < 10; ++i)
        if (p_->visible & (1u << i))
        {
            p_->buttons[std::size_t(i)]->SetBounds(x, 0, w, Height());
            x += w;
        }
}

bool DBNavigator::ButtonEnabled(NavigateButton b) const
{
    data::DataSet* ds = p_->source ? p_->source->GetDataSet() : nullptr;
    if (!ds || !ds->Active())
        return false;
    const bool editing = ds->State() == data::DataSetState::dsEdit || ds->State() == data::DataSetState::dsInsert;
    const bool canModify = ds->CanModify();
    switch (b)
    {
    case NavigateButton::First:
    case NavigateButton::Prior: return !ds->Bof() && !editing;
    case NavigateButton::Next:
    case NavigateButton::Last: return !ds->Eof() && !editing;
    case NavigateButton::Insert: return canModify && !editing;
    case NavigateButton::Delete: return canModify && !editing && ds->RecNo() > 0;
    case NavigateButton::Edit: return canModify && !editing && ds->RecNo() > 0;
    case NavigateButton::Post:
    case NavigateButton::Cancel: return editing;
    case NavigateButton::Refresh: return !editing;
    }
    return false;
}

void DBNavigator::updateButtons()
{
    for (int i = 0; i < 10; ++i)
        p_->buttons[std::size_t(i)]->SetEnabled(ButtonEnabled(NavigateButton(i)));
}

void DBNavigator::BtnClick(NavigateButton b)
{
    data::DataSet* ds = p_->source ? p_->source->GetDataSet() : nullptr;
    if (ds && ds->Active() && ButtonEnabled(b))
    {
        switch (b)
        {
        case NavigateButton::First: ds->First(); break;
        case NavigateButton::Prior: ds->Prior(); break;
        case NavigateButton::Next: ds->Next(); break;
        case NavigateButton::Last: ds->Last(); break;
        case NavigateButton::Insert: ds->Insert(); break;
        case NavigateButton::Delete:
            if (!ConfirmDelete || MessageBox("Usunąć zapis?", "Potwierdzenie", MB_YESNO | MB_ICONQUESTION) == IDYES)
                ds->Delete();
            break;
        case NavigateButton::Edit: ds->Edit(); break;
        case NavigateButton::Post: ds->Post(); break;
        case NavigateButton::Cancel: ds->Cancel(); break;
        case NavigateButton::Refresh: ds->Resync(); break;
        }
    }
    if (OnNavClick)
        OnNavClick(this, b);
}

}  // namespace ui
