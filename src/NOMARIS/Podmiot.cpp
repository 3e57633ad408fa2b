/*
 * Builds the entity from search criteria, data sets or a ready person and address, and writes it
 * back to data sets or to XML. The construction paths all end in one Data block behind data_.
 * VKEPodmiot may have to report on an entity that is itself unreadable, so toXML and
 * getDescription turn failures into null or a fallback text.
 */
#include "NOMARIS/Podmiot.h"

#include "NOMARIS/Messenger.h"
#include "xml/XMLSequence.h"

namespace nms {

Podmiot::Podmiot() : data_(new OsobaGlw(), Adres()) {}

Podmiot::Podmiot(const Osoba& osoba, const Adres& adres) : data_(osoba.clone(), adres) {}

Podmiot::Podmiot(Osoba* osoba, const Adres& adres) : data_(nullptr) { set(osoba, adres); }

Podmiot::Podmiot(const Messenger& m) : data_(OsobaBuilder::create(m), Adres(m)) {}

Podmiot::Podmiot(data::DataSet& main, data::DataSet& address, data::DataSet* detail) : data_(nullptr) {
    std::unique_ptr<Osoba> o(Osoba::create(main, detail));
    Adres a(address);
    data_ = mng::RefHandle<Data>(o.release(), a);
}

// Takes ownership of osoba. The handle moves to a new Data, so copies made earlier keep the old
// person and address.
void Podmiot::set(Osoba* osoba, const Adres& adres) {
    std::unique_ptr<Osoba> owned(osoba);
    mng::RefHandle<Data> fresh(nullptr);
    fresh = mng::RefHandle<Data>(owned.get(), adres);
    owned.release();
    data_ = fresh;
}

void Podmiot::throwBadCast() const {
    throw VKEPodmiot("Próba przekształcenia podmiotu na rodzaj osoby niezgodny z bieżącymi danymi",
                     "source\\nm_podmiot", "Podmiot::throwBadCast", __LINE__, *this);
}

void Podmiot::save(data::DataSet& main, data::DataSet& address, data::DataSet* detail) const {
    data_->osoba->save(main, detail);
    data_->adres.save(address);
}

// A partial element is never returned: a null child or any exception gives null, and VKEPodmiot
// then just omits the entity.
std::unique_ptr<xmlLib::XMLSequence> Podmiot::toXML() const {
    try {
        auto e = std::make_unique<xmlLib::XMLSequence>("Podmiot", 1, -1);
        auto osoba = std::make_unique<xmlLib::XMLSequence>("Osoba", 0, -1);
        auto person = data_->osoba->toXML();
        if (!person) return nullptr;
        osoba->addElement(person.release());
        e->addElement(osoba.release());
        auto adres = data_->adres.toXML();
        if (!adres) return nullptr;
        e->addElement(adres.release());
        return e;
    } catch (...) {
        return nullptr;
    }
}

// Runs while an error is being reported, so a throw from the entity gives the fallback text and
// description_ is still appended.
std::string VKEPodmiot::getDescription() const {
    std::string s;
    try {
        s = podmiot_.isDefined() ? "Nazwa podmiotu: '" + podmiot_.getNazwa() + "'" : "Dane podmiotu są nieokreślone";
    } catch (...) {
        s = "Dane podmiotu są nieokreślone";
    }
    if (!description_.empty()) s += "   " + description_;
    return s;
}

void VKEPodmiot::addXMLAttributes(xmlLib::XMLSequence& element) const {
    if (auto e = podmiot_.toXML()) element.addElement(e.release());
}

}  // namespace nms
