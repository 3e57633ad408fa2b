#pragma once
// First, prior, next and last buttons that follow any data source. While it follows a
// source it takes the source's state and data change handlers in, calls them on, and gives
// them back when it follows another source or none.
// Controls: TSWMFrmNavigator.form.
#include "data/DataSource.h"
#include "ui/Frame.h"

namespace ui {
class SpeedButton;
}

namespace swm {

class TSWMFrmNavigator : public ui::Frame {
public:
    explicit TSWMFrmNavigator(ui::Component* owner = nullptr);
    ~TSWMFrmNavigator() override;

    // Called after every update of the buttons.
    virtual void buttonsUpdated(bool hasRows, bool editing);

    // Null follows nothing (all buttons off).
    void setDataSource(data::DataSource* source);
    data::DataSource* dataSource() const { return source_; }
    void updateButtons();

    void sbFirstClick(ui::Component* sender);
    void sbPriorClick(ui::Component* sender);
    void sbNextClick(ui::Component* sender);
    void sbLastClick(ui::Component* sender);

protected:
    ui::SpeedButton* sbFirst = nullptr;
    ui::SpeedButton* sbPrior = nullptr;
    ui::SpeedButton* sbNext = nullptr;
    ui::SpeedButton* sbLast = nullptr;

private:
    void stateChanged(data::DataSource& source);
    void dataChanged(data::DataSource& source, data::Field* field);
    data::DataSet* dataSet() const;

    data::DataSource* source_ = nullptr;
    data::DataSourceNotifyEvent savedStateChange_;
    data::DataChangeEvent savedDataChange_;
    bool busy_ = false;
};

}  // namespace swm
