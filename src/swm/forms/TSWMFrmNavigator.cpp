#include "swm/forms/TSWMFrmNavigator.h"

#include "data/DataSet.h"
#include "ui/Action.h"
#include "ui/Button.h"
#include "ui/FormLoader.h"

VELMORA_FORM(TSWMFrmNavigator);

namespace swm {

namespace {

// A button bound to an action takes the state on its action.
void enableNavButton(ui::SpeedButton* button, bool enabled)
{
    if (ui::Action* a = button->GetAction())
        a->SetEnabled(enabled);
    else
        button->SetEnabled(enabled);
}

}  // namespace

TSWMFrmNavigator::TSWMFrmNavigator(ui::Component* owner) : ui::Frame(owner)
{
    ui::FormBinder b;
    b.member(sbFirst, "sbFirst")
        .member(sbPrior, "sbPrior")
        .member(sbNext, "sbNext")
        .member(sbLast, "sbLast")
        .handler("sbFirstClick", this, &TSWMFrmNavigator::sbFirstClick)
        .handler("sbPriorClick", this, &TSWMFrmNavigator::sbPriorClick)
        .handler("sbNextClick", this, &TSWMFrmNavigator::sbNextClick)
        .handler("sbLastClick", this, &TSWMFrmNavigator::sbLastClick);
    ui::LoadForm(*this, velmora_forms::TSWMFrmNavigator, b);
}

TSWMFrmNavigator::~TSWMFrmNavigator()
{
    // The source gets its own handlers back.
    busy_ = true;
    if (source_) {
        source_->OnStateChange = std::move(savedStateChange_);
        source_->OnDataChange = std::move(savedDataChange_);
    }
}

void TSWMFrmNavigator::buttonsUpdated(bool, bool) {}

void TSWMFrmNavigator::setDataSource(data::DataSource* source)
{
    const bool wasBusy = busy_;
    busy_ = true;
    try {
        if (source_) {
            source_->OnStateChange = std::move(savedStateChange_);
            source_->OnDataChange = std::move(savedDataChange_);
        }
        savedStateChange_ = nullptr;
        savedDataChange_ = nullptr;
        source_ = source;
        if (source_) {
            savedStateChange_ = std::move(source_->OnStateChange);
            savedDataChange_ = std::move(source_->OnDataChange);
            source_->OnStateChange = [this](data::DataSource& s) { stateChanged(s); };
            source_->OnDataChange = [this](data::DataSource& s, data::Field* f) { dataChanged(s, f); };
        }
    } catch (...) {
        busy_ = wasBusy;
        throw;
    }
    busy_ = wasBusy;
    updateButtons();
}

void TSWMFrmNavigator::stateChanged(data::DataSource& source)
{
    if (busy_)
        return;
    if (savedStateChange_)
        savedStateChange_(source);
    updateButtons();
}

void TSWMFrmNavigator::dataChanged(data::DataSource& source, data::Field* field)
{
    if (busy_)
        return;
    if (savedDataChange_)
        savedDataChange_(source, field);
    if (!field)
        updateButtons();
}

data::DataSet* TSWMFrmNavigator::dataSet() const { return source_ ? source_->GetDataSet() : nullptr; }

void TSWMFrmNavigator::updateButtons()
{
    bool rows = false;
    bool editing = false;
    data::DataSet* ds = dataSet();
    if (ds) {
        rows = ds->Active() && !ds->IsEmpty();
        editing = ds->State() == data::DataSetState::dsEdit || ds->State() == data::DataSetState::dsInsert;
        const bool moving = rows && !editing;
        enableNavButton(sbFirst, moving && !ds->Bof());
        enableNavButton(sbPrior, moving && !ds->Bof());
        enableNavButton(sbNext, moving && !ds->Eof());
        enableNavButton(sbLast, moving && !ds->Eof());
    } else {
        for (ui::SpeedButton* b : {sbFirst, sbPrior, sbNext, sbLast})
            enableNavButton(b, false);
    }
    buttonsUpdated(rows, editing);
}

void TSWMFrmNavigator::sbFirstClick(ui::Component*)
{
    if (data::DataSet* ds = dataSet(); ds && sbFirst->Enabled())
        ds->First();
}

void TSWMFrmNavigator::sbPriorClick(ui::Component*)
{
    if (data::DataSet* ds = dataSet(); ds && sbPrior->Enabled())
        ds->Prior();
}

void TSWMFrmNavigator::sbNextClick(ui::Component*)
{
    if (data::DataSet* ds = dataSet(); ds && sbNext->Enabled())
        ds->Next();
}

void TSWMFrmNavigator::sbLastClick(ui::Component*)
{
    if (data::DataSet* ds = dataSet(); ds && sbLast->Enabled())
        ds->Last();
}

}  // namespace swm
