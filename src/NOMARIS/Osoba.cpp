/*
 * Moves a register person between memory, datasets and XML. The base class carries the common
 * columns and fixes the order of each operation: load() and save() check the kind first, handle
 * the common fields, then pass control to the kind's loadDetail() or saveDetail(). Kinds F, P and
 * M work with a second dataset, while OsobaGlw (N) reads and writes its few own fields on the main
 * row. buildXML() follows a similar pattern, with the kind's attributes between the common ones.
 * The builder at the end chooses the class by letter.
 */
#include "NOMARIS/Osoba.h"

#include "NOMARIS/Messenger.h"
#include "NOMARIS/QueriesMan.h"
#include "NOMARIS/VKExceptionNM.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "xml/XMLSequence.h"
#include "xml/attrs/AttributeDate.h"
#include "xml/attrs/AttributeDateTime.h"
#include "xml/attrs/AttributeInt.h"
#include "xml/attrs/AttributeStr.h"

// The blank is put in only after a prefix: id 7 gives "7", or "id 7" with the prefix "id"; an
// undefined id prints as -1.
std::string OsobaID::toString(const std::string& prefix) const {
    return prefix + (prefix.empty() ? "" : " ") + std::to_string(id_);
}

namespace nms {

namespace {

const char* kOsobaSource = "source\\nm_osoba_base";
const char* kSaveTitle = "Błąd podczas próby zapisania danych osobowych";

std::string kindText(data::DataSet& main) {
    data::Field& f = main.FieldByName("RODZAJ_OSB");
    return main.IsEmpty() || f.IsNull() ? std::string() : f.AsString();
}

std::string mismatchText(char handled, const std::string& stored) {
    return "Rodzaj danych osobowych obsługiwany przez obiekt: '" + std::string(1, handled) +
           "'\nRodzaj danych osobowych wczytany z bazy: '" + stored + "'";
}

void str(xmlLib::XMLSequence& e, const char* name, const mng::dbString& v) {
    e.addAttribute(new xmlLib::AttributeStr(name, v.text()));
}
void dateTime(xmlLib::XMLSequence& e, const char* name, const mng::dbDateTime& v) {
    e.addAttribute(new xmlLib::AttributeDateTime(name, v.isNull() ? 0.0 : v.value()));
}

}  // namespace

// --- Osoba ---------------------------------------------------------------------------------

Osoba::Osoba(const Messenger& m) {
    // Only the criteria common to the kinds are taken here; the kinds' constructors add the names
    // and numbers they need.
    nip_.set(m.getNip());
    regon_.set(m.getRegon());
    pkd_.set(m.getPkd());
}

Osoba* Osoba::create(char rodzaj) { return OsobaBuilder::create(rodzaj); }
Osoba* Osoba::create(const Messenger& m) { return OsobaBuilder::create(m); }

Osoba* Osoba::create(data::DataSet& main, data::DataSet* detail) {
    char kind = 'N';
    // Without a detail dataset the object stays an OsobaGlw, whatever letter the row holds. With
    // one, an unknown letter, a NULL or an empty main dataset also ends as N, so the builder isn't
    // handed a letter it refuses.
    if (detail) kind = Defines::toRodzajOsoby(kindText(main), Defines::roBrak);
    // Held by a unique_ptr because load() can raise; ownership goes to the caller only after a
    // complete load.
    std::unique_ptr<Osoba> o(OsobaBuilder::create(kind));
    o->load(main, detail);
    return o.release();
}

void Osoba::load(data::DataSet& main, data::DataSet* detail) {
    const char handled = getRodzajObslugiwany();
    // An OsobaGlw accepts a row of any kind; the others insist on their own letter before a field
    // is changed, so a load refused here keeps the old data. An empty main dataset counts as N: an
    // OsobaFiz raises on it, and only an OsobaGlw gets to the clear() below.
    if (handled != 'N') {
        const std::string stored = kindText(main);
        if (Defines::toRodzajOsoby(stored, Defines::roBrak) != handled)
            throw VKExceptionNM("Próba wczytania danych innego rodzaju, niż obsługiwany przez obiekt", kOsobaSource,
                                "Osoba::load", __LINE__, mismatchText(handled, stored));
    }
    if (main.IsEmpty()) {
        clear();
        return;
    }
    id_.set(main.FieldByName("ID_OSOBY").AsInteger());
    nip_.readFrom(main.FieldByName("NIP"));
    regon_.readFrom(main.FieldByName("REGON"));
    pkd_.readFrom(main.FieldByName("PKD"));
    telefon_.readFrom(main.FieldByName("TELEFON"));
    email_.readFrom(main.FieldByName("EMAIL"));
    dataUdp_.readFrom(main.FieldByName("DATA_UDP"));
    us_.readFrom(main.FieldByName("US"));
    rejOperator_.readFrom(main.FieldByName("REJ_OPERATOR"));
    rejData_.readFrom(main.FieldByName("REJ_DATA"));
    chgOperator_.readFrom(main.FieldByName("CHG_OPERATOR"));
    chgData_.readFrom(main.FieldByName("CHG_DATA"));
    // The columns looked up with FindField are optional in the dataset; when one is absent, the
    // field keeps the value it had before the load.
    if (data::Field* f = main.FindField("KOD_KRAJU")) kodKraju_.readFrom(*f);
    if (data::Field* f = main.FindField("CHG_KOD")) zrodlo_ = Defines::toZrodloDanych(f->AsString(), Defines::zdW);
    if (main.FindField("RB_NUMER") && main.FindField("RB_LK")) rachunek_.load(main, "RB_NUMER", "RB_LK");
    // OsobaGlw finds its own fields in the main row, so a detail dataset passed to it is ignored.
    // For the other kinds a null detail leaves the kind's own fields as they were.
    if (handled == 'N')
        loadDetail(main);
    else if (detail)
        loadDetail(*detail);
}

// The checks all come before the first write, so a save refused by them changes no field. Kinds F,
// P and M don't write RODZAJ_OSB; the main row must already carry their letter, for example F for
// an OsobaFiz.
void Osoba::save(data::DataSet& main, data::DataSet* detail) const {
    const char handled = getRodzajObslugiwany();
    // The line comes as a parameter because __LINE__ inside the lambda would be the lambda's own.
    auto fail = [](const std::string& d, int line) {
        throw VKExceptionNM(kSaveTitle, kOsobaSource, "Osoba::save", line, d);
    };
    if (handled != 'N' && !detail) fail("Zbiór z danymi szczegółowymi jest nieokreślony", __LINE__);
    if (handled != 'N') {
        const std::string stored = kindText(main);
        if (Defines::toRodzajOsoby(stored, Defines::roBrak) != handled) fail(mismatchText(handled, stored), __LINE__);
    }
    // Only an OsobaGlw gets here with an empty main dataset; the other kinds have already failed
    // on the kind check, where an empty dataset reads as N.
    if (main.IsEmpty()) fail("Zbiór z głównymi danymi jest pusty", __LINE__);
    if (handled != 'N' && detail->IsEmpty()) fail("Zbiór z danymi szczegółowymi jest pusty", __LINE__);
    try {
        // The id has to be set before saving: an undefined one is written as -1.
        main.FieldByName("ID_OSOBY").SetAsInteger(id_.getValue());
        nip_.writeTo(main.FieldByName("NIP"));
        regon_.writeTo(main.FieldByName("REGON"));
        pkd_.writeTo(main.FieldByName("PKD"));
        telefon_.writeTo(main.FieldByName("TELEFON"));
        email_.writeTo(main.FieldByName("EMAIL"));
        dataUdp_.writeTo(main.FieldByName("DATA_UDP"));
        us_.writeTo(main.FieldByName("US"));
        rejOperator_.writeTo(main.FieldByName("REJ_OPERATOR"));
        rejData_.writeTo(main.FieldByName("REJ_DATA"));
        chgOperator_.writeTo(main.FieldByName("CHG_OPERATOR"));
        chgData_.writeTo(main.FieldByName("CHG_DATA"));
        if (data::Field* f = main.FindField("KOD_KRAJU")) kodKraju_.writeTo(*f);
        if (data::Field* f = main.FindField("CHG_KOD")) f->SetAsString(Defines::letterText(zrodlo_));
        if (main.FindField("RB_NUMER") && main.FindField("RB_LK")) rachunek_.save(main, "RB_NUMER", "RB_LK");
        if (handled == 'N')
            saveDetail(main);
        else
            saveDetail(*detail);
    } catch (const std::exception& e) {
        // Raised again as a VKExceptionNM that carries the original text; the handler below
        // doesn't see it, since handlers of one try block don't catch each other's exceptions.
        // Fields set before the failure are not restored here.
        fail(e.what(), __LINE__);
    } catch (...) {
        fail("Nieznany rodzaj błędu", __LINE__);
    }
}

void Osoba::clear() {
    id_ = OsobaID();
    nip_.setNull();
    kodKraju_.setNull();
    regon_.setNull();
    pkd_.setNull();
    telefon_.setNull();
    email_.setNull();
    dataUdp_.setNull();
    us_.setNull();
    rachunek_.clear();
    rejOperator_.setNull();
    rejData_.setNull();
    chgOperator_.setNull();
    chgData_.setNull();
    zrodlo_ = Defines::zdW;
    // Virtual, so the kind's own fields are reset too; for an OsobaMlz this also empties both
    // spouses.
    clearDetail();
}

void Osoba::addHeadAttributes(xmlLib::XMLSequence& e) const {
    e.addAttribute(new xmlLib::AttributeInt("ident", id_.getValue()));
    // Takes getRodzaj() and not the handled kind: an OsobaGlw loaded from a legal person's row
    // writes P here.
    e.addAttribute(new xmlLib::AttributeStr("rodzaj", Defines::letterText(getRodzaj())));
    str(e, "nip", nip_);
    str(e, "regon", regon_);
}

void Osoba::addTailAttributes(xmlLib::XMLSequence& e) const {
    str(e, "pkd", pkd_);
    str(e, "telefon", telefon_);
    str(e, "email", email_);
    dateTime(e, "dataWglądu", dataUdp_);
    str(e, "us", us_);
    e.addAttribute(new xmlLib::AttributeStr("rachunekBankowy", rachunek_.toText(" ", true)));
    str(e, "rejOperator", rejOperator_);
    dateTime(e, "rejData", rejData_);
    str(e, "modOperator", chgOperator_);
    dateTime(e, "modData", chgData_);
}

// Adds the common head, the kind's own attributes and the common tail in this order. An exception
// on the way is swallowed and the half-built element freed, so callers have to check for null.
std::unique_ptr<xmlLib::XMLSequence> Osoba::buildXML(const char* name) const {
    try {
        auto e = std::make_unique<xmlLib::XMLSequence>(name, 0, -1);
        addHeadAttributes(*e);
        addOwnAttributes(*e);
        addTailAttributes(*e);
        return e;
    } catch (...) {
        return nullptr;
    }
}

// --- OsobaGlw ------------------------------------------------------------------------------

OsobaGlw::OsobaGlw(const Messenger& m) : Osoba(m) {
    nazwa_ = m.getNazwa();
    rodzaj_ = m.getRodzaj();
    numer_ = m.getPesel();
}

// The query is dereferenced here and in the other kinds' versions, so a null pointer isn't
// allowed.
bool OsobaGlw::addConditions(mng::Query* q) const { return QueriesMan::addMainQuery(*q, *this, false, true); }

void OsobaGlw::clearDetail() {
    nazwa_.clear();
    numer_.clear();
    rodzaj_ = 'N';
}

void OsobaGlw::loadDetail(data::DataSet& ds) {
    nazwa_ = ds.FieldByName("NAZWA").AsString();
    rodzaj_ = Defines::toRodzajOsoby(ds.FieldByName("RODZAJ_OSB").AsString(), Defines::roBrak);
    // No number is read from the main row, so the one left from the search criteria or setNumer()
    // is dropped rather than kept beside another person's name.
    numer_.clear();
}

void OsobaGlw::saveDetail(data::DataSet& ds) const {
    ds.FieldByName("NAZWA").SetAsString(nazwa_);
    ds.FieldByName("RODZAJ_OSB").SetAsString(Defines::letterText(rodzaj_));
}

// --- OsobaFiz ------------------------------------------------------------------------------

OsobaFiz::OsobaFiz(const Messenger& m) : Osoba(m) {
    pesel_.set(m.getPesel());
    nazwisko_.set(m.getNazwa());
    imie_.set(m.getImie());
}

bool OsobaFiz::addConditions(mng::Query* q) const { return QueriesMan::addFizQuery(*q, *this, true); }

void OsobaFiz::clearDetail() {
    // A new text field of this kind has to join this list as well as loadDetail(), saveDetail()
    // and addOwnAttributes(); otherwise a reset object would keep the old person's value.
    for (mng::dbString* s : {&pesel_, &nazwisko_, &imie_, &imieDrugie_, &imieOjca_, &imieMatki_, &nrDowodu_,
                             &miejsceUr_, &obywatelstwo_, &nzwRodowe_})
        s->setNull();
    dataUr_.setNull();
    typDok_ = Defines::tdBrak;
    plec_ = Defines::rpBrak;
}

void OsobaFiz::loadDetail(data::DataSet& ds) {
    pesel_.readFrom(ds.FieldByName("PESEL"));
    nazwisko_.readFrom(ds.FieldByName("NAZWISKO"));
    imie_.readFrom(ds.FieldByName("IMIE"));
    imieDrugie_.readFrom(ds.FieldByName("IMIE_DRUGIE"));
    imieOjca_.readFrom(ds.FieldByName("IMIE_OJCA"));
    imieMatki_.readFrom(ds.FieldByName("IMIE_MATKI"));
    nrDowodu_.readFrom(ds.FieldByName("NR_DOWODU"));
    dataUr_.readFrom(ds.FieldByName("DATA_UR"));
    miejsceUr_.readFrom(ds.FieldByName("MIEJSCE_UR"));
    obywatelstwo_.readFrom(ds.FieldByName("OBYWATELSTWO"));
    nzwRodowe_.readFrom(ds.FieldByName("NZW_RODOWE"));
    typDok_ = Defines::toTypDokum(ds.FieldByName("TYP_DOK").AsString(), Defines::tdBrak);
    plec_ = Defines::toRodzajPlci(ds.FieldByName("PLEC").AsString(), Defines::rpBrak);
}

void OsobaFiz::saveDetail(data::DataSet& ds) const {
    pesel_.writeTo(ds.FieldByName("PESEL"));
    nazwisko_.writeTo(ds.FieldByName("NAZWISKO"));
    imie_.writeTo(ds.FieldByName("IMIE"));
    imieDrugie_.writeTo(ds.FieldByName("IMIE_DRUGIE"));
    imieOjca_.writeTo(ds.FieldByName("IMIE_OJCA"));
    imieMatki_.writeTo(ds.FieldByName("IMIE_MATKI"));
    nrDowodu_.writeTo(ds.FieldByName("NR_DOWODU"));
    dataUr_.writeTo(ds.FieldByName("DATA_UR"));
    miejsceUr_.writeTo(ds.FieldByName("MIEJSCE_UR"));
    obywatelstwo_.writeTo(ds.FieldByName("OBYWATELSTWO"));
    nzwRodowe_.writeTo(ds.FieldByName("NZW_RODOWE"));
    data::Field& typ = ds.FieldByName("TYP_DOK");
    // The none code N isn't stored but becomes NULL. Loading an unknown letter, say X, gives
    // tdBrak, so saving the record again clears the column.
    if (typDok_ == Defines::tdBrak) typ.Clear(); else typ.SetAsString(Defines::letterText(typDok_));
    data::Field& plec = ds.FieldByName("PLEC");
    if (plec_ == Defines::rpBrak) plec.Clear(); else plec.SetAsString(Defines::letterText(plec_));
}

void OsobaFiz::addOwnAttributes(xmlLib::XMLSequence& e) const {
    str(e, "pesel", pesel_);
    str(e, "nazwisko", nazwisko_);
    str(e, "imie", imie_);
    str(e, "imDrugie", imieDrugie_);
    str(e, "imOjca", imieOjca_);
    str(e, "imMatki", imieMatki_);
    str(e, "numerDok", nrDowodu_);
    // Unlike in the dataset, a missing document type goes out as the letter N; plec below does the
    // same.
    e.addAttribute(new xmlLib::AttributeStr("typDok", Defines::letterText(typDok_)));
    e.addAttribute(new xmlLib::AttributeDate("dataUr", dataUr_.isNull() ? 0.0 : dataUr_.value()));
    str(e, "miejsceUr", miejsceUr_);
    str(e, "obywatelstwo", obywatelstwo_);
    str(e, "nazwiskoRodowe", nzwRodowe_);
    e.addAttribute(new xmlLib::AttributeStr("plec", Defines::letterText(plec_)));
}

// --- OsobaPrw ------------------------------------------------------------------------------

OsobaPrw::OsobaPrw(const Messenger& m) : Osoba(m) {
    nazwa_.set(m.getNazwa());
    // The criteria have no separate text for the short name; it travels in the first-name text.
    nazwaSkr_.set(m.getImie());
}

bool OsobaPrw::addConditions(mng::Query* q) const { return QueriesMan::addPrwQuery(*q, *this, true); }

void OsobaPrw::clearDetail() {
    for (mng::dbString* s : {&nazwa_, &nazwaSkr_, &ekd_, &www_, &krs_, &sad_}) s->setNull();
    idKateg_.setNull();
}

void OsobaPrw::loadDetail(data::DataSet& ds) {
    nazwa_.readFrom(ds.FieldByName("NAZWA"));
    nazwaSkr_.readFrom(ds.FieldByName("NAZWA_SKR"));
    ekd_.readFrom(ds.FieldByName("EKD"));
    www_.readFrom(ds.FieldByName("WWW"));
    krs_.readFrom(ds.FieldByName("NUMER_KRS"));
    sad_.readFrom(ds.FieldByName("NAZWA_SADU"));
    idKateg_.readFrom(ds.FieldByName("ID_KATEG"));
}

void OsobaPrw::saveDetail(data::DataSet& ds) const {
    nazwa_.writeTo(ds.FieldByName("NAZWA"));
    nazwaSkr_.writeTo(ds.FieldByName("NAZWA_SKR"));
    ekd_.writeTo(ds.FieldByName("EKD"));
    www_.writeTo(ds.FieldByName("WWW"));
    krs_.writeTo(ds.FieldByName("NUMER_KRS"));
    sad_.writeTo(ds.FieldByName("NAZWA_SADU"));
    idKateg_.writeTo(ds.FieldByName("ID_KATEG"));
}

void OsobaPrw::addOwnAttributes(xmlLib::XMLSequence& e) const {
    str(e, "nazwaPln", nazwa_);
    str(e, "skrot", nazwaSkr_);
    str(e, "ekd", ekd_);
    str(e, "www", www_);
    str(e, "krs", krs_);
    str(e, "sad", sad_);
    e.addAttribute(new xmlLib::AttributeInt("formaPrw", idKateg_.isNull() ? 0 : idKateg_.value()));
}

// --- OsobaMlz ------------------------------------------------------------------------------

OsobaMlz::OsobaMlz(const Messenger& m) : Osoba(m) { nazwa_.set(m.getNazwa()); }

bool OsobaMlz::addConditions(mng::Query* q) const { return QueriesMan::addMlzQuery(*q, *this, true); }

void OsobaMlz::clearDetail() {
    nazwa_.setNull();
    maz_.clearAll();
    zona_.clearAll();
}

void OsobaMlz::loadDetail(data::DataSet& ds) {
    nazwa_.readFrom(ds.FieldByName("NAZWA"));
    // Only the ids come with the couple's row; the spouses' names and addresses have to be filled
    // through setMaz() and setZona(). A column holding 0 gives an undefined id, as OsobaID turns
    // values below 1 into -1.
    maz_.setId(OsobaID(ds.FieldByName("ID_OSOBY_X").AsInteger()));
    zona_.setId(OsobaID(ds.FieldByName("ID_OSOBY_Y").AsInteger()));
}

void OsobaMlz::saveDetail(data::DataSet& ds) const {
    nazwa_.writeTo(ds.FieldByName("NAZWA"));
    ds.FieldByName("ID_OSOBY_X").SetAsInteger(maz_.getId().getValue());
    ds.FieldByName("ID_OSOBY_Y").SetAsInteger(zona_.getId().getValue());
}

void OsobaMlz::setMaz(const Osoba* osoba, const Adres& adres) {
    // setOsoba() raises for a wrong person, so it has to come first: the record then keeps its
    // earlier address along with its earlier person.
    maz_.setOsoba(osoba);
    maz_.setAdres(adres);
}

void OsobaMlz::setZona(const Osoba* osoba, const Adres& adres) {
    zona_.setOsoba(osoba);
    zona_.setAdres(adres);
}

void OsobaMlz::Malzonek::setOsoba(const Osoba* osoba) {
    const char* title = "Błąd podczas określania danych osobowych małżonka";
    if (!osoba)
        throw VKExceptionNM(title, "source\\nm_osoba_mlz", "OsobaMlz::Malzonek::setOsoba", 95,
                            "Przekazany obiekt ma wartość NULL");
    // The cast and not the kind letter decides, so another spouse record passes too, being derived
    // from OsobaFiz. In the message below the kind is empty for an OsobaGlw, because N has no
    // caption.
    const auto* fiz = dynamic_cast<const OsobaFiz*>(osoba);
    if (!fiz)
        throw VKExceptionNM(title, "source\\nm_osoba_mlz", "OsobaMlz::Malzonek::setOsoba", 95,
                            "Przekazany obiekt nie dotyczy osoby fizycznej (id: " +
                                std::to_string(osoba->getId().getValue()) +
                                ", rodzaj: " + Defines::rodzajOsobyText(osoba->getRodzajObslugiwany()) + ")");
    // Assigning through the OsobaFiz part copies the id and the common and own fields of the
    // person but can't touch adres_.
    static_cast<OsobaFiz&>(*this) = *fiz;
}

void OsobaMlz::Malzonek::clearAll() {
    clear();
    adres_.clear();
}

void OsobaMlz::addOwnAttributes(xmlLib::XMLSequence& e) const {
    str(e, "nazwa", nazwa_);
    e.addAttribute(new xmlLib::AttributeInt("mazId", maz_.getId().getValue()));
    e.addAttribute(new xmlLib::AttributeInt("zonaId", zona_.getId().getValue()));
}

// --- builder -------------------------------------------------------------------------------

namespace OsobaBuilder {

namespace {
// Marked noreturn so that the default branches, which return no value, are valid ends of create().
[[noreturn]] void unknown(int line) {
    throw VKExceptionNM("OsobaBuilder::create() - nieznany rodzaj osoby", "source\\impl\\nm_osoba_builder",
                        "OsobaBuilder::create", line);
}
}  // namespace

// The letter must match exactly: a lower-case f raises here, whereas toRodzajOsoby() would give
// its default. The new object belongs to the caller.
Osoba* create(char rodzaj) {
    switch (rodzaj) {
        case 'F': return new OsobaFiz();
        case 'M': return new OsobaMlz();
        case 'N': return new OsobaGlw();
        case 'P': return new OsobaPrw();
        default: unknown(__LINE__);
    }
}

Osoba* create(const Messenger& m) {
    switch (m.getRodzaj()) {
        case 'F': return new OsobaFiz(m);
        case 'M': return new OsobaMlz(m);
        case 'N': return new OsobaGlw(m);
        case 'P': return new OsobaPrw(m);
        default: unknown(__LINE__);
    }
}

}  // namespace OsobaBuilder

}  // namespace nms
