#pragma once
// "Zestawienia Velmora": the listings of a set of fees. The caller hands the rows over
// (setData), enables the two order-bound listings as its order allows, and shows the
// dialog modally; "Podgląd" and "Drukowanie" run the chosen listing with the number
// column of the setting DrukNumeruOperatora and, for the list and the day book, the
// "Samo podsumowanie" choice. The dialog owns its four reports for its whole life.
// Controls: TOpcjeWydrukow.form.
#include "baseforms/T_FEDITONE.h"

#include <memory>
#include <string>

namespace data {
class DataSet;
}
namespace ui {
class GroupBox;
class RadioButton;
class RadioGroup;
}  // namespace ui
class T_ReportForm;
class TRP_Dziennik;
class TRP_WgGrup;
class TRP_WykazOS;
class TRP_WykazRO;

class TOpcjeWydrukow : public T_FEDITONE {
public:
    // reducedEdition: the headings carry the caller's description of the selection.
    explicit TOpcjeWydrukow(ui::Component* owner = nullptr, bool reducedEdition = false);
    ~TOpcjeWydrukow() override;

    // The rows of all four listings (not owned; they must outlive the dialog's use).
    void setData(data::DataSet* rows);
    void setDescription(const std::string& description) { description_ = description; }

    // The chosen listing with its number column, summary flag and heading set; null when
    // none is chosen. "Podgląd" previews it, "Drukowanie" prints it.
    T_ReportForm* prepareChosen();

    TRP_WykazOS& wykazOS() { return *wykazOS_; }
    TRP_WykazRO& wykazRO() { return *wykazRO_; }
    TRP_WgGrup& wgGrup() { return *wgGrup_; }
    TRP_Dziennik& dziennik() { return *dziennik_; }

    ui::GroupBox* gbZestawienie;
    ui::RadioButton* rbWykaz;
    ui::RadioButton* rbRWykaz;
    ui::RadioButton* rbWgRodzajow;
    ui::RadioButton* rbDziennik;
    ui::RadioGroup* rgParametry;
    ui::Button* btPodglad;
    ui::Button* btWydruk;

private:
    void FormActivate(ui::Component* sender);
    void rbWykazClick(ui::Component* sender);
    void btPodgladClick(ui::Component* sender);
    void btWydrukClick(ui::Component* sender);

    bool reduced_;
    std::string description_;
    std::unique_ptr<TRP_WykazOS> wykazOS_;
    std::unique_ptr<TRP_WykazRO> wykazRO_;
    std::unique_ptr<TRP_WgGrup> wgGrup_;
    std::unique_ptr<TRP_Dziennik> dziennik_;
};
