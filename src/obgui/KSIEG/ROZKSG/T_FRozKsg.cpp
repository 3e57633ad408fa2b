#include "obgui/KSIEG/ROZKSG/T_FRozKsg.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "kalk/GUI/KalkOdsetekGUI.h"
#include "components/NumEdit.h"
#include "core/DateTime.h"
#include "core/Exception.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "konta/DBCounter.h"
#include "konta/EDYCJA/MODEL/TDM_INTF.h"
#include "rdk/KSGRDK/KsgRDK.h"
#include "obgui/KSIEG/ObLog.h"
#include "obgui/KSIEG/OkresMng.h"
#include "konta/KalkOdsetekKsg.h"
#include "manager/Manager.h"
#include "manager/config/VKException.h"
#include "manager/formatki/TMessageDlg.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/DBLookupComboBox.h"
#include "ui/DateTimePicker.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "utils/kyutils/TMyIni.h"
#include "utils/Varia.h"

VELMORA_FORM(T_FRozKsg);

namespace {

std::string rozKsgSzczegoly(const std::exception& e)
{
    if (const auto* d = dynamic_cast<const mng::VKEDefault*>(&e))
        return d->getDetails();
    if (const auto* c = dynamic_cast<const core::Exception*>(&e))
        return c->message();
    return e.what();
}

}  // namespace

T_FRozKsg::T_FRozKsg(ui::Component*) : T_FRozKsg(createDataModule(), true)
{
    ui::FormBinder b;
    wiaz(b);
    ui::LoadForm(*this, velmora_forms::T_FRozKsg, b);
}

T_FRozKsg::T_FRozKsg(TDM_INTF& dm) : T_FRozKsg(&dm, false)
{
    ui::FormBinder b;
    wiaz(b);
    ui::LoadForm(*this, velmora_forms::T_FRozKsg, b);
}

T_FRozKsg::T_FRozKsg(TDM_INTF* dm, bool wlasny) : T_FEDITONE(nullptr), dm_(dm), wlasny_(wlasny)
{
    przygotuj();
}

void T_FRozKsg::przygotuj()
{
    dsKontrKsg.SetDataSet(dm_->getQuKontrKsg());
    kalkOds_ = std::make_unique<kalk::KalkOdsetekKsg>();
    rdk_ = std::make_unique<konta::KsgRDK>();
    licznikId_ = std::make_unique<hvtools::DBCounter>();
    licznikId_->setRethrow(1);
}

T_FRozKsg::~T_FRozKsg()
{
    odrzuc();
    dsKontrKsg.SetDataSet(nullptr);
    if (wlasny_)
        delete dm_;
}

void T_FRozKsg::wiaz(ui::FormBinder& b)
{
    b.member(paKwoty, "paKwoty")
        .member(paDane, "paDane")
        .member(lbInfo, "lbInfo")
        .member(lbNadpl, "lbNadpl")
        .member(lbSecond, "lbSecond")
        .member(lbFourth, "lbFourth")
        .member(lbFirst, "lbFirst")
        .member(lbKontrKsg, "lbKontrKsg")
        .member(lbDotyczy, "lbDotyczy")
        .member(lbDataKsg, "lbDataKsg")
        .member(lbDataWyk, "lbDataWyk")
        .member(lbOpis, "lbOpis")
        .member(edInfo, "edInfo")
        .member(edNadpl, "edNadpl")
        .member(edSecond, "edSecond")
        .member(edFourth, "edFourth")
        .member(edFirst, "edFirst")
        .member(cbKontrKsg, "cbKontrKsg")
        .member(cbDotyczy, "cbDotyczy")
        .member(cbLZP, "cbLZP")
        .member(dtpDataKsg, "dtpDataKsg")
        .member(dtpDataWyk, "dtpDataWyk")
        .member(edOpis, "edOpis")
        .member(bbKalk, "bbKalk")
        .source("dsKontrKsg", &dsKontrKsg)
        .handler("FormShow", this, &T_FRozKsg::FormShow)
        .handler("FormKeyPress", this, &T_FRozKsg::FormKeyPress)
        .handler("cbKontrKsgCloseUp", this, &T_FRozKsg::cbKontrKsgCloseUp)
        .handler("cbDotyczyChange", this, &T_FRozKsg::cbDotyczyChange)
        .handler("bbKalkClick", this, &T_FRozKsg::bbKalkClick);
}

data::ClientDataSet& T_FRozKsg::caleKsieg() { return *dm_->getQuCaleKsieg(); }

void T_FRozKsg::setDotyczy(bool biezace)
{
    biezace_ = biezace;
    char32_t typ = U'W';
    dm_->openKontrKsg(typ, poKoncie_ == 1, biezace, &caleKsieg());
    const int pozycja = biezace ? 1 : 0;
    if (cbDotyczy->ItemIndex() != pozycja)
        cbDotyczy->SetItemIndex(pozycja);
}

void T_FRozKsg::cbDotyczyChange(ui::Component*) { setDotyczy(cbDotyczy->ItemIndex() == 1); }

void T_FRozKsg::FormShow(ui::Component*)
{
    data::ClientDataSet& cale = caleKsieg();
    if (cale.Active() && !cale.IsEmpty())
        naglowek_ = konta::TKsiegowanie(cale);
    edInfo->SetCurValue(naglowek_.GetKwota());
    dtpDataWyk->SetDate(naglowek_.GetDataWyk());
    if (dtpDataKsg->CanFocus())
        dtpDataKsg->SetFocus();
}

void T_FRozKsg::FormKeyPress(ui::Component*, char32_t& key)
{
    if (key == U'\r') {
        key = 0;
        SelectNext(nullptr, true, true);
    }
}

void T_FRozKsg::cbKontrKsgCloseUp(ui::Component*)
{
    data::ClientDataSet& kontr = *dm_->getQuKontrKsg();
    const core::Variant klucz = cbKontrKsg->KeyValue();
    if (klucz.isNull() || !kontr.Active() || !kontr.Locate("ID_KSG", klucz))
        return;
    const core::Currency dostepne = std::min(edInfo->GetCurValue(), edNadpl->GetCurValue());
    const core::Currency bilans = kontr.FieldByName("BILANS").AsCurrency();
    const core::TDateTime od = kontr.FieldByName("DATA_WYK").AsDateTime() + 1;
    const core::TDateTime do_ = dtpDataWyk->Date();
    // The counter-posting's liability gives the rate table and rounding (a fresh adapter has
    // no table of its own to fall back on).
    const int zobow = kontr.FieldByName("ID_ZOBOW").AsInteger();
    const core::Currency odsetki = kalkOds_->getOdsetki(bilans, od, do_, zobow, 0, false).getKwota();
    if (dostepne < bilans + odsetki) {
        const core::Currency zawarte = kalkOds_->getOdsetki(dostepne, od, do_, zobow, 0, false).getNaOdsetki();
        edSecond->SetCurValue(dostepne - zawarte);
        edFourth->SetCurValue(zawarte);
    } else {
        edSecond->SetCurValue(bilans);
        edFourth->SetCurValue(odsetki);
    }
}

void T_FRozKsg::bbKalkClick(ui::Component*)
{
    data::ClientDataSet& kontr = *dm_->getQuKontrKsg();
    core::TDateTime od = core::Date();
    const core::Variant klucz = cbKontrKsg->KeyValue();
    if (!klucz.isNull() && kontr.Active() && kontr.Locate("ID_KSG", klucz))
        od = kontr.FieldByName("DATA_WYK").AsDateTime() + 1;
    const int cyfry = kyutils::TMyIni().readInteger("ZAOKRĄGLENIA", "Odsetki", 1);
    kalk::KalkOdsetekGUI gui;
    gui.setZaokraglenie(cyfry);
    const kalk::KalkOdsetek::Odsetki o = gui.pokazPelny(edSecond->GetCurValue(), od, dtpDataWyk->Date(), true, false);
    const core::Currency odsetki = varia::roundTo(o.getNaOdsetki(), cyfry);
    edFourth->SetCurValue(odsetki);
    edSecond->SetCurValue(o.getZaleglosc() - odsetki);
}

bool T_FRozKsg::okresOtwarty()
{
    if (obmng::OkresMng::instance().czyOtwarty(mng::SysID(naglowek_.getIdKW().getId1()), dtpDataKsg->Date()))
        return true;
    mng::messageBox("Data księgowania spoza aktywnego okresu sprawozdawczego", "BŁĄD", 16);
    if (dtpDataKsg->CanFocus())
        dtpDataKsg->SetFocus();
    return false;
}

void T_FRozKsg::wybierzLiczniki()
{
    const mng::SysID system(naglowek_.getIdKW().getId1());
    licznikId_->setCode(1, system, "OBIDKS");
}

int T_FRozKsg::nowyId()
{
    const int id = licznikId_->getValue();
    ids_.push_back(id);
    return id;
}

void T_FRozKsg::odrzuc()
{
    for (int id : ids_) {
        try {
            licznikId_->cancel(id);
        } catch (...) {
            // A value not given back is only a gap in the sequence.
        }
    }
    ids_.clear();
}

void T_FRozKsg::dolaczDoZbioru()
{
    data::ClientDataSet& cale = caleKsieg();
    try {
        lista_.ToDataSet(cale);
    } catch (...) {
        // Nothing of this save stays in the dataset's cache, and its ids go back.
        cale.CancelUpdates();
        odrzuc();
        throw;
    }
}

bool T_FRozKsg::save()
{
    const core::Currency n = edSecond->GetCurValue();
    const core::Currency i = edFourth->GetCurValue();
    const core::Currency c = edFirst->GetCurValue();
    const int idBazowej = naglowek_.getIdKsg();
    const std::string razemBazowej = naglowek_.getRazem();
    odrzuc();
    lista_.clear();

    naglowek_.SetDataKsg(dtpDataKsg->Date());
    naglowek_.SetDataWyk(dtpDataWyk->Date());
    naglowek_.SetUwagi(edOpis->Text());

    if (!okresOtwarty())
        return false;
    // The moved money (principal, interest and costs) comes out of the base payment.
    const core::Currency razem = n + i + c;
    if (razem > edInfo->GetCurValue() || razem < core::Currency()) {
        mng::messageBox("Nowa wpłata większa od bazowej!", "BŁĄD", 32);
        return false;
    }
    if (n == core::Currency()) {
        mng::messageBox("Nowa wpłata równa zero!", "BŁĄD", 32);
        return false;
    }
    wybierzLiczniki();
    try {
        // The reversal: all of the moved money leaves the base payment.
        konta::TKsiegowanie k = naglowek_;
        k.setForma("+");
        k.SetOperator(mng::Manager::getInstance().getUserID());
        k.SetKwota(-razem);
        k.setKontrKsg(idBazowej);
        k.setIdKsg(nowyId());
        k.setTyp('W');
        k.setRazem(razemBazowej);
        lista_.push_back(k);
        logKwota_ = k.GetKwota();

        // The new payment, against the chosen counter-posting.
        data::ClientDataSet& kontr = *dm_->getQuKontrKsg();
        const core::Variant klucz = cbKontrKsg->KeyValue();
        if (!klucz.isNull() && kontr.Active() && kontr.Locate("ID_KSG", klucz)) {
            k.setKontrKsg(kontr.FieldByName("ID_KSG").AsInteger());
            k.SetRata(kontr.FieldByName("RATA").AsInteger());
            k.setIdKK(konta::TIdKK(kontr.FieldByName("ID_ZOBOW").AsInteger(),
                                   kontr.FieldByName("ID_KONTA_K").AsInteger()));
        }
        k.SetKwota(n);
        k.setTyp('W');
        k.setBiezace(biezace_);
        k.setRazem(cbLZP->Checked() ? "L" : " ");
        k.setIdKsg(nowyId());
        lista_.push_back(k);
        logWplata_ = n;
        logOdsetki_ = core::Currency();
        logKoszty_ = core::Currency();
        if (i > core::Currency()) {
            k.SetKwota(i);
            k.setTyp('D');
            k.setIdKsg(nowyId());
            lista_.push_back(k);
            logOdsetki_ = i;
        }
        if (c > core::Currency()) {
            k.SetKwota(c);
            k.setTyp('K');
            k.setIdKsg(nowyId());
            lista_.push_back(k);
            logKoszty_ = c;
        }
    } catch (...) {
        lista_.clear();
        odrzuc();
        throw;
    }
    dolaczDoZbioru();
    return true;
}

void T_FRozKsg::wTransakcji(mng::TransactionDB& transakcja)
{
    rejestr_ = nullptr;
    if (lista_.empty())
        return;
    rdk_->clear();
    rdk_->add(lista_);
    try {
        rdk_->przekaz(transakcja);
    } catch (const core::Exception&) {
        rejestr_ = std::current_exception();
    }
    zapiszLog(transakcja);
}

void T_FRozKsg::poZapisie()
{
    // The rows stand: their ids are used whatever follows.
    for (int id : ids_) {
        try {
            licznikId_->apply(id);
        } catch (...) {
            mng::Manager::getInstance().handleException(true);
        }
    }
    ids_.clear();
    if (lista_.empty())
        return;
    exportRDK();
}

void T_FRozKsg::zapiszLog(mng::TransactionDB& transakcja)
{
    ObLogPrzSal log;
    log.setDataKsg(naglowek_.GetDataKsg());
    log.setDataWyk(naglowek_.GetDataWyk());
    log.setIdDanych(naglowek_.getIdKW().getId2());
    log.setPrzeksiegowanie(logKwota_);
    log.setWplata(logWplata_);
    log.setOdsetki(logOdsetki_);
    log.setKoszty(logKoszty_);
    zapiszDoLogu(log, transakcja);
}

void T_FRozKsg::exportRDK()
{
    try {
        if (rejestr_)
            std::rethrow_exception(std::exchange(rejestr_, nullptr));
        rdk_->send();
    } catch (const std::exception& e) {
        rdk_->clear();
        mng::Manager::getInstance().handleExceptionEx("Bląd eksportu do RDK! " + rozKsgSzczegoly(e),
                                                      "Bląd eksportu do RDK!", true);
    }
}
