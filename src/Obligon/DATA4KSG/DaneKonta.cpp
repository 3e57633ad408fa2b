/*
 * Supplies postings from OB_KSIEG, either straight from a query or as lists with a computed open
 * balance. The list kinds run no SQL of their own: they open the shared "AllKsg" kind, balance its
 * rows in a TKonto, show a filtered clone of them and write the balances into BILANS.
 * DKLista::open fixes that order, and a version number in DKAllKsg tells when a balanced account
 * can be reused. DKLZal puts the balancing off until its rows are asked for. DKFactory holds one
 * object of each kind under its name.
 */
#include "Obligon/DATA4KSG/DaneKonta.h"
#include "Obligon/DATA4KSG/WersjeKsiegowan.h"

#include "core/Convert.h"
#include "core/DateTimeFormat.h"
#include "core/Exception.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "data/RowStore.h"
#include "konta/FkDict.h"
#include "konta/TKonto.h"
#include "konta/TKsiegowanie.h"
#include "manager/config/VKException.h"
#include "manager/db/QueryDB.h"
#include "manager/db/StreamDB.h"
#include "manager/db/TransactionMan.h"


namespace Data4Ksg {

namespace {

// The parentheses are needed: this is joined to other conditions with AND, which binds tighter
// than OR.
const char* const kAktywne = "(STATUS = 'N' OR STATUS = 'O')";

// Shared by DKLNal and DKLZal. Current postings give only type 'P'; the others also take in type
// 'S' with a negative amount.
std::string warunekNal(const konta::TKsiegowanie& k) {
    return k.getBiezace() ? "TYP = 'P' AND BIEZACE = 'T'" : "(TYP = 'P' OR (TYP = 'S' AND KWOTA < 0)) AND BIEZACE = 'N'";
}

// Chooses the rows that can stand opposite posting k, by its type and its BIEZACE flag. Type 'P'
// without the flag gives types 'P' and 'S' with BIEZACE = 'N'. For 'C', 'D', 'K' and 'M' with the
// flag set, BIEZACE is not tested, so rows of both sorts appear. Each OR is bracketed because
// callers append further AND terms.
std::string warunekKontr(const konta::TKsiegowanie& k) {
    const bool biez = k.getBiezace();
    const std::string naBiez = "(TYP = 'P' OR TYP = 'W' OR KWOTA < 0) AND BIEZACE = 'T'";
    switch (k.getTyp()) {
        case 'C':
        case 'D':
        case 'K':
        case 'M': return biez ? "(TYP = 'P' OR KWOTA < 0)" : "(TYP = 'P' OR KWOTA < 0) AND BIEZACE = 'N'";
        case 'O': return biez ? naBiez : "(TYP = 'P' OR TYP = 'W' OR KWOTA < 0) AND BIEZACE = 'N'";
        case 'P': return biez ? naBiez : "(TYP = 'P' OR TYP = 'S') AND BIEZACE = 'N'";
        case 'W': return biez ? naBiez : "(TYP = 'P' OR TYP = 'W' OR TYP = 'S') AND BIEZACE = 'N'";
        case 'Z':
            return biez ? "(TYP = 'W' OR TYP = 'O') AND BIEZACE = 'T'"
                        : "(TYP = 'W' OR TYP = 'O' OR TYP = 'C' OR (TYP = 'S' AND KWOTA > 0)) AND BIEZACE = 'N'";
        case '+': return biez ? "TYP IS NOT NULL" : "BIEZACE = 'N'";
        default: return biez ? "TYP IS NULL" : "BIEZACE = 'N'";
    }
}

// BILANS of the row a list shows: what the group still holds of it; a posting the group
// does not hold is open in full while it waits (status 'O'), when the kind says so.
core::Currency bilansWiersza(konta::TGrupyKsg& g, data::DataSet& w, bool pelnaKwotaOczekujacych) {
    const konta::TKsiegowanie kopia = g.getKsg(w.FieldByName("ID_KSG").AsInteger());
    // An id of -1 is the group's answer for a posting it does not hold.
    if (kopia.getIdKsg() != -1) return kopia.GetKwota();
    // A row of 100 with status 'O' that the group lacks shows 100 when the flag is set and the
    // default amount otherwise.
    if (pelnaKwotaOczekujacych && w.FieldByName("STATUS").AsString() == "O") return w.FieldByName("KWOTA").AsCurrency();
    return {};
}

}  // namespace

// --- query kinds --------------------------------------------------------------------

DKZapytanie::DKZapytanie() : stream_(std::make_unique<mng::StreamDB>()) {}
DKZapytanie::~DKZapytanie() = default;
data::DataSet& DKZapytanie::dataSet() { return stream_->dataSet(); }
data::ClientDataSet& DKZapytanie::klient() { return stream_->dataSet(); }
void DKZapytanie::close() { stream_->close(); }
data::Field& DKZapytanie::fieldByName(const std::string& name) { return stream_->fieldByName(name); }

// Builds the WHERE clause and binds just the parameters it contains. wybor 0 selects by the
// getIdKK() pair, 1 by the getIdKW() pair, and another value sets no account condition. With wybor
// 5 and zRokiem the clause is only " WHERE K.ROK = :ROK". A dalej that starts with AND therefore
// needs an account choice or the year.
void DKZapytanie::otworz(const std::string& sql, const konta::TKsiegowanie& k, int wybor, bool zRokiem,
                         const std::string& dalej) {
    std::string warunek;
    if (wybor == 0) warunek = " WHERE K.ID_ZOBOW = :A AND K.ID_KONTA_K = :B";
    if (wybor == 1) warunek = " WHERE K.ID_SYSTEMU = :A AND K.ID_KONTA_W = :B";
    if (zRokiem) warunek += warunek.empty() ? " WHERE K.ROK = :ROK" : " AND K.ROK = :ROK";
    stream_->close();
    stream_->setSQL(sql + warunek + dalej, true);
    if (wybor == 0 || wybor == 1) {
        const konta::TIdK& id = wybor == 0 ? static_cast<const konta::TIdK&>(k.getIdKK())
                                           : static_cast<const konta::TIdK&>(k.getIdKW());
        stream_->paramByName("A").SetValue(core::Variant(id.getId1()));
        stream_->paramByName("B").SetValue(core::Variant(id.getId2()));
    }
    if (zRokiem) stream_->paramByName("ROK").SetValue(core::Variant(k.GetRok()));
    stream_->open(-1);
}

namespace {

// Key under which a read is remembered: the kind of account, its two ids and the year. Only for
// wybor 0 or 1; another value would be taken as 1.
ZakresKsiegowan zakres(const konta::TKsiegowanie& k, int wybor) {
    const konta::TIdK& id =
        wybor == 0 ? static_cast<const konta::TIdK&>(k.getIdKK()) : static_cast<const konta::TIdK&>(k.getIdKW());
    return {wybor, id.getId1(), id.getId2(), k.GetRok(), {}};
}

}  // namespace

// The column list given to odczyt_ equals the one selected in open(); keep the two in step.
DKAllKsg::DKAllKsg(bool pamietaj)
    : pamietaj_(pamietaj), odczyt_(std::make_unique<OdczytKsiegowan>("K.*, CAST(0 AS NUMERIC(15,2)) AS BILANS")) {}
DKAllKsg::~DKAllKsg() = default;

// Reads the account's rows for the year, or reuses remembered ones. Each path that brings
// different rows raises wersja_, on which the cached balances depend; when the remembered rows
// still hold, the version stays and so do the balances.
void DKAllKsg::open(const konta::TKsiegowanie& k, const int wybor) {
    // BILANS is a column of zeros with two decimal places, a slot that wpiszBilanse fills in
    // later.
    const char* const sql = "SELECT K.*, CAST(0 AS NUMERIC(15,2)) AS BILANS FROM OB_KSIEG K";
    if (wybor != 0 && wybor != 1) {
        // Without an account there is no key to remember the rows under, so the earlier read is
        // dropped too.
        odczyt_->zapomnij();
        ++wersja_;
        otworz(sql, k, wybor, true);
        return;
    }
    if (!pamietaj_) {
        ++wersja_;
        otworz(sql, k, wybor, true);
        return;
    }
    const ZakresKsiegowan z = zakres(k, wybor);
    // Rows of their own, as read: what the holders of the last ones wrote stays with them.
    auto naWierszach = [this](std::shared_ptr<data::RowStore> w) { stream_->openRows(std::move(w)); };
    // Inside a JedenOdczyt scope, one checked read is enough: later calls for the same key get a
    // copy without another check.
    if (jedenOdczyt_ > 0 && sprawdzony_ && odczyt_->kopia(z, naWierszach)) return;
    // Cleared before reading, so a read that throws does not leave the flag set.
    sprawdzony_ = false;
    const OdczytKsiegowan::Skad skad = odczyt_->czytaj(
        z,
        [&] {
            ++wersja_;
            otworz(sql, k, wybor, true);
            // The memory gets a copy, because the rows now open will have balances written into
            // them.
            return klient().store()->copyRows();
        },
        naWierszach);
    // A full read has already raised the version in the lambda above; rows that were only topped
    // up need it raised here.
    if (skad == OdczytKsiegowan::Skad::uzupelnione) ++wersja_;
    sprawdzony_ = jedenOdczyt_ > 0 && odczyt_->zapamietany(z);
}

// To be called after postings are written: the next open() must check again, even within a
// JedenOdczyt scope.
void DKAllKsg::zapisano() {
    sprawdzony_ = false;
    odczyt_->zapisano();
}

// Scopes may nest. With two of them the counter goes 0, 1, 2, 1, 0 and the flag is cleared only on
// the first entry and the last exit, so an inner scope keeps what the outer one has checked.
DKAllKsg::JedenOdczyt::JedenOdczyt() : k_(zRejestru()) {
    if (k_.jedenOdczyt_++ == 0) k_.sprawdzony_ = false;
}

DKAllKsg::JedenOdczyt::~JedenOdczyt() {
    if (--k_.jedenOdczyt_ == 0) k_.sprawdzony_ = false;
}

void DKActKsg::open(const konta::TKsiegowanie& k, const int wybor) {
    // The added condition can start with AND because the year always provides a WHERE.
    otworz("SELECT K.* FROM OB_KSIEG K", k, wybor, true, " AND (K.STATUS = 'N' OR K.STATUS = 'O')");
}

void DKKK2KW::open(const konta::TKsiegowanie& k, const int wybor) {
    // Refused, since without an account or a year the query would run with no condition at all.
    if (wybor != 0 && wybor != 1) throw core::Exception("Zły _Wybor w  DKKK2KW::open");
    // ID_SYSTEMU 12 with ID_KONTA_W 345 gives KONTO_W "12-345". The inner joins drop an account
    // link that lacks a partner in one of the four tables.
    otworz("SELECT K.ID_SYSTEMU, K.ID_KONTA_W, "
           "CAST(K.ID_SYSTEMU AS VARCHAR(6)) || '-' || CAST(K.ID_KONTA_W AS VARCHAR(8)) AS KONTO_W, "
           "K.ID_ZOBOW, K.ID_KONTA_K, "
           "CAST(K.ID_ZOBOW AS VARCHAR(2)) || '-' || CAST(K.ID_KONTA_K AS VARCHAR(6)) AS KONTO_K, "
           "R.NAZWA AS NAZWA_SYSTEMU, Z.NAZWA AS NAZWA_ZOBOW, W.UWAGI AS OPIS_KW, KK.OPIS AS OPIS_KK "
           "FROM OB_KONTA_W K INNER JOIN VK_ZOBOW Z ON (Z.ID_ZOBOW = K.ID_ZOBOW) "
           "INNER JOIN VK_REJESTR R ON (R.ID_SYSTEMU = K.ID_SYSTEMU) "
           "INNER JOIN VK_KONTA_W W ON (W.ID_SYSTEMU = K.ID_SYSTEMU AND W.ID_KONTA_W = K.ID_KONTA_W) "
           "INNER JOIN OB_KONTA_K KK ON (KK.ID_ZOBOW = K.ID_ZOBOW AND KK.ID_KONTA_K = K.ID_KONTA_K)",
           k, wybor, false);
}

// Returns the last balanced account while both the rows' version and the date are unchanged.
// Otherwise it builds a new object and does not refill the old one, which lists may still hold
// through their shared pointers.
std::shared_ptr<konta::TKonto> DKAllKsg::zbilansowane(const core::TDateTime& data) {
    if (bilans_ && bilansWersja_ == wersja_ && bilansData_ == data) return bilans_;
    bilans_.reset();
    auto konto = std::make_shared<konta::TKonto>();
    konto->WczytajKonto(&dataSet(), "_");
    konto->Bilansuj(true, true);
    konto->UstawDate(data);
    // Stored together with its version and date only once complete; if loading or balancing
    // throws, bilans_ stays empty and the next call starts anew.
    bilans_ = std::move(konto);
    bilansWersja_ = wersja_;
    bilansData_ = data;
    return bilans_;
}

// --- list kinds ---------------------------------------------------------------------

DKLista::DKLista(const char* klasa)
    : klasa_(klasa), widok_(std::make_unique<data::ClientDataSet>()), ksg_(std::make_unique<konta::TKsiegowanie>()),
      konto_(std::make_unique<konta::TKonto>()) {
    widok_->SetName("m_KontrKsgClient");
}

DKLista::~DKLista() = default;

// Runs body and turns a core::Exception into a VKEDefault that names the class, the operation and
// the line. Other exception types pass through. Callers hand in __LINE__ themselves, as the macro
// gives the line where it is written.
template <class F>
void DKLista::chron(const char* operacja, const std::string& sygnatura, int line, F&& body) {
    try {
        body();
    } catch (const core::Exception& e) {
        const std::string tekst = e.message() + "\r" + sygnatura;
        throw mng::VKEDefault(tekst, tekst, "Obligon\\DATA4KSG\\" + klasa_, klasa_ + "::" + operacja, line);
    }
}

data::DataSet& DKLista::dataSet() { return *widok_; }
data::Field& DKLista::fieldByName(const std::string& name) { return widok_->FieldByName(name); }

// The cast is unchecked: "AllKsg" must stay registered, and as a DKAllKsg.
DKAllKsg& DKAllKsg::zRejestru() { return static_cast<DKAllKsg&>(*DKFactory::instance().get("AllKsg")); }

// What is still open of each due after payments, write-offs and remissions.
konta::TGrupyKsg& DKLista::grupa() { return konto_->m_Zaleglosc; }

void DKLista::bilansuj(const int wybor) {
    chron("bilansuj", "void " + klasa_ + "::bilansuj(const int _Wyb)", __LINE__, [&] {
        DKAllKsg& all = DKAllKsg::zRejestru();
        // Must precede zbilansowane(), which balances whatever rows are open and compares their
        // version.
        all.open(*ksg_, wybor);
        // The kinds that balance the same rows alike share the balanced account.
        konto_ = all.zbilansowane(ksg_->GetDataWyk());
    });
}

std::string DKLista::getWhereCond() {
    std::string w;
    chron("getWhereCond", "String " + klasa_ + "::getWhereCond(void)", __LINE__,
          [&] { w = warunekRodzaju() + " AND ROK = " + std::to_string(ksg_->GetRok()); });
    return w;
}

// The posting is copied first, as the later steps read the year, dates and type from *ksg_.
// bilansuj opens the shared rows, pokazWidok clones and filters them, and wpiszBilanse needs both
// the account and the view.
void DKLista::open(const konta::TKsiegowanie& k, const int wybor) {
    chron("open", "void " + klasa_ + "::open(const TKsiegowanie & _Ksg, const int _Wybor)", __LINE__, [&] {
        *ksg_ = k;
        bilansuj(wybor);
        pokazWidok();
        wpiszBilanse();
    });
}

void DKLista::pokazWidok() {
    const std::string warunek = getWhereCond();
    // The old filter is switched off while the view moves to the newly opened rows, and switched
    // on again with the new condition.
    widok_->SetFiltered(false);
    widok_->CloneCursor(DKAllKsg::zRejestru().klient(), false, true);
    widok_->SetFilter(warunek);
    widok_->SetFiltered(true);
}

void DKLista::wpiszBilanse() {
    konta::TGrupyKsg& g = grupa();
    // Written into the rows the view shares with "AllKsg"; no view filters by it.
    data::RowStore& wiersze = *widok_->store();
    const int kolumna = wiersze.columnIndex("BILANS");
    // Two passes: the balances are collected while the cursor walks the view and written
    // afterwards by row id, so the walk does not run over rows being changed.
    std::vector<std::pair<data::RowId, core::Currency>> bilanse;
    for (widok_->First(); !widok_->Eof(); widok_->Next())
        bilanse.emplace_back(widok_->currentRow(), bilansWiersza(g, *widok_, pelnaKwotaOczekujacych()));
    for (const auto& [wiersz, bilans] : bilanse) wiersze.setFixedInPlace(wiersz, kolumna, core::Variant(bilans));
    widok_->First();
}

void DKLista::close() {
    chron("close", "void " + klasa_ + "::close(void)", __LINE__, [&] {
        widok_->Close();
        zamknijInne();
    });
}

std::string DKLNal::warunekRodzaju() const { return warunekNal(*ksg_) + " AND " + kAktywne; }

std::string DKLAllNal::warunekRodzaju() const {
    return std::string("(TYP = 'P' OR (TYP = 'S' AND KWOTA < 0)) AND ") + kAktywne;
}

// Picks the same rows as DKLAllNal; the lists differ in the group their balances come from,
// m_Wplaty here and m_Naleznosci there.
std::string DKLAllWinien::warunekRodzaju() const {
    return std::string("(TYP = 'P' OR (TYP = 'S' AND KWOTA < 0)) AND ") + kAktywne;
}

// The list of all debits: the dues before payments.
konta::TGrupyKsg& DKLAllNal::grupa() { return konto_->m_Naleznosci; }

konta::TGrupyKsg& DKLAllWinien::grupa() { return konto_->m_Wplaty; }

std::string DKKontrKsg::warunekRodzaju() const { return warunekKontr(*ksg_) + " AND " + kAktywne; }

DKLZal::DKLZal()
    : DKLista("DKLZal"), doDaty_(std::make_unique<data::ClientDataSet>()),
      kontoNaDzien_(std::make_unique<konta::TKonto>()) {}

DKLZal::~DKLZal() = default;

// Only status 'N' up to the posting's DATA_KSG: rows waiting with status 'O', which the other
// lists show, are left out.
std::string DKLZal::warunekRodzaju() const {
    return warunekNal(*ksg_) + " AND STATUS = 'N' AND DATA_KSG <= '" + core::DateToStr(ksg_->GetDataKsg()) + "'";
}

konta::TGrupyKsg& DKLZal::grupa() { return kontoNaDzien_->m_Zaleglosc; }

// Does both halves at once; open() runs only the first and leaves policz() to dokoncz().
void DKLZal::bilansuj(const int wybor) {
    otworzDoDaty(wybor);
    policz();
}

void DKLZal::otworzDoDaty(const int wybor) {
    chron("bilansuj", "void DKLZal::bilansuj(const int _Wyb)", __LINE__, [&] {
        DKAllKsg& all = DKAllKsg::zRejestru();
        all.open(*ksg_, wybor);
        doDaty_->SetFiltered(false);
        doDaty_->CloneCursor(all.klient(), false, true);
        // Unlike the visible list this clone is not limited by type, so the account is balanced
        // from all kinds of postings up to that date.
        doDaty_->SetFilter("STATUS = 'N' AND DATA_KSG <= '" + core::DateToStr(ksg_->GetDataKsg()) + "'");
        doDaty_->SetFiltered(true);
        doDaty_->First();
        // Records what the account depends on; policz() compares it to see whether its last result
        // still holds.
        otwarty_ = {all.wersja(), wybor, ksg_->GetDataKsg(), ksg_->GetDataWyk()};
    });
}

void DKLZal::open(const konta::TKsiegowanie& k, const int wybor) {
    chron("open", "void DKLZal::open(const TKsiegowanie & _Ksg, const int _Wybor)", __LINE__, [&] {
        // Lowered first and raised last, so an open() that throws leaves no balancing pending.
        czeka_ = false;
        *ksg_ = k;
        otworzDoDaty(wybor);
        pokazWidok();
        czeka_ = true;
    });
}

// Finishes an open() on the first access to the rows. The flag is cleared before the work, so a
// failure is reported once and not retried at each access. policz() comes first because the
// balances written next are taken from kontoNaDzien_.
void DKLZal::dokoncz() {
    if (!czeka_) return;
    czeka_ = false;
    chron("open", "void DKLZal::open(const TKsiegowanie & _Ksg, const int _Wybor)", __LINE__, [&] {
        policz();
        wpiszBilanse();
    });
}

data::DataSet& DKLZal::dataSet() {
    dokoncz();
    return *widok_;
}

data::Field& DKLZal::fieldByName(const std::string& name) {
    dokoncz();
    return widok_->FieldByName(name);
}

void DKLZal::policz() {
    chron("bilansuj", "void DKLZal::bilansuj(const int _Wyb)", __LINE__, [&] {
        // The same rows up to the same dates give the same accounts.
        const Zrodlo zrodlo = otwarty_;
        if (zrodlo == zrodlo_) return;
        // Forgotten until the end of the calculation; otherwise a failure halfway would let
        // half-filled accounts pass for finished ones.
        zrodlo_ = {};
        // An account that another holder shares is replaced, not cleared, so that holder's figures
        // stay intact.
        if (!konto_ || konto_.use_count() > 1) konto_ = std::make_shared<konta::TKonto>();
        konto_->Wyczysc();
        konto_->WczytajKonto(doDaty_.get(), "_");
        doDaty_->First();
        kontoNaDzien_->Wyczysc();
        // Takes the freshly loaded konto_ before Bilansuj changes it; the rewind above lets this
        // second pass start from the first row.
        kontoNaDzien_->WczytajNaDzien(doDaty_.get(), *konto_, ksg_->GetDataWyk());
        konto_->Bilansuj(true, true);
        kontoNaDzien_->Bilansuj(true, true);
        konto_->UstawDate(ksg_->GetDataWyk());
        kontoNaDzien_->UstawDate(ksg_->GetDataWyk());
        zrodlo_ = zrodlo;
    });
}

void DKLZal::zamknijInne() {
    // With nothing pending, a later dataSet() does not try to balance the closed rows.
    czeka_ = false;
    doDaty_->Close();
}

// Returns the open amount for each requested id found among the account's rows for the year; other
// ids are missing from the map, not zero. All rows are loaded even for a single id, because the
// balance depends on the others. A waiting row (status 'O') the group does not hold counts in
// full.
std::map<int, core::Currency> otwarteNaleznosci(const konta::TKsiegowanie& k, const std::set<int>& ids) {
    // A statement of its own, not the shared "AllKsg" kind the window's lists are views of.
    DKAllKsg wszystkie(false);
    wszystkie.open(k, 1);
    data::DataSet& ds = wszystkie.dataSet();
    konta::TKonto konto;
    konto.WczytajKonto(&ds, "_");
    konto.Bilansuj(true, true);
    konto.UstawDate(k.GetDataWyk());
    std::map<int, core::Currency> otwarte;
    for (ds.First(); !ds.Eof(); ds.Next())
        if (ids.count(ds.FieldByName("ID_KSG").AsInteger()))
            otwarte[ds.FieldByName("ID_KSG").AsInteger()] = bilansWiersza(konto.m_Zaleglosc, ds, true);
    wszystkie.close();
    return otwarte;
}

// Three outcomes: no matching row gives the last day of year 9999, a first row without a due date
// gives an empty optional, and otherwise its date is returned. An id in f that is not above 0
// drops its condition, so f with ids 3 and 0 filters by ID_ZOBOW only.
std::optional<core::TDateTime> najwczesniejszyTerminRaty(const konta::TKsiegowanie& k, const konta::TIdKK& f,
                                                         int rata) {
    // The rows of "ListaNal" (its type, flag and status) of the instalment and sub-account;
    // the amount's sign left out, so that none it holds is missed. The first in the order of
    // DATA_WYK (a row without one comes first) is the answer: walked on the index of the
    // account's instalments and due dates, the rest is not read.
    const std::string rodzaj = k.getBiezace() ? "K.TYP = 'P' AND K.BIEZACE = 'T'"
                                              : "(K.TYP = 'P' OR K.TYP = 'S') AND K.BIEZACE = 'N'";
    mng::QueryDB q;
    q.setSQL("SELECT FIRST 1 K.DATA_WYK FROM OB_KSIEG K WHERE "
             "K.ID_SYSTEMU = :A AND K.ID_KONTA_W = :B AND K.ROK = :ROK AND K.RATA = :RATA AND " + rodzaj +
             " AND (K.STATUS = 'N' OR K.STATUS = 'O')" + (f.getId1() > 0 ? " AND K.ID_ZOBOW = :Z" : "") +
             (f.getId2() > 0 ? " AND K.ID_KONTA_K = :KK" : "") + " ORDER BY K.DATA_WYK NULLS FIRST");
    q.paramByName("A").SetValue(core::Variant(k.getIdKW().getId1()));
    q.paramByName("B").SetValue(core::Variant(k.getIdKW().getId2()));
    q.paramByName("ROK").SetValue(core::Variant(k.GetRok()));
    q.paramByName("RATA").SetValue(core::Variant(rata));
    // Bound under the same tests that put :Z and :KK into the text.
    if (f.getId1() > 0) q.paramByName("Z").SetValue(core::Variant(f.getId1()));
    if (f.getId2() > 0) q.paramByName("KK").SetValue(core::Variant(f.getId2()));
    mng::TransactionMan<mng::QueryDB> t(q, 'D');
    q.open();
    std::optional<core::TDateTime> wynik;
    // No row at all sorts after every real due date, unlike a row whose date is missing.
    if (q.isEmpty())
        wynik = core::EncodeDate(9999, 12, 31);
    else if (!q.fieldByName("DATA_WYK").IsNull())
        wynik = q.fieldByName("DATA_WYK").AsDateTime();
    q.close();
    t.commit();
    return wynik;
}

// --- registry -----------------------------------------------------------------------

namespace {
using J = fkdict::detail::Jedynak<DKFactory>;
}

DKFactory::DKFactory() {
    rodzaje_["K2W"] = std::make_unique<DKKK2KW>();
    rodzaje_["KontrKsg"] = std::make_unique<DKKontrKsg>();
    rodzaje_["AllKsg"] = std::make_unique<DKAllKsg>();
    rodzaje_["ActKsg"] = std::make_unique<DKActKsg>();
    rodzaje_["ListaNal"] = std::make_unique<DKLNal>();
    rodzaje_["ListaAllNal"] = std::make_unique<DKLAllNal>();
    rodzaje_["ListaAllWinien"] = std::make_unique<DKLAllWinien>();
    rodzaje_["ListaZal"] = std::make_unique<DKLZal>();
}

DKFactory::~DKFactory() {
    // The views are clones of the "AllKsg" rows: they go first.
    for (const char* n : {"KontrKsg", "ListaNal", "ListaAllNal", "ListaAllWinien", "ListaZal"}) rodzaje_.erase(n);
}

DKFactory& DKFactory::instance() {
    return J::instance([] { return std::unique_ptr<DKFactory>(new DKFactory()); });
}

void DKFactory::zwolnij() { J::zwolnij(); }

// Gives nullptr for an unknown name. The factory keeps ownership, so callers must not delete the
// result.
IDaneKonta* DKFactory::get(const std::string& name) const {
    auto it = rodzaje_.find(name);
    return it == rodzaje_.end() ? nullptr : it->second.get();
}

}  // namespace Data4Ksg
