/*
 * Edits one contractor row inside the list's own data set, together with its bank accounts in
 * banki_. The caller must have put kontrah_ on the row, or into insert state, before constructing
 * the form, because stored_ is worked out there. stored_ then decides whether account changes are
 * written at once or wait for save(). save() checks NIP and number, draws a number from DBCounter
 * when there is none, writes row and accounts in one transaction, and confirms the counter last.
 * The caller reads saved to decide whether to drop the pending changes.
 */
#include "tlfin/forms/TfmKontrahWeTL.h"

#include "core/Exception.h"
#include "core/Text.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/Manager.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/QueryDB.h"
#include "manager/db/StreamDB.h"
#include "manager/db/TransactionDB.h"
#include "tlfin/DBCounter.h"
#include "ui/Button.h"
#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/DBLookupComboBox.h"
#include "ui/DBNavigator.h"
#include "ui/FormLoader.h"
#include "ui/MessageBox.h"
#include "ui/Panel.h"

VELMORA_FORM(TfmKontrahWeTL);

namespace tlfin {

namespace {
// sbAddRachClick relies on this order: the last row has to hold the highest ID_RACH.
const char* const kAccountsSQL = "SELECT *  FROM B_KTH_BANK WHERE NR_KONTRAH = :NR_KONTRAH ORDER BY ID_RACH";
}

TfmKontrahWeTL::TfmKontrahWeTL(ui::Component* owner, mng::ConnectionMan* connection, mng::StreamDB& kontrah)
    : T_FEDITONE(owner), connection_(connection), kontrah_(kontrah), dsKontrah("dsKontrah"), dsBanki("dsBanki"),
      dsSkid("dsSkid") {
    ui::FormBinder b;
    b.member(paDane, "paDane")
        .member(edNr_kontrah, "edNr_kontrah")
        .member(edNazwa, "edNazwa")
        .member(lcbTypid, "lcbTypid")
        .member(edId, "edId")
        .member(edNIP, "edNIP")
        .member(dgrRach, "dgrRach")
        .member(sbAddRach, "sbAddRach")
        .member(sbEditRach, "sbEditRach")
        .member(sbDelRach, "sbDelRach")
        .member(sbWriteRach, "sbWriteRach")
        .member(sbCancelRach, "sbCancelRach")
        .member(DBNavigator1, "DBNavigator1")
        .source("dsKontrah", &dsKontrah)
        .source("dsBanki", &dsBanki)
        .source("dsSkid", &dsSkid)
        .handler("FormShow", this, &TfmKontrahWeTL::FormShow)
        .handler("FormActivate", this, &TfmKontrahWeTL::FormActivate)
        .handler("edTrimEnter", this, &TfmKontrahWeTL::edTrimEnter)
        .handler("edKeyDown", this, &TfmKontrahWeTL::edKeyDown)
        .handler("lcbTypidKeyDown", this, &TfmKontrahWeTL::lcbTypidKeyDown)
        .handler("bbCancelKeyDown", this, &TfmKontrahWeTL::bbCancelKeyDown)
        .handler("bbWriteKeyDown", this, &TfmKontrahWeTL::bbWriteKeyDown)
        .handler("sbAddRachClick", this, &TfmKontrahWeTL::sbAddRachClick)
        .handler("sbEditRachClick", this, &TfmKontrahWeTL::sbEditRachClick)
        .handler("sbDelRachClick", this, &TfmKontrahWeTL::sbDelRachClick)
        .handler("sbWriteRachClick", this, &TfmKontrahWeTL::sbWriteRachClick)
        .handler("sbCancelRachClick", this, &TfmKontrahWeTL::sbCancelRachClick);
    ui::LoadForm(*this, velmora_forms::TfmKontrahWeTL, b);

    dsKontrah.SetDataSet(&kontrah_.dataSet());
    skid_ = std::make_unique<mng::StreamDB>(connection_->createQuery());
    skid_->openSQL("SELECT * FROM B_SKID");
    dsSkid.SetDataSet(&skid_->dataSet());
    // The accounts are written in the contractor's transaction: a save writes both or neither.
    if (mng::TransactionDB* t = kontrah_.query().transactionDB())
        banki_ = std::make_unique<mng::StreamDB>(*t);
    else
        banki_ = std::make_unique<mng::StreamDB>(connection_->createQuery());
    // Only the text is set here; FormShow supplies the number and opens the query.
    banki_->setSQL(kAccountsSQL);
    dsBanki.SetDataSet(&banki_->dataSet());
    // Typing in the grid does not start a change by itself; sbEditRachClick or sbAddRachClick has
    // to.
    dsBanki.SetAutoEdit(false);
    data::ClientDataSet& rows = kontrah_.dataSet();
    // a new row gets its number from the counter when it is saved
    if (data::Field* nr = rows.FindField("NR_KONTRAH")) nr->SetRequired(false);
    // A row being inserted, or posted but never written to the database, counts as new, and so
    // does a closed or empty data set. Only a row that came from the database makes this true.
    stored_ = rows.Active() && rows.State() != data::DataSetState::dsInsert && !rows.IsEmpty() &&
              rows.GetUpdateStatus() != data::UpdateStatus::usInserted;
}

TfmKontrahWeTL::~TfmKontrahWeTL() {
    // kontrah_ belongs to the caller and outlives this form, so its data set must not stay linked
    // to a data source that is about to go.
    dsKontrah.SetDataSet(nullptr);
    dsBanki.SetDataSet(nullptr);
    dsSkid.SetDataSet(nullptr);
}

// 0 stands for a missing or null number; save() accepts only numbers from 1.
int TfmKontrahWeTL::contractorNumber() const {
    data::Field* nr = kontrah_.dataSet().FindField("NR_KONTRAH");
    return nr && !nr->IsNull() ? nr->AsInteger() : 0;
}

bool TfmKontrahWeTL::contractorStored() const { return stored_; }

void TfmKontrahWeTL::FormShow(ui::Component*) {
    banki_->close();
    // For a new contractor 0 is passed, which no number accepted by save() can match, so the
    // account list starts empty but open for adding.
    banki_->paramByName("NR_KONTRAH").SetAsInteger(stored_ ? contractorNumber() : 0);
    banki_->open();
    // accounts of a contractor not written yet take its number when it is saved
    banki_->fieldByName("NR_KONTRAH").SetRequired(false);
}

void TfmKontrahWeTL::FormActivate(ui::Component*) {
    if (readOnly || viewOnly()) {
        paDane->SetEnabled(false);
        DBNavigator1->SetVisible(true);
        return;
    }
    paDane->SetEnabled(true);
    DBNavigator1->SetVisible(false);
    edNr_kontrah->SetEnabled(true);
    focusIfEnabled(edNazwa);
}

// A disabled control cannot take the focus, so the request is dropped; null is accepted too.
void TfmKontrahWeTL::focusIfEnabled(ui::Control* control) {
    if (control && control->Enabled()) control->SetFocus();
}

void TfmKontrahWeTL::edTrimEnter(ui::Component* sender) {
    auto* edit = dynamic_cast<ui::DBEdit*>(sender);
    if (!edit) return;
    const std::string text = edit->Caption();
    const std::string trimmed = core::TrimRight(text);
    // Written back only when something was cut off, so merely entering a field does not mark the
    // row as changed.
    if (trimmed != text) edit->SetCaption(trimmed);
}

void TfmKontrahWeTL::edKeyDown(ui::Component* sender, int& key, ui::ShiftState) {
    keyNavigate(this, dynamic_cast<ui::Control*>(sender), key);
}

void TfmKontrahWeTL::lcbTypidKeyDown(ui::Component*, int& key, ui::ShiftState) {
    if (key == ui::VK_RIGHT || key == ui::VK_RETURN) {
        edId->SetFocus();
        // The key is consumed, so the combo does not also change its selection with the arrow.
        key = 0;
    } else if (key == ui::VK_LEFT) {
        edNIP->SetFocus();
        key = 0;
    }
}

void TfmKontrahWeTL::bbCancelKeyDown(ui::Component*, int& key, ui::ShiftState) {
    if (key == ui::VK_LEFT && edNazwa->Enabled()) {
        edNazwa->SetFocus();
        key = 0;
    }
}

void TfmKontrahWeTL::bbWriteKeyDown(ui::Component*, int& key, ui::ShiftState) {
    if (key != ui::VK_RIGHT) return;
    if (edNr_kontrah->Enabled()) edNr_kontrah->SetFocus();
    else focusIfEnabled(edNazwa);
    key = 0;
}

bool TfmKontrahWeTL::canCancel() {
    // Tells the caller to drop the pending row; this form does not undo the changes itself.
    saved = false;
    return true;
}

namespace {

void kontrahMessage(const std::string& text) { ui::MessageBox(text, "UWAGA!!!", ui::MB_OK | ui::MB_ICONWARNING); }

// A counter value reserved and not used goes back; its own failure is not the one to show.
void giveBack(DBCounter& counter, int& reserved) {
    if (reserved <= 0) return;
    const int value = reserved;
    // Cleared before the call, so even if cancel throws, the same number is not given back twice.
    reserved = 0;
    try {
        counter.cancel(value);
    } catch (const core::Exception&) {
    }
}

}  // namespace

// Returns true only once row and accounts are committed. Each refusal before that returns a drawn
// number to the counter and leaves the typed data in the data sets, so the user can correct it and
// save again.
bool TfmKontrahWeTL::save() {
    if (readOnly || viewOnly()) return false;
    data::ClientDataSet& rows = kontrah_.dataSet();
    DBCounter counter(*connection_);
    int reserved = 0;
    mng::TransactionDB* transaction = kontrah_.query().transactionDB();
    try {
        counter.setCode("KNTRAH");
        kontrah_.post();  // the edits write their texts into the row first
        data::Field& nipField = rows.FieldByName("NIP");
        const std::string nip = core::Trim(nipField.AsString());
        const bool isNew = !stored_;
        std::unique_ptr<mng::QueryDB> q = connection_->createQuery();
        q->setSQL("SELECT COUNT(*) FROM B_KONTRA WHERE NIP = :NIP");
        q->paramByName("NIP").SetAsString(nip);
        q->open();
        const int same = q->dataSet().Fields(0).AsInteger();
        q->close();
        const core::Variant old = nipField.OldValue();
        // The count above includes the contractor's own row. Saving a stored contractor with its
        // NIP untouched finds same = 1, but nipChanged is false and no question appears. A null on
        // just one side counts as a change.
        const bool nipChanged = isNew || old.isNull() != nipField.IsNull() ||
                                (!old.isNull() && old.toString() != nipField.AsString());
        if (!nip.empty() && same > 0 && nipChanged &&
            ui::MessageBox("Kontrahent o podanym NIP już istnieje!\nCzy mimo to zapisać dane?", "UWAGA!!!",
                           ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES)
            return false;

        // post() above ended the edit, and fields can be set only in edit or insert state.
        if (rows.State() != data::DataSetState::dsEdit && rows.State() != data::DataSetState::dsInsert) rows.Edit();
        data::Field& nr = rows.FieldByName("NR_KONTRAH");
        // A number typed by the user is kept; the counter is asked only when the field is null or
        // blank.
        if (nr.IsNull() || core::Trim(nr.AsString()).empty()) {
            reserved = counter.getValue();
            nr.SetAsInteger(reserved);
            if (reserved > 99999) {
                kontrahMessage("Liczba kontrahentów nie może przekroczyć 99999! ");
                // Emptied so that the next save draws again rather than taking the refused value
                // for a typed one. 99999 still passes, 100000 does not.
                nr.Clear();
                giveBack(counter, reserved);
                return false;
            }
        }
        const int number = nr.AsInteger();
        if (number < 1 || number > 99999) {
            kontrahMessage("Niedozwolony numer kontrahenta! Popraw!");
            // A drawn number is removed, while a typed one stays visible for correction. 0 and
            // 100000 end up here; 1 and 99999 do not.
            if (reserved > 0) nr.Clear();
            giveBack(counter, reserved);
            return false;
        }
        rows.FieldByName("OPERATOR").SetAsString(std::to_string(mng::Manager::getInstance().getUserID()));
        // The row and the accounts typed with it in one transaction: an account the database
        // refuses writes neither, and both stay cached for another try.
        if (transaction && !transaction->isActive()) transaction->startTransaction();
        kontrah_.applyUpdatesKept();
        // Follows the contractor row, so within the transaction the accounts never come before the
        // contractor they refer to.
        writeHeldAccounts(number);
        if (transaction) transaction->commit();
        // The change logs are cleared only after the commit. Merged earlier, the rows would no
        // longer be pending if the commit failed, and another save would not write them.
        kontrah_.mergeChanges();
        banki_->mergeChanges();
    } catch (const std::exception&) {
        if (transaction && transaction->isActive()) {
            try {
                // A failing rollback is swallowed so that the error reported below is the one that
                // caused it.
                transaction->rollback();
            } catch (const std::exception&) {
            }
        }
        mng::Manager::getInstance().handleException(true);
        if (reserved > 0 && rows.Active()) {
            // the number goes back with the reservation: the next save draws again
            if (rows.State() != data::DataSetState::dsEdit && rows.State() != data::DataSetState::dsInsert)
                rows.Edit();
            rows.FieldByName("NR_KONTRAH").Clear();
        }
        giveBack(counter, reserved);
        return false;
    }
    // Set as soon as the commit is through, whatever the counter does next: the contractor exists,
    // and account changes are now written directly.
    stored_ = true;
    saved = true;
    if (reserved > 0) {
        // The row is written; only the counter's confirmation can still fail.
        try {
            counter.apply(reserved);
        } catch (const std::exception&) {
            mng::Manager::getInstance().handleException(true);
        }
    }
    return true;
}

// Called inside save()'s transaction. Errors are passed on, so that save() rolls back the
// contractor row as well.
void TfmKontrahWeTL::writeHeldAccounts(int number) {
    if (!banki_->isActive()) return;
    data::ClientDataSet& accounts = banki_->dataSet();
    // Brings a line still being typed into the change log, or the count below would miss it.
    banki_->post();
    if (accounts.ChangeCount() == 0) return;
    // Accounts typed with the contractor (not written yet) take its number, also one an
    // earlier, refused save gave them.
    accounts.DisableControls();
    try {
        for (accounts.First(); !accounts.Eof(); accounts.Next()) {
            if (accounts.GetUpdateStatus() != data::UpdateStatus::usInserted) continue;
            data::Field& nr = accounts.FieldByName("NR_KONTRAH");
            // If a refused save gave an account 120 and this one drew 121, the account is moved to
            // 121; one that already has the right number is left alone.
            if (!nr.IsNull() && nr.AsInteger() == number) continue;
            accounts.Edit();
            nr.SetAsInteger(number);
            accounts.Post();
        }
    } catch (...) {
        // Controls must be switched on again on the error path too, or the grid would stay frozen.
        accounts.EnableControls();
        throw;
    }
    accounts.EnableControls();
    // Keeps the change log, which save() merges after the commit.
    banki_->applyUpdatesKept();
}

void TfmKontrahWeTL::sbAddRachClick(ui::Component*) {
    if (!banki_->isActive()) return;
    // Posts an account still being typed, so that its ID_RACH counts in the next number.
    banki_->post();
    banki_->last();
    int last = 0;
    if (!banki_->isEmpty()) last = banki_->fieldByName("ID_RACH").AsInteger();
    banki_->append();
    // One above the last row's: after 1, 2 and 5 comes 6, and the first account gets 1.
    banki_->fieldByName("ID_RACH").SetAsInteger(last + 1);
    // a contractor not written yet has no number: its accounts take it when it is saved
    if (stored_) banki_->fieldByName("NR_KONTRAH").SetAsInteger(contractorNumber());
    dgrRach->SetFocus();
}

void TfmKontrahWeTL::sbEditRachClick(ui::Component*) {
    if (banki_->isActive() && !banki_->isEmpty() && !banki_->isEditing()) banki_->edit();
}

void TfmKontrahWeTL::sbWriteRachClick(ui::Component*) {
    if (!banki_->isActive()) return;
    banki_->post();
    // For a contractor not stored yet the account stays in the change log until save() writes it.
    if (stored_) banki_->applyUpdates();
}

void TfmKontrahWeTL::sbCancelRachClick(ui::Component*) {
    if (!banki_->isActive()) return;
    banki_->cancel();
    // Discards all account changes not yet written; for a new contractor these are all the
    // accounts typed so far.
    banki_->cancelUpdates();
}

void TfmKontrahWeTL::sbDelRachClick(ui::Component*) {
    if (!banki_->isActive() || banki_->isEmpty()) return;
    if (ui::MessageBox("Czy usunać wskazany rachunek bankowy?", "UWAGA!!!", ui::MB_YESNO | ui::MB_ICONQUESTION) !=
        ui::IDYES)
        return;
    banki_->cancel();
    banki_->erase();
    // For a stored contractor the deletion reaches the database now; otherwise it only takes the
    // account out of what save() will write.
    if (stored_) banki_->applyUpdates();
}

}  // namespace tlfin
