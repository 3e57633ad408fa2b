#pragma once
// "Wybór konta wymiarowego": a search frame above, the accounts it found below; the
// operator picks one. Identifier panes keep one dialog and hand it a search per search.
// Controls: TSWMSelectKontoDlg.form.
#include <memory>
#include <string>

#include "swm/Konto.h"
#include "ui/Form.h"

namespace ui {
class Button;
class Panel;
class SpeedButton;
}  // namespace ui

namespace swm {

class TSWMFrmQueryBuilder;
class TSWMFrmListaKont;
class TSWMFrmNavigator;
class FramesEventHandler;

class TSWMSelectKontoDlg : public ui::Form {
public:
    explicit TSWMSelectKontoDlg(ui::Component* owner = nullptr);
    ~TSWMSelectKontoDlg() override;

    // Takes the frame (the previous one is deleted).
    void setQueryBuilder(TSWMFrmQueryBuilder* frame);
    void setListaKont(TSWMFrmListaKont* list, bool owns);
    TSWMFrmQueryBuilder* queryBuilder() const { return query_; }
    TSWMFrmListaKont* listaKont() const { return lista_; }
    TSWMFrmNavigator* navigator() const { return frmNavigator; }

    // An empty text shows the dialog; a text searches first: one account is returned at
    // once, none shows only the search's not-found box.
    KontoID execute(const std::string& text);
    void search(const mng::Query& query);
    void updateButtons();
    const KontoID& chosen() const { return chosen_; }

    void FormShow(ui::Component* sender);
    void FormCloseQuery(ui::Component* sender, bool& canClose);
    void bbSelectClick(ui::Component* sender);
    void bbCancelClick(ui::Component* sender);
    void sbInfoClick(ui::Component* sender);

private:
    KontoID undefined() const;

    ui::Panel* paQuery = nullptr;
    ui::Panel* paKonta = nullptr;
    ui::Panel* paTitle = nullptr;
    ui::Panel* paNavigator = nullptr;
    TSWMFrmNavigator* frmNavigator = nullptr;
    ui::SpeedButton* sbInfo = nullptr;
    ui::Button* bbSelect = nullptr;
    ui::Button* bbCancel = nullptr;

    std::unique_ptr<FramesEventHandler> handler_;
    TSWMFrmQueryBuilder* query_ = nullptr;
    TSWMFrmListaKont* lista_ = nullptr;
    bool ownsLista_ = true;
    KontoID chosen_;
};

}  // namespace swm
