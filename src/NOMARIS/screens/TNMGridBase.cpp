/*
 * Runs the search grid: conditions from the search frame go into a query, the query's rows are
 * loaded into a stream, and the stream feeds the grid through dsOsoby. Moves between rows are
 * passed to an optional detail handler, which may also extend the query before it is run. Adding,
 * previewing and inspecting go through PodmiotGUI with the ID taken from the current row. Derived
 * grids join in through virtual hooks called after showing, searching and appending. The stream
 * depends on the transaction, which fixes the order in which both are created and released.
 */
#include "NOMARIS/screens/TNMGridBase.h"

#include <algorithm>

#include "NOMARIS/ConnectionNM.h"
#include "NOMARIS/ManagerSMS.h"
#include "NOMARIS/NmDefs.h"
#include "NOMARIS/PlatformNM.h"
#include "NOMARIS/QueriesMan.h"
#include "NOMARIS/UtilsDB.h"
#include "NOMARIS/screens/PodmiotGUI.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "manager/Manager.h"
#include "manager/db/Query.h"
#include "manager/db/StreamDB.h"
#include "manager/db/TransactionDB.h"
#include "manager/formatki/ControlsMan.h"
#include "ui/Action.h"
#include "ui/Button.h"
#include "ui/DBGrid.h"
#include "ui/DBNavigator.h"
#include "ui/FormLoader.h"
#include "ui/Menu.h"
#include "ui/Panel.h"
#include "ui/Splitter.h"

VELMORA_FORM(TNMGridBase);

namespace nms {

namespace {
// Serves both as the row count up to which a result is read in one go and as the packet size above
// it.
constexpr int kPacket = 100;
}


// Moves the focus to the grid after the search, so the user can go through the rows and press
// Enter without using the mouse.
void TNMGridBase::Events::onSeek(TNMQueryEd*) {
    grid_->search();
    grid_->dgrData->SetFocus();
}

// Works in stages: bind and load the form, adjust the grid, then create the database objects and
// connect the search frame to them. The later stages use controls that exist only after LoadForm.
TNMGridBase::TNMGridBase(ui::Component* owner, ConnectionNM* connection) : ui::Form(owner), connection_(connection) {
    ui::FormBinder b;
    b.member(paFrame, "paFrame")
        .member(paMain, "paMain")
        .member(paGrid, "paGrid")
        .member(dgrData, "dgrData")
        .member(splDetail, "splDetail")
        .member(paDetail, "paDetail")
        .member(paDetailCaption, "paDetailCaption")
        .member(paDetailFrame, "paDetailFrame")
        .member(paBottom, "paBottom")
        .member(dnaData, "dnaData")
        .member(bbInfo, "bbInfo")
        .member(pmMenu, "pmMenu")
        .member(pmMenuAppend, "pmMenuAppend")
        .member(miModifyOwn, "miModifyOwn")
        .member(osbInfo, "osbInfo")
        .member(osbAddFiz, "osbAddFiz")
        .member(osbAddPrw, "osbAddPrw")
        .member(osbAddMlz, "osbAddMlz")
        .member(osbAddAdr, "osbAddAdr")
        .member(osbChanges, "osbChanges")
        .member(osbModifyOwn, "osbModifyOwn")
        .member(osbSmsParams, "osbSmsParams")
        .source("dsOsoby", &dsOsoby)
        .handler("FormShow", this, &TNMGridBase::FormShow)
        .handler("FormCloseQuery", this, &TNMGridBase::FormCloseQuery)
        .handler("FormKeyPress", this, &TNMGridBase::FormKeyPress)
        .handler("dgrDataDblClick", this, &TNMGridBase::dgrDataDblClick)
        .handler("dgrDataKeyPress", this, &TNMGridBase::dgrDataKeyPress)
        .handler("dgrDataGetCellText", this, &TNMGridBase::dgrDataGetCellText)
        .handler("osbInfoExecute", this, &TNMGridBase::osbInfoExecute)
        .handler("osbAddFizExecute", this, &TNMGridBase::osbAddFizExecute)
        .handler("osbAddPrwExecute", this, &TNMGridBase::osbAddPrwExecute)
        .handler("osbAddMlzExecute", this, &TNMGridBase::osbAddMlzExecute)
        .handler("osbAddAdrExecute", this, &TNMGridBase::osbAddAdrExecute)
        .handler("osbChangesExecute", this, &TNMGridBase::osbChangesExecute)
        .handler("osbModifyOwnExecute", this, &TNMGridBase::osbModifyOwnExecute)
        .handler("osbSmsParamsExecute", this, &TNMGridBase::osbSmsParamsExecute);
    ui::LoadForm(*this, velmora_forms::TNMGridBase, b);
    dgrData->SetOptions(ui::dgTitles | ui::dgColumnResize | ui::dgColLines | ui::dgRowLines | ui::dgRowSelect |
                        ui::dgAlwaysShowSelection);
    // PESEL is selected only in searches for kind 'F', so the column stays hidden until search
    // finds that kind set.
    if (ui::Column* c = dgrData->FindColumn("PESEL")) c->Visible = false;
    dgrData->ColumnsChanged();
    KeyPreview = true;
    dsOsoby.OnDataChange = [this](data::DataSource& s, data::Field* f) { dsOsobyDataChange(s, f); };

    frmQueryEd = new TNMQueryEd(this);
    frmQueryEd->SetName("frmQueryEd");
    frmQueryEd->PlaceInto(paFrame, ui::Align::Client);
    // If a constructor throws, its own destructor does not run, so the objects made so far are
    // released here, in the proper order, before the exception goes on.
    try {
        createObjects();
        stream_->attachDataSource(dsOsoby);
        frmQueryEd->init(connection_);
        frmQueryEd->setKind('N', Defines::rsNazwa);
        frmQueryEd->setEvents(new Events(this), true);
    } catch (...) {
        releaseObjects();
        throw;
    }
}

TNMGridBase::~TNMGridBase() {
    // Cleared first, so that detaching the data set during the release cannot call back into a
    // grid that is being taken apart.
    dsOsoby.OnDataChange = nullptr;
    releaseObjects();
}

// The transaction must come before the stream, which is built on a reference to it. sms_ stays
// null when the SMS manager is disabled, and then its action is hidden.
void TNMGridBase::createObjects() {
    query_ = std::make_unique<mng::Query>();
    transaction_ = connection_->createTransaction();
    stream_ = std::make_unique<mng::StreamDB>(*transaction_);
    gui_ = std::make_unique<PodmiotGUI>(connection_);
    if (ManagerSMS::isEnabled()) sms_ = std::make_unique<ManagerSMS>(connection_->getConnection());
    osbSmsParams->SetVisible(sms_ != nullptr);
}

// Copes with a partly built grid, since it is also called when the constructor fails. The detail
// control goes before the handler that created it, dsOsoby lets go of the data set before the
// stream is destroyed, and the transaction goes last because the stream refers to it.
void TNMGridBase::releaseObjects() {
    delete detailControl_;
    detailControl_ = nullptr;
    query_.reset();
    sms_.reset();
    if (ownsDetailHandler_) delete detailHandler_;
    detailHandler_ = nullptr;
    gui_.reset();
    if (stream_) {
        dsOsoby.SetDataSet(nullptr);
        stream_.reset();
    }
    transaction_.reset();
}

// --- operations ----------------------------------------------------------------------------

void TNMGridBase::setDetailHandler(DetailHandler* handler, bool owns) {
    // The old handler is deleted only if the grid owns it and a different one is being set, so
    // passing the same pointer again, for instance to change the ownership flag, does not destroy
    // it.
    if (detailHandler_ && ownsDetailHandler_ && detailHandler_ != handler) delete detailHandler_;
    detailHandler_ = handler;
    ownsDetailHandler_ = owns;
    // A null handler removes the detail panel: the caption is cleared and the old control is
    // deleted by setDetailControl.
    if (!handler) {
        paDetailCaption->SetCaption("");
        paDetailCaption->SetVisible(false);
        setDetailControl(nullptr);
        return;
    }
    const std::string caption = handler->getCaption();
    paDetailCaption->SetCaption(caption);
    ui::Control* control = handler->createDetail(this, &dsOsoby);
    setDetailControl(control);
    // The caption is shown only if it has text and the handler really returned a control.
    paDetailCaption->SetVisible(!caption.empty() && control);
}

// Takes ownership of the control and deletes the previous one. Null just empties and hides the
// panel.
void TNMGridBase::setDetailControl(ui::Control* control) {
    delete detailControl_;
    detailControl_ = control;
    if (control) {
        // A hidden search frame gives its height to the detail. With the frame visible the limit
        // is 229, so a control 300 high gets 229 and one 50 high gets the minimum of 97; with a
        // hidden frame 120 high the limit is 349 and the first control gets 302. The inner max
        // keeps the upper bound from falling below 97, as std::clamp requires.
        const int available = 229 + (isQueryFrameVisible() ? 0 : paFrame->Height());
        paDetailFrame->SetHeight(std::clamp(control->Height() + 2, 97, std::max(97, available)));
        control->SetParent(paDetailFrame);
        control->SetAlign(ui::Align::Client);
        paDetail->SetHeight(paDetailFrame->Height() + (paDetailCaption->Visible() ? paDetailCaption->Height() : 0));
    }
    paDetail->SetVisible(control != nullptr);
}

// Kind 'N' enables adding every kind of person, while 'F', 'P' or 'M' enables just its own action.
// allowAdd_ keeps the caller's wish alone, without the result of the rights check.
void TNMGridBase::setAllowAdd(bool allow, char kind) {
    allowAdd_ = allow;
    const bool can = allow && connection_->checkRights(rkAdd, false);
    osbAddFiz->SetEnabled(can && (kind == 'N' || kind == 'F'));
    osbAddPrw->SetEnabled(can && (kind == 'N' || kind == 'P'));
    osbAddMlz->SetEnabled(can && (kind == 'N' || kind == 'M'));
    osbAddAdr->SetEnabled(can);
}

void TNMGridBase::showQueryFrame(bool show) { paFrame->SetVisible(show); }
bool TNMGridBase::isQueryFrameVisible() const { return paFrame->Visible(); }

bool TNMGridBase::isStreamEmpty() const { return !stream_ || stream_->isEmpty(); }
bool TNMGridBase::isStreamActive() const { return stream_ && stream_->isActive(); }

// Other methods read ID_OSOBY, ID_ADRESU, RODZAJ_OSB and TYP_ADRESU from the rows by name, so
// these columns must stay in the list. PESEL comes from another table and is added for 'F' only.
std::string TNMGridBase::getColumnList(char kind) {
    std::string s =
        "NM_TA_GLW.ID_OSOBY, NM_TA_GLW.NAZWA, NM_TA_GLW.NIP, NM_TA_GLW.RODZAJ_OSB, NM_TA_GLW.REGON, "
        "NM_TA_ADR.ID_ADRESU, NM_TA_ADR.MIASTO, NM_TA_ADR.ULICA, NM_TA_ADR.DOM, NM_TA_ADR.LOKAL, NM_TA_ADR.KOD, "
        "NM_TA_ADR.POCZTA, NM_TA_ADR.GMINA, NM_TA_ADR.TYP_ADRESU";
    if (kind == 'F') s += ", NM_TA_FIZ.PESEL";
    return s;
}

std::string TNMGridBase::typAdresuText(const std::string& value) {
    return Defines::typAdresuText(Defines::toTypAdresu(value, Defines::taInny));
}

void TNMGridBase::search() {
    try {
        // The conditions are taken over before the old result is closed, so if this call throws,
        // the rows already shown stay in place.
        frmQueryEd->addConditions(*query_);
        mng::ControlsMan controls(stream_->dataSet());
        // The stream is closed before the commit because it reads through this transaction; the
        // new query then starts after the commit.
        stream_->close();
        transaction_->commit();
        const char kind = frmQueryEd->getKind();
        query_->setColumns(getColumnList(kind));
        // The handler gets the query before the count, so whatever it adds is reflected both in
        // recordCount_ and in the rows.
        if (detailHandler_) detailHandler_->onQuery(query_.get());
        UtilsDB utils(connection_->getConnection());
        recordCount_ = utils.count(*query_);
        QueriesMan::fitToCount(*query_, recordCount_);
        // 100 rows are read with -1, that is without packets, while 101 rows are read in packets
        // of 100.
        stream_->openQuery(*query_, recordCount_ <= kPacket ? -1 : kPacket);
        if (ui::Column* c = dgrData->FindColumn("PESEL")) {
            c->Visible = kind == 'F';
            dgrData->ColumnsChanged();
        }
        controls.enable();
        updateActions();
        // Called last, when the rows and actions are up to date, because an override may open
        // dialogs or append an entity. It is still inside the try, so its exceptions are handled
        // below as well.
        afterSearch();
    } catch (...) {
        mng::Manager::getInstance().handleException(true);
    }
}

// An empty result gives a default ID. An address of -1 means none was asked for or the row has
// none: person 15 with a null ID_ADRESU gives (15, -1).
mng::PodmiotID TNMGridBase::currentPodmiotID(bool withAddress) const {
    if (isStreamEmpty()) return mng::PodmiotID();
    const int osoba = stream_->fieldByName("ID_OSOBY").AsInteger();
    const data::Field& adr = stream_->fieldByName("ID_ADRESU");
    return mng::PodmiotID(osoba, withAddress && !adr.IsNull() ? adr.AsInteger() : -1);
}

// The new entity is prefilled from the search frame, and the default OsobaID marks it as a new
// person. afterAppend is called whatever ID comes back, so an override must check isDefined
// itself.
mng::PodmiotID TNMGridBase::appendPodmiot(char kind) {
    const Podmiot p = frmQueryEd->makePodmiot(kind, OsobaID());
    const mng::PodmiotID id = gui_->add(p, !connection_->getParams().showDetails());
    afterAppend(id, kind);
    updateActions();
    return id;
}

void TNMGridBase::popupAppendMenu(ui::Button* button) {
    if (!connection_->checkRights(rkAdd, true)) return;
    // The point is relative to the button: for one 80 wide and 25 high it is (81, -90), so the
    // menu opens beside the button and starts above it.
    const ui::Point p = screenPoint(button, button->Width() + 1, button->Height() - 115);
    pmMenuAppend->Popup(p.x, p.y);
}

void TNMGridBase::notifySelected() {
    if (!detailHandler_) return;
    const mng::PodmiotID id = currentPodmiotID(true);
    detailHandler_->onSelect(OsobaID(id.getIdOsoby()), AdresID(id.getIdAdresu()));
}

void TNMGridBase::notifyCancelled() {
    if (detailHandler_) detailHandler_->onCancel();
}

// Must be called after anything that changes the rows, since these actions work on the current
// row. sms_ may be null, so it is tested before it is used.
void TNMGridBase::updateActions() {
    const bool rows = !isStreamEmpty();
    osbInfo->SetEnabled(rows);
    osbChanges->SetEnabled(rows);
    osbModifyOwn->SetEnabled(rows);
    osbAddAdr->SetEnabled(rows && getAllowAdd());
    osbSmsParams->SetEnabled(rows && sms_ && sms_->isAvailable());
}

// --- events --------------------------------------------------------------------------------

void TNMGridBase::FormShow(ui::Component*) {
    miModifyOwn->SetVisible(connection_->hasRight(rkAdmin));
    updateActions();
    afterShow();
    // Drops the count of a search made before the form was shown, so getRecordCount gives 0 until
    // the next search. It comes after afterShow, which can still read the old value.
    recordCount_ = 0;
}

void TNMGridBase::FormCloseQuery(ui::Component*, bool& can) { can = canClose(); }

// Enter moves to the next control instead of being typed. The grid is left out because
// dgrDataKeyPress gives Enter another meaning there.
void TNMGridBase::FormKeyPress(ui::Component* sender, char32_t& key) {
    if (key != U'\r' || sender == this || sender == dgrData) return;
    key = 0;
    SelectNext(dynamic_cast<ui::Control*>(sender));
}

void TNMGridBase::dgrDataDblClick(ui::Component*) {
    if (!isStreamEmpty()) chooseCurrent();
}

void TNMGridBase::dgrDataKeyPress(ui::Component*, char32_t& key) {
    if (key != U'\r') return;
    key = 0;
    // With a detail handler Enter belongs to the detail panel, and enterInGrid of the derived grid
    // is not called.
    if (detailHandler_)
        detailHandler_->onEnter();
    else
        enterInGrid();
}

// Changes only the displayed text; the field keeps its stored code.
void TNMGridBase::dgrDataGetCellText(ui::Component*, ui::Column& column, std::string& text) {
    if (column.FieldName == "TYP_ADRESU") text = typAdresuText(text);
}

void TNMGridBase::dsOsobyDataChange(data::DataSource&, data::Field* field) {
    // A notification that names a field concerns a value within the row, so only those without a
    // field are passed on as a change of record.
    if (!detailHandler_ || field) return;
    const mng::PodmiotID id = currentPodmiotID(true);
    detailHandler_->onRecordChange(OsobaID(id.getIdOsoby()), AdresID(id.getIdAdresu()));
}

void TNMGridBase::osbInfoExecute(ui::Component*) {
    if (isStreamEmpty()) return;
    gui_->preview(currentPodmiotID(true), true);
}

void TNMGridBase::osbAddAdrExecute(ui::Component*) {
    if (isStreamEmpty()) return;
    try {
        const int osoba = stream_->fieldByName("ID_OSOBY").AsInteger();
        // The kind comes from the row and not from the search frame, which may be set to 'N' and
        // so would not tell what kind of person this is.
        const char kind = Defines::toRodzajOsoby(stream_->fieldByName("RODZAJ_OSB").AsString(), Defines::roBrak);
        // Passing the existing person's ID is what makes this an added address rather than a new
        // person, unlike in appendPodmiot.
        const Podmiot p = frmQueryEd->makePodmiot(kind, OsobaID(osoba));
        const mng::PodmiotID id = gui_->add(p, true);
        afterAppend(id, kind);
        updateActions();
    } catch (...) {
        mng::Manager::getInstance().handleException(false);
    }
}

// Has no check for an empty grid and relies on updateActions having disabled the action when there
// are no rows.
void TNMGridBase::osbChangesExecute(ui::Component*) { gui_->changesInfo(currentPodmiotID(true)); }

void TNMGridBase::osbModifyOwnExecute(ui::Component*) { gui_->changeOwner(currentPodmiotID(true)); }

void TNMGridBase::osbSmsParamsExecute(ui::Component*) {
    // The SMS parameters are asked for the person alone, so the address is left out even if the
    // row has one.
    const mng::PodmiotID id = currentPodmiotID(false);
    if (sms_ && id.isDefined()) sms_->showParameters(id);
}

}  // namespace nms
