/*
 * Stores the bookable lines of a bank statement in the database and books them one at a time, so
 * that a line read again from another copy of the statement is recognised and not booked twice. A
 * line has no id of its own in the file, so it is identified by its contents plus its position
 * among identical lines. The constructor works out those positions, zapisane finds the stored rows
 * for the contents, and ksieguj picks the row at that position, stores the line if there is none,
 * calls the system's booking manager and then marks the row.
 */
#include "KsiegManager/LinieWyciagu.h"

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>

#include "KsiegManager/KsiegMng.h"
#include "core/Text.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/Manager.h"
#include "manager/db/QueryDB.h"
#include "manager/db/TransactionDB.h"
#include "manager/formatki/TMessageDlg.h"

namespace vxl {

namespace {

const char* const kLinieStatusPrzydzielony = "Przydzielony";

// A text as the statement tables keep it: cut to the column's width in characters.
std::string linieKolumna(const std::string& s, long szerokosc) { return core::charLeft(s, szerokosc); }

// What makes two lines the same line.
using KluczLinii = std::tuple<std::string, std::string, std::string, std::string, std::string, std::string,
                              std::string, double, double, std::int64_t>;

// The texts are cut to the widths zapisz stores and the dates lose their time, so that lines equal
// here are also equal to the query in zapisane: two titles that differ after character 1000 give
// one key. The fields, widths and dates must stay in step in these three places.
KluczLinii kluczLinii(const Przelew& p)
{
    return {linieKolumna(p.getNwk(), 40),        linieKolumna(p.getZnacObc(), 2),   linieKolumna(p.getRefB(), 16),
            linieKolumna(p.getRefK(), 80),       linieKolumna(p.getNrKKontr(), 80), linieKolumna(p.getTytulem(), 1000),
            linieKolumna(p.getNazwaAdresKontr(), 500), core::DateOf(p.getDataKsieg()), core::DateOf(p.getDataWal()),
            p.getKwota().raw()};
}

// A generator does not follow transactions, so a rollback leaves a gap in the ids but a number is
// not handed out twice.
int linieNowyId(mng::QueryDB& q, const char* generator)
{
    q.setSQL(std::string("SELECT GEN_ID(") + generator + ", 1) AS ID FROM RDB$DATABASE");
    q.open();
    const int id = q.fieldByName("ID").AsInteger();
    q.close();
    return id;
}

}  // namespace

// The first assigned split with one of the three bookable systems decides; 0 means the line is
// left out of the list.
int LinieWyciagu::systemLinii(const Przelew& przelew)
{
    for (const PrzelewDet& d : przelew) {
        const int s = d.getIdSystemu();
        if (d.getStatus() == kLinieStatusPrzydzielony && (s == kSysOblig || s == kSysBudget || s == kSysVelmora))
            return s;
    }
    return 0;
}

LinieWyciagu::LinieWyciagu(const Wyciag& wyciag) : naglowek_(wyciag)
{
    // The header copy serves only for the statement row written by zapisz; the lines are held in
    // linie_.
    naglowek_.clear();
    std::map<KluczLinii, int> powtorzenia;
    for (const Przelew& p : wyciag) {
        // Counted before the system filter, so a twin that is not bookable still takes a position.
        // Lines A, B, A get 0, 0, 1.
        const int kolejna = powtorzenia[kluczLinii(p)]++;
        if (const int system = systemLinii(p)) {
            Linia l;
            l.przelew = p;
            l.system = system;
            l.kolejna = kolejna;
            linie_.push_back(std::move(l));
        }
    }
}

// Looks through the stored lines of all statements, not just this one. The order by id gives the
// rows stable positions, so that row n answers for the line whose kolejna is n. The amount is
// compared with the sum of the stored splits; a row without splits sums to NULL and does not
// match.
std::vector<LinieWyciagu::Zapisana> LinieWyciagu::zapisane(const Linia& linia)
{
    const Przelew& p = linia.przelew;
    mng::QueryDB q;
    q.setSQL("SELECT p.ID_PRZELEW, p.KSIEG FROM VXL_PRZELEW p WHERE p.NWK = :NWK AND p.ZNACOBC = :ZNACOBC "
             "AND p.REFB = :REFB AND p.REFK = :REFK AND p.NRKKONTR = :NRKKONTR AND p.TYTULEM = :TYTULEM "
             "AND p.NAZWAADRESKONTR = :NAZWAADRESKONTR AND p.DATAKSIEG = :DATAKSIEG AND p.DATAWAL = :DATAWAL "
             "AND (SELECT SUM(d.KWOTA) FROM VXL_PRZELEWDET d WHERE d.ID_PRZELEW = p.ID_PRZELEW) = :KWOTA "
             "ORDER BY p.ID_PRZELEW");
    q.prepare();
    q.paramByName("NWK").SetAsString(linieKolumna(p.getNwk(), 40));
    q.paramByName("ZNACOBC").SetAsString(linieKolumna(p.getZnacObc(), 2));
    q.paramByName("REFB").SetAsString(linieKolumna(p.getRefB(), 16));
    q.paramByName("REFK").SetAsString(linieKolumna(p.getRefK(), 80));
    q.paramByName("NRKKONTR").SetAsString(linieKolumna(p.getNrKKontr(), 80));
    q.paramByName("TYTULEM").SetAsString(linieKolumna(p.getTytulem(), 1000));
    q.paramByName("NAZWAADRESKONTR").SetAsString(linieKolumna(p.getNazwaAdresKontr(), 500));
    q.paramByName("DATAKSIEG").SetAsDateTime(core::DateOf(p.getDataKsieg()));
    q.paramByName("DATAWAL").SetAsDateTime(core::DateOf(p.getDataWal()));
    q.paramByName("KWOTA").SetAsCurrency(p.getKwota());
    q.open();
    std::vector<Zapisana> wiersze;
    for (q.first(); !q.isEof(); q.next())
        wiersze.push_back({q.fieldByName("ID_PRZELEW").AsInteger(), q.fieldByName("KSIEG").AsString() == "T"});
    q.close();
    return wiersze;
}

void LinieWyciagu::odswiez()
{
    for (Linia& l : linie_) {
        const std::vector<Zapisana> w = zapisane(l);
        // With one stored row, the line at position 0 takes its mark, and its twin at position 1
        // counts as not booked.
        l.zaksiegowana = l.kolejna < int(w.size()) && w[l.kolejna].zaksiegowana;
    }
}

// Writes the line together with the `poprzednie` identical lines before it that have no row yet,
// because zapisane finds a line by position. For kolejna 2 with one row stored, poprzednie is 1:
// two rows are written, at positions 1 and 2, and the line takes the ids of the last. It is all
// one transaction, so a failure leaves no partial set.
void LinieWyciagu::zapisz(Linia& linia, int poprzednie)
{
    Przelew& p = linia.przelew;
    mng::TransactionDB t;
    std::unique_ptr<mng::QueryDB> q = t.newQuery();
    t.startTransaction();
    try {
        int idWyciagu = idWyciagu_;
        // The statement row is written once per object, with the first line stored; later lines
        // reuse its id.
        if (!idWyciagu) {
            const Wyciag& w = naglowek_;
            idWyciagu = linieNowyId(*q, "GEN_VXL_WYCIAG");
            q->setSQL(kInsertWyciag);
            q->prepare();
            q->paramByName("ID_WYCIAG").SetAsInteger(idWyciagu);
            q->paramByName("DATAGODZ").SetAsDateTime(core::Now());
            q->paramByName("ARCHIVED").SetAsString(std::string(1, w.getArchived()));
            q->paramByName("PATCH").SetAsString(linieKolumna(w.getPatch(), 255));
            q->paramByName("BANK").SetAsString(linieKolumna(w.getBank(), 60));
            q->paramByName("NAZWA_WYC").SetAsString(linieKolumna(w.getNazwaWyc(), 120));
            q->paramByName("ID_DOK").SetAsInteger(w.getIdDok());
            q->paramByName("TYP_DOK").SetAsString(linieKolumna(w.getTypDok(), 10));
            q->paramByName("DATA").SetAsDateTime(core::DateOf(w.getData()));
            q->paramByName("TYP").SetAsString(std::string(1, w.getTyp()));
            q->execute();
        }
        int idPrzelewu = 0;
        std::vector<int> idDet;
        for (int kopia = 0; kopia <= poprzednie; ++kopia) {
            // Emptied for each copy, so that after the loop it holds the split ids of the last
            // copy, the one the line stands for.
            idDet.clear();
            idPrzelewu = linieNowyId(*q, "GEN_VXL_PRZELEW");
            q->setSQL(kInsertPrzelew);
            q->prepare();
            q->paramByName("ID_PRZELEW").SetAsInteger(idPrzelewu);
            q->paramByName("ID_WYCIAG").SetAsInteger(idWyciagu);
            q->paramByName("POCZKOM").SetAsString(linieKolumna(p.getPoczKom(), 80));
            q->paramByName("NWK").SetAsString(linieKolumna(p.getNwk(), 40));
            q->paramByName("NRWYCMC").SetAsString(linieKolumna(p.getNrWycMc(), 80));
            q->paramByName("SALDOPOCZ").SetAsCurrency(p.getSaldoPocz());
            q->paramByName("SALDOPOCZDATA").SetAsDateTime(core::DateOf(p.getSaldoPoczData()));
            q->paramByName("DATAWAL").SetAsDateTime(core::DateOf(p.getDataWal()));
            q->paramByName("DATAKSIEG").SetAsDateTime(core::DateOf(p.getDataKsieg()));
            q->paramByName("ZNACOBC").SetAsString(linieKolumna(p.getZnacObc(), 2));
            q->paramByName("KODKSIEG").SetAsString(linieKolumna(p.getKodKsieg(), 4));
            q->paramByName("REFK").SetAsString(linieKolumna(p.getRefK(), 80));
            q->paramByName("REFB").SetAsString(linieKolumna(p.getRefB(), 16));
            q->paramByName("OPISKSIEG").SetAsString(linieKolumna(p.getOpisKsieg(), 80));
            q->paramByName("TYTULEM").SetAsString(linieKolumna(p.getTytulem(), 1000));
            q->paramByName("NRBKONTR").SetAsString(linieKolumna(p.getNrBKontr(), 80));
            q->paramByName("NRKKONTR").SetAsString(linieKolumna(p.getNrKKontr(), 80));
            q->paramByName("SALDOKONC").SetAsCurrency(p.getSaldoKonc());
            q->paramByName("SALDOKONCDATA").SetAsDateTime(core::DateOf(p.getSaldoKoncData()));
            q->paramByName("NAZWAADRESKONTR").SetAsString(linieKolumna(p.getNazwaAdresKontr(), 500));
            q->paramByName("DEKRET").SetAsString(std::string(1, p.getDekret()));
            // A new row starts as not booked; oznaczZaksiegowana changes it after the booking
            // succeeds.
            q->paramByName("KSIEG").SetAsString("N");
            q->paramByName("OPERATOR").SetAsString(linieKolumna(mng::Manager::getInstance().getUserName(), 40));
            q->execute();
            for (const PrzelewDet& d : p) {
                const int id = linieNowyId(*q, "GEN_VXL_PRZELEWDET");
                q->setSQL(kInsertPrzelewDet);
                q->prepare();
                q->paramByName("ID_PRZELEWDET").SetAsInteger(id);
                q->paramByName("ID_PRZELEW").SetAsInteger(idPrzelewu);
                q->paramByName("KWOTA").SetAsCurrency(d.getKwota());
                q->paramByName("KWOTAZAKS").SetAsCurrency(d.getKwotaZaks());
                q->paramByName("STATUS").SetAsString(linieKolumna(d.getStatus(), 20));
                q->paramByName("ID_SYSTEMU").SetAsInteger(d.getIdSystemu());
                q->paramByName("CHECKED").SetAsString(std::string(1, d.getChecked()));
                q->execute();
                idDet.push_back(id);
            }
        }
        t.commit();
        // Ids reach the object only after the commit. After a rollback idWyciagu_ is still 0 if
        // this was the first line, so the next attempt writes the statement row again instead of
        // pointing to one that does not exist.
        idWyciagu_ = idWyciagu;
        p.setId(idPrzelewu);
        p.setIdWyciag(idWyciagu);
        std::size_t i = 0;
        // Relies on the splits being walked in the same order as when they were inserted.
        for (PrzelewDet& d : p) d.setId(idDet[i++]);
    } catch (...) {
        if (t.isActive()) t.rollback();
        throw;
    }
}

// Gives a line read from the file the ids of its stored row. They are needed before booking:
// KsiegPrzOBLIGCtrl::commit, for one, takes the split's id from the line in memory. A split whose
// system has no stored row keeps the id it had.
void LinieWyciagu::wczytajIdentyfikatory(Linia& linia, int idPrzelewu)
{
    Przelew& p = linia.przelew;
    p.setId(idPrzelewu);
    mng::QueryDB q;
    q.setSQL("SELECT ID_PRZELEWDET, ID_SYSTEMU FROM VXL_PRZELEWDET WHERE ID_PRZELEW = :ID_PRZELEW");
    q.prepare();
    q.paramByName("ID_PRZELEW").SetAsInteger(idPrzelewu);
    q.open();
    for (q.first(); !q.isEof(); q.next())
        for (PrzelewDet& d : p)
            if (d.getIdSystemu() == q.fieldByName("ID_SYSTEMU").AsInteger())
                d.setId(q.fieldByName("ID_PRZELEWDET").AsInteger());
    q.close();
}

// Marks the line and its splits for the booked system in one transaction; splits of other systems
// keep their booked amount. KWOTAZAKS is set to the full amount, not increased, so a split the
// booking has already marked keeps the same value. The line must have its stored id by now.
void LinieWyciagu::oznaczZaksiegowana(const Linia& linia)
{
    mng::TransactionDB t;
    std::unique_ptr<mng::QueryDB> q = t.newQuery();
    t.startTransaction();
    try {
        q->setSQL("UPDATE VXL_PRZELEW SET KSIEG = 'T' WHERE ID_PRZELEW = :ID_PRZELEW");
        q->prepare();
        q->paramByName("ID_PRZELEW").SetAsInteger(linia.przelew.getId());
        q->execute();
        q->setSQL("UPDATE VXL_PRZELEWDET SET KWOTAZAKS = KWOTA WHERE ID_PRZELEW = :ID_PRZELEW AND ID_SYSTEMU = :ID_SYSTEMU");
        q->prepare();
        q->paramByName("ID_PRZELEW").SetAsInteger(linia.przelew.getId());
        q->paramByName("ID_SYSTEMU").SetAsInteger(linia.system);
        q->execute();
        t.commit();
    } catch (...) {
        if (t.isActive()) t.rollback();
        throw;
    }
}

bool LinieWyciagu::ksieguj(std::size_t n)
{
    Linia& l = linie_.at(n);
    // Read again at the moment of booking, since the mark from the last odswiez may be out of
    // date. An index outside the list throws from at().
    const std::vector<Zapisana> w = zapisane(l);
    const bool zapisana = l.kolejna < int(w.size());
    l.zaksiegowana = zapisana && w[l.kolejna].zaksiegowana;
    if (l.zaksiegowana) {
        mng::showInfo("Ta linia wyciągu została już zaksięgowana; nie księguje się jej drugi raz.",
                      "Księgowanie linii wyciągu");
        return false;
    }
    if (zapisana)
        wczytajIdentyfikatory(l, w[l.kolejna].id);
    else
        zapisz(l, l.kolejna - int(w.size()));
    IKsiegMng* mng = KsiegMngFact::get(l.system);
    if (!mng)
        return false;
    KsiegWynik wynik;
    mng->ksieguj(l.przelew, l.przelew.getDataKsieg(), wynik);
    // Without a manager or a written booking the row stays stored with "N", and the next attempt
    // finds it through zapisane instead of inserting it again.
    if (!wynik.zapisano)
        return false;
    oznaczZaksiegowana(l);
    l.zaksiegowana = true;
    return true;
}

}  // namespace vxl
