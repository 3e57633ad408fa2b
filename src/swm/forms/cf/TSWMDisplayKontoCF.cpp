#include "swm/forms/cf/TSWMDisplayKontoCF.h"

#include "NOMARIS/PlatformNM.h"
#include "core/Text.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/config/VKException.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/QueryDB.h"
#include "manager/db/StreamDB.h"
#include "swm/DisplayMakers.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"
#include "ui/PageControl.h"

VELMORA_FORM(TSWMFrmListaRatCF);
VELMORA_FORM(TSWMFrmListaDokumCF);
VELMORA_FORM(TSWMDisplayKontoCF);

namespace swm {

TSWMFrmListaRatCF::TSWMFrmListaRatCF(ui::Component* owner) : TSWMFrmListaRat(owner)
{
    dbgData->ClearColumns();
    ui::FormBinder b;
    ui::LoadForm(*this, velmora_forms::TSWMFrmListaRatCF, b);
}

TSWMFrmListaDokumCF::TSWMFrmListaDokumCF(ui::Component* owner) : TSWMFrmGrid(owner)
{
    ui::FormBinder b;
    ui::LoadForm(*this, velmora_forms::TSWMFrmListaDokumCF, b);
}

TSWMDisplayKontoCF::TSWMDisplayKontoCF(ui::Component* owner)
    : TSWMDisplayKonto(owner), query_(std::make_unique<mng::QueryDB>()), dsKonto("dsKonto")
{
    ui::FormBinder b;
    b.member(tsRaty, "tsRaty")
        .member(tsPlatnicy, "tsPlatnicy")
        .member(tsDokumenty, "tsDokumenty")
        .member(tsFaktury, "tsFaktury")
        .member(edAdres, "edAdres")
        .member(edNazwa, "edNazwa")
        .source("dsKonto", &dsKonto)
        .handler("FormShow", this, &TSWMDisplayKontoCF::FormShow);
    ui::LoadForm(*this, velmora_forms::TSWMDisplayKontoCF, b);
    dsKonto.SetAutoEdit(false);
    stream_ = mng::ManagerDB::instance().man().createStream();
    stream_->attachDataSource(dsKonto);
    frmListaRat = new TSWMFrmListaRatCF(this);
    frmListaRat->SetName("frmListaRat");
    frmListaRat->PlaceInto(tsRaty, ui::Align::Client);
    frmListaRat->grid()->OnDrawColumnCell = [this](ui::Component* s, const ui::Rect& r, int c, ui::Column& col,
                                                   ui::GridDrawState st) {
        frmListaRatdbgDataDrawColumnCell(s, r, c, col, st);
    };
    frmListaPlat = new TSWMFrmListaPlat(this);
    frmListaPlat->SetName("frmListaPlat");
    frmListaPlat->PlaceInto(tsPlatnicy, ui::Align::Client);
    frmListaDokum = new TSWMFrmListaDokumCF(this);
    frmListaDokum->SetName("frmListaDokum");
    frmListaDokum->PlaceInto(tsDokumenty, ui::Align::Client);
    frmListaFaktur = new TSWMFrmListaFaktur(this);
    frmListaFaktur->SetName("frmListaFaktur");
    frmListaFaktur->PlaceInto(tsFaktury, ui::Align::Client);
    frmListaFaktur->SetVisible(false);
}

TSWMDisplayKontoCF::~TSWMDisplayKontoCF()
{
    dsKonto.SetDataSet(nullptr);
    stream_.reset();
}

ui::Color TSWMDisplayKontoCF::tloRoku(int rok) { return rok % 2 == 0 ? ui::RGB(0xFD, 0xFD, 0xFD) : ui::RGB(0xE9, 0xE9, 0xE9); }

void TSWMDisplayKontoCF::loadKonto(const KontoID& konto)
{
    SetCaption(captionStart("Civara", konto) + ")");
    mng::QueryDB& q = *query_;
    q.setSQL("SELECT ID_OSOBY, ID_ADRESU FROM CF_PLATNICY WHERE ID_KONTA = :ID_KONTA AND RODZ_WL = 'G'");
    q.paramByName("ID_KONTA").SetAsInteger(konto.getElementID());
    q.open();
    const mng::PodmiotID glowny = q.isEmpty() ? mng::PodmiotID()
                                              : mng::PodmiotID(q.fieldByName("ID_OSOBY").AsInteger(),
                                                               q.fieldByName("ID_ADRESU").AsInteger());
    q.close();
    // An account without a main payer has nobody to show.
    if (!glowny.isDefined())
        throw mng::VKException("Konto nie ma głównego płatnika", "source\\_sys\\cf\\fm_swm_display_konto_cf",
                               "TSWMDisplayKontoCF::loadKonto", 0);
    const nms::Podmiot p = nms::load(glowny, true);
    edNazwa->SetText(p.getNazwa());
    edAdres->SetText(p.getAdresText(true));

    stream_->openSQL(bindParams(
        "SELECT K.ID_KONTA, Z.OPIS, R.NZW_ZAKR, V.NAZWA_KTG FROM CF_KONTA K "
        "LEFT JOIN CF_PRZEDMIOTY Z ON Z.ID_ZOBOW = K.ID_ZOBOW LEFT JOIN CF_ZAKRESY R ON R.ID_ZAKR = K.ID_ZAKR "
        "LEFT JOIN VK_KATEGORIE V ON V.ID_KATEG = K.ID_KATEG AND V.ID_SYSTEMU = 22 WHERE K.ID_KONTA = :ID_KONTA_W",
        konto));
    frmListaRat->open(bindParams(
        "SELECT F.ROK, F.RATA, F.TERMIN, F.KWOTA AS BRUTTO, F.KOD_VAT, F.PROC_VAT, F.KW_VAT AS PODATEK, S.ID_SKL, "
        "S.OPIS, S.UWAGI FROM CF_FINANSE F JOIN CF_SKLADNIKI S ON S.ID_KONTA = F.ID_KONTA AND S.ID_SKL = F.ID_SKL "
        "WHERE F.ID_KONTA = :ID_KONTA_W ORDER BY F.ROK DESC, S.ID_SKL, F.RATA",
        konto));
    frmListaPlat->open(bindParams(
        "SELECT P.RODZ_WL, M.NAZWA, M.NIP, A.MIASTO, A.ULICA, A.DOM, A.LOKAL, A.KOD, A.POCZTA FROM CF_PLATNICY P "
        "JOIN NM_MAIN M ON M.ID_OSOBY = P.ID_OSOBY JOIN NM_ADRES A ON A.ID_ADRESU = P.ID_ADRESU "
        "WHERE P.ID_KONTA = :ID_KONTA_W ORDER BY M.NAZWA, A.MIASTO, A.ULICA, A.DOM, A.LOKAL",
        konto));
    frmListaDokum->open(bindParams(
        "SELECT SYGN, TYP, DATA, ID_DEC, CAST(TRIM(CASE WHEN TYP = 'P' THEN 'Postanowienie' WHEN TYP = 'Z' THEN 'Wezwanie' "
        "WHEN TYP = 'W' THEN 'Powiadomienie' WHEN TYP = 'U' THEN 'Decyzja' WHEN TYP IS NULL THEN 'Decyzja zewn.' "
        "ELSE '' END) AS VARCHAR(15)) AS DOKUM FROM CF_DECYZJE WHERE ID_KONTA = :ID_KONTA_W ORDER BY SYGN",
        konto));
}

void TSWMDisplayKontoCF::FormShow(ui::Component*)
{
    pcPages->SetActivePage(tsRaty);
    bbClose->SetFocus();
}

void TSWMDisplayKontoCF::frmListaRatdbgDataDrawColumnCell(ui::Component* sender, const ui::Rect& rect, int dataCol,
                                                          ui::Column& column, ui::GridDrawState state)
{
    frmListaRat->dbgDataDrawColumnCell(sender, rect, dataCol, column, state);
    data::Field* rok = frmListaRat->dataSet().FindField("ROK");
    if (!rok || frmListaRat->dataSet().IsEmpty())
        return;
    ui::Canvas& canvas = frmListaRat->grid()->GetCanvas();
    canvas.Brush.Color = tloRoku(rok->AsInteger());
    canvas.Font.Color = ui::clBlack;
    frmListaRat->grid()->DefaultDrawColumnCell(rect, dataCol, column, state);
}

void registerDisplayKontoCF()
{
    if (!hasDisplayKontoMaker(mng::SysID(22)))
        setDisplayKontoMaker(mng::SysID(22), [](const KontoID& konto) {
            TSWMDisplayKontoCF dlg(nullptr);
            dlg.showKonto(konto);
        });
}

}  // namespace swm
