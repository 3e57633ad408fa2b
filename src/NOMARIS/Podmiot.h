/*
 * Forwards reads to a person and an address held in one reference-counted Data block. Constness
 * covers the handle and not the block, so a const Podmiot still gives write access; set binds the
 * handle to a new block. Access by person kind is checked at run time, and a mismatch throws
 * VKEPodmiot, which carries a handle of its own.
 */
#pragma once
// The entity handle: one person object and one address, shared by the handle's copies
// (changes through getOsoba/getAdres are seen by every copy); the entity exception.
#include <memory>
#include <string>

#include "NOMARIS/Adres.h"
#include "NOMARIS/Osoba.h"
#include "manager/db/RefHandle.h"
#include "manager/config/VKException.h"
#include "manager/user/PodmiotID.h"

namespace nms {

class Messenger;

class Podmiot {
public:
    // The shared block. It owns the person, and the unique_ptr member makes it impossible to copy
    // by accident.
    struct Data {
        Data(Osoba* o, const Adres& a) : osoba(o), adres(a) {}
        std::unique_ptr<Osoba> osoba;
        Adres adres;
    };

    // Holds a new OsobaGlw rather than nothing, so the getters can be called on a default handle.
    Podmiot();
    // Clones osoba, so later changes to the caller's object don't show here.
    Podmiot(const Osoba& osoba, const Adres& adres);
    // Takes ownership of osoba, which must come from new; passing the object instead of its
    // address picks the cloning overload above.
    Podmiot(Osoba* osoba, const Adres& adres);
    explicit Podmiot(const Messenger& criteria);
    Podmiot(data::DataSet& main, data::DataSet& address, data::DataSet* detail);

    void set(Osoba* osoba, const Adres& adres);

    // Looks at the person's id alone; the address may still have none.
    bool isDefined() const { return data_->osoba->getId().isDefined(); }
    mng::PodmiotID getPodmiotID() const {
        return mng::PodmiotID(data_->osoba->getId().getValue(), data_->adres.getId().getValue());
    }
    OsobaID getOsobaId() const { return data_->osoba->getId(); }
    AdresID getAdresId() const { return data_->adres.getId(); }

    mng::dbString getNip() const { return data_->osoba->getNip(); }
    mng::dbString getRegon() const { return data_->osoba->getRegon(); }
    mng::dbString getPkd() const { return data_->osoba->getPkd(); }
    mng::dbString getTelefon() const { return data_->osoba->getTelefon(); }
    mng::dbString getEmail() const { return data_->osoba->getEmail(); }
    mng::dbString getUs() const { return data_->osoba->getUs(); }
    RachunekBankowy getRachunekBankowy() const { return data_->osoba->getRachunekBankowy(); }
    std::string getNazwa() const { return data_->osoba->getNazwa(); }
    std::string getNumer() const { return data_->osoba->getNumer(); }
    char getRodzaj() const { return data_->osoba->getRodzaj(); }
    char getRodzajObslugiwany() const { return data_->osoba->getRodzajObslugiwany(); }

    mng::dbString getKraj() const { return data_->adres.getKraj(); }
    mng::dbString getWojewodztwo() const { return data_->adres.getWojewodztwo(); }
    mng::dbString getPowiat() const { return data_->adres.getPowiat(); }
    mng::dbString getGmina() const { return data_->adres.getGmina(); }
    mng::dbString getMiasto() const { return data_->adres.getMiasto(); }
    mng::dbString getUlica() const { return data_->adres.getUlica(); }
    mng::dbString getDom() const { return data_->adres.getDom(); }
    mng::dbString getLokal() const { return data_->adres.getLokal(); }
    mng::dbString getKod() const { return data_->adres.getKod(); }
    mng::dbString getPoczta() const { return data_->adres.getPoczta(); }
    mng::dbString getTypUlicy() const { return data_->adres.getTypUlicy(); }
    std::string getAdresText(bool withPostOffice) const { return data_->adres.getAdresText(withPostOffice); }

    Osoba& getOsoba() const { return *data_->osoba; }
    Adres& getAdres() const { return data_->adres; }
    OsobaFiz& getOsobaFiz() const { return cast<OsobaFiz>(); }
    OsobaPrw& getOsobaPrw() const { return cast<OsobaPrw>(); }
    OsobaMlz& getOsobaMlz() const { return cast<OsobaMlz>(); }
    OsobaGlw& getOsobaGlw() const { return cast<OsobaGlw>(); }
    // Defined outside the template because it throws VKEPodmiot, which is complete only further
    // down.
    [[noreturn]] void throwBadCast() const;

    void save(data::DataSet& main, data::DataSet& address, data::DataSet* detail) const;
    // The "Podmiot" element, owned by the caller; null when building failed.
    std::unique_ptr<xmlLib::XMLSequence> toXML() const;
    int useCount() const { return data_.useCount(); }

private:
    template <class T>
    T& cast() const {
        // The current object decides: after set replaces the person, a cast that worked before can
        // throw, and references got earlier are valid only while some other handle keeps the old
        // Data.
        T* t = dynamic_cast<T*>(data_->osoba.get());
        if (!t) throwBadCast();
        return *t;
    }
    mng::RefHandle<Data> data_;
};

// Keeps a handle and not a snapshot: the entity lives at least as long as the exception, and
// getDescription reads its name at the time of the call.
class VKEPodmiot : public mng::VKException {
public:
    VKEPodmiot(std::string message, std::string sourceFile, std::string function, int line, const Podmiot& podmiot,
               std::string description = {})
        : mng::VKException(std::move(message), std::move(sourceFile), std::move(function), line),
          podmiot_(podmiot), description_(std::move(description)) {}
    std::string className() const override { return "VKEPodmiot"; }
    std::string getDescription() const override;
    void addXMLAttributes(xmlLib::XMLSequence& element) const override;
    const Podmiot& getPodmiot() const { return podmiot_; }

private:
    Podmiot podmiot_;
    std::string description_;
};

}  // namespace nms
