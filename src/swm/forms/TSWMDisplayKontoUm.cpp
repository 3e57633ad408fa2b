#include "swm/forms/TSWMDisplayKontoUm.h"

#include "NOMARIS/PlatformNM.h"
#include "data/Field.h"
#include "manager/config/VKException.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/QueryDB.h"
#include "manager/db/StreamDB.h"
#include "swm/forms/TSWMFrmGrid.h"
#include "ui/Button.h"
#include "ui/FormLoader.h"
#include "ui/PageControl.h"

namespace swm {

TSWMDisplayKontoUm::TSWMDisplayKontoUm(ui::Component* owner) : TSWMDisplayKonto(owner), dsKonto("dsKonto") {}

TSWMDisplayKontoUm::~TSWMDisplayKontoUm() {
    dsKonto.SetDataSet(nullptr);
    stream_.reset();
}

void TSWMDisplayKontoUm::wiazWspolne(ui::FormBinder& b) {
    b.member(tsRaty, "tsRaty")
        .member(tsFaktury, "tsFaktury")
        .source("dsKonto", &dsKonto)
        .handler("FormShow", this, &TSWMDisplayKontoUm::FormShow);
}

void TSWMDisplayKontoUm::otworzStrumien() {
    dsKonto.SetAutoEdit(false);
    stream_ = mng::ManagerDB::instance().man().createStream();
    stream_->attachDataSource(dsKonto);
}

void TSWMDisplayKontoUm::wstawPlatnikow(ui::TabSheet* tsOsoby) {
    frmListaPlat = new TSWMFrmListaPlat(this);
    frmListaPlat->SetName("frmListaPlat");
    frmListaPlat->PlaceInto(tsOsoby, ui::Align::Client);
    frmListaFaktur = new TSWMFrmListaFaktur(this);
    frmListaFaktur->SetName("frmListaFaktur");
    frmListaFaktur->PlaceInto(tsFaktury, ui::Align::Client);
}

nms::Podmiot TSWMDisplayKontoUm::glownyPodmiot(const std::string& sql, const char* brak, const char* zrodlo,
                                               const char* funkcja) {
    mng::QueryDB q;
    q.setSQL(sql);
    q.open();
    const mng::PodmiotID id(q.isEmpty() ? -1 : q.fieldByName("ID_OSOBY").AsInteger(),
                            q.isEmpty() ? -1 : q.fieldByName("ID_ADRESU").AsInteger());
    q.close();
    nms::Podmiot podmiot = nms::load(id, true);
    if (!podmiot.isDefined()) throw mng::VKException(brak, zrodlo, funkcja, 0);
    return podmiot;
}

void TSWMDisplayKontoUm::FormKeyPressRok(ui::Component* sender, char32_t& key) {
    if (ActiveControl() && ActiveControl()->Name() == "edYear") return;
    FormKeyPress(sender, key);
}

void TSWMDisplayKontoUm::FormShow(ui::Component*) {
    pcPages->SetActivePage(nullptr);
    pcPages->SetActivePage(tsRaty);
    bbClose->SetFocus();
}

}  // namespace swm
