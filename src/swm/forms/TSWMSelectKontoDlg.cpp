#include "swm/forms/TSWMSelectKontoDlg.h"

#include "manager/db/Query.h"
#include "swm/Wymiar.h"
#include "swm/forms/TSWMFrmListaKont.h"
#include "swm/forms/TSWMFrmNavigator.h"
#include "swm/forms/TSWMFrmQueryBuilder.h"
#include "ui/Button.h"
#include "ui/FormLoader.h"
#include "ui/Panel.h"

VELMORA_FORM(TSWMSelectKontoDlg);

namespace swm {

// The dialog's side of its frames: a search runs in the dialog, a chosen row picks it.
class FramesEventHandler : public FrameQueryBuilderEvent, public FrameListaKontEvent {
public:
    explicit FramesEventHandler(TSWMSelectKontoDlg* dlg) : dlg_(dlg) {}
    void search(const mng::Query& query) override { dlg_->search(query); }
    void kontoChosen(const KontoID&) override { dlg_->bbSelectClick(nullptr); }

private:
    TSWMSelectKontoDlg* dlg_;
};

TSWMSelectKontoDlg::TSWMSelectKontoDlg(ui::Component* owner) : ui::Form(owner)
{
    ui::FormBinder b;
    b.member(paQuery, "paQuery")
        .member(paKonta, "paKonta")
        .member(paTitle, "paTitle")
        .member(paNavigator, "paNavigator")
        .member(sbInfo, "sbInfo")
        .member(bbSelect, "bbSelect")
        .member(bbCancel, "bbCancel")
        .handler("FormShow", this, &TSWMSelectKontoDlg::FormShow)
        .handler("FormCloseQuery", this, &TSWMSelectKontoDlg::FormCloseQuery)
        .handler("bbSelectClick", this, &TSWMSelectKontoDlg::bbSelectClick)
        .handler("bbCancelClick", this, &TSWMSelectKontoDlg::bbCancelClick)
        .handler("sbInfoClick", this, &TSWMSelectKontoDlg::sbInfoClick);
    ui::LoadForm(*this, velmora_forms::TSWMSelectKontoDlg, b);
    // The system's colours of an inactive caption: no name of the descriptions gives them.
    paTitle->SetColor(ui::clInactiveCaption);
    paTitle->SetFontColor(ui::clInactiveCaptionText);
    handler_ = std::make_unique<FramesEventHandler>(this);
    frmNavigator = new TSWMFrmNavigator(this);
    frmNavigator->SetName("frmNavigator");
    frmNavigator->PlaceInto(paNavigator, ui::Align::Left);
}

TSWMSelectKontoDlg::~TSWMSelectKontoDlg()
{
    setQueryBuilder(nullptr);
    setListaKont(nullptr, false);
}

void TSWMSelectKontoDlg::setQueryBuilder(TSWMFrmQueryBuilder* frame)
{
    if (query_ && query_ != frame)
    {
        query_->setEventHandler(nullptr, false);
        delete query_;
    }
    query_ = frame;
    if (!query_)
        return;
    paQuery->SetHeight(query_->Height() + 2);
    paQuery->SetWidth(query_->Width() + 5);
    query_->PlaceInto(paQuery, ui::Align::Client);
    query_->setEventHandler(handler_.get(), false);
}

void TSWMSelectKontoDlg::setListaKont(TSWMFrmListaKont* list, bool owns)
{
    frmNavigator->setDataSource(nullptr);
    if (lista_ && lista_ != list)
    {
        lista_->setEventHandler(nullptr, false);
        if (ownsLista_)
            delete lista_;
        else
            lista_->PlaceInto(nullptr, ui::Align::None);
    }
    lista_ = list;
    ownsLista_ = owns;
    if (lista_)
    {
        lista_->PlaceInto(paKonta, ui::Align::Client);
        lista_->setEventHandler(handler_.get(), false);
        frmNavigator->setDataSource(&lista_->dataSource());
    }
    updateButtons();
}

KontoID TSWMSelectKontoDlg::undefined() const { return lista_ ? KontoID(lista_->getSysID(), -1) : KontoID(); }

void TSWMSelectKontoDlg::updateButtons()
{
    const bool rows = lista_ && !lista_->isEmpty();
    bbSelect->SetEnabled(rows);
    sbInfo->SetEnabled(rows);
}

KontoID TSWMSelectKontoDlg::execute(const std::string& text)
{
    chosen_ = undefined();
    if (!text.empty() && query_ && lista_)
    {
        query_->setSearchText(text);
        if (!lista_->load(query_->buildQuery()))
            return chosen_;
        if (lista_->isEmpty())
        {
            query_->showNotFound();
            lista_->close();
            return chosen_;
        }
        if (lista_->hasSingleRow())
        {
            chosen_ = lista_->getKontoID();
            lista_->close();
            return chosen_;
        }
    }
    ShowModal();
    return chosen_;
}

void TSWMSelectKontoDlg::search(const mng::Query& query)
{
    if (!lista_)
        return;
    lista_->load(query);
    if (lista_->isEmpty() && query_)
        query_->showNotFound();
    updateButtons();
}

void TSWMSelectKontoDlg::FormShow(ui::Component*)
{
    chosen_ = undefined();
    updateButtons();
    if (lista_ && lista_->isActive())
        lista_->setFocus();
    else if (query_)
        query_->focusFirst();
}

void TSWMSelectKontoDlg::FormCloseQuery(ui::Component*, bool& canClose)
{
    if (lista_)
        lista_->close();
    canClose = true;
}

void TSWMSelectKontoDlg::bbSelectClick(ui::Component*)
{
    if (!lista_ || lista_->isEmpty())
        return;
    chosen_ = lista_->getKontoID();
    SetModalResult(ui::mrOk);
}

void TSWMSelectKontoDlg::bbCancelClick(ui::Component*)
{
    chosen_ = undefined();
    SetModalResult(ui::mrCancel);
}

void TSWMSelectKontoDlg::sbInfoClick(ui::Component*)
{
    if (!lista_)
        return;
    const KontoID konto = lista_->getKontoID();
    if (!konto.isDefined())
        return;
    Wymiar wymiar(konto.getSysID());
    wymiar.open(konto);
    wymiar.display();
}

}  // namespace swm
