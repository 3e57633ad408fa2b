#include "swm/forms/vh/TSWMDisplayKontoVH.h"

#include "core/Convert.h"
#include "core/Text.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/QueryDB.h"
#include "manager/db/StreamDB.h"
#include "swm/DisplayMakers.h"
#include "ui/Button.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"
#include "ui/PageControl.h"

VELMORA_FORM(TSWMFrmListaRatVH);
VELMORA_FORM(TSWMDisplayKontoVH);

namespace swm {

TSWMFrmListaRatVH::TSWMFrmListaRatVH(ui::Component* owner) : TSWMFrmGrid(owner)
{
    ui::FormBinder b;
    ui::LoadForm(*this, velmora_forms::TSWMFrmListaRatVH, b);
}

void TSWMFrmListaRatVH::afterOpen() { setMoneyFormat("RATA1;RATA2;STAWKA", "###,###,##0.00"); }

TSWMDisplayKontoVH::TSWMDisplayKontoVH(ui::Component* owner)
    : TSWMDisplayKonto(owner), query_(std::make_unique<mng::QueryDB>()), dsKonto("dsKonto")
{
    ui::FormBinder b;
    b.member(tsRaty, "tsRaty")
        .member(tsWlasciciele, "tsWlasciciele")
        .member(eNumer, "eNumer")
        .member(eNazwa, "eNazwa")
        .member(eAdres, "eAdres")
        .member(eUlgi, "eUlgi")
        .source("dsKonto", &dsKonto)
        .handler("FormShow", this, &TSWMDisplayKontoVH::FormShow);
    ui::LoadForm(*this, velmora_forms::TSWMDisplayKontoVH, b);
    dsKonto.SetAutoEdit(false);
    stream_ = mng::ManagerDB::instance().man().createStream();
    stream_->attachDataSource(dsKonto);
    frmListaRat = new TSWMFrmListaRatVH(this);
    frmListaRat->SetName("frmListaRat");
    frmListaRat->PlaceInto(tsRaty, ui::Align::Client);
    frmListaPlat = new TSWMFrmListaPlat(this);
    frmListaPlat->SetName("frmListaPlat");
    frmListaPlat->PlaceInto(tsWlasciciele, ui::Align::Client);
}

TSWMDisplayKontoVH::~TSWMDisplayKontoVH()
{
    dsKonto.SetDataSet(nullptr);
    stream_.reset();
}

void TSWMDisplayKontoVH::loadKonto(const KontoID& konto)
{
    const std::string n = core::IntToStr(konto.getElementID());
    SetCaption(captionStart("Motiva", konto) + ")");
    mng::QueryDB& q = *query_;

    // The tax year: the first row of the year table, else 2009 (a whole number either way).
    rok_ = "2009";
    q.setSQL("SELECT ROK FROM VH_ROK");
    q.open();
    if (!q.isEmpty() && !q.fieldByName("ROK").IsNull())
        rok_ = core::IntToStr(q.fieldByName("ROK").AsInteger());
    q.close();

    eNumer->SetText(" " + n);
    eNazwa->Clear();
    eAdres->Clear();
    q.setSQL("SELECT PLATNIK, ADRES FROM VH_VLP1 WHERE NR_KARTY = :NR_KARTY");
    q.paramByName("NR_KARTY").SetAsInteger(konto.getElementID());
    q.open();
    if (!q.isEmpty())
    {
        // Appended, not " " + text: GCC 12 warns wrongly on that form when inlined here.
        std::string nazwa = " ", adres = " ";
        nazwa += q.fieldByName("PLATNIK").AsString();
        adres += q.fieldByName("ADRES").AsString();
        eNazwa->SetText(nazwa);
        eAdres->SetText(adres);
    }
    q.close();

    const std::string nalez = "VH_NALEZ(:ID_KONTA_W, :ID_KONTA_W, '" + rok_ + "')";
    stream_->openSQL(bindParams("SELECT SUM(RATA1) AS SR1, SUM(RATA2) AS SR2, SUM(PODATEK) AS SP FROM " + nalez, konto));
    setMoneyFormat(stream_->dataSet(), "SR1;SR2;SP", "###,###,##0.00");
    frmListaRat->open(bindParams("SELECT * FROM " + nalez, konto));
    frmListaPlat->open(bindParams(
        "SELECT P.LP, M.NAZWA, M.NIP, A.MIASTO, A.ULICA, A.DOM, A.LOKAL, A.KOD, A.POCZTA FROM VH_PLATNIK P "
        "JOIN NM_MAIN M ON M.ID_OSOBY = P.ID_OSOBY JOIN NM_ADRES A ON A.ID_ADRESU = P.ID_ADRESU "
        "WHERE P.ID_SYSTEMU = :ID_SYSTEMU AND P.ID_KARTY = :ID_KONTA_W ORDER BY M.NAZWA, A.MIASTO, A.ULICA, A.DOM, A.LOKAL",
        konto));
}

void TSWMDisplayKontoVH::FormShow(ui::Component*)
{
    pcPages->SetActivePage(nullptr);
    pcPages->SetActivePage(tsRaty);
    bbClose->SetFocus();
}

void registerDisplayKontoVH()
{
    if (!hasDisplayKontoMaker(mng::SysID(24)))
        setDisplayKontoMaker(mng::SysID(24), [](const KontoID& konto) {
            TSWMDisplayKontoVH dlg(nullptr);
            dlg.showKonto(konto);
        });
}

}  // namespace swm
