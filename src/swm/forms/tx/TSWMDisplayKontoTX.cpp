#include "swm/forms/tx/TSWMDisplayKontoTX.h"

#include "core/Convert.h"
#include "core/Currency.h"
#include "core/DateTimeFormat.h"
#include "core/NumberFormat.h"
#include "core/Text.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/db/QueryDB.h"
#include "swm/DisplayMakers.h"
#include "ui/Button.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"
#include "ui/PageControl.h"
#include "ui/Panel.h"

VELMORA_FORM(TSWMFrmListaRatTX);
VELMORA_FORM(TSWMDisplayKontoTX);

namespace swm {

namespace {

std::string txZamien(std::string text, const std::string& what, const std::string& with)
{
    for (std::size_t pos = 0; (pos = text.find(what, pos)) != std::string::npos; pos += with.size())
        text.replace(pos, what.size(), with);
    return text;
}

std::string txTekst(mng::QueryDB& q, const char* pole)
{
    data::Field& f = q.fieldByName(pole);
    return f.IsNull() ? std::string() : f.AsString();
}

core::Currency txKwota(mng::QueryDB& q, const char* pole)
{
    data::Field& f = q.fieldByName(pole);
    return f.IsNull() ? core::Currency() : f.AsCurrency();
}

}  // namespace

std::string txZobowiazanie(const std::string& kod)
{
    const std::string k = core::AnsiUpperCase(core::Trim(kod));
    if (k == "N")
        return "Podatek od nieruchomości";
    if (k == "R")
        return "Podatek rolny";
    if (k == "L")
        return "Podatek leśny";
    if (k == "LZP")
        return "Łączne zobowiązanie pieniężne";
    return {};
}

TSWMFrmListaRatTX::TSWMFrmListaRatTX(ui::Component* owner) : TSWMFrmListaRat(owner)
{
    dbgData->ClearColumns();
    ui::FormBinder b;
    ui::LoadForm(*this, velmora_forms::TSWMFrmListaRatTX, b);
}

void TSWMFrmListaRatTX::openNaliczenie(const std::string& sql, int konto, int podzial, int rok)
{
    // Whole numbers read from the database, never typed by the operator.
    std::string text = txZamien(sql, ":ID_KONTA_W", core::IntToStr(konto));
    text = txZamien(text, ":ID_PODZIALU", core::IntToStr(podzial));
    open(txZamien(text, ":ROK", core::IntToStr(rok)));
}

void TSWMFrmListaRatTX::afterOpen() { setMoneyFormat("KWOTA_RATY", "###,###,##0.00"); }

bool TSWMFrmListaRatTX::getCalcText(const std::string& column, std::string& text)
{
    if (!core::AnsiSameText(column, "ZOBOW"))
        return false;
    data::Field* f = dataSet().FindField("ZOBOW");
    text = f ? txZobowiazanie(f->AsString()) : std::string();
    return !text.empty();
}

TSWMDisplayKontoTX::TSWMDisplayKontoTX(ui::Component* owner)
    : TSWMDisplayKonto(owner), query_(std::make_unique<mng::QueryDB>())
{
    ui::FormBinder b;
    b.member(tsRaty, "tsRaty")
        .member(tsWlasciciele, "tsWlasciciele")
        .member(eNumer, "eNumer")
        .member(eAdres, "eAdres")
        .member(eNazwa, "eNazwa")
        .member(eObszar, "eObszar")
        .member(eNumerNal_1, "eNumerNal_1")
        .member(eKwota_1, "eKwota_1")
        .member(eData_1, "eData_1")
        .member(eNumerNal_2, "eNumerNal_2")
        .member(eKwota_2, "eKwota_2")
        .member(eData_2, "eData_2")
        .handler("FormShow", this, &TSWMDisplayKontoTX::FormShow);
    ui::LoadForm(*this, velmora_forms::TSWMDisplayKontoTX, b);
    frmListaRat = new TSWMFrmListaRatTX(this);
    frmListaRat->SetName("frmListaRat");
    frmListaRat->PlaceInto(tsRaty, ui::Align::Client);
    frmListaPod = new TSWMFrmListaPlat(this);
    frmListaPod->SetName("frmListaPod");
    frmListaPod->PlaceInto(tsWlasciciele, ui::Align::Client);
}

TSWMDisplayKontoTX::~TSWMDisplayKontoTX() = default;

std::string TSWMDisplayKontoTX::adresNaglowka(const std::string& typ, const std::string& ulica,
                                              const std::string& numer, const std::string& lokal)
{
    std::string a;
    for (const std::string* s : {&typ, &ulica, &numer})
        if (!s->empty())
            a += (a.empty() ? "" : " ") + *s;
    if (!lokal.empty())
        a += (a.empty() ? "" : "/") + lokal;
    return a;
}

void TSWMDisplayKontoTX::loadKonto(const KontoID& konto)
{
    SetCaption(captionStart("Fiskora", konto) + ")");
    for (ui::Edit* e : {eNumer, eAdres, eNazwa, eObszar, eNumerNal_1, eKwota_1, eData_1, eNumerNal_2, eKwota_2, eData_2})
        e->Clear();
    const int id = konto.getElementID();
    mng::QueryDB& q = *query_;

    int rok = 0, podzial = 0;
    q.setSQL("SELECT ROK, ID_PODZIALU FROM TX_WYMIAR_P WHERE ID_KONTA_W = :ID_KONTA_W ORDER BY ID_DECYZJI DESC");
    q.paramByName("ID_KONTA_W").SetAsInteger(id);
    q.open();
    if (!q.isEmpty())
    {
        rok = q.fieldByName("ROK").IsNull() ? 0 : q.fieldByName("ROK").AsInteger();
        podzial = q.fieldByName("ID_PODZIALU").IsNull() ? 0 : q.fieldByName("ID_PODZIALU").AsInteger();
    }
    q.close();

    q.setSQL("SELECT J.ID_KONTA_W, J.NAZWA, U.UL_NAZWA, N.TYP_UL, N.NAZWA_UL, N.NUMER_TX, N.LOKAL_TX "
             "FROM TX_JED_OPOD J JOIN TX_JED2NIER N ON N.ID_KONTA_W = J.ID_KONTA_W "
             "JOIN VK_SL_ULIC U ON U.ID_ULICY = N.ID_ULICY_TX WHERE J.ID_SYSTEMU = :ID_SYSTEMU AND J.ID_KONTA_W = :ID_KONTA_W");
    q.paramByName("ID_SYSTEMU").SetAsInteger(konto.getSysID().getID());
    q.paramByName("ID_KONTA_W").SetAsInteger(id);
    q.open();
    if (!q.isEmpty())
    {
        eNumer->SetText(txTekst(q, "ID_KONTA_W"));
        eNazwa->SetText(txTekst(q, "NAZWA"));
        eObszar->SetText(txTekst(q, "UL_NAZWA"));
        eAdres->SetText(adresNaglowka(txTekst(q, "TYP_UL"), txTekst(q, "NAZWA_UL"), txTekst(q, "NUMER_TX"),
                                      txTekst(q, "LOKAL_TX")));
    }
    q.close();

    if (rok > 0 && podzial > 0)
    {
        q.setSQL("SELECT D.NR_DECYZJI, D.DATA, P.PODATEK_N, P.PODATEK_R, P.PODATEK_L FROM TX_WYMIAR_P P "
                 "JOIN TX_DECYZJE D ON D.ID_KONTA_W = P.ID_KONTA_W AND D.ID_DECYZJI = P.ID_DECYZJI "
                 "WHERE P.ID_KONTA_W = :ID_KONTA_W AND P.ROK = :ROK AND P.ID_PODZIALU = :ID_PODZIALU");
        q.paramByName("ID_KONTA_W").SetAsInteger(id);
        q.paramByName("ROK").SetAsInteger(rok);
        q.paramByName("ID_PODZIALU").SetAsInteger(podzial);
        q.open();
        ui::Edit* const pola[2][3] = {{eNumerNal_1, eData_1, eKwota_1}, {eNumerNal_2, eData_2, eKwota_2}};
        for (int i = 0; i < 2 && !q.isEof(); ++i, q.next())
        {
            pola[i][0]->SetText(txTekst(q, "NR_DECYZJI"));
            if (!q.fieldByName("DATA").IsNull())
                pola[i][1]->SetText(core::FormatDateTime("dd.mm.yyyy", q.fieldByName("DATA").AsDateTime()));
            const core::Currency suma = txKwota(q, "PODATEK_N") + txKwota(q, "PODATEK_R") + txKwota(q, "PODATEK_L");
            pola[i][2]->SetText(core::FormatCurr("#,###,###,##0.00", suma) + " zł");
        }
        q.close();
        frmListaRat->openNaliczenie(
            "SELECT R.ID_RATY, R.ROK, R.ZOBOW, R.KWOTA_RATY, R.DATA_WYK, D.NR_DECYZJI FROM TX_WYMIAR_R R "
            "LEFT JOIN TX_WYMIAR_P P ON P.ID_KONTA_W = R.ID_KONTA_W AND P.ROK = R.ROK AND P.ID_PODZIALU = R.ID_PODZIALU "
            "AND P.ZOBOW = R.ZOBOW LEFT JOIN TX_DECYZJE D ON D.ID_KONTA_W = P.ID_KONTA_W AND D.ID_DECYZJI = P.ID_DECYZJI "
            "WHERE R.ID_KONTA_W = :ID_KONTA_W AND R.ROK = :ROK AND R.ID_PODZIALU = :ID_PODZIALU "
            "ORDER BY R.ROK, R.ZOBOW, R.ID_RATY",
            id, podzial, rok);
    }
    else
        frmListaRat->close();

    frmListaPod->open(bindParams(
        "SELECT W.WW, W.FORMA_WLD, M.NAZWA, M.NIP, A.MIASTO, A.ULICA, A.DOM, A.LOKAL, A.KOD, A.POCZTA FROM TX_JED2WL W "
        "JOIN NM_MAIN M ON M.ID_OSOBY = W.ID_OSOBY JOIN NM_ADRES A ON A.ID_ADRESU = W.ID_ADRESU "
        "WHERE W.ID_KONTA_W = :ID_KONTA_W AND W.ARCHIWUM = 'N' ORDER BY M.NAZWA, A.MIASTO, A.ULICA, A.DOM, A.LOKAL",
        konto));
}

void TSWMDisplayKontoTX::FormShow(ui::Component*)
{
    pcPages->SetActivePage(tsRaty);
    bbClose->SetFocus();
}

void registerDisplayKontoTX()
{
    const DisplayKontoMaker pokaz = [](const KontoID& konto) {
        TSWMDisplayKontoTX dlg(nullptr);
        dlg.showKonto(konto);
    };
    for (int system : {4096, 32})
        if (!hasDisplayKontoMaker(mng::SysID(system)))
            setDisplayKontoMaker(mng::SysID(system), pokaz);
}

}  // namespace swm
