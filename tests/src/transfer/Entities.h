/*
 * Builds natural and legal persons with one address each, without a database. The person builders
 * fill a new person object, turn the plain address strings into a register address and join the
 * two in one entity. An empty string leaves its field unset instead of storing an empty text, so
 * tests can produce null fields. Ids default to -1, which the tests use for an entity not yet
 * stored.
 */
#pragma once
// Small register entities built in memory for the transfer tool's tests.
#include <string>
#include <utility>

#include "NOMARIS/Podmiot.h"

namespace tt {

// The order of the arguments matters, since tests pass bare lists: {"Kraków", "Długa", "5"} is
// town, street and house, with flat, postal code and post office left empty.
struct Addr {
    Addr(std::string m = {}, std::string u = {}, std::string d = {}, std::string l = {}, std::string k = {},
         std::string p = {})
        : miasto(std::move(m)), ulica(std::move(u)), dom(std::move(d)), lokal(std::move(l)), kod(std::move(k)),
          poczta(std::move(p)) {}
    std::string miasto, ulica, dom, lokal, kod, poczta;
};

inline nms::Adres adres(const Addr& a, int id = -1) {
    nms::Adres r;
    r.setId(AdresID(id));
    if (!a.miasto.empty()) r.setMiasto(a.miasto);
    if (!a.ulica.empty()) r.setUlica(a.ulica);
    if (!a.dom.empty()) r.setDom(a.dom);
    if (!a.lokal.empty()) r.setLokal(a.lokal);
    if (!a.kod.empty()) r.setKod(a.kod);
    if (!a.poczta.empty()) r.setPoczta(a.poczta);
    return r;
}

inline nms::Podmiot fiz(const std::string& nazwisko, const std::string& imie, const std::string& pesel,
                        const std::string& nip, const Addr& a, int idOsoby = -1, int idAdresu = -1) {
    // The raw pointer goes to the Podmiot below and is not deleted here.
    auto* o = new nms::OsobaFiz;
    o->setId(OsobaID(idOsoby));
    if (!nazwisko.empty()) o->setNazwisko(nazwisko);
    if (!imie.empty()) o->setImie(imie);
    if (!pesel.empty()) o->setPesel(pesel);
    if (!nip.empty()) o->setNip(nip);
    return nms::Podmiot(o, adres(a, idAdresu));
}

inline nms::Podmiot prw(const std::string& nazwa, const std::string& nip, const Addr& a, int idOsoby = -1,
                        int idAdresu = -1) {
    auto* o = new nms::OsobaPrw;
    o->setId(OsobaID(idOsoby));
    if (!nazwa.empty()) o->setNazwaPln(nazwa);
    if (!nip.empty()) o->setNip(nip);
    return nms::Podmiot(o, adres(a, idAdresu));
}

}  // namespace tt
