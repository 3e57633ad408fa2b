/*
 * Writes an edited account, with or without its owners, to VK_KONTA_W and OB_WL2KW in one
 * transaction. editZWL saves the account row and then sends each owner row to an insert, an update
 * or a removal according to its STAN; editBezWL saves the account alone. editKonto, dodajWlasc and
 * edytujWlasc choose the SQL and leave the shared parameters and the execution to the body
 * methods. An error rolls the transaction back and is raised again at each level with that level's
 * signature, so the two entry methods either return true or throw.
 */
#include "obgui/EDYCJA/CTRL/EdycjaKWCommit.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/config/VKException.h"
#include "manager/db/QueryDB.h"
#include "manager/db/TransactionDB.h"

namespace obgui {

namespace {

const char* const edycjaKWCommitZrodlo = "konta\\EDYCJA\\MODEL\\EdycjaKWCommit";

// A null field clears the parameter, so NULL is stored and not whatever number an empty field
// reads as.
void parInt(mng::QueryDB& q, const char* nazwa, const data::Field& f) {
    if (f.IsNull())
        q.paramByName(nazwa).Clear();
    else
        q.paramByName(nazwa).SetAsInteger(f.AsInteger());
}
// NULL when below 1.
void parDodatni(mng::QueryDB& q, const char* nazwa, const data::Field& f) {
    if (f.IsNull() || f.AsInteger() < 1)
        q.paramByName(nazwa).Clear();
    else
        q.paramByName(nazwa).SetAsInteger(f.AsInteger());
}
// NULL when empty.
void parTekst(mng::QueryDB& q, const char* nazwa, const data::Field& f) {
    const std::string s = f.AsString();
    if (s.empty())
        q.paramByName(nazwa).Clear();
    else
        q.paramByName(nazwa).SetAsString(s);
}
void parData(mng::QueryDB& q, const char* nazwa, const data::Field& f) {
    if (f.IsNull())
        q.paramByName(nazwa).Clear();
    else
        q.paramByName(nazwa).SetAsDateTime(f.AsDateTime());
}

}  // namespace

// The transaction is declared first because the queries are made from it: members are built in
// this order and destroyed in reverse. One query serves the account; the other gets new SQL for
// each owner row.
struct EdycjaKWCommit::Dane {
    mng::TransactionDB transakcja;
    std::unique_ptr<mng::QueryDB> konto = transakcja.newQuery();
    std::unique_ptr<mng::QueryDB> wlasc = transakcja.newQuery();

    // Rolls back what is open and raises the caught error with the step's signature.
    [[noreturn]] void blad(const char* sygnatura, int linia) {
        // An error passes through here once per level, so isActive keeps the outer levels from
        // rolling back again. A failing rollback is swallowed, after which the first error is the
        // current one again for rethrowAsDefault. Call this only inside a catch block.
        try {
            if (transakcja.isActive()) transakcja.rollback();
        } catch (...) {
        }
        mng::rethrowAsDefault(edycjaKWCommitZrodlo, sygnatura, linia);
    }
};

EdycjaKWCommit::EdycjaKWCommit() : d_(std::make_unique<Dane>()) {}

// Defined here, where Dane is complete, as unique_ptr needs that to delete it.
EdycjaKWCommit::~EdycjaKWCommit() = default;

bool EdycjaKWCommit::editZWL(data::DataSet& konto, data::DataSet& wl) {
    try {
        d_->transakcja.startTransaction();
        konto.CheckBrowseMode();
        wl.CheckBrowseMode();
        konto.First();
        wl.First();
        editKonto(konto);
        wl.DisableControls();
        try {
            for (wl.First(); !wl.Eof(); wl.Next()) {
                const std::string stan = wl.FieldByName("STAN").AsString();
                // Any STAN other than US and ED, an empty one included, means an insert. A US row
                // whose old key is null changes nothing, since a comparison with NULL matches no
                // row.
                if (stan == "US")
                    delWlasc(konto, wl);
                else if (stan == "ED")
                    edytujWlasc(konto, wl);
                else
                    dodajWlasc(konto, wl);
            }
        } catch (...) {
            // The outer handler leaves wl alone, so a failed row has to switch its controls back
            // on here.
            wl.EnableControls();
            throw;
        }
        d_->transakcja.commit();
        wl.EnableControls();
        return true;
    } catch (...) {
        d_->blad("bool __fastcall EdycjaKWCommit::editZWL(TDataSet* _KontoWCD, TDataSet* _WlascCD)", 60);
    }
}

bool EdycjaKWCommit::editBezWL(data::DataSet& konto) {
    try {
        d_->transakcja.startTransaction();
        konto.CheckBrowseMode();
        konto.First();
        editKonto(konto);
        d_->transakcja.commit();
        return true;
    } catch (...) {
        d_->blad("bool __fastcall EdycjaKWCommit::editBezWL(TDataSet* _KontoWCD)", 100);
    }
}

void EdycjaKWCommit::editKonto(data::DataSet& konto) {
    try {
        // Both statements name the same nine parameters, so kontoBody can fill either; a column
        // added to one needs adding to the other and to kontoBody.
        if (nowe_)
            d_->konto->setSQL("INSERT INTO VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, UWAGI, STATUS, ID_PODMIOTU, UWAGI_KSG, "
                              "ID_OSOBY, ID_ADRESU, ID_KATEG) VALUES (:ID_SYSTEMU, :ID_KONTA_W, :UWAGI, :STATUS, "
                              ":ID_PODMIOTU, :UWAGI_KSG, :ID_OSOBY, :ID_ADRESU, :ID_KATEG)");
        else
            d_->konto->setSQL("UPDATE VK_KONTA_W SET UWAGI = :UWAGI, STATUS = :STATUS, ID_PODMIOTU = :ID_PODMIOTU, "
                              "UWAGI_KSG = :UWAGI_KSG, ID_OSOBY = :ID_OSOBY, ID_ADRESU = :ID_ADRESU, ID_KATEG = :ID_KATEG "
                              "WHERE ID_SYSTEMU = :ID_SYSTEMU AND ID_KONTA_W = :ID_KONTA_W");
        d_->konto->prepare();
        kontoBody(konto);
    } catch (...) {
        d_->blad("void __fastcall EdycjaKWCommit::editKonto(TDataSet* _KontoWCD)", 130);
    }
}

void EdycjaKWCommit::kontoBody(data::DataSet& k) {
    try {
        mng::QueryDB& q = *d_->konto;
        parInt(q, "ID_SYSTEMU", k.FieldByName("ID_SYSTEMU"));
        parInt(q, "ID_KONTA_W", k.FieldByName("ID_KONTA_W"));
        parTekst(q, "UWAGI", k.FieldByName("UWAGI"));
        q.paramByName("STATUS").SetAsString(k.FieldByName("STATUS").AsString());
        const int podmiot = k.FieldByName("ID_PODMIOTU").AsInteger();
        // Values below 1 are stored as -1, not as NULL: 0 becomes -1 and 7 stays 7. ID_KATEG below
        // differs, as its 0 becomes NULL.
        q.paramByName("ID_PODMIOTU").SetAsInteger(podmiot < 1 ? -1 : podmiot);
        parTekst(q, "UWAGI_KSG", k.FieldByName("UWAGI_KSG"));
        parInt(q, "ID_OSOBY", k.FieldByName("ID_OSOBY"));
        parInt(q, "ID_ADRESU", k.FieldByName("ID_ADRESU"));
        parDodatni(q, "ID_KATEG", k.FieldByName("ID_KATEG"));
        q.execute();
    } catch (...) {
        d_->blad("void __fastcall EdycjaKWCommit::kontoBody(TDataSet* _KontoWCD)", 150);
    }
}

// The eleven parameters of this insert are exactly those wlascBody sets.
void EdycjaKWCommit::dodajWlasc(data::DataSet& konto, data::DataSet& wl) {
    try {
        d_->wlasc->setSQL("INSERT INTO OB_WL2KW (ID_KONTA_W, ID_OSOBY, ID_ADRESU, ID_SYSTEMU, STATUS, UDZIAL_L, UDZIAL_M, "
                          "DATA_OD, DATA_DO, ID_OSOBY_P, ID_ADRESU_P) VALUES (:ID_KONTA_W, :ID_OSOBY, :ID_ADRESU, "
                          ":ID_SYSTEMU, :STATUS, :UDZIAL_L, :UDZIAL_M, :DATA_OD, :DATA_DO, :ID_OSOBY_P, :ID_ADRESU_P)");
        d_->wlasc->prepare();
        wlascBody(konto, wl);
    } catch (...) {
        d_->blad("void __fastcall EdycjaKWCommit::dodajWlasc(TDataSet* _KontoWCD, TDataSet* _WlascCD)", 190);
    }
}

void EdycjaKWCommit::edytujWlasc(data::DataSet& konto, data::DataSet& wl) {
    try {
        // The stored row of the old person and address; a row already removed stays as it is.
        d_->wlasc->setSQL("UPDATE OB_WL2KW SET ID_OSOBY = :ID_OSOBY, ID_ADRESU = :ID_ADRESU, STATUS = :STATUS, "
                          "UDZIAL_L = :UDZIAL_L, UDZIAL_M = :UDZIAL_M, DATA_OD = :DATA_OD, DATA_DO = :DATA_DO, "
                          "ID_OSOBY_P = :ID_OSOBY_P, ID_ADRESU_P = :ID_ADRESU_P WHERE ID_SYSTEMU = :ID_SYSTEMU AND "
                          "ID_KONTA_W = :ID_KONTA_W AND ID_OSOBY = :OLD_ID_OSOBY AND ID_ADRESU = :OLD_ID_ADRESU AND "
                          "STATUS <> 'US'");
        d_->wlasc->prepare();
        // The old key must be set before wlascBody, which executes the query. For an owner changed
        // from person 5 to 8 at address 10, OLD_ID_OSOBY 5 finds the row and ID_OSOBY writes 8.
        parInt(*d_->wlasc, "OLD_ID_OSOBY", wl.FieldByName("OLD_ID_OSOBY"));
        parInt(*d_->wlasc, "OLD_ID_ADRESU", wl.FieldByName("OLD_ID_ADRESU"));
        wlascBody(konto, wl);
    } catch (...) {
        d_->blad("void __fastcall EdycjaKWCommit::edytujWlasc(TDataSet* _KontoWCD, TDataSet* _WlascCD)", 220);
    }
}

void EdycjaKWCommit::delWlasc(data::DataSet& konto, data::DataSet& wl) {
    try {
        // Found by the key the row had when read: an owner changed and then removed in one
        // editing is removed too. Rows are never deleted.
        mng::QueryDB& q = *d_->wlasc;
        q.setSQL("UPDATE OB_WL2KW SET STATUS = 'US' WHERE ID_SYSTEMU = :ID_SYSTEMU AND ID_KONTA_W = :ID_KONTA_W AND "
                 "ID_OSOBY = :OLD_ID_OSOBY AND ID_ADRESU = :OLD_ID_ADRESU AND STATUS <> 'US'");
        q.prepare();
        // Filled and executed here and not in wlascBody, whose other parameters this statement
        // does not have.
        parInt(q, "ID_SYSTEMU", konto.FieldByName("ID_SYSTEMU"));
        parInt(q, "ID_KONTA_W", konto.FieldByName("ID_KONTA_W"));
        parInt(q, "OLD_ID_OSOBY", wl.FieldByName("OLD_ID_OSOBY"));
        parInt(q, "OLD_ID_ADRESU", wl.FieldByName("OLD_ID_ADRESU"));
        q.execute();
    } catch (...) {
        d_->blad("void __fastcall EdycjaKWCommit::delWlasc(TDataSet* _KontoWCD, TDataSet* _WlascCD)", 250);
    }
}

// The system and account ids come from the account row, so each owner is written under the account
// being saved, whatever its own row holds.
void EdycjaKWCommit::wlascBody(data::DataSet& konto, data::DataSet& wl) {
    try {
        mng::QueryDB& q = *d_->wlasc;
        parInt(q, "ID_SYSTEMU", konto.FieldByName("ID_SYSTEMU"));
        parInt(q, "ID_KONTA_W", konto.FieldByName("ID_KONTA_W"));
        parInt(q, "ID_OSOBY", wl.FieldByName("ID_OSOBY"));
        parInt(q, "ID_ADRESU", wl.FieldByName("ID_ADRESU"));
        q.paramByName("STATUS").SetAsString(wl.FieldByName("STATUS").AsString());
        // 0 in either of these is stored as NULL, 1 and above as given; the two _P ids follow the
        // same rule.
        parDodatni(q, "UDZIAL_L", wl.FieldByName("UDZIAL_L"));
        parDodatni(q, "UDZIAL_M", wl.FieldByName("UDZIAL_M"));
        parData(q, "DATA_OD", wl.FieldByName("DATA_OD"));
        parData(q, "DATA_DO", wl.FieldByName("DATA_DO"));
        parDodatni(q, "ID_OSOBY_P", wl.FieldByName("ID_OSOBY_P"));
        parDodatni(q, "ID_ADRESU_P", wl.FieldByName("ID_ADRESU_P"));
        q.execute();
    } catch (...) {
        d_->blad("void __fastcall EdycjaKWCommit::wlascBody(TDataSet* _KontoWCD, TDataSet* _WlascCD)", 280);
    }
}

}  // namespace obgui
