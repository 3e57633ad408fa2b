#pragma once
// "Słownik zadań": the tasks of one budget year and unit (never their sub-tasks, the
// contracts); gives the chosen task's number. Controls: TfmZadaniaTL.form.
#include "baseforms/T_FGRID.h"

#include "data/DataSource.h"
#include "ui/DBGrid.h"

#include <memory>
#include <string>

namespace mng {
class ConnectionMan;
class StreamDB;
}  // namespace mng
namespace ui {
class DBNavigator;
class Edit;
class Label;
class SpeedButton;
}  // namespace ui

namespace tlfin {

class TfmZadaniaTL : public T_FGRID {
public:
    TfmZadaniaTL(ui::Component* owner, mng::ConnectionMan* connection);
    ~TfmZadaniaTL() override;

    // The chosen ZADANIE as text; empty when the operator left without choosing.
    std::string select(int year, int unitCode);

    bool canClose() override { return true; }
    bool save() override;
    bool append() override { return false; }
    bool edit() override { return false; }
    bool remove() override { return false; }

    mng::StreamDB& stream() { return *stream_; }

    ui::Label* Label1;
    ui::Edit* edZadanie;
    ui::SpeedButton* sbNext;
    ui::SpeedButton* sbPrior;
    ui::DBNavigator* DBNavigator1;

private:
    void setChoosingButtons();
    void findTask(const std::string& text, bool backward, bool skipCurrent);

    void FormShow(ui::Component* sender);
    void FormKeyDown(ui::Component* sender, int& key, ui::ShiftState shift);
    void dgrDataTitleClick(ui::Component* sender, ui::Column& column);
    void edZadanieChange(ui::Component* sender);
    void sbNextClick(ui::Component* sender);
    void sbPriorClick(ui::Component* sender);
    void dgrDataKeyPress(ui::Component* sender, char32_t& key);
    void dgrDataDblClick(ui::Component* sender);
    void dgrDataDrawColumnCell(ui::Component* sender, const ui::Rect& rect, int dataCol, ui::Column& column,
                               ui::GridDrawState state);

    mng::ConnectionMan* connection_;
    std::unique_ptr<mng::StreamDB> stream_;
    data::DataSource dsZadania;
    int year_ = 0;
    int unitCode_ = 0;
    std::string chosenText_;
};

}  // namespace tlfin
