#pragma once
// "Przeglądanie Velmora": the register day by day. The years with fees, newest first; a
// tree of the chosen year's months with their days; a click on a day shows its fees with
// their count and total. Only reads. The window's place is kept in the settings file
// (FRMSETTINGS, FRM_DAWVM: left, top, height, width). Controls: TfmPrzegladanieOplat.form.
#include "baseforms/T_FEDITONE.h"

#include "data/DataSource.h"

#include <memory>

namespace mng {
class StreamDB;
}
namespace ui {
class ComboBox;
class DBGrid;
class Label;
class MenuItem;
class PopupMenu;
class TreeView;
class Column;
struct Rect;
}  // namespace ui

class TfmPrzegladanieOplat : public T_FEDITONE {
public:
    explicit TfmPrzegladanieOplat(ui::Component* owner = nullptr);
    ~TfmPrzegladanieOplat() override;

    void fillTree();
    // The day of a node, or 0 for a month node.
    static bool isDayNode(long long data) { return data < -12 || data >= 0; }

    bool canClose() override;

    ui::ComboBox* cbRok;
    ui::TreeView* olnListyPlac;
    ui::PopupMenu* PopupMenu1;
    ui::MenuItem* popmRozwin;
    ui::MenuItem* popmZwin;
    ui::Label* lbTytul;
    ui::DBGrid* dgrDane;
    ui::Label* lbPodsumowanie;

    // The geometry last stored (read when the window is shown).
    std::string storedGeometry() const { return storedGeometry_; }

private:
    void FormShow(ui::Component* sender);
    void FormActivate(ui::Component* sender);
    void FormKeyPress(ui::Component* sender, char32_t& key);
    void cbRokChange(ui::Component* sender);
    void olnListyPlacClick(ui::Component* sender);
    void popmRozwinClick(ui::Component* sender);
    void popmZwinClick(ui::Component* sender);
    void dgrDaneTitleClick(ui::Component* sender, ui::Column& column);
    void dgrDaneDrawColumnCell(ui::Component* sender, const ui::Rect& rect, int dataCol, ui::Column& column,
                               unsigned state);

    std::unique_ptr<mng::StreamDB> lista_;
    data::DataSource dsLista;
    int lastLp_ = 0;
    std::string storedGeometry_;
};
