/*
 * Holds a postal address and carries it between a messenger record, a dataset row, display text
 * and an XML element. load and save work on the same set of columns, so a field added to one has
 * to be added to the other, and to toXML if it is to be exported. The display text is built in two
 * layers: getAdresText puts the post office and town in front of what getUlicaText returns.
 */
#include "NOMARIS/Adres.h"

#include "NOMARIS/Messenger.h"
#include "NOMARIS/VKExceptionNM.h"
#include "core/Exception.h"
#include "core/Text.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "xml/XMLSequence.h"
#include "xml/attrs/AttributeInt.h"
#include "xml/attrs/AttributeStr.h"

std::string AdresID::toString(const std::string& prefix) const {
    // Prefix "ID" with id 15 gives "ID 15"; an empty prefix gives "15" without a leading space.
    return prefix + (prefix.empty() ? "" : " ") + std::to_string(id_);
}

namespace nms {

namespace {
const char* kAdresSource = "source\\nm_adres";
}  // namespace

// Only these six fields are taken over; the id, the address type and the other fields keep their
// initial values.
Adres::Adres(const Messenger& m) {
    miasto_.set(m.getMiasto());
    ulica_.set(m.getUlica());
    dom_.set(m.getDom());
    lokal_.set(m.getLokal());
    kod_.set(m.getKod());
    poczta_.set(m.getPoczta());
}

Adres::Adres(data::DataSet& ds) { load(ds); }

// Without a street the town takes its place, so the house number still follows a name: "Lipowo 12
// m.3" against "ul. Polna 12 m.3".
std::string Adres::getUlicaText(bool withStreetType) const {
    std::string s;
    if (!filled(ulica_)) {
        s = miasto_.text();
    } else {
        if (withStreetType && filled(typUlicy_)) s = typUlicy_.text() + " ";
        s += ulica_.text();
    }
    if (filled(dom_)) s.append(" ").append(dom_.value());
    if (filled(lokal_)) s.append(" m.").append(lokal_.value());
    return s;
}

// Postcode 00-001, post office Warszawa, town Lipowo and street Polna give "00-001 Warszawa,
// Lipowo, ul. Polna 12"; with the town also Warszawa it is named once.
std::string Adres::getAdresText(bool withPostOffice) const {
    std::string s;
    bool withTown = true;
    if (withPostOffice) {
        if (filled(kod_)) {
            s = kod_.text();
            if (filled(poczta_)) s += " ";
        }
        s += poczta_.text();
        // The comparison ignores case, so "WARSZAWA" and "Warszawa" count as the same town.
        withTown = !core::AnsiSameText(miasto_.text(), poczta_.text());
    }
    // The town is left out when there is no street, because getUlicaText then starts with it and
    // it would appear twice.
    if (withTown && filled(miasto_) && filled(ulica_)) {
        if (!s.empty()) s += ", ";
        s += miasto_.text();
    }
    if (!s.empty()) s += ", ";
    s += getUlicaText(true);
    return s;
}

void Adres::load(data::DataSet& ds) {
    // An empty set clears the object, so a reused address does not keep the values of the row
    // loaded before.
    if (ds.IsEmpty()) {
        clear();
        return;
    }
    id_.set(ds.FieldByName("ID_ADRESU").AsInteger());
    kraj_.readFrom(ds.FieldByName("KRAJ"));
    wojewodztwo_.readFrom(ds.FieldByName("WOJEWODZTWO"));
    powiat_.readFrom(ds.FieldByName("POWIAT"));
    gmina_.readFrom(ds.FieldByName("GMINA"));
    dzielnica_.readFrom(ds.FieldByName("DZIELNICA"));
    miasto_.readFrom(ds.FieldByName("MIASTO"));
    ulica_.readFrom(ds.FieldByName("ULICA"));
    dom_.readFrom(ds.FieldByName("DOM"));
    lokal_.readFrom(ds.FieldByName("LOKAL"));
    kod_.readFrom(ds.FieldByName("KOD"));
    poczta_.readFrom(ds.FieldByName("POCZTA"));
    typUlicy_.readFrom(ds.FieldByName("TYP_ULICY"));
    // taInny is the fallback for a type text that is not recognised.
    typ_ = Defines::toTypAdresu(ds.FieldByName("TYP_ADRESU").AsString(), Defines::taInny);
}

// Writes into the current row and needs one to exist. Neither edit mode nor posting is handled
// here; both are up to the caller. Failures while writing leave as VKExceptionNM under one title,
// with the original text when there is one.
void Adres::save(data::DataSet& ds) const {
    const char* title = "Błąd podczas próby zapisania danych adresowych";
    if (ds.IsEmpty()) throw VKExceptionNM(title, kAdresSource, "Adres::save", __LINE__, "Zbiór z danymi adresowymi jest pusty");
    try {
        ds.FieldByName("ID_ADRESU").SetAsInteger(id_.getValue());
        kraj_.writeTo(ds.FieldByName("KRAJ"));
        wojewodztwo_.writeTo(ds.FieldByName("WOJEWODZTWO"));
        powiat_.writeTo(ds.FieldByName("POWIAT"));
        gmina_.writeTo(ds.FieldByName("GMINA"));
        dzielnica_.writeTo(ds.FieldByName("DZIELNICA"));
        miasto_.writeTo(ds.FieldByName("MIASTO"));
        ulica_.writeTo(ds.FieldByName("ULICA"));
        dom_.writeTo(ds.FieldByName("DOM"));
        lokal_.writeTo(ds.FieldByName("LOKAL"));
        kod_.writeTo(ds.FieldByName("KOD"));
        poczta_.writeTo(ds.FieldByName("POCZTA"));
        typUlicy_.writeTo(ds.FieldByName("TYP_ULICY"));
        // A missing type is stored as taInny, so taBrak does not survive a save followed by a
        // load. toXML writes the type as it is.
        ds.FieldByName("TYP_ADRESU").SetAsString(Defines::letterText(typ_ == Defines::taBrak ? Defines::taInny : typ_));
    } catch (const std::exception& e) {
        throw VKExceptionNM(title, kAdresSource, "Adres::save", __LINE__, e.what());
    } catch (...) {
        throw VKExceptionNM(title, kAdresSource, "Adres::save", __LINE__, "Nieznany rodzaj błędu");
    }
}

// Any failure gives a null pointer instead of an exception, so the caller has to test the result.
std::unique_ptr<xmlLib::XMLSequence> Adres::toXML() const {
    try {
        auto e = std::make_unique<xmlLib::XMLSequence>("Adres", 0, -1);
        e->addAttribute(new xmlLib::AttributeInt("ident", id_.getValue()));
        e->addAttribute(new xmlLib::AttributeStr("typAdresu", Defines::letterText(typ_)));
        // Pairs each attribute name with its field; the order here is the order in which they are
        // added. Fields are not tested for content, so an empty one still gets its attribute.
        const std::pair<const char*, const mng::dbString*> attrs[] = {
            {"miejscowosc", &miasto_}, {"typUlicy", &typUlicy_},     {"ulica", &ulica_},   {"dom", &dom_},
            {"lokal", &lokal_},        {"kod", &kod_},               {"poczta", &poczta_}, {"dzielnica", &dzielnica_},
            {"gmina", &gmina_},        {"powiat", &powiat_},         {"wojewodztwo", &wojewodztwo_},
            {"kraj", &kraj_}};
        for (const auto& [name, value] : attrs) e->addAttribute(new xmlLib::AttributeStr(name, value->text()));
        return e;
    } catch (...) {
        return nullptr;
    }
}

}  // namespace nms
