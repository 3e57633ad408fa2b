#pragma once
// The budget classification of one year, unit and kind (a letter matched against DW): gives
// the chosen section, chapter, paragraph and item with the row's B/P and kind marks.
// Controls: TfmKlasyfTL.form.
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
class GroupBox;
class SpeedButton;
}  // namespace ui

namespace tlfin {

class TfmKlasyfTL : public T_FGRID {
public:
    struct Klasyf {
        int dzial = 0;
        int rozdzial = 0;
        int paragraf = 0;
        int pozycja = 0;
        std::string bp;
        std::string dw;
        bool cancelled = true;  // unless the operator chose a row
    };

    TfmKlasyfTL(ui::Component* owner, mng::ConnectionMan* connection);
    ~TfmKlasyfTL() override;

    // `kind`: "D", "N", "W" or another letter.
    Klasyf select(int year, int unitCode, const std::string& kind);
    // The caption a kind gives the window.
    static std::string captionOf(const std::string& kind);
    // The row's numbers zero-filled (3, 5, 4 and 4 places) and its names, as searched.
    static std::string rowText(data::DataSet& row);

    bool canClose() override { return true; }
    bool canCancel() override;
    bool save() override;
    bool append() override { return false; }
    bool edit() override { return false; }
    bool remove() override { return false; }

    mng::StreamDB& stream() { return *stream_; }

    ui::DBNavigator* DBNavigator1;
    ui::GroupBox* GroupBox1;
    ui::Edit* edKlasyf;
    ui::SpeedButton* sbNext;
    ui::SpeedButton* sbPrior;

private:
    void reload(const std::string& sortColumn);
    void setChoosingButtons();
    void findClassification(bool forward, bool fromCurrent);

    void FormShow(ui::Component* sender);
    void dgrDataTitleClick(ui::Component* sender, ui::Column& column);
    void edKlasyfChange(ui::Component* sender);
    void edKlasyfKeyDown(ui::Component* sender, int& key, ui::ShiftState shift);
    void sbNextClick(ui::Component* sender);
    void sbPriorClick(ui::Component* sender);
    void dgrDataKeyPress(ui::Component* sender, char32_t& key);
    void dgrDataDblClick(ui::Component* sender);
    void dgrDataDrawColumnCell(ui::Component* sender, const ui::Rect& rect, int dataCol, ui::Column& column,
                               ui::GridDrawState state);

    mng::ConnectionMan* connection_;
    std::unique_ptr<mng::StreamDB> stream_;
    data::DataSource dsKlas;
    int year_ = 0;
    int unitCode_ = 0;
    std::string kind_;
    Klasyf klasyf_;
};

}  // namespace tlfin
