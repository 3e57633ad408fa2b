/*
 * Declares a dialog form that joins its grids, edits and buttons to a rate data module through two
 * data sources, one for the tables and one for their rates. The module is only pointed to, so the
 * form can be built first and given its data later through setDataModule. Button, focus, key and
 * data-change handlers are private members, while the mode switch, the saving of a rate and the
 * closing check can be called from outside.
 */
#pragma once
// "Zakładanie i edycja słowników stóp procentowych": rate tables and their dated rates,
// edited in the rate data module's cache, written with "Zapisz" or dropped with "Anuluj".
// Controls: TStopyProcDlg.form.
#include <memory>
#include <string>

#include "kalk/GUI/SlwSkalaOds.h"
#include "kalk/GUI/TBaseForm.h"
#include "data/DataSource.h"

class TNumEdit;
namespace ui {
class Button;
class ComboBox;
class DBCheckBox;
class DBEdit;
class DBGrid;
class DBNavigator;
class Panel;
class SpeedButton;
}  // namespace ui

namespace kalk {

class TStopyProcDM;

class TStopyProcDlg : public TBaseForm {
public:
    explicit TStopyProcDlg(ui::Component* owner = nullptr);
    ~TStopyProcDlg() override;

    // The module the dialog works on (not owned); points both data sources at it.
    void setDataModule(TStopyProcDM* dm);
    // Null until setDataModule has supplied a module.
    TStopyProcDM* getDataModule() const { return dm_; }

    void setTryb(bool edycja, bool slownik);
    static bool pustaData(const std::string& tekst);
    bool zapiszStope();
    bool canClose() override;

    // The control pointers from here down have no initialisers, so each must be assigned before a
    // handler reads it.
    ui::Panel *paBottom, *paLeft, *paRight;
    ui::Button *bbWrite, *bbCancel;
    ui::DBNavigator* dnaNavi;
    ui::SpeedButton *sbSlowAdd, *sbSlowEdit, *sbSlowDel, *sbSlowCancel, *sbSlowPost;
    ui::SpeedButton *sbStpAdd, *sbStpEdit, *sbStpDel, *sbStpCancel, *sbStpPost;
    ui::DBGrid *dgrSlowniki, *dgrStopy;
    ui::DBEdit *dedKod, *dedNazwa, *dedData;
    ui::ComboBox *cbSkala, *cbSkalaSt;
    ui::DBCheckBox *dckZmStZaokr, *dckStalaDlgRok, *dckStalaDlgMsc;
    TNumEdit *neRokDlg, *neMiesDlg, *neProcent;
    // Held by value: both exist before the constructor body runs and, by declaration order, are
    // destroyed after skala_ and skalaSt_.
    data::DataSource dsSlowniki{"dsSlowniki"};
    data::DataSource dsStopy{"dsStopy"};

private:
    void FormShow(ui::Component*);
    void paLeftEnter(ui::Component*);
    void paRightEnter(ui::Component*);
    void dsSlownikiDataChange(data::DataSource&, data::Field* field);
    void dsStopyDataChange(data::DataSource&, data::Field* field);
    void pokazSlownik();
    void pokazStope();
    void dckStalaDlgRokClick(ui::Component*);
    void dckStalaDlgMscClick(ui::Component*);
    void dedDataChange(ui::Component* sender);
    void sbSlowAddClick(ui::Component*);
    void sbSlowEditClick(ui::Component*);
    void sbSlowDelClick(ui::Component*);
    void sbSlowCancelClick(ui::Component*);
    void sbSlowPostClick(ui::Component*);
    // The key comes by reference, so the handler can change it for its caller.
    void dckZmStZaokrKeyPress(ui::Component*, char32_t& key);
    void sbStpAddClick(ui::Component*);
    void sbStpEditClick(ui::Component*);
    void sbStpDelClick(ui::Component*);
    void sbStpCancelClick(ui::Component*);
    void sbStpPostClick(ui::Component*);
    void cbSkalaStKeyPress(ui::Component*, char32_t& key);
    void bbWriteClick(ui::Component*);
    void bbCancelClick(ui::Component*);
    bool przegladanie() const;

    // A plain pointer that the destructor does not free; the module must outlive its use here.
    TStopyProcDM* dm_ = nullptr;
    std::unique_ptr<SlwSkalaOds::Combo> skala_;
    std::unique_ptr<SlwSkalaOds::Combo> skalaSt_;
};

}  // namespace kalk
