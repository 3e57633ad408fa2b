#include "swm/Wymiar.h"

#include "swm/InterfacesMan.h"

namespace swm {

namespace {
const char* const kWymiarSource = "source\\_common\\swm_wymiar";
}

Wymiar::Wymiar() = default;

Wymiar::Wymiar(mng::SysID system) : intf_(InterfacesMan::instance().createWymiarIntf(system)) {}

Wymiar::~Wymiar() = default;

void Wymiar::reset() { intf_.reset(); }

void Wymiar::check(const char* operation, const char* function, int line) const {
    if (!intf_) throw VKEUndefinedIntf(operation, kWymiarSource, function, line);
}

void Wymiar::open(const KontoID& konto) {
    if (intf_) intf_->close();
    if (!intf_ || intf_->getSysID() != konto.getSysID()) {
        intf_.reset();
        intf_ = InterfacesMan::instance().createWymiarIntf(konto.getSysID());
    }
    // The cross-system view has no account interface.
    check("Otwórz konto wymiarowe", "Wymiar::open", 105);
    intf_->open(konto);
}

void Wymiar::close() {
    if (!intf_) return;
    try {
        intf_->close();
    } catch (...) {
    }
}

void Wymiar::display() {
    check("Wyświetl informacje o koncie wymiarowym", "Wymiar::display", 130);
    if (!intf_->isOpen()) throw VKEKontoNotOpen(kWymiarSource, "Wymiar::display", 134);
    intf_->display();
}

Adres Wymiar::readAdres() {
    check("Odczytaj dane adresowe", "Wymiar::readAdres", 156);
    if (!intf_->isOpen()) throw VKEKontoNotOpen(kWymiarSource, "Wymiar::readAdres", 160);
    return intf_->readAdres();
}

void Wymiar::update(mng::SysID system, const Ksiegowanie& ksiegowanie) {
    if (!intf_ || intf_->getSysID() != system) {
        intf_.reset();
        intf_ = InterfacesMan::instance().createWymiarIntf(system);
    }
    check("Aktualizacja danych wymiarowych na podstawie księgowania", "Wymiar::update", 189);
    intf_->update(ksiegowanie);
}

DocReader::DocReader(mng::SysID system) : intf_(InterfacesMan::instance().createDocReaderIntf(system)) {}

DocReader::~DocReader() = default;

void DocReader::reset() { intf_.reset(); }

DocDescp DocReader::read(const KontoID& konto, const DocId& doc) {
    if (!intf_)
        throw VKEUndefinedIntf("Odczytaj dokument konta wymiarowego", "source\\_common\\swm_doc_reader",
                               "DocReader::read", __LINE__);
    if (!doc.isDefined() && intf_->requiresDocId()) return DocDescp();
    return intf_->read(konto, doc);
}

}  // namespace swm
