/*
 * Loads one person with the kind's detail row and the addresses into client data sets, lets them
 * be edited there and writes all changes back in one transaction. The main query feeds a provider,
 * and the detail and address queries hang on it as nested data sets, so a single apply on the main
 * set covers all three. Open or appendNew must come first, since they find the kind that selects
 * the detail table. Rows added on the client carry negative ids until they are written. Edits and
 * deletions wait in the client sets, with their log entries beside them, until applyUpdates.
 */
#include "NOMARIS/TNMPodmiotDM.h"

#include "NOMARIS/ConnectionNM.h"
#include "NOMARIS/ManagerSMS.h"
#include "NOMARIS/UtilsDB.h"
#include "NOMARIS/VKExceptionNM.h"
#include "core/DateTime.h"
#include "core/Exception.h"
#include "core/Text.h"
#include "data/Field.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/DbUtils.h"
#include "manager/db/TransactionDB.h"
#include "manager/db/TransactionMan.h"
#include "sql/Transaction.h"

namespace nms {

namespace {

const char* kTNMPodmiotDMSource = "source\\modul\\dm_nm_podmiot";

// The provider updates by key only, so without this flag it would have no column to find the row
// by.
void markKey(data::DataSet& d, const char* name) {
    data::Field& f = d.FieldByName(name);
    f.SetProviderFlags(f.GetProviderFlags() | data::pfInKey);
}

// Lets the client post a row while these columns are still null, for example before the main name
// has been composed.
void notRequired(data::DataSet& d, const std::string& names) {
    for (data::Field* f : d.GetFieldList(names)) f->SetRequired(false);
}

// Names separated by ";" that the dataset has.
std::string present(data::DataSet& d, const char* names) {
    std::string out;
    std::string all = names;
    std::size_t from = 0;
    // The last name has no ";" after it: to becomes the text's length, from moves one past it and
    // the loop ends. For "NAZWISKO;IMIE;NAZWA" on a data set without NAZWA the result is
    // "NAZWISKO;IMIE".
    while (from <= all.size()) {
        std::size_t to = all.find(';', from);
        if (to == std::string::npos) to = all.size();
        const std::string n = all.substr(from, to - from);
        if (!n.empty() && d.FindField(n)) out += (out.empty() ? "" : ";") + n;
        from = to + 1;
    }
    return out;
}

}  // namespace

// The queries share one transaction object, so they read and write together. The handlers set here
// capture this, so the object must stay at its address while the data sets live.
TNMPodmiotDM::TNMPodmiotDM(ConnectionNM* connection)
    : connection_(connection),
      transaction_(connection->createTransaction()),
      mainQuery_(transaction_->libDatabase(), transaction_->libTransaction(), "mainQuery"),
      mainSource_("mainSource", &mainQuery_),
      detailQuery_(transaction_->libDatabase(), transaction_->libTransaction(), "detailQuery"),
      addressQuery_(transaction_->libDatabase(), transaction_->libTransaction(), "addressQuery"),
      kindQuery_(transaction_->libDatabase(), transaction_->libTransaction(), "kindQuery"),
      eventLog_(connection) {
    mng::ConnectionMan* cm = connection->getConnection();
    // Stays null when the service is off; applyUpdates tests the pointer before using it.
    if (ManagerSMS::isEnabled()) sms_ = std::make_unique<ManagerSMS>(cm);
    mainQuery_.SetSQL("select * from NM_MAIN where id_osoby = :ID_OSOBY");
    addressQuery_.SetSQL("select * from NM_ADRES where id_osoby = :ID_OSOBY order by id_adresu");
    // Ties the :ID_OSOBY parameter to the current main row, which makes the addresses a nested set
    // of that person.
    addressQuery_.SetDataSource(&mainSource_);
    kindQuery_.SetSQL("select rodzaj_osb from NM_MAIN where id_osoby = :ID_OSOBY");
    cm->setParamType(mng::fkInteger, &mainQuery_.ParamByName("ID_OSOBY"));
    cm->setParamType(mng::fkInteger, &addressQuery_.ParamByName("ID_OSOBY"));
    cm->setParamType(mng::fkInteger, &kindQuery_.ParamByName("ID_OSOBY"));

    mainQuery_.AfterOpen = [](data::DataSet& d) {
        markKey(d, "ID_OSOBY");
        notRequired(d, "NAZWA");
    };
    detailQuery_.AfterOpen = [](data::DataSet& d) {
        markKey(d, "ID_OSOBY");
        notRequired(d, present(d, "NAZWISKO;IMIE;NAZWA;NAZWA_SKR"));
    };
    addressQuery_.AfterOpen = [](data::DataSet& d) {
        markKey(d, "ID_ADRESU");
        notRequired(d, "MIASTO");
    };

    dspMain_.SetDataSet(&mainQuery_);
    dspMain_.SetOptions(data::poCascadeDeletes | data::poCascadeUpdates | data::poPropogateChanges |
                        data::poAutoRefresh);
    dspMain_.SetUpdateMode(data::UpdateMode::upWhereKeyOnly);
    // New rows get their ids from the id procedures while they are written; the changed
    // ids go back to the client (and the person id to its nested rows).
    dspMain_.BeforeUpdateRecord = [this](data::DataSet* source, data::DataSet& delta, data::UpdateKind kind, bool&) {
        if (kind != data::UpdateKind::ukInsert) return;
        // A negative id marks a row added on the client; a row that already has a real id keeps
        // it.
        if (source == &mainQuery_ && delta.FieldByName("ID_OSOBY").AsInteger() < 0) {
            UtilsDB u(connection_->getConnection());
            const int id = u.newOsobaId();
            delta.Edit();
            delta.FieldByName("ID_OSOBY").SetAsInteger(id);
            delta.Post();
        } else if (source == &addressQuery_ && delta.FieldByName("ID_ADRESU").AsInteger() < 0) {
            UtilsDB u(connection_->getConnection());
            // Kept beyond the write so that applyUpdates can point podmiotID_ at the new address.
            // With several new addresses the last one written remains.
            newAdresID_.set(u.newAdresId());
            delta.Edit();
            delta.FieldByName("ID_ADRESU").SetAsInteger(newAdresID_.getValue());
            delta.Post();
        }
    };
    dspMain_.OnUpdateError = [this](data::DataSet&, data::EUpdateError& e, data::UpdateKind,
                                    data::ResolverResponse& r) {
        // ApplyUpdates returns only a count of errors, so the text is kept here for the exception
        // that applyUpdates throws.
        lastUpdateError_ = e.message();
        r = data::ResolverResponse::rrAbort;
    };

    cdsMain_.SetProvider(&dspMain_);
    // The tags are counters for temporary ids: each new row takes the next lower number, the first
    // -1001, then -1002. They are not reset on reopening, so an id is not used twice by the same
    // object.
    cdsMain_.Tag = -1000;
    cdsAdresy_.Tag = -1000;
    cdsMain_.AfterOpen = [this](data::DataSet&) {
        sql::Transaction& t = transaction_->libTransaction();
        // The rows are in client memory by now, so the reading transaction is ended and does not
        // stay open while the user edits.
        if (t.isActive()) t.commit();
    };
    cdsMain_.OnNewRecord = [this](data::DataSet& d) {
        d.Tag -= 1;
        d.FieldByName("ID_OSOBY").SetAsInteger(d.Tag);
        d.FieldByName("RODZAJ_OSB").SetAsString(std::string(1, kind_));
        d.FieldByName("OS_FIZYCZNA").SetAsString(kind_ == 'F' ? "T" : "N");
        d.FieldByName("CHG_KOD").SetAsString("W");
        d.FieldByName("REJ_OPERATOR").SetAsString(login());
        d.FieldByName("REJ_DATA").SetAsDateTime(core::Now());
    };
    cdsMain_.BeforePost = [this](data::DataSet& d) {
        trim(d, "NAZWA;PKD;EMAIL;TELEFON");
        d.FieldByName("CHG_OPERATOR").SetAsString(login());
        d.FieldByName("CHG_DATA").SetAsDateTime(core::Now());
        // A record without an owner is given to the current user only if that user is limited to
        // own records; an owner already set is kept. A table without the column is passed over.
        data::Field* owner = d.FindField("OPER_OSB");
        if (owner && owner->IsNull() && connection_->hasRight(rkOwnOnly))
            owner->SetAsInteger(connection_->getUser().getID());
    };
    cdsDetail_.BeforePost = [this](data::DataSet& d) {
        // The kind is looked up at each post, because this handler is installed once while the
        // object may open persons of different kinds in turn.
        if (kind_ == 'F') trim(d, "NAZWISKO;IMIE;IMIE_DRUGIE;IMIE_OJCA;IMIE_MATKI;NR_DOWODU");
        else if (kind_ == 'M') trim(d, "NAZWA");
        else if (kind_ == 'P') trim(d, "NAZWA;NAZWA_SKR;EKD;NUMER_KRS");
        d.FieldByName("LCHG_DATA").SetAsDateTime(core::Now());
        d.FieldByName("LCHG_OPERATOR").SetAsString(login());
    };
    cdsAdresy_.OnNewRecord = [this](data::DataSet& d) {
        d.Tag -= 1;
        d.FieldByName("ID_ADRESU").SetAsInteger(d.Tag);
        d.FieldByName("TYP_ADRESU").SetAsString("I");
        d.FieldByName("TYP_ULICY").SetAsString("ul.");
        const ParamsNM p = connection_->getParams();
        const std::pair<const char*, std::string> defaults[] = {
            {"KRAJ", p.getDefKraj(true)},   {"WOJEWODZTWO", p.getDefWojewodztwo(true)},
            {"POWIAT", p.getDefPowiat(true)}, {"GMINA", p.getDefGmina(true)},
            {"MIASTO", p.getDefMiejscowosc(true)}, {"KOD", p.getDefKodPocztowy(true)},
            {"POCZTA", p.getDefPoczta(true)}};
        for (const auto& [name, value] : defaults)
            if (!value.empty()) d.FieldByName(name).SetAsString(value);
    };
    cdsAdresy_.BeforePost = [this](data::DataSet& d) {
        trim(d, "KRAJ;WOJEWODZTWO;POWIAT;GMINA;KOD;POCZTA;MIASTO;ULICA;DOM;LOKAL;DZIELNICA");
        d.FieldByName("LCHG_DATA").SetAsDateTime(core::Now());
        d.FieldByName("LCHG_OPERATOR").SetAsString(login());
        data::Field* owner = d.FindField("OPER_ADR");
        if (owner && owner->IsNull() && connection_->hasRight(rkOwnOnly))
            owner->SetAsInteger(connection_->getUser().getID());
    };
}

TNMPodmiotDM::~TNMPodmiotDM() {
    // Closing may throw, and an exception leaving a destructor would end the program.
    try {
        cdsMain_.Close();
    } catch (...) {
    }
}

std::string TNMPodmiotDM::login() const { return connection_->getUser().getName(); }

// Rewrites only values that begin with a space, and those lose the blanks at both ends: " abc "
// becomes "abc", while "abc " stays. Null fields remain null.
void TNMPodmiotDM::trim(data::DataSet& ds, const std::string& fields) {
    for (data::Field* f : ds.GetFieldList(fields)) {
        if (f->IsNull()) continue;
        const std::string v = f->AsString();
        if (!v.empty() && v[0] == ' ') f->SetAsString(core::Trim(v));
    }
}

std::string TNMPodmiotDM::getDetailTableName() const {
    switch (kind_) {
        case 'F': return "NM_FIZ";
        case 'P': return "NM_PRAWNE";
        case 'M': return "NM_MALZ";
        // A marker for an unknown kind, which set_detail_query turns into an exception before any
        // SQL is built from it.
        default: return "?????";
    }
}

// Leaves 'N' when no row has the id, which Open reports as a missing person. The kind has to be
// known before the main set is opened, since it decides which table the nested detail query reads.
void TNMPodmiotDM::readKind() {
    kind_ = 'N';
    kindQuery_.Close();
    kindQuery_.ParamByName("ID_OSOBY").SetValue(core::Variant(podmiotID_.getIdOsoby()));
    kindQuery_.Open();
    if (!kindQuery_.IsEmpty())
        kind_ = Defines::toRodzajOsoby(kindQuery_.FieldByName("RODZAJ_OSB").AsString(), Defines::roBrak);
    kindQuery_.Close();
    sql::Transaction& t = transaction_->libTransaction();
    if (t.isActive()) t.commit();
}

void TNMPodmiotDM::set_detail_query() {
    const std::string table = getDetailTableName();
    if (table == "?????")
        throw VKExceptionNM("Błąd przy tworzeniu zapytania o szczegółówe dane osobowe", kTNMPodmiotDMSource,
                            "TNMPodmiotDM::set_detail_query", __LINE__, "Nieznany rodzaj danych osobowych");
    detailQuery_.SetSQL("select * from " + table + " where id_osoby = :ID_OSOBY");
    detailQuery_.SetDataSource(&mainSource_);
    // Repeated for each new SQL text, as the constructor cannot set the type before the table is
    // known.
    connection_->getConnection()->setParamType(mng::fkInteger, &detailQuery_.ParamByName("ID_OSOBY"));
}

// The nested sets arrive as fields of the main set named after their queries, so the names given
// in the constructor must match. Must run after each opening of cdsMain_, before the detail or
// address set is used.
void TNMPodmiotDM::after_open() {
    data::Field* detail = cdsMain_.FindField(detailQuery_.Name());
    if (!detail)
        throw mng::VKException("Błąd przy próbie odczytania danych szczegółowych osoby", kTNMPodmiotDMSource,
                               "TNMPodmiotDM::after_open", __LINE__);
    cdsDetail_.SetDataSetField(detail);
    if (!cdsDetail_.Active()) cdsDetail_.Open();
    data::Field* address = cdsMain_.FindField(addressQuery_.Name());
    if (!address)
        throw mng::VKException("Błąd przy próbie odczytania danych adresowych", kTNMPodmiotDMSource, "TNMPodmiotDM::after_open",
                               __LINE__);
    cdsAdresy_.SetDataSetField(address);
    if (!cdsAdresy_.Active()) cdsAdresy_.Open();
}

void TNMPodmiotDM::Open(const mng::PodmiotID& id) {
    podmiotID_ = id;
    readKind();
    if (kind_ == 'N')
        throw VKExceptionNM("W bazie danych nie istnieje osoba o podanym identyfikatorze", kTNMPodmiotDMSource, "TNMPodmiotDM::Open",
                            __LINE__, "Identyfikator wczytywanych danych: " + id.toString());
    set_detail_query();
    cdsMain_.Close();
    mainQuery_.ParamByName("ID_OSOBY").SetValue(core::Variant(id.getIdOsoby()));
    cdsMain_.Params().Clear();
    cdsMain_.Open();
    after_open();
    // An address id that is not found leaves the set past its last row, not on some other address.
    // edit and getAddressOwner test for that position and then leave the addresses alone.
    if (id.hasAddress() && !cdsAdresy_.Locate("ID_ADRESU", core::Variant(id.getIdAdresu()))) {
        cdsAdresy_.Last();
        cdsAdresy_.Next();
    }
    clearState();
}

void TNMPodmiotDM::appendNew(char kind) {
    kind_ = kind;
    set_detail_query();
    podmiotID_.clear();
    cdsMain_.Close();
    // No stored person is expected under -1, so the sets open empty but with their columns, ready
    // for Append. Temporary ids start at -1001 and do not meet this value.
    mainQuery_.ParamByName("ID_OSOBY").SetValue(core::Variant(-1));
    cdsMain_.Open();
    after_open();
    // The main row comes first because the detail and address rows are nested in it.
    cdsMain_.Append();
    cdsDetail_.Append();
    cdsAdresy_.Append();
    clearState();
    // Has to follow clearState, which resets the flag.
    isNew_ = true;
}

// The main and detail rows are put into edit as well, so that saving a new address also posts them
// and renews their change stamps.
void TNMPodmiotDM::appendAddress() {
    if (cdsMain_.State() == data::DataSetState::dsBrowse) cdsMain_.Edit();
    if (cdsDetail_.State() == data::DataSetState::dsBrowse) cdsDetail_.Edit();
    cdsAdresy_.Append();
}

void TNMPodmiotDM::edit() {
    cdsMain_.Edit();
    // An empty nested set, or the position past the end that Open leaves for an unknown address,
    // has no row to edit and is skipped.
    if (!cdsDetail_.IsEmpty()) cdsDetail_.Edit();
    if (!cdsAdresy_.IsEmpty() && !cdsAdresy_.Eof()) cdsAdresy_.Edit();
}

// Drops pending log entries, flags and the last new address id, but keeps podmiotID_ and the kind,
// which still describe the person.
void TNMPodmiotDM::clearState() {
    eventLog_.clear();
    isNew_ = false;
    isDeleting_ = false;
    lastUpdateError_.clear();
    newAdresID_ = AdresID();
}

void TNMPodmiotDM::close() {
    cdsMain_.Close();
    clearState();
}

void TNMPodmiotDM::cancelUpdates() {
    clearState();
    if (cdsMain_.Active()) {
        // Open edits are dropped from the nested rows outward; CancelUpdates then takes back the
        // changes already posted but not yet applied.
        cdsAdresy_.Cancel();
        cdsDetail_.Cancel();
        cdsMain_.Cancel();
        cdsMain_.CancelUpdates();
    }
}

std::string TNMPodmiotDM::composeName() {
    data::DataSet& d = cdsDetail_;
    switch (kind_) {
        case 'F':
            // The outer Trim removes the joining space when either part is empty.
            return core::Trim(core::Trim(d.FieldByName("NAZWISKO").AsString()) + " " +
                              core::Trim(d.FieldByName("IMIE").AsString()));
        case 'M':
        case 'P': return core::Trim(d.FieldByName("NAZWA").AsString());
        default: return core::Trim(cdsMain_.FieldByName("NAZWA").AsString());
    }
}

// Brings the main row in line with its nested rows before saving. It does nothing after erase,
// when the row may be gone and must not be edited or posted again.
void TNMPodmiotDM::prepareMainRecord() {
    if (isDeleting_) return;
    // Pending edits of the nested rows are posted first (their before-post stamps run).
    if (cdsAdresy_.State() != data::DataSetState::dsBrowse && cdsAdresy_.State() != data::DataSetState::dsInactive)
        cdsAdresy_.Post();
    if (cdsDetail_.State() != data::DataSetState::dsBrowse && cdsDetail_.State() != data::DataSetState::dsInactive)
        cdsDetail_.Post();
    // Done even if only a nested row was changed, so the main row carries the time and user of
    // each save.
    if (cdsMain_.State() == data::DataSetState::dsBrowse) cdsMain_.Edit();
    const core::TDateTime now = core::Now();
    if (isNew_) {
        // Replaces the time set when the row was created on screen with the time of saving.
        cdsMain_.FieldByName("REJ_DATA").SetAsDateTime(now);
        cdsMain_.FieldByName("REJ_OPERATOR").SetAsString(login());
    } else {
        cdsMain_.FieldByName("CHG_DATA").SetAsDateTime(now);
        cdsMain_.FieldByName("CHG_OPERATOR").SetAsString(login());
    }
    // At most 80 characters are kept. The cut may fall right after a word, so the result is
    // trimmed again.
    const std::string name = core::Trim(core::charCopy(composeName(), 1, 80));
    // An equal name is not written, which keeps the column from counting as changed.
    if (name != cdsMain_.FieldByName("NAZWA").AsString()) cdsMain_.FieldByName("NAZWA").SetAsString(name);
    cdsMain_.Post();
}

void TNMPodmiotDM::applyUpdates() {
    lastUpdateError_.clear();
    prepareMainRecord();
    // The notification contact follows a changed phone or e-mail of the main row.
    const bool contacts = sms_ && sms_->isAvailable() && !isDeleting_ && cdsMain_.Active() && !cdsMain_.IsEmpty();
    // Has to be asked before ApplyUpdates: once the changes are applied, the old values to compare
    // with are gone.
    const bool phoneChanged = contacts && mng::isFieldChanged(cdsMain_.FindField("TELEFON"));
    const bool mailChanged = contacts && mng::isFieldChanged(cdsMain_.FindField("EMAIL"));
    {
        mng::TransactionMan<mng::TransactionDB> guard(*transaction_, 'D');
        // The change-log rows go first in the same transaction: a failure of either undoes
        // both, and the rows stay the client's changes until everything is in.
        eventLog_.write(*transaction_);
        // No error is tolerated: the first refused row stops the write, and the exception leaves
        // the block before the commit.
        if (cdsMain_.ApplyUpdates(0) > 0) {
            std::string message = lastUpdateError_;
            if (message.empty() && !cdsMain_.LastApplyErrors().empty()) message = cdsMain_.LastApplyErrors().front();
            throw core::Exception(message);
        }
        if (phoneChanged || mailChanged) {
            // Read after the apply, because a new person's negative id has been replaced by the
            // real one only then.
            const mng::PodmiotID person(cdsMain_.FieldByName("ID_OSOBY").AsInteger());
            if (phoneChanged)
                sms_->saveContact(ManagerSMS::kPhone, cdsMain_.FieldByName("TELEFON").AsString(), person, *transaction_);
            if (mailChanged)
                sms_->saveContact(ManagerSMS::kEmail, cdsMain_.FieldByName("EMAIL").AsString(), person, *transaction_);
        }
        guard.commit();
    }
    // Reached only after the commit, so after a failed save the log entries are still there for
    // the next attempt.
    eventLog_.clear();
    const int idOsoby = cdsMain_.FieldByName("ID_OSOBY").AsInteger();
    // Points at the address added in this save, or at the earlier one when none was added.
    podmiotID_ = mng::PodmiotID(idOsoby, newAdresID_.isDefined() ? newAdresID_.getValue() : podmiotID_.getIdAdresu());
    isDeleting_ = false;
    isNew_ = false;
}

// Deletes the current address, or the whole person when it is the last one. Two addresses give one
// log entry (12); a single address gives two (12 and 11). The entries are made first because their
// texts come from the rows about to go. The database is untouched until applyUpdates.
void TNMPodmiotDM::erase() {
    Adres a(cdsAdresy_);
    eventLog_.add(12, a.getId().getValue(), "Usunięty adres: " + a.getAdresText(true));
    if (cdsAdresy_.RecordCount() == 1) {
        eventLog_.add(11, cdsMain_.FieldByName("ID_OSOBY").AsInteger(),
                      "Usunięta osoba: " + cdsMain_.FieldByName("NAZWA").AsString());
        cdsMain_.Delete();
    } else {
        cdsAdresy_.Delete();
    }
    isDeleting_ = true;
}

// A default user stands for no owner: a closed main set, a missing column or a null value.
mng::User TNMPodmiotDM::ownerOf(const data::DataSet& ds, const char* column) const {
    if (!cdsMain_.Active()) return mng::User();
    data::Field* f = ds.FindField(column);
    if (!f || f->IsNull()) return mng::User();
    return connection_->getUserById(f->AsInteger());
}

mng::User TNMPodmiotDM::getOwner() const { return ownerOf(cdsMain_, "OPER_OSB"); }

mng::User TNMPodmiotDM::getAddressOwner() const {
    if (!cdsAdresy_.Active() || cdsAdresy_.Eof()) return mng::User();
    return ownerOf(cdsAdresy_, "OPER_ADR");
}

}  // namespace nms
