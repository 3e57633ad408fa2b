#include "rdk/KsgBud.h"

#include "tlfin/TLMng.h"

namespace rdk {

KsgBud::KsgBud() : manager_(std::make_unique<tlfin::TLMng>()) {}

KsgBud::~KsgBud() = default;

KsgBud& KsgBud::instance() {
    static KsgBud ksgBud;
    return ksgBud;
}

void KsgBud::reset() { manager_ = std::make_unique<tlfin::TLMng>(); }

tlfin::TLDekret KsgBud::toDekret(const Detail& d) {
    tlfin::TLDekret e;
    e.kontoWn = d.getKontoWn();
    e.kontoMa = d.getKontoMa();
    e.tresc = d.getOpis();
    e.kwota = d.getKwota();
    e.dzial = d.getDzial();
    e.rozdzial = d.getRozdzial();
    e.paragraf = d.getParagraf();
    e.pozycja = d.getPodparagraf();
    e.dokZrodlo = d.getDokZr();
    e.dokDw = d.getDokDw();
    e.dokWzp = d.getDokWzp();
    e.dokBp = d.getDokBp();
    e.zadanie = d.getZadanie();
    e.podzadanie = d.getUmowa();
    return e;
}

Detail KsgBud::toDetail(const tlfin::TLDekret& e, const Detail* base) {
    Detail d = base ? *base : Detail();
    d.setKontoWn(e.kontoWn);
    d.setKontoMa(e.kontoMa);
    d.setOpis(e.tresc);
    d.setKwota(e.kwota);
    d.setDzial(e.dzial);
    d.setRozdzial(e.rozdzial);
    d.setParagraf(e.paragraf);
    d.setPodparagraf(e.pozycja);
    d.setDokZr(e.dokZrodlo);
    d.setDokDw(e.dokDw);
    d.setDokWzp(e.dokWzp);
    d.setDokBp(e.dokBp);
    d.setZadanie(e.zadanie);
    d.setUmowa(e.podzadanie);
    return d;
}

#ifndef VELMORA_REDUCED
bool KsgBud::book(Detail& detail, int year) {
    tlfin::TLDekret entry = toDekret(detail);
    const bool saved = manager_->editEntry(entry, year);
    detail = toDetail(entry, &detail);
    return saved;
}

bool KsgBud::bookSimple(Detail& detail) {
    tlfin::TLDekret entry = toDekret(detail);
    const bool found = manager_->editEntrySimple(entry);
    detail = toDetail(entry, &detail);
    return found;
}
#endif

bool KsgBud::hasBudgetMarker(const std::string& title, bool lookUp) { return manager_->checkTitle(title, lookUp); }

}  // namespace rdk
