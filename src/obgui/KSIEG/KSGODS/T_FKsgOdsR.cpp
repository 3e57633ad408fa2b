#include "obgui/KSIEG/KSGODS/T_FKsgOdsR.h"

#include <memory>

#include "Obligon/DATA4KSG/StawkaVAT.h"
#include "Obligon/KALK/KalkKK.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZKSG/RozKsgW.h"
#include "components/NumEdit.h"
#include "core/Convert.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "konta/DAReader.h"
#include "manager/db/StoredProcDB.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/DateTimePicker.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"
#include "ui/MaskEdit.h"

VELMORA_FORM(T_FKsgOdsR);

namespace obgui {

T_FKsgOdsR::T_FKsgOdsR(ui::Component* owner) : T_FKsgOds(owner) {
    ui::FormBinder b;
    b.member(lbRataOd, "lbRataOd").member(lbRataDo, "lbRataDo").member(edRataOd, "edRataOd").member(edRataDo, "edRataDo");
    ui::LoadForm(*this, velmora_forms::T_FKsgOdsR, b);
    edDataOd->SetEditMask("");
    edDataOd->SetCaption("wszystkie z lat poprzednich");
    T_FKsgOdsR::prepareSP();
}

T_FKsgOdsR::~T_FKsgOdsR() = default;

void T_FKsgOdsR::prepareSP() {
    proc_->setProcName("OB_KSGZOB");
    proc_->prepare();
}

void T_FKsgOdsR::setRata(int rata) {
    rata_ = rata;
    edRataOd->SetIntValue(rata);
    edRataDo->SetIntValue(rata);
    updateLabels();
}

int T_FKsgOdsR::execute(const konta::TKsiegowanie& ksg) {
    setRata(ksg.GetRata());
    biezace_ = ksg.getBiezace();
    updateLabels();
    idKW_ = ksg.getIdKW();
    idZobowKK_ = ksg.getIdKK().getId1();
    idKontaK_ = ksg.getIdKK().getId2();
    dataKsg_ = ksg.GetDataKsg();
    setDataWyk(ksg.GetDataWyk());
    setForma(ksg.getForma());
    return T_FKsgOds::execute(ksg);
}

int T_FKsgOdsR::execute(data::DataSet& zrodlo) {
    setRata(zrodlo.FieldByName("RATA").AsInteger());
    biezace_ = zrodlo.FieldByName("BIEZACE").AsString() == "T";
    updateLabels();
    idKW_ = konta::TIdKW(zrodlo.FieldByName("ID_SYSTEMU").AsInteger(), zrodlo.FieldByName("ID_KONTA_W").AsInteger());
    idZobowKK_ = zrodlo.FieldByName("ID_ZOBOW").AsInteger();
    idKontaK_ = zrodlo.FieldByName("ID_KONTA_K").AsInteger();
    return T_FKsgOds::execute(zrodlo);
}

bool T_FKsgOdsR::jednaRata() const {
    return edRataOd->GetIntValue() != 0 && edRataOd->GetIntValue() == edRataDo->GetIntValue();
}

void T_FKsgOdsR::updateLabels() {
    const bool jedna = jednaRata();
    if (dtpDataWyk->Date() > getDataOd())
        lDataKsg->SetCaption(jedna ? "Zaległa rata nr" : "Zaległe raty");
    else
        lDataKsg->SetCaption(jedna ? "Należna rata nr" : "Należne raty");
    const int od = edRataOd->GetIntValue(), do_ = edRataDo->GetIntValue();
    std::string tekst;
    if (jedna)
        tekst = core::IntToStr(od);
    else if (od != 0 && do_ != 0)
        tekst = "od " + core::IntToStr(od) + " do " + core::IntToStr(do_);
    edDataOd->SetCaption(tekst + (biezace_ ? " z tego roku" : " z lat poprzednich"));
}

void T_FKsgOdsR::recalc() {
    const konta::TIdKK kk = naglowek_->getIdKK();
    naglowek_->SetDataWyk(dtpDataWyk->Date());
    kalkKK_->clear();
    kalkKK_->open(*naglowek_);
    kalkKK_->load(kk, edRataOd->GetIntValue(), edRataDo->GetIntValue());
    edRataOd->SetIntValue(kalkKK_->getMinRata(kk));
    edRataDo->SetIntValue(kalkKK_->getMaxRata(kk));
    rataOdBuf_ = edRataOd->GetIntValue();
    rataDoBuf_ = edRataDo->GetIntValue();
    kalkKK_->setWplata(edKwotaWpl->GetCurValue());
    setNalKwota(kalkKK_->getNal(kk));
    edNalOds->SetCurValue(kalkKK_->getNalOds(kk));
    edKwotaOds->SetCurValue(kalkKK_->getOds());
    setDataOd(kalkKK_->getMinDataWyk(kk) + 1);
    updateLabels();
    rozksiegowane_ = false;
    T_FKsgOds::Vat& v = *vat_;
    v.stawka = naglowek_->getStawkaVat();
    v.combo.setStawka(v.stawka);
    edKwotaVat->SetCurValue(naglowek_->GetKwotaVat());
}

// Costs first; the rest as the dues calculator splits it over the instalments it reaches.
void T_FKsgOdsR::Rozksieguj() {
    edKwotaWpl->OnChange = nullptr;
    const core::Currency w = edKwotaWpl->GetCurValue(), k = edKwotaK->GetCurValue();
    const core::Currency koszty = k < w ? k : w;
    const core::Currency reszta = w - koszty;
    kalkKK_->setWplata(reszta);
    const kalk::WplOds podzial = kalkKK_->getWplOdsDist();
    setKwota(podzial.naleznosc);
    edKwotaOds->SetCurValue(podzial.odsetki);
    edKwotaK->SetCurValue(koszty);
    Suma();
    ostatniaKwota_ = edKwotaWpl->GetCurValue();
    if (podlaczone_) edKwotaWpl->OnChange = [this](ui::Component* s) { KwWplChange(s); };
    rozksiegowane_ = true;
}

void T_FKsgOdsR::setCustomSPParams() {
    auto par = [&](const char* nazwa) { return hvda::ParamFacade(proc_->paramByName(nazwa)); };
    par("ID_SYSTEMU").setInteger(idKW_.getId1());
    par("ID_KONTA_W").setInteger(idKW_.getId2());
    par("ID_ZOBOW").setInteger(idZobowKK_);
    par("ID_ZOBOW_W").setInteger(razem() == "L" ? 0 : idZobowKK_);
    par("ID_KONTA_K").setInteger(idKontaK_);
    par("BIEZACE").setString(biezace_ ? "T" : "N");
    par("RATA").setInteger(jednaRata() ? edRataOd->GetIntValue() : 0);
    T_FKsgOds::setCustomSPParams();
}

core::TDateTime T_FKsgOdsR::getDataKwitu() {
    return kalkKK_->getMinDataWykRat("N", edRataOd->GetIntValue(), edRataDo->GetIntValue());
}

void T_FKsgOdsR::enable(bool wlacz) {
    T_FKsgOds::enable(wlacz);
    edRataOd->SetEnabled(wlacz);
    edRataDo->SetEnabled(wlacz);
}

void T_FKsgOdsR::buforujRaty(ui::Component*) {
    rataOdBuf_ = edRataOd->GetIntValue();
    rataDoBuf_ = edRataDo->GetIntValue();
}

void T_FKsgOdsR::RatyChange(ui::Component*) {
    if (edRataDo->GetIntValue() != rataDoBuf_ ||
        (edRataOd->GetIntValue() != rataOdBuf_ && !bbCancel->Focused()))
        recalc();
}

void T_FKsgOdsR::FormShow(ui::Component* sender) {
    T_FKsgOds::FormShow(sender);
    for (TNumEdit* e : {edRataOd, edRataDo}) {
        e->OnEnter = [this](ui::Component* s) { buforujRaty(s); };
        e->OnExit = [this](ui::Component* s) { RatyChange(s); };
    }
}

void T_FKsgOdsR::FormClose(ui::Component* sender, ui::CloseAction& action) {
    for (TNumEdit* e : {edRataOd, edRataDo}) {
        e->OnEnter = nullptr;
        e->OnExit = nullptr;
    }
    T_FKsgOds::FormClose(sender, action);
}

namespace {

// The window as the settlement selector drives it.
class OknoKsgOdsR : public ksiegowy::OknoMetody {
public:
    void setKsg(const konta::TKsiegowanie& ksg) override { ksg_ = ksg; }
    void setKwoty(core::Currency koszty, core::Currency odsetki) override {
        okno_->edNalKoszty->SetCurValue(koszty);
        okno_->edNalOds->SetCurValue(odsetki);
        okno_->edKwotaOds->SetCurValue(odsetki);
    }
    int execute() override { return okno_->execute(ksg_); }

private:
    std::unique_ptr<T_FKsgOdsR> okno_ = std::make_unique<T_FKsgOdsR>();
    konta::TKsiegowanie ksg_;
};

}  // namespace

void instalujKsgOdsR() {
    ksiegowy::oknaMetod().ksgOdsR = [] { return std::make_unique<OknoKsgOdsR>(); };
}

}  // namespace obgui
