/*
 * Holds one person in memory as a common base with four kinds behind it, told apart by a letter.
 * Objects are made empty, from search criteria or from datasets; callers then use the base
 * interface, while load(), save() and clear() reach the kind's fields through the virtual detail
 * methods. The factories and clone() give raw pointers that the caller owns. Search criteria and
 * loaded data share the same fields, so one class serves both to ask and to hold the answer. A
 * couple contains two spouse records, each a full natural person.
 */
#pragma once
// The in-memory model of one register person: the common data of NM_MAIN with the
// loading and saving against datasets, and its kinds (natural person, legal person,
// married couple, main data only); the person id value and the builder by kind letter.
#include <memory>
#include <string>

#include "NOMARIS/Adres.h"
#include "NOMARIS/NmDefs.h"
#include "NOMARIS/RachunekBankowy.h"
#include "manager/db/DbAdapters.h"
#include "xml/XMLSequence.h"

namespace data {
class DataSet;
}
namespace mng {
class Query;
}
namespace xmlLib {
class XMLSequence;
}

// A person id: above 0, -1 undefined.
class OsobaID {
public:
    OsobaID() = default;
    // Explicit, so that a bare int isn't taken for a person id by accident.
    explicit OsobaID(int id) { set(id); }
    // Keeps the rule that id_ is either above 0 or exactly -1: set(0) and set(-5) both store -1,
    // so isDefined() and operator== need just one comparison.
    void set(int id) { id_ = id > 0 ? id : -1; }
    bool isDefined() const { return id_ != -1; }
    int getValue() const { return id_; }
    int toInt() const { return id_; }
    std::string toString(const std::string& prefix = {}) const;
    // Two undefined ids compare equal; check isDefined() before taking a match for the same
    // person.
    friend bool operator==(const OsobaID& a, const OsobaID& b) { return a.id_ == b.id_; }

private:
    int id_ = -1;
};

namespace nms {

class Messenger;

class Osoba {
public:
    // Needed because the factories hand out the kinds as Osoba*, and owners delete them through
    // it.
    virtual ~Osoba() = default;

    virtual std::string getNazwa() const = 0;
    virtual std::string getNumer() const = 0;
    virtual char getRodzaj() const = 0;
    // The kind whose detail data the object can load and save. It can differ from getRodzaj() just
    // for OsobaGlw: after loading a row with P this gives N and getRodzaj() gives P.
    virtual char getRodzajObslugiwany() const = 0;
    // This person's search conditions (qualified columns); true when one was added.
    virtual bool addConditions(mng::Query* query) const = 0;
    // Each concrete class has to override this; an inherited version would copy only the parent's
    // part. The caller deletes the copy.
    virtual Osoba* clone() const = 0;
    virtual std::unique_ptr<xmlLib::XMLSequence> toXML() const = 0;
    virtual void clearDetail() = 0;
    // load() passes the main dataset for OsobaGlw and the detail dataset for the others. Called
    // alone, this leaves the id and the common fields unchanged.
    virtual void loadDetail(data::DataSet& dataSet) = 0;
    virtual void saveDetail(data::DataSet& dataSet) const = 0;

    // Raises VKExceptionNM for a letter other than F, M, N and P.
    static Osoba* create(char rodzaj);
    static Osoba* create(const Messenger& criteria);
    // The kind named by RODZAJ_OSB of the main row (N without a detail dataset), loaded.
    static Osoba* create(data::DataSet& main, data::DataSet* detail);

    // For kinds F, P and M the detail may be null here but not in save().
    void load(data::DataSet& main, data::DataSet* detail);
    void save(data::DataSet& main, data::DataSet* detail) const;
    void clear();

    // A reference into this object, valid while it lives; the text and date getters below return
    // copies.
    const OsobaID& getId() const { return id_; }
    mng::dbString getNip() const { return nip_; }
    mng::dbString getKodKraju() const { return kodKraju_; }
    mng::dbString getRegon() const { return regon_; }
    mng::dbString getPkd() const { return pkd_; }
    mng::dbString getTelefon() const { return telefon_; }
    mng::dbString getEmail() const { return email_; }
    mng::dbDateTime getDataUdp() const { return dataUdp_; }
    mng::dbString getUs() const { return us_; }
    RachunekBankowy getRachunekBankowy() const { return rachunek_; }
    mng::dbString getRejOperator() const { return rejOperator_; }
    mng::dbDateTime getRejData() const { return rejData_; }
    mng::dbString getChgOperator() const { return chgOperator_; }
    mng::dbDateTime getChgData() const { return chgData_; }
    Defines::ZrodloDanych getZrodlo() const { return zrodlo_; }

    void setId(const OsobaID& id) { id_ = id; }
    void setNip(const std::string& v) { nip_.set(v); }
    void setRegon(const std::string& v) { regon_.set(v); }
    void setPkd(const std::string& v) { pkd_.set(v); }
    void setTelefon(const std::string& v) { telefon_.set(v); }
    void setEmail(const std::string& v) { email_.set(v); }
    void setRachunekBankowy(const RachunekBankowy& v) { rachunek_ = v; }

protected:
    // Has to be spelled out, since the constructors declared below suppress the implicit one that
    // the kinds' default constructors need.
    Osoba() = default;
    explicit Osoba(const Messenger& criteria);
    // Protected, but the kinds' copy constructors can use it, and clone() depends on those to copy
    // the private common fields.
    Osoba(const Osoba&) = default;
    // The common attributes before and after the kind's own.
    void addHeadAttributes(xmlLib::XMLSequence& e) const;
    void addTailAttributes(xmlLib::XMLSequence& e) const;
    std::unique_ptr<xmlLib::XMLSequence> buildXML(const char* name) const;
    // OsobaGlw keeps this empty version, so its element holds the common attributes alone.
    virtual void addOwnAttributes(xmlLib::XMLSequence&) const {}

private:
    OsobaID id_;
    mng::dbString nip_, kodKraju_, regon_, pkd_, telefon_, email_;
    mng::dbDateTime dataUdp_;
    mng::dbString us_;
    RachunekBankowy rachunek_;
    // No setters exist for the registration and change data, the country code, DATA_UDP and US:
    // they come from load() or from copying another object.
    mng::dbString rejOperator_;
    mng::dbDateTime rejData_;
    mng::dbString chgOperator_;
    mng::dbDateTime chgData_;
    Defines::ZrodloDanych zrodlo_ = Defines::zdW;
};

// Main data only, or an entity without a kind.
class OsobaGlw : public Osoba {
public:
    OsobaGlw() = default;
    explicit OsobaGlw(const Messenger& criteria);
    std::string getNazwa() const override { return nazwa_; }
    std::string getNumer() const override { return numer_; }
    // The letter from the row, the criteria or setRodzaj(), not a fixed one as in the other kinds.
    char getRodzaj() const override { return rodzaj_; }
    char getRodzajObslugiwany() const override { return 'N'; }
    bool addConditions(mng::Query* query) const override;
    Osoba* clone() const override { return new OsobaGlw(*this); }
    std::unique_ptr<xmlLib::XMLSequence> toXML() const override { return buildXML("OsobaGlw"); }
    void clearDetail() override;
    void loadDetail(data::DataSet& ds) override;
    void saveDetail(data::DataSet& ds) const override;

    void setNazwa(const std::string& v) { nazwa_ = v; }
    void setRodzaj(char r) { rodzaj_ = r; }
    void setNumer(const std::string& v) { numer_ = v; }

private:
    std::string nazwa_;
    char rodzaj_ = 'N';
    std::string numer_;
};

class OsobaFiz : public Osoba {
public:
    OsobaFiz() = default;
    explicit OsobaFiz(const Messenger& criteria);
    // The blank is added without a check, so with an empty first name the text ends in a blank.
    std::string getNazwa() const override { return nazwisko_.text() + " " + imie_.text(); }
    std::string getNumer() const override { return pesel_.text(); }
    char getRodzaj() const override { return 'F'; }
    char getRodzajObslugiwany() const override { return 'F'; }
    bool addConditions(mng::Query* query) const override;
    Osoba* clone() const override { return new OsobaFiz(*this); }
    std::unique_ptr<xmlLib::XMLSequence> toXML() const override { return buildXML("OsobaFiz"); }
    void clearDetail() override;
    void loadDetail(data::DataSet& ds) override;
    void saveDetail(data::DataSet& ds) const override;

    mng::dbString getPesel() const { return pesel_; }
    mng::dbString getNazwisko() const { return nazwisko_; }
    mng::dbString getImie() const { return imie_; }
    mng::dbString getImieDrugie() const { return imieDrugie_; }
    mng::dbString getImieOjca() const { return imieOjca_; }
    mng::dbString getImieMatki() const { return imieMatki_; }
    mng::dbString getNrDowodu() const { return nrDowodu_; }
    mng::dbDateTime getDataUr() const { return dataUr_; }
    mng::dbString getMiejsceUr() const { return miejsceUr_; }
    mng::dbString getObywatelstwo() const { return obywatelstwo_; }
    mng::dbString getNazwiskoRodowe() const { return nzwRodowe_; }
    Defines::TypDokum getTypDok() const { return typDok_; }
    Defines::RodzajPlci getPlec() const { return plec_; }

    void setPesel(const std::string& v) { pesel_.set(v); }
    void setNazwisko(const std::string& v) { nazwisko_.set(v); }
    void setImie(const std::string& v) { imie_.set(v); }
    void setImieDrugie(const std::string& v) { imieDrugie_.set(v); }

private:
    void addOwnAttributes(xmlLib::XMLSequence& e) const override;
    mng::dbString pesel_, nazwisko_, imie_, imieDrugie_, imieOjca_, imieMatki_, nrDowodu_;
    mng::dbDateTime dataUr_;
    mng::dbString miejsceUr_, obywatelstwo_, nzwRodowe_;
    Defines::TypDokum typDok_ = Defines::tdBrak;
    Defines::RodzajPlci plec_ = Defines::rpBrak;
};

// A legal person, whose number is the REGON kept in the base class, so getNumer() needs no field
// of its own.
class OsobaPrw : public Osoba {
public:
    OsobaPrw() = default;
    explicit OsobaPrw(const Messenger& criteria);
    std::string getNazwa() const override { return nazwa_.text(); }
    std::string getNumer() const override { return getRegon().text(); }
    char getRodzaj() const override { return 'P'; }
    char getRodzajObslugiwany() const override { return 'P'; }
    bool addConditions(mng::Query* query) const override;
    Osoba* clone() const override { return new OsobaPrw(*this); }
    std::unique_ptr<xmlLib::XMLSequence> toXML() const override { return buildXML("OsobaPrw"); }
    void clearDetail() override;
    void loadDetail(data::DataSet& ds) override;
    void saveDetail(data::DataSet& ds) const override;

    mng::dbString getNazwaPln() const { return nazwa_; }
    mng::dbString getNazwaSkr() const { return nazwaSkr_; }
    mng::dbString getEkd() const { return ekd_; }
    mng::dbString getWww() const { return www_; }
    mng::dbString getKrs() const { return krs_; }
    mng::dbString getNazwaSadu() const { return sad_; }
    mng::dbInteger getIdKateg() const { return idKateg_; }

    void setNazwaPln(const std::string& v) { nazwa_.set(v); }
    void setNazwaSkr(const std::string& v) { nazwaSkr_.set(v); }

private:
    void addOwnAttributes(xmlLib::XMLSequence& e) const override;
    mng::dbString nazwa_, nazwaSkr_, ekd_, www_, krs_, sad_;
    mng::dbInteger idKateg_;
};

// A married couple: its own name and a record of each spouse (a natural person of the
// register with one of its addresses); the spouse ids are the records' person ids.
class OsobaMlz : public Osoba {
public:
    // One spouse, which reports kind F like its parent. The loading, saving and clear() inherited
    // from OsobaFiz don't reach adres_; setAdres() and clearAll() handle it.
    class Malzonek : public OsobaFiz {
    public:
        Malzonek() = default;
        // Overridden so that the copy keeps the address; the version of OsobaFiz would drop it.
        Osoba* clone() const override { return new Malzonek(*this); }
        // Takes every value of a natural person (the address is left as it is); raises,
        // keeping the record as it was, for no object or another kind.
        void setOsoba(const Osoba* osoba);
        const Adres& getAdres() const { return adres_; }
        void setAdres(const Adres& adres) { adres_ = adres; }
        void clearAll();

    private:
        Adres adres_;
    };

    OsobaMlz() = default;
    explicit OsobaMlz(const Messenger& criteria);
    std::string getNazwa() const override { return nazwa_.text(); }
    // A couple has no number of its own, so the text is always empty.
    std::string getNumer() const override { return {}; }
    char getRodzaj() const override { return 'M'; }
    char getRodzajObslugiwany() const override { return 'M'; }
    bool addConditions(mng::Query* query) const override;
    Osoba* clone() const override { return new OsobaMlz(*this); }
    std::unique_ptr<xmlLib::XMLSequence> toXML() const override { return buildXML("OsobaMlz"); }
    void clearDetail() override;
    void loadDetail(data::DataSet& ds) override;
    void saveDetail(data::DataSet& ds) const override;

    mng::dbString getNazwaMlz() const { return nazwa_; }
    // Same field as getNazwaMlz(); both return a dbString, which can carry NULL, while getNazwa()
    // gives plain text.
    mng::dbString getNazwaValue() const { return nazwa_; }
    const OsobaID& getMazId() const { return maz_.getId(); }
    const OsobaID& getZonaId() const { return zona_.getId(); }
    const Malzonek& getMaz() const { return maz_; }
    const Malzonek& getZona() const { return zona_; }
    void setNazwa(const std::string& v) { nazwa_.set(v); }
    void setNazwaValue(const mng::dbString& v) { nazwa_ = v; }
    // Changes the id alone: the names, PESEL and address in the record stay, so setMaz() is the
    // way to exchange the whole person.
    void setMazId(const OsobaID& v) { maz_.setId(v); }
    void setZonaId(const OsobaID& v) { zona_.setId(v); }
    // The spouse's data and one of its addresses; the address is not taken when the
    // person is refused.
    void setMaz(const Osoba* osoba, const Adres& adres);
    void setZona(const Osoba* osoba, const Adres& adres);

private:
    void addOwnAttributes(xmlLib::XMLSequence& e) const override;
    mng::dbString nazwa_;
    // Held by value, so cloning a couple copies both spouses with their addresses.
    Malzonek maz_, zona_;
};

namespace OsobaBuilder {
Osoba* create(char rodzaj);
Osoba* create(const Messenger& criteria);
}  // namespace OsobaBuilder

}  // namespace nms
