#pragma once
// The identifier input of one system's accounts: an edit for the id, actions that step to
// the first, previous, next and last id and load the typed one, and the searches through
// the selection dialog. Each system derives its own input and gives the step queries and
// the resolving of a typed text. Keypad + and - step (Ctrl: to the ends), Enter loads.
// Controls: TSWMFrmIdentInputer.form.
#include <memory>
#include <string>

#include "swm/Konto.h"
#include "ui/Frame.h"

namespace ui {
class Action;
class ActionList;
class Edit;
class Panel;
class SpeedButton;
}  // namespace ui

namespace swm {

class TSWMFrmIdentInputerFull;
class TSWMFrmListaKont;
class TSWMFrmQueryBuilder;
class TSWMSelectKontoDlg;

class TSWMFrmIdentInputer : public ui::Frame {
public:
    explicit TSWMFrmIdentInputer(ui::Component* owner = nullptr);
    ~TSWMFrmIdentInputer() override;

    // The typed id with the input's system (element -1 when the text is not a number).
    virtual KontoID getKontoID();
    virtual KontoID firstKontoID() = 0;
    virtual KontoID priorKontoID(const KontoID& current) = 0;
    virtual KontoID nextKontoID(const KontoID& current) = 0;
    virtual KontoID lastKontoID() = 0;
    // Resolves the typed text into an account; tells the operator itself when nothing is
    // found and then gives an undefined id.
    virtual KontoID findKontoID() = 0;
    virtual bool isFocused() const;
    virtual KontoID getEnteredKontoID();
    virtual void displayKontoID(const KontoID& konto);
    virtual mng::SysID getSysID() const = 0;

    // Shows the element id in the edit (empty for an undefined id).
    void setKontoID(const KontoID& konto);
    // Hands a defined id to the pane the input sits in.
    void notifyFull(const KontoID& konto);
    void setNavigationState(bool atFirst, bool atLast);
    void showMessage(const std::string& text);
    void showNotFound();
    // The input's own account list (the input owns it).
    void setListaKont(TSWMFrmListaKont* list);
    TSWMFrmListaKont* listaKont() const { return lista_; }
    // The dialog takes the search frame, and the list with ownership.
    KontoID searchWith(TSWMFrmQueryBuilder* query, TSWMFrmListaKont* list, const std::string& text);
    // The same over the input's own list.
    KontoID searchWith(TSWMFrmQueryBuilder* query, const std::string& text);
    // As searchWith; a chosen account is shown and handed on.
    void searchAndApply(TSWMFrmQueryBuilder* query, TSWMFrmListaKont* list, const std::string& text);
    void searchAndApply(TSWMFrmQueryBuilder* query, const std::string& text);
    bool isAltStep() const { return altStep_; }
    void setFull(TSWMFrmIdentInputerFull* full) { full_ = full; }
    TSWMFrmIdentInputerFull* full() const { return full_; }
    // Puts the text into the edit and, when asked, loads it.
    void setIdentText(const std::string& text, bool load);
    void focusInput();
    ui::Edit* identEdit() const { return edIdent; }
    TSWMSelectKontoDlg& selectDialog() { return *dialog_; }

    void aciFirstExecute(ui::Component* sender);
    void aciPriorExecute(ui::Component* sender);
    void aciNextExecute(ui::Component* sender);
    void aciLastExecute(ui::Component* sender);
    void aciSelectExecute(ui::Component* sender);
    void edIdentKeyDown(ui::Component* sender, int& key, ui::ShiftState shift);
    void edIdentKeyPress(ui::Component* sender, char32_t& key);

protected:
    ui::Edit* edIdent = nullptr;
    ui::Panel* paButtons = nullptr;
    ui::ActionList* aclActions = nullptr;
    ui::Action* aciFirst = nullptr;
    ui::Action* aciPrior = nullptr;
    ui::Action* aciNext = nullptr;
    ui::Action* aciLast = nullptr;
    ui::Action* aciSelect = nullptr;
    ui::Action* aciPodmiot = nullptr;
    ui::Action* aciAdresNier = nullptr;
    ui::SpeedButton* sbSelect = nullptr;
    ui::SpeedButton* sbFirst = nullptr;
    ui::SpeedButton* sbPrior = nullptr;
    ui::SpeedButton* sbNext = nullptr;
    ui::SpeedButton* sbLast = nullptr;
    ui::SpeedButton* sbPodmiot = nullptr;

private:
    void show(const KontoID& konto);

    std::unique_ptr<TSWMSelectKontoDlg> dialog_;
    TSWMFrmListaKont* lista_ = nullptr;
    TSWMFrmIdentInputerFull* full_ = nullptr;
    bool keyStep_ = false;
    bool altStep_ = false;
};

// An id of the edit's text: trimmed decimal digits, -1 for anything else.
int identNumber(const std::string& text);

}  // namespace swm
