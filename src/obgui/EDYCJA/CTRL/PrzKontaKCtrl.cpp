/*
 * Fills, extends and saves the list of sub-accounts of one account. Stored links are loaded with
 * STAN "ED", a row added through the dialog gets a number from the liability's counter, and a save
 * inserts the rows with another STAN. The datasets belong to the caller and must be set first,
 * because loading, adding and saving work through them. A save writes the rows in one transaction
 * and then confirms the reserved numbers. If the writing fails, the numbers stay reserved, so a
 * later save can confirm them or cancelCounters() can give them back.
 */
#include "obgui/EDYCJA/CTRL/PrzKontaKCtrl.h"

#include <vector>

#include "data/DataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "obgui/EDYCJA/CTRL/WybKontaCtrl.h"
#include "manager/Manager.h"
#include "manager/config/VKException.h"
#include "manager/db/QueryDB.h"
#include "manager/db/TransactionDB.h"

namespace obgui {

namespace {

const char* const przKontaKCtrlZrodlo = "konta\\EDYCJA\\CTRL\\PrzKontaKCtrl";
const char* const przKontaKCommitZrodlo = "konta\\EDYCJA\\MODEL\\PrzKontaKCommit";

// Drops a row left open by the dialog. Cancel is called just for a pending insert or edit, so the
// helper can be used on both failure paths of add() whatever state the dialog left behind.
void anulujWiersz(data::DataSet& ds) {
    if (ds.State() == data::DataSetState::dsInsert || ds.State() == data::DataSetState::dsEdit) ds.Cancel();
}

}  // namespace

// add() learns that no number could be reserved from an exception alone, so the counter is set up
// before the first reservation.
PrzKontaKCtrl::PrzKontaKCtrl() { licznik_.setRethrow(1); }

PrzKontaKCtrl::~PrzKontaKCtrl() = default;

// Keeps plain pointers without taking ownership. kontoW supplies the key of the account, kontaK is
// the list that is filled, extended and saved.
void PrzKontaKCtrl::setDataSets(data::DataSet* kontoW, data::DataSet* kontaK) {
    kontoW_ = kontoW;
    kontaK_ = kontaK;
}

// Reads the account key from the current row of kontoW_, so the account has to be loaded before
// this runs. A second call without emptying the list would show the stored links twice.
void PrzKontaKCtrl::fillCD(data::DataSet& zobDS) {
    mng::guardAsDefault(przKontaKCtrlZrodlo, "PrzKontaKCtrl::fillCD",
                        "void __fastcall PrzKontaKCtrl::fillCD(TDataSet * _ZobDS)", 153, [&] {
                            mng::QueryDB q;
                            q.setSQL("SELECT * FROM OB_KONTA_W WHERE ID_SYSTEMU = :ID_SYSTEMU AND ID_KONTA_W = "
                                     ":ID_KONTA_W");
                            q.paramByName("ID_SYSTEMU").SetAsInteger(kontoW_->FieldByName("ID_SYSTEMU").AsInteger());
                            q.paramByName("ID_KONTA_W").SetAsInteger(kontoW_->FieldByName("ID_KONTA_W").AsInteger());
                            q.open();
                            data::DataSet& k = *kontaK_;
                            for (; !q.isEof(); q.dataSet().Next()) {
                                k.Append();
                                for (const char* f : {"ID_KONTA_W", "ID_KONTA_K", "ID_ZOBOW", "ID_SYSTEMU", "UDZ_L", "UDZ_M"})
                                    k.FieldByName(f).SetAsInteger(q.fieldByName(f).AsInteger());
                                // UDZ is the share as display text joined from the two numbers:
                                // UDZ_L 1 and UDZ_M 2 give "1/2". The save works from the two
                                // numbers, not from this text.
                                k.FieldByName("UDZ").SetAsString(q.fieldByName("UDZ_L").AsString() + "/" +
                                                                 q.fieldByName("UDZ_M").AsString());
                                k.FieldByName("OPIS").SetAsString(q.fieldByName("OPIS").AsString());
                                k.FieldByName("OPERATOR").SetAsInteger(q.fieldByName("OPERATOR").AsInteger());
                                k.FieldByName("STATUS").SetAsString(q.fieldByName("STATUS").AsString());
                                // An empty date has to stay empty. Copied as a value it would turn
                                // an open period into one with a concrete date.
                                for (const char* f : {"DATA_DO", "DATA_OD"}) {
                                    if (q.fieldByName(f).IsNull())
                                        k.FieldByName(f).Clear();
                                    else
                                        k.FieldByName(f).SetAsDateTime(q.fieldByName(f).AsDateTime());
                                }
                                // Marks the row as already stored. PrzKontaKCommit::commit() skips
                                // rows with this mark; without it the link would be inserted a
                                // second time.
                                k.FieldByName("STAN").SetAsString("ED");
                                // A liability missing from the dictionary shows no name.
                                const core::Variant naz = zobDS.Lookup("ID_ZOBOW", core::Variant(q.fieldByName("ID_ZOBOW").AsInteger()),
                                                                       "PELNANAZWA");
                                k.FieldByName("NAZ_ZOBOW").SetAsString(naz.isNull() ? std::string() : naz.toString());
                                k.Post();
                            }
                            q.close();
                        });
}

// The dialog edits a pending row of kontaK_, which is posted after a number has been assigned.
// Nothing reaches the database tables of sub-accounts until commit().
void PrzKontaKCtrl::add() {
    mng::guardAsDefault(przKontaKCtrlZrodlo, "PrzKontaKCtrl::add", "void __fastcall PrzKontaKCtrl::add(TObject* _obj)", 56,
                        [&] {
                            data::DataSet& k = *kontaK_;
                            int wynik = 2;
                            {
                                // The inner block destroys the dialog before the row is cancelled
                                // or completed; just its result is carried out.
                                WybKontaCtrl dialog;
                                dialog.setNew(true);
                                dialog.setDS(kontaK_, kontoW_);
                                wynik = dialog.showModal();
                            }
                            if (wynik != 1) {
                                anulujWiersz(k);
                                return;
                            }
                            const int idZobow = k.FieldByName("ID_ZOBOW").AsInteger();
                            konta::TIdKK id;
                            // The number is reserved after the dialog was accepted, so a refused
                            // dialog uses up none.
                            try {
                                id = zarezerwowane_.NowyIdKonta(licznik_, idZobow);
                            } catch (const core::Exception&) {
                                // No number: the row is not kept; the error is shown here once.
                                anulujWiersz(k);
                                mng::Manager::getInstance().handleException(true);
                                return;
                            }
                            // The number goes in before Post, since it is part of the key under
                            // which the save recognises the row.
                            k.FieldByName("ID_KONTA_K").SetAsInteger(id.getId2());
                            k.Post();
                        });
}

// The order matters: numbers are confirmed after the rows are stored. If the insert throws,
// applyCounters() is not reached. If confirming throws, the rows are already listed in zapisane_,
// and the next save skips them and confirms again.
void PrzKontaKCtrl::commit() {
    mng::guardAsDefault(przKontaKCtrlZrodlo, "PrzKontaKCtrl::commit", "void __fastcall PrzKontaKCtrl::commit(void)", 106,
                        [&] {
                            PrzKontaKCommit c;
                            c.commit(*kontaK_, &zapisane_);
                            applyCounters();
                        });
}

void PrzKontaKCtrl::cancelCounters() {
    mng::guardAsDefault(przKontaKCtrlZrodlo, "PrzKontaKCtrl::cancelCounters",
                        "void __fastcall PrzKontaKCtrl::cancelCounters(void)", 166, [&] { acCounter(false); });
}

void PrzKontaKCtrl::applyCounters() {
    mng::guardAsDefault(przKontaKCtrlZrodlo, "PrzKontaKCtrl::applyCounters",
                        "void __fastcall PrzKontaKCtrl::applyCounters(void)", 211, [&] { acCounter(true); });
}

// Common end of both public counter calls: true confirms the reserved numbers, false gives them
// back.
void PrzKontaKCtrl::acCounter(bool zatwierdz) {
    mng::guardAsDefault(przKontaKCtrlZrodlo, "PrzKontaKCtrl::acCounter",
                        "void __fastcall PrzKontaKCtrl::acCounter(const bool _Apply)", 185, [&] {
                            if (zatwierdz)
                                zarezerwowane_.ApplyCounter(licznik_);
                            else
                                zarezerwowane_.CancelCounter(licznik_);
                        });
}

// --- the commit ---------------------------------------------------------------------------

struct PrzKontaKCommit::Dane {
    // The transaction must stay the first member. Members are built in declaration order and
    // destroyed in reverse, so both queries are created from a living transaction and are gone
    // before it is.
    mng::TransactionDB transakcja;
    std::unique_ptr<mng::QueryDB> kontoK = transakcja.newQuery();
    std::unique_ptr<mng::QueryDB> kontoW = transakcja.newQuery();
};

PrzKontaKCommit::PrzKontaKCommit() : d_(std::make_unique<Dane>()) {}

PrzKontaKCommit::~PrzKontaKCommit() = default;

// Rows are collected in a local list and merged into `zapisane` after the transaction is
// committed. With three new rows and a failure on the third, the first two are rolled back and
// `zapisane` stays as it was, so the next save tries all three again. A null `zapisane` switches
// this bookkeeping off.
bool PrzKontaKCommit::commit(data::DataSet& k, std::set<std::pair<int, int>>* zapisane) {
    std::vector<std::pair<int, int>> nowe;
    try {
        d_->transakcja.startTransaction();
        k.First();
        k.DisableControls();
        for (; !k.Eof(); k.Next()) {
            if (k.FieldByName("STAN").AsString() == "ED") continue;
            // The key needs both parts, because numbers are counted per liability: liability 5
            // number 12 and liability 7 number 12 are different sub-accounts.
            const std::pair<int, int> klucz{k.FieldByName("ID_ZOBOW").AsInteger(), k.FieldByName("ID_KONTA_K").AsInteger()};
            if (zapisane && zapisane->count(klucz)) continue;
            // The sub-account goes in before the link row that carries its number.
            commitKontoK(k);
            dodajKontoW(k);
            nowe.push_back(klucz);
        }
        d_->transakcja.commit();
        k.EnableControls();
    } catch (...) {
        // An error during rollback is swallowed, so that the error which stopped the save is the
        // one reported.
        try {
            if (d_->transakcja.isActive()) d_->transakcja.rollback();
        } catch (...) {
        }
        // The failure may have come before or after the controls were disabled, hence the test.
        if (k.ControlsDisabled()) k.EnableControls();
        mng::rethrowAsDefault(przKontaKCommitZrodlo, "bool __fastcall PrzKontaKCommit::commit(TDataSet * _KontoWCD )", 73);
    }
    if (zapisane) zapisane->insert(nowe.begin(), nowe.end());
    return true;
}

// Inserts the sub-account itself, with status "A" and no UWAGI_KSG. An empty description is stored
// as NULL rather than as empty text.
void PrzKontaKCommit::commitKontoK(data::DataSet& k) {
    mng::guardAsDefault(przKontaKCommitZrodlo, "PrzKontaKCommit::commitKontoK",
                        "void __fastcall PrzKontaKCommit::commitKontoK(TDataSet * _KontoWCD)", 107, [&] {
                            mng::QueryDB& q = *d_->kontoK;
                            q.setSQL("INSERT INTO OB_KONTA_K(ID_KONTA_K,STATUS,ID_ZOBOW,OPIS,OPERATOR,UWAGI_KSG)      "
                                     "                       VALUES(:ID_KONTA_K,:STATUS,:ID_ZOBOW,:OPIS,:OPERATOR,:UWAGI_KSG)");
                            q.prepare();
                            q.paramByName("ID_KONTA_K").SetAsInteger(k.FieldByName("ID_KONTA_K").AsInteger());
                            q.paramByName("STATUS").SetAsString("A");
                            q.paramByName("ID_ZOBOW").SetAsInteger(k.FieldByName("ID_ZOBOW").AsInteger());
                            const std::string opis = k.FieldByName("OPIS").AsString();
                            if (opis.empty())
                                q.paramByName("OPIS").Clear();
                            else
                                q.paramByName("OPIS").SetAsString(opis);
                            const int oper = k.FieldByName("OPERATOR").AsInteger();
                            // Operator 0 counts as not set and is stored as -1; the link row
                            // follows the same rule.
                            q.paramByName("OPERATOR").SetAsInteger(oper == 0 ? -1 : oper);
                            q.paramByName("UWAGI_KSG").Clear();
                            q.execute();
                        });
}

// Sets and prepares the statement, then leaves binding and execution to kontoWBody(), which uses
// the same query object.
void PrzKontaKCommit::dodajKontoW(data::DataSet& k) {
    mng::guardAsDefault(przKontaKCommitZrodlo, "PrzKontaKCommit::dodajKontoW",
                        "void __fastcall PrzKontaKCommit::dodajKontoW(TDataSet * _KontoWCD)", 124, [&] {
                            mng::QueryDB& q = *d_->kontoW;
                            q.setSQL("INSERT INTO OB_KONTA_W(ID_KONTA_W,ID_KONTA_K,ID_ZOBOW,ID_SYSTEMU,UDZ_L,UDZ_M,OPIS,"
                                     "OPERATOR,STATUS,DATA_OD,DATA_DO)                             VALUES(:ID_KONTA_W,"
                                     ":ID_KONTA_K,:ID_ZOBOW,:ID_SYSTEMU,:UDZ_L,:UDZ_M,:OPIS,:OPERATOR,:STATUS,:DATA_OD,"
                                     ":DATA_DO)");
                            q.prepare();
                            kontoWBody(k);
                        });
}

// Binds the current row of the list and executes. It relies on dodajKontoW() having prepared the
// statement just before.
void PrzKontaKCommit::kontoWBody(data::DataSet& k) {
    mng::guardAsDefault(przKontaKCommitZrodlo, "PrzKontaKCommit::kontoWBody",
                        "void __fastcall PrzKontaKCommit::kontoWBody(TDataSet * _KontoWCD)", 222, [&] {
                            mng::QueryDB& q = *d_->kontoW;
                            for (const char* f : {"ID_KONTA_W", "ID_KONTA_K", "ID_ZOBOW", "ID_SYSTEMU"})
                                q.paramByName(f).SetAsInteger(k.FieldByName(f).AsInteger());
                            // A share part of 0 is stored as NULL: 1/2 is written as 1 and 2,
                            // while 0/0 leaves both columns empty.
                            for (const char* f : {"UDZ_L", "UDZ_M"}) {
                                const int v = k.FieldByName(f).AsInteger();
                                if (v == 0)
                                    q.paramByName(f).Clear();
                                else
                                    q.paramByName(f).SetAsInteger(v);
                            }
                            const std::string opis = k.FieldByName("OPIS").AsString();
                            if (opis.empty())
                                q.paramByName("OPIS").Clear();
                            else
                                q.paramByName("OPIS").SetAsString(opis);
                            const int oper = k.FieldByName("OPERATOR").AsInteger();
                            q.paramByName("OPERATOR").SetAsInteger(oper == 0 ? -1 : oper);
                            // A new link gets status "N" whatever STATUS the row in the list
                            // shows.
                            q.paramByName("STATUS").SetAsString("N");
                            q.paramByName("DATA_OD").SetAsDateTime(k.FieldByName("DATA_OD").AsDateTime());
                            // A missing end date is written as NULL, which keeps it
                            // distinguishable from a real date when fillCD() reads it back.
                            if (k.FieldByName("DATA_DO").IsNull())
                                q.paramByName("DATA_DO").Clear();
                            else
                                q.paramByName("DATA_DO").SetAsDateTime(k.FieldByName("DATA_DO").AsDateTime());
                            q.execute();
                        });
}

}  // namespace obgui
