/*
 * Keeps the sub-accounts, the account's shares in them and the working year's postings in three
 * datasets that share one transaction. Otworz loads an account; later operations add, change or
 * remove rows in those datasets, and ZapiszKonta writes them or Anuluj drops them. Ksieguj turns a
 * list of postings into new rows, on request reduced to the difference from what is already
 * booked. Sub-account numbers stay reserved until the work is saved or cancelled, while posting
 * numbers are used up as soon as they are drawn. Some checks query the database directly and
 * therefore do not see rows still waiting in the datasets.
 */
#include "konta/TKontaK.h"

#include <cmath>
#include <filesystem>

#include "core/DateTime.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "konta/OB_W2KBiz.h"
#include "konta/Obmm.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/QueryDB.h"
#include "manager/db/StreamDB.h"
#include "manager/db/TransactionDB.h"
#include "manager/db/User.h"
#include "manager/formatki/TMessageDlg.h"

namespace konta {

namespace {

const char* const kZamkniete = "Konta księgowe są zamknięte";
const char* const kSqlAreKsg =
    "SELECT COUNT(ID_KSG) COUNTER FROM OB_KSIEG WHERE ID_SYSTEMU =:ID_SYSTEMU AND ID_KONTA_W=:ID_KONTA_W AND "
    "ID_ZOBOW=:ID_ZOBOW AND ID_KONTA_K=:ID_KONTA_K";
const char* const kSqlSaKsg =
    "SELECT COUNT(ID_KSG) COUNTER FROM OB_KSIEG WHERE ID_SYSTEMU =:ID_SYSTEMU AND ID_KONTA_W=:ID_KONTA_W AND "
    "ROK=:ROK AND OB_WYM='A' AND (STATUS='N' OR STATUS='O') AND BIEZACE='T'";
const char* const kSqlKsiegowania =
    "SELECT * FROM OB_KSIEG WHERE ID_SYSTEMU=:ID_SYSTEMU AND ID_KONTA_W =:ID_KONTA_W  AND ROK =:ROK AND "
    "STATUS='N' AND   OB_WYM='A'";

// Cuts off the time of day, so a value holding only a time, such as 0.5, gives 0 and counts as no
// date.
int calyDzien(core::TDateTime d) { return static_cast<int>(std::trunc(d)); }

// Walks the rows from the first and comes back to the row that was current.
template <class Fn>
void kazdyWiersz(data::DataSet& ds, Fn fn) {
    // The callback returns false to end the walk early, and the cursor is still put back. An
    // exception from the callback skips that step and leaves the cursor on the row being handled.
    const data::Bookmark b = ds.GetBookmark();
    ds.First();
    while (!ds.Eof()) {
        if (!fn()) break;
        ds.Next();
    }
    if (ds.BookmarkValid(b)) ds.GotoBookmark(b);
}

}  // namespace

const std::string TKontaK::ErrAreKsg =
    "Nie można usunąć tego konta!\nZwiązane są z nim zarejestrowane w księgowości przypisy.\nCzy przenieść je do "
    "archiwum?";

void TKontoK::SetWlasciciele(const TWlKont& v) {
    // Assigning a container from its own range is not allowed for standard containers, so
    // self-assignment has to leave first.
    if (&v == &wlasciciele_) return;
    wlasciciele_.ID_KONTA_K = v.ID_KONTA_K;
    wlasciciele_.ID_ZOBOW = v.ID_ZOBOW;
    wlasciciele_.assign(v.begin(), v.end());
}

// The transaction must exist before the three streams, since each is built on it. Sharing it is
// what lets one commit or rollback cover sub-accounts, shares and postings together.
TKontaK::TKontaK()
    : m_LicznikKK(std::make_unique<hvtools::DBCounter>()),
      m_LicznikKsg(std::make_unique<hvtools::DBCounter>()),
      m_Transakcja(std::make_unique<mng::TransactionDB>()),
      m_KontaW(std::make_unique<mng::StreamDB>(*m_Transakcja)),
      m_KontaK(std::make_unique<mng::StreamDB>(*m_Transakcja)),
      m_Ksiegowania(std::make_unique<mng::StreamDB>(*m_Transakcja)) {
    // A number that could not be taken must not be written: the caller gets the error.
    m_LicznikKK->setRethrow(1);
    m_LicznikKsg->setRethrow(1);
    new OB_W2KBiz(m_KontaW.get());
    m_KontaW->setSQL("SELECT * FROM OB_W2K(:ID_SYSTEMU,:ID_KONTA_W,-1,-1,'AKZ')");
    m_KontaK->setSQL(
        "select OB_KONTA_K.ID_KONTA_K, OB_KONTA_K.STATUS, OB_KONTA_K.ID_ZOBOW, OB_KONTA_K.OPIS,OB_KONTA_K.OPERATOR "
        "from OB_KONTA_K where OB_KONTA_K.STATUS ='A' and OB_KONTA_K.ID_ZOBOW =0");
    m_KontaK->setKeyFields("ID_ZOBOW;ID_KONTA_K");
    m_KontaW->setKeyFields("ID_SYSTEMU;ID_KONTA_W;ID_ZOBOW;ID_KONTA_K");
    m_Ksiegowania->setSQL(kSqlKsiegowania);
}

TKontaK::~TKontaK() = default;

void TKontaK::wymagajOtwarcia() const {
    if (!GetActive()) throw EKontaKExc(kZamkniete);
}

int TKontaK::kodOperatora() const { return mng::ManagerDB::instance().getUser().getID(); }

data::ClientDataSet& TKontaK::GetListaKont() { return m_KontaW->dataSet(); }

int TKontaK::GetLiczbaKontK() { return m_KontaW->isActive() ? m_KontaW->dataSet().RecordCount() : 0; }

// Loads the opened account's postings for the working year, limited to status 'N' and OB_WYM 'A'.
// The stream is closed first, so a caller that needs its unsaved rows must copy them beforehand,
// as Ksieguj does.
void TKontaK::otworzKsiegowania() {
    m_Ksiegowania->close();
    m_Ksiegowania->setSQL(kSqlKsiegowania);
    m_Ksiegowania->paramByName("ID_SYSTEMU").SetAsInteger(m_IdKW.getId1());
    m_Ksiegowania->paramByName("ID_KONTA_W").SetAsInteger(m_IdKW.getId2());
    m_Ksiegowania->paramByName("ROK").SetAsInteger(workingYear());
    m_Ksiegowania->open();
}

void TKontaK::Otworz(const TIdKW& konto) {
    m_IdKW = konto;
    m_Aktywne = true;
    std::string sql = "SELECT * FROM OB_KONTA_W kw WHERE kw.ID_SYSTEMU = :ID_SYSTEMU ";
    // Account number -1 leaves this condition out, and the rows of the whole system are loaded
    // instead of one account's.
    if (konto.getId2() != -1) sql += " AND kw.ID_KONTA_W = " + std::to_string(konto.getId2());
    m_KontaW->close();
    m_KontaW->setSQL(sql);
    m_KontaW->paramByName("ID_SYSTEMU").SetAsInteger(konto.getId1());
    m_KontaW->open();
    otworzKsiegowania();
    // Ends a transaction still active after the reads, so that none stays open until the user
    // saves.
    if (m_Transakcja->isActive()) m_Transakcja->commit();
}

// Rolls back whatever is uncommitted, so changes meant to be kept must go through ZapiszKonta
// first.
void TKontaK::Zamknij() {
    m_IdKW = TIdKW();
    m_Aktywne = false;
    m_KontaK->close();
    m_KontaW->close();
    m_Ksiegowania->close();
    if (m_Transakcja->isActive()) m_Transakcja->rollback();
}

// Writes the streams that are open, confirms the reserved sub-account numbers and only then
// commits. If writing a stream throws, neither the confirmation nor the commit is reached: the
// numbers stay reserved and the transaction stays active, so Anuluj can still undo both.
bool TKontaK::ZapiszKonta() {
    if (!m_Transakcja->isActive()) m_Transakcja->startTransaction();
    for (mng::StreamDB* s : {m_KontaK.get(), m_KontaW.get(), m_Ksiegowania.get()})
        if (s->isActive()) s->applyUpdates();
    ApplyCounter();
    m_Transakcja->commit();
    return true;
}

// The counterpart of ZapiszKonta: drops the pending rows, rolls back and gives the reserved
// sub-account numbers back. Posting numbers drawn by GetKsg are not among them.
void TKontaK::Anuluj() {
    for (mng::StreamDB* s : {m_KontaK.get(), m_KontaW.get(), m_Ksiegowania.get()}) s->cancelUpdates();
    if (m_Transakcja->isActive()) m_Transakcja->rollback();
    CancelCounter();
}

void TKontaK::ApplyCounter() { m_NoweKK.ApplyCounter(*m_LicznikKK); }
void TKontaK::CancelCounter() { m_NoweKK.CancelCounter(*m_LicznikKK); }

TIdKK TKontaK::NowyIdKonta(int idZobow) { return m_NoweKK.NowyIdKonta(*m_LicznikKK, idZobow); }

// Draws a posting number and applies it to the counter at once, so a posting abandoned later does
// not return its number. The result is given twice, as the return value and in idKsg. The counter
// is kept per system, and the year plays no part in it.
int TKontaK::GetKsg(int /*rok*/, int& idKsg) {
    m_LicznikKsg->addCode(1, mng::SysID(m_IdKW.getId1()), "OBIDKS", "Licznik księgowań", 0);
    const int v = m_LicznikKsg->getValue();
    m_LicznikKsg->apply(v);
    idKsg = v;
    return v;
}

// Gives the status configured for new postings in this system; empty means no setting, and Ksieguj
// then leaves each posting's own status alone.
std::string TKontaK::GetKsgStat() {
    mng::QueryDB q;
    q.openSQL("SELECT  WARTOSC FROM VK_KONFIG WHERE KOD='SK' AND ID_SYSTEMU = " + std::to_string(m_IdKW.getId1()));
    const std::string s = q.isEmpty() ? std::string() : q.fieldByName("WARTOSC").AsString();
    q.close();
    return s;
}

// Nets the instalment over all sub-accounts of the loaded postings: type 'P' adds, type 'O'
// subtracts, other types are ignored. With 'P' 100 and 'O' 30 the result is 70. The walk leaves
// the dataset's cursor at the end.
core::Currency TKontaK::GetRata(int rata) {
    wymagajOtwarcia();
    core::Currency suma;
    data::DataSet& ds = m_Ksiegowania->dataSet();
    for (ds.First(); !ds.Eof(); ds.Next()) {
        if (ds.FieldByName("RATA").AsInteger() != rata) continue;
        const std::string typ = ds.FieldByName("TYP").AsString();
        if (typ == "P") suma += ds.FieldByName("KWOTA").AsCurrency();
        else if (typ == "O") suma -= ds.FieldByName("KWOTA").AsCurrency();
    }
    return suma;
}

// Like GetRata, but for one sub-account and only for rows with BIEZACE 'T'. idKsg receives the
// lowest id among the 'P' rows counted, which BilansRaty uses as the counter posting; it keeps its
// starting value when there is no such row.
core::Currency TKontaK::GetRataKs(const TIdKK& kk, int rata, int& idKsg) {
    wymagajOtwarcia();
    idKsg = 16777215;
    core::Currency suma;
    data::DataSet& ds = m_Ksiegowania->dataSet();
    for (ds.First(); !ds.Eof(); ds.Next()) {
        if (ds.FieldByName("RATA").AsInteger() != rata || ds.FieldByName("ID_KONTA_K").AsInteger() != kk.getId2() ||
            ds.FieldByName("ID_ZOBOW").AsInteger() != kk.getId1() || ds.FieldByName("BIEZACE").AsString() != "T")
            continue;
        const std::string typ = ds.FieldByName("TYP").AsString();
        if (typ == "P") {
            suma += ds.FieldByName("KWOTA").AsCurrency();
            idKsg = std::min(idKsg, ds.FieldByName("ID_KSG").AsInteger());
        } else if (typ == "O") {
            suma -= ds.FieldByName("KWOTA").AsCurrency();
        }
    }
    return suma;
}

// An empty list gives 31 December 9999, later than any real closing date, so the caller has to
// refuse empty lists itself.
core::TDateTime TKontaK::getMinDataKsg(const TLstKsg& lista) {
    core::TDateTime min = core::EncodeDate(9999, 12, 31);
    for (const TKsiegowanie& k : lista)
        if (k.GetDataKsg() < min) min = k.GetDataKsg();
    return min;
}

// Tells whether every share row has status 'K', stopping at the first that does not. Without rows
// the answer would be true, which is why GetKWKsg rules out a closed or empty dataset first.
bool TKontaK::getKWKsg() {
    bool wszystkie = true;
    kazdyWiersz(m_KontaW->dataSet(), [&] {
        wszystkie = m_KontaW->dataSet().FieldByName("STATUS").AsString() == "K";
        return wszystkie;
    });
    return wszystkie;
}

bool TKontaK::GetKWKsg() {
    if (!m_KontaW->isActive() || m_KontaW->dataSet().IsEmpty()) return false;
    return getKWKsg();
}

// Sets the status that getKWKsg tests for. Each row is posted to the dataset before the walk moves
// on; the database gets the change when the stream's updates are applied.
void TKontaK::KWZaks() {
    data::DataSet& ds = m_KontaW->dataSet();
    kazdyWiersz(ds, [&] {
        ds.Edit();
        ds.FieldByName("STATUS").SetAsString("K");
        ds.Post();
        return true;
    });
}

// Adds the shares as fractions, so 1/2, 1/3 and 1/6 can be compared with exactly 1/1, without the
// rounding of decimals. The sum starts at 0/1, which is also the result when there are no rows.
varia::Ulamek TKontaK::SumujUdzial() {
    wymagajOtwarcia();
    varia::Ulamek suma(0, 1);
    data::DataSet& ds = m_KontaW->dataSet();
    kazdyWiersz(ds, [&] {
        suma += varia::Ulamek(ds.FieldByName("UDZ_L").AsInteger(), ds.FieldByName("UDZ_M").AsInteger());
        return true;
    });
    return suma;
}

// Counts saved postings of any year, type or status for this pair of accounts, so an old or
// inactive posting is enough to give true.
bool TKontaK::AreKsg(const TIdKW& kw, const TIdKK& kk) {
    mng::QueryDB q;
    q.setSQL(kSqlAreKsg);
    q.paramByName("ID_SYSTEMU").SetAsInteger(kw.getId1());
    q.paramByName("ID_KONTA_W").SetAsInteger(kw.getId2());
    q.paramByName("ID_ZOBOW").SetAsInteger(kk.getId1());
    q.paramByName("ID_KONTA_K").SetAsInteger(kk.getId2());
    q.open();
    const bool sa = q.fieldByName("COUNTER").AsInteger() > 0;
    q.close();
    return sa;
}

// Narrower than AreKsg: only the working year's postings with BIEZACE 'T' and status 'N' or 'O'
// count, but on any sub-account of the opened account.
bool TKontaK::SaKsg() {
    mng::QueryDB q;
    q.setSQL(kSqlSaKsg);
    q.paramByName("ID_SYSTEMU").SetAsInteger(m_IdKW.getId1());
    q.paramByName("ID_KONTA_W").SetAsInteger(m_IdKW.getId2());
    q.paramByName("ROK").SetAsInteger(workingYear());
    q.open();
    const bool sa = q.fieldByName("COUNTER").AsInteger() > 0;
    q.close();
    return sa;
}

// Executes directly on the database with its own query. The postings already loaded are not read
// again here, so they keep their old state until the stream is reopened.
void TKontaK::Stornuj() {
    mng::QueryDB q;
    q.setSQL(SQL_STORNO_OCZEKUJACYCH);
    q.paramByName("ID_SYSTEMU").SetAsInteger(m_IdKW.getId1());
    q.paramByName("ID_KONTA_W").SetAsInteger(m_IdKW.getId2());
    q.paramByName("ROK").SetAsInteger(workingYear());
    q.execute();
}

bool TKontaK::Validate(const std::string& plik) { return std::filesystem::exists(plik); }

bool TKontaK::Validate(int idSystemu) {
    mng::QueryDB q;
    q.openSQL("SELECT COUNT(*) FROM VK_REJESTR WHERE ID_SYSTEMU = " + std::to_string(idSystemu));
    const bool jest = q.dataSet().Fields(0).AsInteger() != 0;
    q.close();
    return jest;
}

// Splits each posting over the shares: 2 postings and 3 shares give 6 copies, each with its own
// account pair. Amount and VAT are divided separately, by the shares for the posting's due date.
// Without shares the list comes back unchanged; otherwise the shares are checked before anything
// is split.
TLstKsg TKontaK::NaKK(const TLstKsg& lista, const TLstUdzKW& udzialy) const {
    if (udzialy.empty()) return lista;
    udzialy.SprawdzUdzialy();
    TLstKsg wynik;
    for (const TKsiegowanie& k : lista)
        for (const TUdzKW& u : udzialy) {
            TKsiegowanie c(k);
            c.setIdKW(u.idKW);
            c.setIdKK(u.idKK);
            c.SetKwota(udzialy.KwotaNaKK(u.idKK, k.GetDataWyk(), k.GetKwota()));
            c.SetKwotaVat(udzialy.KwotaNaKK(u.idKK, k.GetDataWyk(), k.GetKwotaVat()));
            wynik.push_back(c);
        }
    return wynik;
}

// On entry kwota is the amount the instalment should have; on return it is the difference from
// what is booked, without sign. With 70 booked, a target of 100 gives 'P' 30 and a target of 50
// gives 'O' 20. True means nothing is left to book, and typ then has no meaning.
bool TKontaK::BilansRaty(const TIdKK& kk, int rata, core::Currency& kwota, char& typ, int& idKsg) {
    const core::Currency roznica = kwota - GetRataKs(kk, rata, idKsg);
    typ = roznica > core::Currency() ? 'P' : 'O';
    kwota = roznica.abs();
    return roznica.isZero();
}

// Leaves out instalments that already match and turns the others into correcting postings. Entries
// are compared with the loaded postings, not with each other, so the list needs one entry per
// sub-account and instalment; two would each be measured against the full booked sum.
TLstKsg TKontaK::BilansRaty(const TLstKsg& lista) {
    TLstKsg wynik;
    for (const TKsiegowanie& k : lista) {
        core::Currency kwota = k.GetKwota();
        char typ = 'P';
        int id = -1;
        if (!BilansRaty(k.getIdKK(), k.GetRata(), kwota, typ, id)) {
            TKsiegowanie c(k);
            c.SetKwota(kwota);
            c.setTyp(typ);
            c.setKontrKsg(id);
            wynik.push_back(c);
        }
    }
    return wynik;
}

void TKontaK::Ksieguj(const TLstKsg& lista, bool bilansuj) {
    wymagajOtwarcia();
    TLstUdzKW udzialy;
    udzialy.FromDataSet(m_KontaW->dataSet());
    Ksieguj(lista, udzialy, bilansuj, " ");
}

void TKontaK::Ksieguj(const TLstKsg& lista, const TLstUdzKW& /*udzialy*/, bool bilansuj, const std::string& razem) {
    wymagajOtwarcia();
    if (lista.empty()) throw core::Exception("Pusta lista księgowań");
    // The closing date is taken from the system of the first posting, so the list must belong to
    // one system. A posting dated on the closing day itself is accepted; one dated a day earlier
    // is refused.
    const core::TDateTime zamkniecie = periodClosingDate(mng::SysID(lista.front().getIdKW().getId1()));
    if (zamkniecie > getMinDataKsg(lista))
        throw core::Exception("Data księgowania mniejsza od daty zamknięcia okresu sprawozdawczego");

    // Rows appended but not yet saved (write-offs of Odpisz or Usun) survive the reopening.
    TLstKsg oczekujace;
    if (m_Ksiegowania->isActive()) {
        data::ClientDataSet& ds = m_Ksiegowania->dataSet();
        kazdyWiersz(ds, [&] {
            if (ds.GetUpdateStatus() == data::UpdateStatus::usInserted) oczekujace.push_back(TKsiegowanie(ds));
            return true;
        });
    }
    // Reopening brings in the current saved rows, and the pending ones are put back before
    // BilansRaty runs. In the other order their amounts would be missing from the booked sums, and
    // the differences would come out wrong.
    otworzKsiegowania();
    oczekujace.ToDataSet(m_Ksiegowania->dataSet());

    TLstKsg kopia = bilansuj ? BilansRaty(lista) : lista;
    const std::string status = GetKsgStat();
    const int rokPracy = workingYear();
    const int oper = kodOperatora();
    // Completes each posting before it is stored: a missing date becomes today, a year below 1800
    // becomes the working year, and a configured status replaces the posting's own. The date from
    // which the posting is due also becomes its potwOdb value.
    for (TKsiegowanie& k : kopia) {
        if (calyDzien(k.GetDataKsg()) == 0) k.SetDataKsg(core::Date());
        int id = -1;
        k.setIdKsg(GetKsg(core::YearOf(k.GetDataKsg()), id));
        if (k.GetRok() < 1800) k.SetRok(rokPracy);
        k.SetOperator(oper);
        if (!status.empty()) k.setStatus(status);
        k.setPotwOdb(k.GetDataWyk());
        k.setRazem(razem);
    }
    // The rows only join the dataset here; ZapiszKonta writes them. The shares are marked 'K' even
    // when balancing found no difference and nothing was added.
    kopia.ToDataSet(m_Ksiegowania->dataSet());
    KWZaks();
}

// Makes an 'O' copy of each loaded posting of the sub-account that is due on or after the given
// date, with a new number and the original as its counter posting. The copies are gathered first
// and added after the walk; added during it, they could be visited and written off in turn.
void TKontaK::Odpisz(const TIdKK& kk, const core::TDateTime& data) {
    data::ClientDataSet& ds = m_Ksiegowania->dataSet();
    TLstKsg odpisy;
    kazdyWiersz(ds, [&] {
        if (ds.FieldByName("ID_ZOBOW").AsInteger() == kk.getId1() &&
            ds.FieldByName("ID_KONTA_K").AsInteger() == kk.getId2() && ds.FieldByName("DATA_WYK").AsDateTime() >= data) {
            TKsiegowanie k(ds);
            k.setKontrKsg(ds.FieldByName("ID_KSG").AsInteger());
            int id = -1;
            k.setIdKsg(GetKsg(core::YearOf(k.GetDataKsg()), id));
            k.setTyp('O');
            odpisy.push_back(k);
        }
        return true;
    });
    const data::Bookmark b = ds.GetBookmark();
    odpisy.ToDataSet(ds);
    if (ds.BookmarkValid(b)) ds.GotoBookmark(b);
}

// Checks and questions come first, so that a refusal returns false with no row deleted. After that
// the sub-account goes, its postings due from today on are written off, and the share row is
// removed. The ids are copied at the start because the share row they come from is deleted later.
bool TKontaK::Usun() {
    data::ClientDataSet& kw = m_KontaW->dataSet();
    const TIdKK kk(kw.FieldByName("ID_ZOBOW").AsInteger(), kw.FieldByName("ID_KONTA_K").AsInteger());
    const TIdKW konto(kw.FieldByName("ID_SYSTEMU").AsInteger(), kw.FieldByName("ID_KONTA_W").AsInteger());
    // The shares that stay are summed after the deletion: a zero denominator among them is
    // refused before anything is deleted.
    {
        const data::Bookmark biezacy = kw.GetBookmark();
        kazdyWiersz(kw, [&] {
            // The row about to be deleted is skipped, as its share will not be part of the later
            // sum.
            if (kw.GetBookmark() == biezacy) return true;
            TUdzKW u;
            u.UDZ_L = kw.FieldByName("UDZ_L").AsInteger();
            u.UDZ_M = kw.FieldByName("UDZ_M").AsInteger();
            u.idKK.FromDS(kw, "ID_ZOBOW", "ID_KONTA_K");
            if (u.UDZ_M == 0) throw EZlyUdzial(u);
            return true;
        });
    }
    // The question is asked only when saved postings exist; answer 7 abandons the deletion.
    if (AreKsg(konto, kk) && mng::messageBox(ErrAreKsg, "POTWIERDZENIE", 36) == 7) return false;
    if (!m_KontaK->isActive()) m_KontaK->open();
    if (!m_KontaK->locate("ID_ZOBOW;ID_KONTA_K", core::Variant(std::vector<core::Variant>{kk.getId1(), kk.getId2()})))
        return false;
    m_KontaK->erase();
    Odpisz(kk, core::Date());
    m_KontaW->erase();
    // Only a warning: the deletion stands. Removing one of two 1/2 shares leaves 1/2 and brings it
    // up, so the user can correct the remaining shares.
    if (SumujUdzial() != varia::Ulamek(1, 1))
        mng::messageBox("Udział kont nie sumuje się do jedności", "OSTRZEŻENIE", 48);
    return true;
}

// Reserves a number and fills in a sub-account row. The value of sposob decides how far the row
// goes: 1 posts it to the dataset, 2 applies the stream's updates, and any other value leaves it
// open for further editing.
TKontoK TKontaK::NoweKonto(int idZobow, const std::string& opis, TSposZapisu sposob, char status) {
    if (!GetActive()) throw EKontaKExc(kZamkniete);
    const TIdKK id = NowyIdKonta(idZobow);
    TKontoK konto(id);
    konto.SetOperator(kodOperatora());
    konto.SetOpis(opis);
    konto.SetStatus(status);
    if (!m_KontaK->isActive()) m_KontaK->open();
    data::ClientDataSet& ds = m_KontaK->dataSet();
    // A new row is started only from the browse state; if the dataset is already inserting or
    // editing, its current row is filled in.
    if (ds.State() == data::DataSetState::dsBrowse) ds.Append();
    ds.FieldByName("ID_ZOBOW").SetAsInteger(id.getId1());
    ds.FieldByName("ID_KONTA_K").SetAsInteger(id.getId2());
    ds.FieldByName("OPERATOR").SetAsInteger(konto.GetOperator());
    ds.FieldByName("OPIS").SetAsString(opis);
    ds.FieldByName("STATUS").SetAsString(std::string(1, status));
    if (sposob == 1) m_KontaK->post();
    else if (sposob == 2) m_KontaK->applyUpdates();
    return konto;
}

TKontoK TKontaK::NoweKonto(int idZobow, const TWlKont& /*wlasciciele*/, const std::string& opis, int idKontaW,
                           TSposZapisu sposob, char status) {
    // The opened account wins over the argument: with account 25 open and idKontaW 7 the share
    // goes to 25, and 7 is used only when the opened number is -1. Zero is refused before a
    // sub-account number is reserved.
    const int nr = m_IdKW.getId2() != -1 ? m_IdKW.getId2() : idKontaW;
    if (nr == 0) throw core::Exception("Nie podano właściwie identyfikatora konta wymiarowego!");
    TKontoK konto = NoweKonto(idZobow, opis, sposob, status);
    // The new sub-account gets the whole share, 1/1, dated 1 January of the working year.
    const TUdzKW udzial(TIdKW(m_IdKW.getId1(), nr), konto.GetIdKK(), 1, 1, "A",
                        core::EncodeDate(workingYear(), 1, 1), 0, kodOperatora());
    data::ClientDataSet& ds = m_KontaW->dataSet();
    if (ds.State() == data::DataSetState::dsBrowse) ds.Append();
    udzial.ToDS(ds);
    if (sposob == 1) {
        m_KontaK->post();
        m_KontaW->post();
    } else if (sposob == 2) {
        // The sub-account is written before the share that refers to it, and both are then
        // committed. The reserved number is not confirmed by this commit; it stays in m_NoweKK
        // until ApplyCounter runs.
        m_KontaK->applyUpdates();
        m_KontaK->cancelUpdates();
        m_KontaW->applyUpdates();
        m_KontaW->cancelUpdates();
        if (m_Transakcja->isActive()) m_Transakcja->commit();
    }
    return konto;
}

}  // namespace konta
