#include "transfer/TNMSelectSimilarDlg.h"

#include "core/Variant.h"
#include "transfer/TNMPodmiotInfoDlg.h"
#include "ui/Button.h"
#include "ui/DBGrid.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"
#include "ui/Panel.h"

VELMORA_FORM(TNMSelectSimilarDlg);

namespace nms {

namespace {
std::string pesel(const Podmiot& p) {
    return p.getRodzajObslugiwany() == 'F' ? p.getOsobaFiz().getPesel().text() : std::string();
}
}  // namespace

TNMSelectSimilarDlg::TNMSelectSimilarDlg(ui::Component* owner) : ui::Form(owner) {
    cdsData.AddField("NAZWA", data::FieldType::ftString, 180);
    cdsData.AddField("ADRES", data::FieldType::ftString, 200);
    cdsData.AddField("NIP", data::FieldType::ftString, 13);
    cdsData.AddField("REGON", data::FieldType::ftString, 15);
    cdsData.AddField("PESEL", data::FieldType::ftString, 11);
    cdsData.AddField("ID_OSOBY", data::FieldType::ftInteger);
    cdsData.AddField("ID_ADRESU", data::FieldType::ftInteger);
    cdsData.AddField("WSP", data::FieldType::ftInteger);
    cdsData.CreateDataSet();
    cdsData.SetIndexFieldNames("ID_OSOBY");
    dsData.SetAutoEdit(false);
    info_ = std::make_unique<TNMPodmiotInfoDlg>(nullptr);

    ui::FormBinder b;
    b.member(edNazwa, "edNazwa")
        .member(edAdres, "edAdres")
        .member(sbPodmiotRef, "sbPodmiotRef")
        .member(dgrData, "dgrData")
        .member(bbSelect, "bbSelect")
        .member(bbCancel, "bbCancel")
        .member(bbNone, "bbNone")
        .member(bbInfo, "bbInfo")
        .source("dsData", &dsData)
        .handler("FormShow", this, &TNMSelectSimilarDlg::FormShow)
        .handler("FormCloseQuery", this, &TNMSelectSimilarDlg::FormCloseQuery)
        .handler("FormKeyPress", this, &TNMSelectSimilarDlg::FormKeyPress)
        .handler("bbSelectClick", this, &TNMSelectSimilarDlg::bbSelectClick)
        .handler("bbCancelClick", this, &TNMSelectSimilarDlg::bbCancelClick)
        .handler("bbNoneClick", this, &TNMSelectSimilarDlg::bbNoneClick)
        .handler("bbInfoClick", this, &TNMSelectSimilarDlg::bbInfoClick)
        .handler("sbPodmiotRefClick", this, &TNMSelectSimilarDlg::sbPodmiotRefClick);
    ui::LoadForm(*this, velmora_forms::TNMSelectSimilarDlg, b);
}

TNMSelectSimilarDlg::~TNMSelectSimilarDlg() = default;

SimilarPdm::SelectResult TNMSelectSimilarDlg::select(SimilarPdm& similar, const mng::PodmiotID& preselected) {
    similar_ = &similar;
    const Podmiot ref = similar.getReference();
    edNazwa->SetCaption(ref.getNazwa());
    edAdres->SetCaption(ref.getAdresText(true));
    cdsData.DisableControls();
    cdsData.EmptyDataSet();
    for (const SimilarPdm::Item& item : similar.items()) {
        const Podmiot& p = item.podmiot;
        cdsData.Append();
        cdsData.FieldByName("NAZWA").SetAsString(p.getNazwa());
        cdsData.FieldByName("ADRES").SetAsString(p.getAdresText(true));
        cdsData.FieldByName("NIP").SetAsString(p.getNip().text());
        cdsData.FieldByName("REGON").SetAsString(p.getRegon().text());
        cdsData.FieldByName("PESEL").SetAsString(pesel(p));
        cdsData.FieldByName("ID_OSOBY").SetAsInteger(p.getPodmiotID().getIdOsoby());
        cdsData.FieldByName("ID_ADRESU").SetAsInteger(p.getPodmiotID().getIdAdresu());
        cdsData.FieldByName("WSP").SetAsInteger(item.percent);
        cdsData.Post();
    }
    cdsData.First();
    if (preselected.isDefined())
        cdsData.Locate("ID_OSOBY;ID_ADRESU", core::Variant(std::vector<core::Variant>{
                                                 core::Variant(preselected.getIdOsoby()),
                                                 core::Variant(preselected.getIdAdresu())}));
    cdsData.EnableControls();

    const int answer = ShowModal();
    similar_ = nullptr;
    if (answer == ui::mrNo) return SimilarPdm::SelectResult{SimilarPdm::srNone, Podmiot(), 0};
    if (answer != ui::mrOk) return SimilarPdm::SelectResult{SimilarPdm::srCancel, Podmiot(), 0};
    const auto it = similar.findItem(currentPair());
    if (it == similar.items().end()) return SimilarPdm::SelectResult{SimilarPdm::srCancel, Podmiot(), 0};
    return SimilarPdm::SelectResult{SimilarPdm::srChosen, it->podmiot, it->percent};
}

mng::PodmiotID TNMSelectSimilarDlg::currentPair() {
    if (!cdsData.Active() || cdsData.IsEmpty()) return mng::PodmiotID();
    return mng::PodmiotID(cdsData.FieldByName("ID_OSOBY").AsInteger(), cdsData.FieldByName("ID_ADRESU").AsInteger());
}

void TNMSelectSimilarDlg::FormShow(ui::Component*) { dgrData->SetFocus(); }

void TNMSelectSimilarDlg::FormKeyPress(ui::Component* sender, char32_t& key) {
    if (key != U'\r') return;
    key = 0;
    auto* c = dynamic_cast<ui::Control*>(sender);
    SelectNext(c ? c : ActiveControl());
}

void TNMSelectSimilarDlg::bbInfoClick(ui::Component*) {
    if (!similar_) return;
    const auto it = similar_->findItem(currentPair());
    if (it != similar_->items().end()) info_->showPodmiot(it->podmiot);
}

void TNMSelectSimilarDlg::sbPodmiotRefClick(ui::Component*) {
    if (similar_) info_->showPodmiot(similar_->getReference());
}

}  // namespace nms
