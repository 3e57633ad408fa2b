/*
 * Walks one entity through opening, changing and saving, with the letter in state_ deciding what
 * is allowed: C closed, B open without changes, A new person, M new address, E edit, D erase.
 * Opening or appending closes first and takes its new letter only after the data module has
 * succeeded. applyUpdates acts only in the four changing states: it posts pending edits, checks
 * the numbers, saves and returns to B. The VKEPodmiotDB exceptions copy the ids, kind and state
 * out of the object while they are built.
 */
#include "NOMARIS/PodmiotDB.h"

#include "NOMARIS/ConnectionNM.h"
#include "NOMARIS/TNMPodmiotDM.h"
#include "NOMARIS/UtilsDB.h"
#include "NOMARIS/Validator.h"
#include "NOMARIS/VKExceptionNM.h"
#include "data/DataSource.h"
#include "manager/formatki/TMessageDlg.h"
#include "ui/MessageBox.h"
#include "data/Field.h"
#include "xml/XMLSequence.h"
#include "xml/attrs/AttributeInt.h"
#include "xml/attrs/AttributeStr.h"

namespace nms {

namespace {
const char* kPodmiotDBSource = "source\\db\\nm_podmiot_db";
const char* kTitle = "Błąd na poziomie modułu danych Nomaris";
}  // namespace

// --- exceptions ----------------------------------------------------------------------------

VKEPodmiotDB::VKEPodmiotDB(std::string details, std::string sourceFile, std::string function, int line,
                           const PodmiotDB& db)
    : mng::VKException(kTitle, std::move(sourceFile), std::move(function), line), details_(std::move(details)) {
    capture(db);
}

VKEPodmiotDB::VKEPodmiotDB(std::string details, std::string sourceFile, std::string function, int line,
                           const PodmiotDB& db, const std::exception& inner)
    : VKEPodmiotDB(kTitle, std::move(details), std::move(sourceFile), std::move(function), line, db, inner) {}

VKEPodmiotDB::VKEPodmiotDB(const char* title, std::string details, std::string sourceFile, std::string function,
                           int line, const PodmiotDB& db, const std::exception& inner)
    : mng::VKException(title, std::move(sourceFile), std::move(function), line, inner), details_(std::move(details)) {
    capture(db);
}

// Copies the values instead of keeping a reference, so the exception still tells the state at the
// throw after the PodmiotDB has moved on.
void VKEPodmiotDB::capture(const PodmiotDB& db) {
    try {
        id_ = db.getPodmiotID();
        kind_ = std::string(1, db.getKind());
    } catch (...) {
        // Kind N is recorded when either read throws; an id read before getKind failed stays.
        kind_ = "N";
    }
    state_ = std::string(1, db.getState());
}

std::unique_ptr<xmlLib::XMLSequence> VKEPodmiotDB::podmiotDBElement() const {
    auto e = std::make_unique<xmlLib::XMLSequence>("PodmiotDB", 0, -1);
    e->addAttribute(new xmlLib::AttributeInt("osobaId", id_.getIdOsoby()));
    e->addAttribute(new xmlLib::AttributeInt("adresId", id_.getIdAdresu()));
    e->addAttribute(new xmlLib::AttributeStr("rodzajOsb", kind_));
    e->addAttribute(new xmlLib::AttributeStr("state", state_));
    return e;
}

void VKEPodmiotDB::addXMLAttributes(xmlLib::XMLSequence& element) const {
    element.addElement(podmiotDBElement().release());
}

VKEPodmiotUnique::VKEPodmiotUnique(std::string details, std::string sourceFile, std::string function, int line,
                                   const PodmiotDB& db, int field, std::string value)
    : VKEPodmiotDB(std::move(details), std::move(sourceFile), std::move(function), line, db),
      field_(field), value_(std::move(value)) {}

// The numbers must stay in step with those checkIfNumbersAreUnique passes: 0 for NIP, 1 for PESEL,
// 2 for REGON.
std::string VKEPodmiotUnique::fieldName() const {
    switch (field_) {
        case 0: return "NIP";
        case 1: return "PESEL";
        case 2: return "REGON";
        default: return {};
    }
}

std::string VKEPodmiotUnique::getDescription() const {
    return "Nomaris zawiera już osobę o takim samym numerze " + fieldName() + ": '" + value_ + "'";
}

void VKEPodmiotUnique::addXMLAttributes(xmlLib::XMLSequence& element) const {
    auto e = std::make_unique<xmlLib::XMLSequence>("PodmiotUnique", 0, -1);
    e->addElement(podmiotDBElement().release());
    e->addAttribute(new xmlLib::AttributeStr("name", fieldName()));
    e->addAttribute(new xmlLib::AttributeStr("value", value_));
    element.addElement(e.release());
}

VKEPodmiotApply::VKEPodmiotApply(std::string details, std::string sourceFile, std::string function, int line,
                                 const PodmiotDB& db, const std::exception& inner)
    : VKEPodmiotDB("Błąd podczas próby zapisu danych podmiotu do bazy", std::move(details), std::move(sourceFile),
                   std::move(function), line, db, inner) {
    // A known error code in the message replaces the caller's details with the text for that code;
    // with 0 the caller's text stays.
    const int code = Errors::updateErrorCode(getMessage());
    if (code != 0) setDetails(Errors::updateErrorText(code));
}

// --- PodmiotDB -----------------------------------------------------------------------------

PodmiotDB::PodmiotDB(ConnectionNM* connection)
    : connection_(connection),
      dm_(std::make_unique<TNMPodmiotDM>(connection)),
      reduced_(connection && connection->isReducedEdition()) {}

bool PodmiotDB::askRepeatedNip() {
    return mng::messageBox("W bazie danych występuje już osoba o tym samym numerze NIP.\n"
                           "Czy pomimo tego zapisać wprowadzone dane?",
                           "Kontrola poprawności danych", ui::MB_YESNO | ui::MB_ICONWARNING | ui::MB_DEFBUTTON2) ==
           ui::IDYES;
}

// Defined here, where TNMPodmiotDM is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete it.
PodmiotDB::~PodmiotDB() = default;

// Overrides the edition read from the connection. Leaving out the question puts askRepeatedNip
// back; a null question makes a repeated NIP be refused without asking.
void PodmiotDB::setReducedEdition(bool reduced, NipQuestion question) {
    reduced_ = reduced;
    nipQuestion_ = question;
}

void PodmiotDB::close() {
    dm_->close();
    state_ = 'C';
}

// Reads the entity and verifies that what was asked for is there. state_ stays C until the last
// check has passed, so isOpen() is false after a throw from here.
void PodmiotDB::open(const mng::PodmiotID& id) {
    close();
    dm_->Open(id);
    // An undefined id skips these checks and may leave an open but empty set; edit and erase catch
    // that case with checkIfEmpty.
    if (id.isDefined()) {
        const std::string person = std::to_string(id.getIdOsoby());
        if (dm_->isEmpty())
            throw VKEPodmiotDB("Tabela NM_MAIN nie zawiera rekordu z identyfikatorem równym " + person, kPodmiotDBSource,
                               "PodmiotDB::open", __LINE__, *this);
        if (dm_->isDetailEmpty())
            throw VKEPodmiotDB("Tabela " + dm_->getDetailTableName() +
                                   " nie zawiera rekordu z identyfikatorem równym " + person,
                               kPodmiotDBSource, "PodmiotDB::open", __LINE__, *this);
        // Address rows are required only when the id names an address. No address at all and a
        // missing requested address are told apart.
        if (id.hasAddress()) {
            if (dm_->isAddressEmpty())
                throw VKEPodmiotDB(
                    "Tabela NM_ADRES nie zawiera żadnego rekordu związanego z osobą o identyfikatorze równym " + person,
                    kPodmiotDBSource, "PodmiotDB::open", __LINE__, *this);
            if (!dm_->isAddressFound())
                throw VKEPodmiotDB("Tabela NM_ADRES nie zawiera rekordu z adresem o identyfikatorze równym\r" +
                                       id.toString(),
                                   kPodmiotDBSource, "PodmiotDB::open", __LINE__, *this);
        }
    }
    state_ = 'B';
}

void PodmiotDB::append(char kind) {
    close();
    try {
        dm_->appendNew(kind);
        state_ = 'A';
    } catch (const std::exception& e) {
        // Back to C, so a later applyUpdates does not try to save a half-made record.
        close();
        throw VKEPodmiotDB("Błąd podczas dodawania nowej osoby", kPodmiotDBSource, "PodmiotDB::append", __LINE__, *this, e);
    }
}

// Opens the person by id alone, so open does not ask for an address row. M then replaces the B
// that open set, which lets applyUpdates run.
void PodmiotDB::appendAddress(const OsobaID& id) {
    close();
    try {
        open(mng::PodmiotID(id.getValue()));
        dm_->appendAddress();
        state_ = 'M';
    } catch (const std::exception& e) {
        close();
        throw VKEPodmiotDB("Błąd podczas dodawania nowego adresu", kPodmiotDBSource, "PodmiotDB::appendAddress", __LINE__, *this,
                           e);
    }
}

// open and checkIfEmpty stand outside the try, so their more exact messages reach the caller
// without being wrapped.
void PodmiotDB::edit(const mng::PodmiotID& id) {
    open(id);
    checkIfEmpty();
    try {
        dm_->edit();
        state_ = 'E';
    } catch (const std::exception& e) {
        close();
        throw VKEPodmiotDB("Błąd podczas ustawienia danych osobowych w tryb edycji", kPodmiotDBSource, "PodmiotDB::edit",
                           __LINE__, *this, e);
    }
}

// A person with an id but no address id gets one more address; everything else, a Podmiot with
// both ids included, is added as a new person. Nothing is saved until applyUpdates is called.
void PodmiotDB::appendPodmiot(const Podmiot& p) {
    if (p.getOsobaId().isDefined() && !p.getAdresId().isDefined()) {
        appendAddress(p.getOsobaId());
        Adres a = p.getAdres();
        a.setId(AdresID(dm_->cdsAdresy().FieldByName("ID_ADRESU").AsInteger()));
        a.save(dm_->cdsAdresy());
        return;
    }
    append(p.getOsoba().getRodzaj());
    // The temporary ids the data module gave stay: real ones come while saving.
    std::unique_ptr<Osoba> o(p.getOsoba().clone());
    o->setId(OsobaID(-1));
    Adres a = p.getAdres();
    a.setId(AdresID(dm_->cdsAdresy().FieldByName("ID_ADRESU").AsInteger()));
    // Remembered before o->save, which works with the id -1, and written back after it, so the row
    // keeps its temporary key.
    const int tempId = dm_->cdsMain().FieldByName("ID_OSOBY").AsInteger();
    dm_->cdsMain().Edit();
    o->save(dm_->cdsMain(), &dm_->cdsDetail());
    dm_->cdsMain().FieldByName("ID_OSOBY").SetAsInteger(tempId);
    a.save(dm_->cdsAdresy());
}

void PodmiotDB::checkIfEmpty() {
    if (isOpen() && dm_->isEmpty())
        throw VKEPodmiotDB("Dane podmiotu nie są dostępne - pusty zbiór danych", kPodmiotDBSource, "PodmiotDB::checkIfEmpty",
                           __LINE__, *this);
    if (!isOpen())
        throw VKEPodmiotDB("Dane podmiotu nie są dostępne - zamknięty zbiór danych", kPodmiotDBSource,
                           "PodmiotDB::checkIfEmpty", __LINE__, *this);
}

void PodmiotDB::checkIfNumbersAreUnique() {
    const char kind = dm_->getKind();
    if (kind == 'N' || kind == 'M') return;
    // Only state A counts as new. With M the person already exists, so its own id goes to the
    // counts; a new person has just a temporary id, so -1 is passed.
    const bool newPerson = state_ == 'A';
    const int ownId = newPerson ? -1 : dm_->getPodmiotID().getIdOsoby();
    const char* fn = "PodmiotDB::checkIfNumbersAreUnique";
    // A number counts when the person is new or the field changed, a field filled where it
    // was empty included.
    auto candidate = [&](data::Field& f, std::string& value) {
        value = f.IsNull() ? std::string() : f.AsString();
        // For an existing person a number left as it was is not counted, so an old duplicate does
        // not block saving a changed phone.
        return !value.empty() && (newPerson || fieldChanged(f));
    };
    std::string v;
    auto nip = [&] {
        if (!candidate(dm_->cdsMain().FieldByName("NIP"), v)) return;
        UtilsDB u(connection_->getConnection());
        if (u.countNip(v, kind, ownId) <= 0) return;
        // Only in the reduced edition, for kind P and with a question set, can a repeated NIP
        // pass. The question comes last, so it is asked only after a repeat was found.
        if (reduced_ && kind == 'P' && nipQuestion_ && nipQuestion_()) return;
        throw VKEPodmiotUnique("Naruszenie unikalności wartości pola", kPodmiotDBSource, fn, __LINE__, *this, 0, v);
    };
    auto regon = [&] {
        if (!candidate(dm_->cdsMain().FieldByName("REGON"), v)) return;
        UtilsDB u(connection_->getConnection());
        if (u.countRegon(v, kind, ownId) > 0)
            throw VKEPodmiotUnique("Naruszenie unikalności wartości pola", kPodmiotDBSource, fn, __LINE__, *this, 2, v);
    };
    auto pesel = [&] {
        // The kind is tested first, so PESEL is looked up in the detail set only for kind F.
        if (kind != 'F' || !candidate(dm_->cdsDetail().FieldByName("PESEL"), v)) return;
        UtilsDB u(connection_->getConnection());
        if (u.countPesel(v, ownId) > 0)
            throw VKEPodmiotUnique("Naruszenie unikalności wartości pola", kPodmiotDBSource, fn, __LINE__, *this, 1, v);
    };
    // With NIP last, the operator is not asked to accept it when REGON or PESEL would be refused
    // anyway.
    if (reduced_) {
        regon();
        pesel();
        nip();
    } else {
        nip();
        regon();
        pesel();
    }
}

void PodmiotDB::applyUpdates() {
    if (!isChanging()) return;
    // Pending edits are posted first so that the checks see what was typed.
    for (data::ClientDataSet* ds : {&dm_->cdsAdresy(), &dm_->cdsDetail(), &dm_->cdsMain()})
        if (ds->State() == data::DataSetState::dsEdit || ds->State() == data::DataSetState::dsInsert) ds->Post();
    try {
        checkIfNumbersAreUnique();
    } catch (...) {
        dm_->edit();  // the operator corrects the number and saves again
        throw;
    }
    try {
        dm_->applyUpdates();
    } catch (const std::exception& e) {
        // Puts the data back in edit mode for another try. A failure of edit itself is swallowed
        // so that the save error is the one thrown; state_ keeps its changing letter, so
        // applyUpdates can be called again.
        try {
            dm_->edit();
        } catch (...) {
        }
        throw VKEPodmiotApply("Błąd podczas próby utrwalenia zmian w Nomaris", kPodmiotDBSource, "PodmiotDB::applyUpdates",
                              __LINE__, *this, e);
    }
    state_ = 'B';
}

void PodmiotDB::cancelUpdates() {
    if (!isOpen()) return;
    dm_->cancelUpdates();
    state_ = 'B';
}

void PodmiotDB::erase(const mng::PodmiotID& id) {
    open(id);
    checkIfEmpty();
    try {
        dm_->erase();
        // D makes isChanging() true; without it applyUpdates would return before saving the
        // deletion.
        state_ = 'D';
    } catch (const std::exception& e) {
        close();
        throw VKEPodmiotDB("Błąd podczas usunięcia danych osobowych", kPodmiotDBSource, "PodmiotDB::erase", __LINE__, *this, e);
    }
    // Outside the try, so a failed save arrives as VKEPodmiotApply and not as the general erase
    // error.
    applyUpdates();
}

Podmiot PodmiotDB::getPodmiot() const {
    if (!isOpen()) return Podmiot();
    return Podmiot(dm_->cdsMain(), dm_->cdsAdresy(), &dm_->cdsDetail());
}

mng::PodmiotID PodmiotDB::getPodmiotID() const { return dm_->getPodmiotID(); }
char PodmiotDB::getKind() const { return dm_->getKind(); }
mng::User PodmiotDB::getOwner() const { return dm_->getOwner(); }
mng::User PodmiotDB::getAddressOwner() const { return dm_->getAddressOwner(); }

// Passes when the connection does not check owners, when the record has no valid owner, or when
// the owner's id equals that of the connected user.
bool PodmiotDB::ownerOk(const mng::User& owner) const {
    if (!connection_->isOwnerCheck()) return true;
    if (!owner.isValid()) return true;
    return owner.getID() == connection_->getUser().getID();
}

bool PodmiotDB::isOwnerOk() const { return ownerOk(getOwner()); }
bool PodmiotDB::isAddressOwnerOk() const { return ownerOk(getAddressOwner()); }

data::DataSet* PodmiotDB::getDataSet(int index) const {
    switch (index) {
        case 0: return &dm_->cdsMain();
        case 1: return &dm_->cdsDetail();
        case 2: return &dm_->cdsAdresy();
        default: return nullptr;
    }
}

void PodmiotDB::bindDataSource(int index, data::DataSource& source) const { source.SetDataSet(getDataSet(index)); }

// The index is checked here because getDataSet answers an unknown one with null; index 3, for
// example, throws.
data::Field& PodmiotDB::fieldByName(int index, const std::string& name) const {
    data::DataSet* ds = getDataSet(index);
    if (!ds)
        throw VKExceptionNM("Nieznany zbiór danych podmiotu", kPodmiotDBSource, "PodmiotDB::fieldByName", __LINE__,
                            "Indeks zbioru: " + std::to_string(index));
    return ds->FieldByName(name);
}

}  // namespace nms
