#include "swm/Exceptions.h"

#include "xml/attrs/AttributeInt.h"
#include "xml/attrs/AttributeStr.h"
#include "xml/XMLSequence.h"

namespace swm {

VKEUndefinedFct::VKEUndefinedFct(mng::SysID system, std::string source, std::string function, int line)
    : VKException("Niezdefiniowany interfejs systemu wymiarowego", std::move(source), std::move(function), line),
      system_(system) {}

std::string VKEUndefinedFct::getDescription() const {
    return "Brak zdefiniowanych interfejsów dla systemu '" + system_.getCode() + "'";
}

void VKEUndefinedFct::addXMLAttributes(xmlLib::XMLSequence& element) const {
    element.addAttribute(new xmlLib::AttributeInt("undefinedFctForSys", system_.getID()));
}

VKEUndefinedIntf::VKEUndefinedIntf(std::string operation, std::string source, std::string function, int line)
    : VKException("Interfejs systemu wymiarowego jest nieokreślony", std::move(source), std::move(function), line),
      operation_(std::move(operation)) {}

std::string VKEUndefinedIntf::getDescription() const {
    return "Wykonanie operacji '" + operation_ +
           "' nie może być zrealizowane, ponieważ nie został określony interfejs do konta wymiarowego";
}

void VKEUndefinedIntf::addXMLAttributes(xmlLib::XMLSequence& element) const {
    element.addAttribute(new xmlLib::AttributeStr("operationKind", operation_));
}

VKEKontoNotExists::VKEKontoNotExists(std::string message, std::string source, std::string function, int line,
                                     const KontoID& konto)
    : VKException(std::move(message), std::move(source), std::move(function), line), konto_(konto) {}

std::string VKEKontoNotExists::getDescription() const {
    return "Konto wymiarowe o identyfikatorze '" + konto_.toString() + "' nie istnieje";
}

void VKEKontoNotExists::addXMLAttributes(xmlLib::XMLSequence& element) const {
    element.addAttribute(new xmlLib::AttributeStr("kontoID", konto_.toString()));
}

VKEKontoNotOpen::VKEKontoNotOpen(std::string source, std::string function, int line)
    : VKException("Błąd podczas próby wykonania operacji na koncie wymiarowym", std::move(source), std::move(function),
                  line) {}

VKEDocNotExists::VKEDocNotExists(const DocId& id, std::string source, std::string function, int line)
    : VKException("Błąd podczas próby wczytania dokumentu", std::move(source), std::move(function), line), doc_(id) {}

std::string VKEDocNotExists::getDescription() const {
    return "Dokument o identyfikatorze '" + doc_.toString() + "' nie istnieje";
}

void VKEDocNotExists::addXMLAttributes(xmlLib::XMLSequence& element) const {
    element.addAttribute(new xmlLib::AttributeStr("docID", doc_.toString()));
}

}  // namespace swm
