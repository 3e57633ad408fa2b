/*
 * Runs the contractor list: the search fields fill a KontrahSearch, contractorSearchSQL turns it
 * into the query of kontrah_, and the grid browses the rows. Moving to another row fires
 * dsKontrah.OnDataChange, which loads that contractor's memberships into grupy_ unless groupsOf_
 * shows they are already there. mode decides which buttons appear and whether a double click or
 * Enter chooses the row. Adding and changing hand the same kontrah_ to the editor form, whose
 * saved flag tells whether pending changes are dropped. The choice leaves through chosen, which
 * pickContractor returns after the modal run.
 */
#include "tlfin/forms/TfmKontrahTL.h"

#include "core/Convert.h"
#include "core/Exception.h"
#include "core/Text.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "manager/Manager.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/QueryDB.h"
#include "tlfin/forms/TfmKontrahWeTL.h"
#include "tlfin/forms/TfmqrListaKontrahTL.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/DBGrid.h"
#include "ui/DBLookupComboBox.h"
#include "ui/DBNavigator.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"
#include "ui/MessageBox.h"
#include "ui/Panel.h"
#include "ui/Screen.h"
#include "utils/kyutils/TMyIni.h"

VELMORA_FORM(TfmKontrahTL);

namespace tlfin {

namespace {
const char* const kKontrahSection = "fmKontrahTL";
const char* const kBadNumber = "Niepoprawny numer kontrahenta!";
}  // namespace

void TfmKontrahTL::GrKhEvent::beforeUpdateRecord(mng::StreamDB&, data::DataSet*, data::DataSet& delta,
                                                 data::UpdateKind, bool&) {
    // Zero clears the provider flags, which keeps the joined column out of the written columns and
    // out of the key that finds the row.
    if (data::Field* opis = delta.FindField("OPIS")) opis->SetProviderFlags(0);
}

void TfmKontrahTL::GrKhEvent::getTableName(mng::StreamDB&, data::DataSet*, std::string& tableName) {
    tableName = "B_GRKH";
}

TfmKontrahTL::TfmKontrahTL(ui::Component* owner, mng::ConnectionMan* connection)
    : T_FGRID(owner), connection_(connection), dsKontrah("dsKontrah"), dsGrupy("dsGrupy"), dsSloGrKh("dsSloGrKh") {
    ui::FormBinder b;
    b.member(edNr, "edNr")
        .member(edNazwa, "edNazwa")
        .member(edNazwaS, "edNazwaS")
        .member(edNIP, "edNIP")
        .member(edMiejscowosc, "edMiejscowosc")
        .member(edUlica, "edUlica")
        .member(sbFind, "sbFind")
        .member(cbGrupy, "cbGrupy")
        .member(cbEdGrupy, "cbEdGrupy")
        .member(edOd, "edOd")
        .member(edDo, "edDo")
        .member(sbDrukuj, "sbDrukuj")
        .member(sbKrotki, "sbKrotki")
        .member(paGrupy, "paGrupy")
        .member(dgrGrupy, "dgrGrupy")
        .member(paGrupyButtons, "paGrupyButtons")
        .member(sbDAdd, "sbDAdd")
        .member(sbDDel, "sbDDel")
        .member(sbDPost, "sbDPost")
        .member(sbDCancel, "sbDCancel")
        .member(lcbGrupy, "lcbGrupy")
        .member(bbView, "bbView")
        .member(sbRefresh, "sbRefresh")
        .member(DBNavigator1, "DBNavigator1")
        .source("dsKontrah", &dsKontrah)
        .source("dsGrupy", &dsGrupy)
        .source("dsSloGrKh", &dsSloGrKh)
        .handler("edNrExit", this, &TfmKontrahTL::edNrExit)
        .handler("edSearchKeyDown", this, &TfmKontrahTL::edSearchKeyDown)
        .handler("sbFindClick", this, &TfmKontrahTL::sbFindClick)
        .handler("cbGrupyChange", this, &TfmKontrahTL::cbGrupyChange)
        .handler("cbEdGrupyClick", this, &TfmKontrahTL::cbEdGrupyClick)
        .handler("sbDrukujClick", this, &TfmKontrahTL::sbDrukujClick)
        .handler("sbKrotkiClick", this, &TfmKontrahTL::sbKrotkiClick)
        .handler("dgrDataDblClick", this, &TfmKontrahTL::dgrDataDblClick)
        .handler("dgrDataKeyDown", this, &TfmKontrahTL::dgrDataKeyDown)
        .handler("dgrDataKeyPress", this, &TfmKontrahTL::dgrDataKeyPress)
        .handler("dgrDataTitleClick", this, &TfmKontrahTL::dgrDataTitleClick)
        .handler("bbViewClick", this, &TfmKontrahTL::bbViewClick)
        .handler("sbRefreshClick", this, &TfmKontrahTL::sbRefreshClick)
        .handler("sbDAddClick", this, &TfmKontrahTL::sbDAddClick)
        .handler("sbDDelClick", this, &TfmKontrahTL::sbDDelClick)
        .handler("sbDPostClick", this, &TfmKontrahTL::sbDPostClick)
        .handler("sbDCancelClick", this, &TfmKontrahTL::sbDCancelClick);
    // LoadForm fills the control pointers bound above, so no line before it may use a control.
    ui::LoadForm(*this, velmora_forms::TfmKontrahTL, b);
    // Without whole-row selection the grid has a selected column, which dgrDataKeyPress searches
    // in and the layout remembers.
    dgrData->SetOptions(dgrData->Options() & ~ui::dgRowSelect);

    // The base's show handling first, then this list's.
    ui::NotifyEvent baseShow = OnShow;
    // The previous handler is captured by value because this assignment replaces it.
    OnShow = [this, baseShow](ui::Component* sender) {
        if (baseShow) baseShow(sender);
        afterShow();
    };

    kontrah_ = std::make_unique<mng::StreamDB>(connection_->createQuery());
    grupy_ = std::make_unique<mng::StreamDB>(connection_->createQuery());
    grupy_->setEventsHandler(new GrKhEvent, true);
    sloGrKh_ = std::make_unique<mng::StreamDB>(connection_->createQuery());
    dsKontrah.SetDataSet(&kontrah_->dataSet());
    dsGrupy.SetDataSet(&grupy_->dataSet());
    dsSloGrKh.SetDataSet(&sloGrKh_->dataSet());
    // A null field means that the row as a whole changed, by scrolling or reopening for instance.
    // Changes to a single field come with that field and need no reload of the memberships.
    dsKontrah.OnDataChange = [this](data::DataSource&, data::Field* field) {
        if (!field) refreshGroups();
    };

    sloGrKh_->openSQL("SELECT * FROM B_SLOGRKH");
    data::ClientDataSet& groups = sloGrKh_->dataSet();
    for (groups.First(); !groups.Eof(); groups.Next()) {
        // The trimmed text is both the combo item and the map key, so chosenGroupCode can get from
        // the visible name back to KOD. If two rows share a name, the KOD read last stays in the
        // map.
        const std::string opis = core::Trim(groups.FieldByName("OPIS").AsString());
        cbGrupy->AddItem(opis);
        grupyMap_[opis] = groups.FieldByName("KOD").AsString();
    }
    groups.First();
    cbGrupy->SetItemIndex(0);
    // Comes last because the stored group index is checked against the number of combo items,
    // which must be filled by then.
    readLayout();
}

TfmKontrahTL::~TfmKontrahTL() {
    try {
        writeLayout();
    } catch (...) {
        // a layout that cannot be written is not worth an error at closing
    }
    // The handler goes first: detaching the data set can raise a data change, and refreshGroups
    // must not run for a form being destroyed.
    dsKontrah.OnDataChange = nullptr;
    dsKontrah.SetDataSet(nullptr);
    dsGrupy.SetDataSet(nullptr);
    dsSloGrKh.SetDataSet(nullptr);
}

void TfmKontrahTL::readLayout() {
    kyutils::TMyIni ini;
    ini.restoreFormPosition(this);
    ini.restoreGridColumns(this, dgrData);
    // The stored name passes through safeOrderColumn before it becomes the sort column, as the ini
    // file can hold any text.
    orderColumn = safeOrderColumn(ini.readString(kKontrahSection, "OrderColumn", "NR_KONTRAH"));
    const int selected = ini.readInteger(kKontrahSection, "SelectedIndex", 1);
    // An index the grid no longer has is ignored, and the grid keeps its own selection.
    if (selected >= 0 && selected < dgrData->ColumnCount()) dgrData->SetSelectedIndex(selected);
    cbEdGrupy->SetChecked(ini.readBool(kKontrahSection, "cbEdGrupy", true));
    // Set directly, so the panel agrees with the box whether or not SetChecked raises the click
    // handler.
    paGrupy->SetVisible(cbEdGrupy->Checked());
    const int group = ini.readInteger(kKontrahSection, "cbGrupy", 0);
    // An index outside the list falls back to 0. With 5 items a stored 4 is accepted, while 5 or
    // -1 gives 0.
    cbGrupy->SetItemIndex(group >= 0 && group < cbGrupy->Count() ? group : 0);
}

// Section and key names must match those in readLayout. The destructor calls this and swallows a
// failure.
void TfmKontrahTL::writeLayout() {
    kyutils::TMyIni ini;
    ini.saveFormPosition(this);
    ini.saveGridColumns(this, dgrData);
    ini.writeString(kKontrahSection, "OrderColumn", orderColumn);
    ini.writeInteger(kKontrahSection, "SelectedIndex", dgrData->SelectedIndex());
    ini.writeBool(kKontrahSection, "cbEdGrupy", cbEdGrupy->Checked());
    ini.writeInteger(kKontrahSection, "cbGrupy", cbGrupy->ItemIndex());
}

// The pattern serves twice: as the initial value of chosen, and as the texts append() puts into a
// new row for as long as useTemplate_ is set.
void TfmKontrahTL::setTemplate(const TLKontrahent& pattern) {
    chosen = pattern;
    template_ = pattern;
    useTemplate_ = true;
}

// False for a list not opened yet as well as for one without rows; choosing, editing and viewing
// rely on it before they touch the current row.
bool TfmKontrahTL::listHasRows() const { return kontrah_->isActive() && !kontrah_->isEmpty(); }

// Gives 0 when there is no row or its number is still null, as in a row just appended;
// refreshGroups loads nothing for 0.
int TfmKontrahTL::currentNumber() const {
    if (!listHasRows()) return 0;
    data::Field* nr = kontrah_->dataSet().FindField("NR_KONTRAH");
    return nr && !nr->IsNull() ? nr->AsInteger() : 0;
}

std::string TfmKontrahTL::chosenGroupCode() const {
    const int i = cbGrupy->ItemIndex();
    // Item 0 and "nothing selected" (-1) both mean no group, so the search and the report get an
    // empty code.
    if (i <= 0) return {};
    auto it = grupyMap_.find(cbGrupy->Item(i));
    return it == grupyMap_.end() ? std::string() : it->second;
}

// --- searching -----------------------------------------------------------------------------------

void TfmKontrahTL::presetSearch(const std::string& value, const std::string& column) {
    // An empty argument leaves what an earlier call stored.
    if (!value.empty()) presetValue_ = value;
    if (!column.empty()) presetColumn_ = column;
    usePreset_ = true;
    // Resets a group restored from the layout, which would otherwise narrow the preset search.
    cbGrupy->SetItemIndex(0);
    search();
}

// Closes the old list before checking anything, so after a refused number the list stays closed
// and listHasRows() is false. The return value tells whether rows came back; search() ignores it
// and refreshes the buttons either way.
bool TfmKontrahTL::openList() {
    kontrah_->close();
    KontrahSearch s;
    if (usePreset_) {
        // The preset counts for one search only. Its value is also copied into the matching edit,
        // so later searches still find it there until the user changes it.
        usePreset_ = false;
        s.presetValue = presetValue_;
        s.presetColumn = presetColumn_;
        // Compared in upper case, so "nazwa" fills edNazwa. A column not in the table fills no
        // edit but still reaches the query through presetColumn.
        const std::string column = core::UpperCase(presetColumn_);
        const struct {
            const char* column;
            ui::Edit* edit;
        } fields[] = {{"NR_KONTRAH", edNr},     {"NAZWA", edNazwa},           {"NAZWA_KROTKA", edNazwaS},
                      {"NIP", edNIP},           {"MIEJSCOWOSC", edMiejscowosc}, {"ULICA", edUlica}};
        for (const auto& f : fields)
            if (column == f.column) f.edit->SetCaption(presetValue_);
    }
    const std::string nr = core::Trim(edNr->Caption());
    // An empty number field sets no number condition; hasNumber tells that apart from a typed 0.
    if (!nr.empty()) {
        if (!core::TryStrToInt(nr, s.number)) {
            ui::MessageBox(kBadNumber, "UWAGA!!!", ui::MB_OK | ui::MB_ICONWARNING);
            return false;
        }
        s.hasNumber = true;
    }
    s.nazwa = edNazwa->Caption();
    s.nazwaKrotka = edNazwaS->Caption();
    s.nip = edNIP->Caption();
    s.miejscowosc = edMiejscowosc->Caption();
    s.ulica = edUlica->Caption();
    s.groupCode = chosenGroupCode();
    s.orderColumn = orderColumn;
    kontrah_->setSQL(contractorSearchSQL(s));
    ui::CursorGuard hourglass;
    // -1 stands for "nothing loaded", so the memberships are read again even if the first row
    // found is the contractor shown before.
    groupsOf_ = -1;
    // The data set sorts by the same column the query was given, and the index is in place before
    // the rows arrive.
    kontrah_->dataSet().SetIndexFieldNames(safeOrderColumn(orderColumn));
    kontrah_->open(-1);
    kontrah_->first();
    if (grupy_->isActive()) grupy_->first();
    return !kontrah_->isEmpty();
}

void TfmKontrahTL::search() {
    openList();
    updateButtons(true, false);
    // With a group chosen, modes 2 and 3 both get layout 4, which has no bbAppend. For example,
    // mode 2 with combo item 3 calls applyLayout(4), and the "Zamknij" button turns into "Wybierz"
    // until item 0 is chosen again.
    if (cbGrupy->ItemIndex() <= 0) applyLayout(mode);
    else applyLayout(mode == 1 ? 1 : 4);
}

// Layout 1 shows choose and cancel only. Layout 2 shows edit and append, with bbWrite as "Zamknij"
// and no cancel. Layout 3 shows append and cancel, and layout 4 edit and cancel. The membership
// buttons are hidden only in layout 1. Values 1 to 3 come straight from mode; 4 comes from
// search().
void TfmKontrahTL::applyLayout(int layout) {
    bbWrite->SetVisible(true);
    bbWrite->SetEnabled(true);
    bbDelete->SetVisible(false);
    const bool edit = layout == 2 || layout == 4;
    const bool cancel = layout != 2;
    const bool add = layout == 2 || layout == 3;
    const bool groups = layout != 1;
    bbEdit->SetVisible(edit);
    bbCancel->SetVisible(cancel);
    bbCancel->SetEnabled(cancel);
    bbWrite->SetCaption(layout == 2 ? "Zamknij" : "Wybierz");
    bbAppend->SetVisible(add);
    paGrupyButtons->SetVisible(groups);
}

void TfmKontrahTL::afterShow() {
    bbWrite->SetEnabled(listHasRows());
    applyLayout(mode);
    edNazwa->SetFocus();
}

// Checks on leaving the field and sends the focus back; an empty field passes. openList() repeats
// the check because a speed button does not take the focus, so a search can start without this
// exit.
void TfmKontrahTL::edNrExit(ui::Component*) {
    const std::string nr = core::Trim(edNr->Caption());
    int value = 0;
    if (!nr.empty() && !core::TryStrToInt(nr, value)) {
        ui::MessageBox(kBadNumber, "UWAGA!!!", ui::MB_OK | ui::MB_ICONWARNING);
        edNr->SetFocus();
    }
}

void TfmKontrahTL::edSearchKeyDown(ui::Component* sender, int& key, ui::ShiftState) {
    keyNavigate(this, dynamic_cast<ui::Control*>(sender), key);
}

void TfmKontrahTL::sbFindClick(ui::Component*) { search(); }

void TfmKontrahTL::cbGrupyChange(ui::Component*) { search(); }

// Only hides or shows the panel; refreshGroups goes on loading memberships as the rows change.
void TfmKontrahTL::cbEdGrupyClick(ui::Component*) { paGrupy->SetVisible(cbEdGrupy->Checked()); }

// --- choosing ------------------------------------------------------------------------------------

bool TfmKontrahTL::save() {
    if (listHasRows()) chosen.fromDataSet(kontrah_->dataSet());
    else chosen = TLKontrahent();
    return true;
}

bool TfmKontrahTL::canCancel() {
    // Only the number is overwritten; the other fields of chosen, such as those of a pattern, keep
    // their values, so callers have to test the number.
    chosen.nrKontrah = -1;
    return true;
}

void TfmKontrahTL::dgrDataDblClick(ui::Component*) {
    if (mode == 1) bbWriteClick(bbWrite);
    else view();
}

// In mode 1 Enter chooses at once. In the other modes it only moves the focus to bbWrite, so
// choosing takes a second key press. Clearing key keeps the grid from acting on it as well.
void TfmKontrahTL::dgrDataKeyDown(ui::Component*, int& key, ui::ShiftState) {
    if (key != ui::VK_RETURN) return;
    key = 0;
    if (mode == 1) bbWriteClick(bbWrite);
    else if (bbWrite->Enabled()) bbWrite->SetFocus();
}

// Jumps to the next row whose selected column begins with the typed character, ignoring case. The
// search starts one row below the current one, so repeating a letter walks through the matches:
// from row 3, with matches in rows 3 and 7, it goes to 7. It does not wrap round, and without a
// match it runs to the end of the list.
void TfmKontrahTL::dgrDataKeyPress(ui::Component*, char32_t& key) {
    // Codes below 32 are control characters such as Backspace and Enter; they stay with the grid.
    if (key < 32 || !listHasRows()) return;
    data::Field* field = dgrData->SelectedField();
    if (!field) return;
    std::string typed;
    core::utf8Append(typed, key);
    typed = core::AnsiUpperCase(typed);
    data::ClientDataSet& rows = kontrah_->dataSet();
    // Keeps the grid from repainting and the memberships from reloading for each row stepped over.
    rows.DisableControls();
    if (!rows.Eof()) rows.Next();
    while (!rows.Eof()) {
        const std::string value = field->AsString();
        // rfind with position 0 tests only the start of the text, so it works as "begins with".
        if (!value.empty() && core::AnsiUpperCase(value).rfind(typed, 0) == 0) break;
        rows.Next();
    }
    rows.EnableControls();
    key = 0;
}

void TfmKontrahTL::dgrDataTitleClick(ui::Component*, ui::Column& column) {
    if (column.FieldName.empty()) return;
    // Sorts the loaded rows without a new query. The column is remembered below for the next
    // search, the printed list and the saved layout.
    if (kontrah_->isActive()) kontrah_->dataSet().SetIndexFieldNames(column.FieldName);
    orderColumn = column.FieldName;
    dgrData->SetSelectedIndex(column.Index());
}

// --- adding, changing, viewing -------------------------------------------------------------------

void TfmKontrahTL::dropPending() {
    // First ends an edit still open in the row, then discards posted changes not yet written;
    // cancelUpdates alone is meant for the second kind.
    kontrah_->cancel();
    kontrah_->cancelUpdates();
}

// Appends a row to kontrah_ and leaves filling and writing it to the editor. A successful save
// there merges the row into the data set, so the dropPending() at the end removes only what was
// not saved.
bool TfmKontrahTL::append() {
    try {
        if (!kontrah_->isActive()) {
            // opened empty: a number no contractor has
            edNr->SetCaption("-1");
            openList();
            // openList() reads the number from the edit itself, so the -1 has to stand there
            // during the call and is removed straight after.
            edNr->SetCaption("");
        }
        dropPending();
        kontrah_->append();
        // Built only after append(): the editor's constructor takes the insert state as the sign
        // that this contractor is not stored yet.
        TfmKontrahWeTL editor(this, connection_, *kontrah_);
        editor.readOnly = mode == 1;
        if (useTemplate_) {
            data::ClientDataSet& row = kontrah_->dataSet();
            const struct {
                const char* field;
                const std::string& value;
            } texts[] = {{"NAZWA", template_.nazwa},       {"NAZWA_KROTKA", template_.nazwaKrotka},
                         {"KOD", template_.kod},           {"POCZTA", template_.poczta},
                         {"MIEJSCOWOSC", template_.miejscowosc}, {"ULICA", template_.ulica},
                         {"NR_DOMU", template_.nrDomu},    {"NR_LOKALU", template_.nrLokalu},
                         {"TELEFON", template_.telefon},   {"FAX", template_.fax},
                         {"NIP", template_.nip},           {"TYPID", template_.typid},
                         {"ID", template_.id},             {"BANK", template_.bank},
                         {"KONTO_BANK", template_.kontoBank}};
            // Empty texts leave their fields untouched. The contractor number is not in the table,
            // so a pattern never brings its own number; the editor draws one.
            for (const auto& t : texts)
                if (!t.value.empty()) row.FieldByName(t.field).SetAsString(t.value);
        }
        editor.ShowModal();
        if (editor.saved) {
            // Cleared only after a save, so a cancelled attempt offers the same pattern again next
            // time.
            useTemplate_ = false;
            bbWrite->SetEnabled(true);
        } else {
            dropPending();
        }
    } catch (const std::exception&) {
        mng::Manager::getInstance().handleException(true);
    }
    try {
        // Runs on every path, also after an error. A failure here is swallowed because an earlier
        // one has already been shown.
        dropPending();
    } catch (const std::exception&) {
    }
    return false;
}

bool TfmKontrahTL::edit() {
    if (mode == 1 || !listHasRows()) return false;
    try {
        // Leftover changes have to go first, or they would be written together with this row.
        dropPending();
        kontrah_->edit();
        TfmKontrahWeTL editor(this, connection_, *kontrah_);
        editor.ShowModal();
        if (editor.saved) {
            // The editor's save merges what it wrote, which normally leaves a count of 0; this
            // writes only what is still pending.
            if (kontrah_->dataSet().ChangeCount() > 0) kontrah_->applyUpdates();
        } else {
            dropPending();
        }
    } catch (const std::exception&) {
        mng::Manager::getInstance().handleException(true);
    }
    try {
        dropPending();
    } catch (const std::exception&) {
    }
    return false;
}

void TfmKontrahTL::view() {
    if (!listHasRows()) return;
    TfmKontrahWeTL editor(this, connection_, *kontrah_);
    // The row is not put into edit state, and this flag alone makes the editor disable its fields
    // and its save() return false.
    editor.readOnly = true;
    editor.setViewOnly(true);
    editor.ShowModal();
}

void TfmKontrahTL::bbViewClick(ui::Component*) { view(); }

// Runs the last query again; search fields changed since then count only at the next search(). The
// cursor returns to the same position, not the same contractor: RecNo counts from 1, so for
// position 5 it goes to the first row and moves on by 4.
void TfmKontrahTL::refresh() {
    if (!kontrah_->isActive()) return;
    const int position = kontrah_->dataSet().RecNo();
    kontrah_->close();
    kontrah_->open(-1);
    kontrah_->first();
    if (position > 1) kontrah_->dataSet().MoveBy(position - 1);
}

void TfmKontrahTL::sbRefreshClick(ui::Component*) { refresh(); }

// --- group memberships ---------------------------------------------------------------------------

void TfmKontrahTL::refreshGroups() {
    const int number = currentNumber();
    // Data changes also arrive while the cursor stays on the same contractor; then the open rows
    // are kept, including a membership being typed.
    if (number == groupsOf_ && grupy_->isActive()) return;
    grupy_->close();
    groupsOf_ = number;
    // While a contractor is being added or changed nothing is loaded. grupy_ is then closed, so
    // the next call tries again even though groupsOf_ already holds the number.
    if (number > 0 && kontrah_->dataSet().State() == data::DataSetState::dsBrowse)
        grupy_->openSQL(groupMembershipSQL(number));
}

// Inverts each control, so the calls have to come in pairs: sbDAddClick flips once, and
// sbDPostClick or sbDCancelClick flips back. Which buttons start enabled is set by the loaded
// form.
void TfmKontrahTL::flipGroupButtons() {
    for (ui::Control* c : paGrupyButtons->Controls()) c->SetEnabled(!c->Enabled());
}

void TfmKontrahTL::applyGroups() {
    try {
        grupy_->applyUpdates();
    } catch (const std::exception&) {
        mng::Manager::getInstance().handleException(true);
        grupy_->cancelUpdates();
    }
    // The contractor has not changed, so without this reset refreshGroups would keep the old rows.
    // Reading again also brings OPIS for a membership just added.
    groupsOf_ = -1;
    refreshGroups();
}

void TfmKontrahTL::sbDAddClick(ui::Component*) {
    if (!grupy_->isActive()) return;
    flipGroupButtons();
    grupy_->append();
    lcbGrupy->SetFocus();
}

void TfmKontrahTL::sbDPostClick(ui::Component*) {
    if (grupy_->isEditing()) {
        // The user picks only the group; the row is tied to the contractor under the cursor here,
        // before it is posted.
        grupy_->fieldByName("NR_KONTRAH").SetAsInteger(currentNumber());
        grupy_->post();
        applyGroups();
    }
    flipGroupButtons();
}

void TfmKontrahTL::sbDCancelClick(ui::Component*) {
    flipGroupButtons();
    dropPending();
    grupy_->cancel();
    grupy_->cancelUpdates();
}

void TfmKontrahTL::sbDDelClick(ui::Component*) {
    if (!grupy_->isActive() || grupy_->isEmpty()) return;
    // The deletion is written at once. If the database refuses it, applyGroups shows the error,
    // drops the change and reads the memberships again, so the row reappears.
    grupy_->erase();
    applyGroups();
}

// --- printing ------------------------------------------------------------------------------------

std::unique_ptr<TfmqrListaKontrahTL> TfmKontrahTL::listReport(bool full) const {
    auto report = std::make_unique<TfmqrListaKontrahTL>();
    report->groupCode = chosenGroupCode();
    // With "100" in edOd and nothing in edDo the range is 100 to 99999, the highest number the
    // editor accepts.
    report->numberFrom = core::StrToIntDef(core::Trim(edOd->Caption()), 0);
    report->numberTo = core::StrToIntDef(core::Trim(edDo->Caption()), 99999);
    report->full = full;
    report->orderColumn = orderColumn;
    return report;
}

// The temporary report lives until the end of this statement, so it outlasts run().
void TfmKontrahTL::print(bool full) { listReport(full)->run(connection_, false); }

void TfmKontrahTL::sbDrukujClick(ui::Component*) { print(true); }

void TfmKontrahTL::sbKrotkiClick(ui::Component*) { print(false); }

// --- the pickers ---------------------------------------------------------------------------------

TLKontrahent pickContractor(mng::ConnectionMan* connection, int mode, const std::string& presetValue,
                            const std::string& presetColumn, const TLKontrahent* pattern) {
    auto form = std::make_unique<TfmKontrahTL>(nullptr, connection);
    // Must precede presetSearch, because search() picks the button layout from mode.
    form->mode = mode;
    form->SetBorderStyle(ui::BorderStyle::Sizeable);
    if (pattern) form->setTemplate(*pattern);
    // A value without a column is ignored, and no search runs before the form is shown.
    if (!presetColumn.empty()) form->presetSearch(presetValue, presetColumn);
    form->ShowModal();
    return form->chosen;
}

TLKontrahent pickContractorReadOnly(mng::ConnectionMan* connection, const std::string& presetValue,
                                    const std::string& presetColumn, const TLKontrahent* pattern) {
    // Mode 1 lets a double click or Enter choose directly, and edit() refuses to run.
    return pickContractor(connection, 1, presetValue, presetColumn, pattern);
}

TLKontrahent pickContractorEditable(mng::ConnectionMan* connection, const std::string& presetValue,
                                    const std::string& presetColumn, const TLKontrahent* pattern) {
    // In mode 3 a double click opens the view, so choosing goes through bbWrite.
    return pickContractor(connection, 3, presetValue, presetColumn, pattern);
}

}  // namespace tlfin
