#pragma once
// "Wykaz rozliczenia Velmora": the numbered settlements for a period of their dates, the
// edit of a settlement's description and date, and the printouts of one settlement's fees
// and of the listed settlements. Controls: TWykazRozliczenia.form.
#include "baseforms/T_FGRID.h"
#include "data/DataSource.h"

#include "core/DateTime.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class TOpisRozliczenia;
namespace mng {
class StreamDB;
}
namespace ui {
class DateTimePicker;
class MenuItem;
class PopupMenu;
}  // namespace ui

class TWykazRozliczenia : public T_FGRID {
public:
    explicit TWykazRozliczenia(ui::Component* owner = nullptr);
    ~TWykazRozliczenia() override;

    // The settlements' WHERE of the checked pickers ("" without one); the period's
    // description as a side effect.
    std::string buildWhere();
    // The current settlement's fees opened for printing, with the printout's title.
    bool prepareFees();
    bool edit() override;

    const std::string& periodDescription() const { return period_; }
    const std::string& feesTitle() const { return feesTitle_; }
    data::DataSet& settlements();
    data::DataSet& fees();
    TOpisRozliczenia& descriptionDialog() { return *opis_; }

    data::DataSource m_DS;

    ui::DateTimePicker* dtDataPocz;
    ui::DateTimePicker* dtDataKon;
    ui::Button* btZastosuj;
    ui::Button* BitBtn1;
    ui::PopupMenu* PopupMenu1;
    ui::MenuItem* Drukowanieopat1;
    ui::MenuItem* Podgldwydruku1;
    ui::MenuItem* Zestawienierozlicze1;
    ui::MenuItem* Podgldwydruku2;

    void FormActivate(ui::Component* sender);
    void btZastosujClick(ui::Component* sender);
    void BitBtn1Click(ui::Component* sender);
    void Drukowanieopat1Click(ui::Component* sender);
    void Podgldwydruku1Click(ui::Component* sender);
    void Zestawienierozlicze1Click(ui::Component* sender);
    void Podgldwydruku2Click(ui::Component* sender);
    void FormKeyPress(ui::Component* sender, char32_t& key);

private:
    void open();
    void printFees(bool preview);
    void printList(bool preview);

    std::unique_ptr<mng::StreamDB> settlements_;
    std::unique_ptr<mng::StreamDB> fees_;
    std::unique_ptr<TOpisRozliczenia> opis_;
    std::string where_;
    std::vector<std::pair<std::string, core::TDateTime>> params_;
    std::string period_;
    std::string feesTitle_;
};
