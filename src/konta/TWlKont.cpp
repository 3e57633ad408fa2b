/*
 * Converts the owners of a sub-account to and from dataset rows and enforces a single main owner.
 */
#include "konta/TWlKont.h"

#include "core/Exception.h"
#include "data/Field.h"

namespace konta {

void TWlKont::Valid(const TWlKonta& a, const TWlKonta& b) {
    if (a.rola == 'G' && b.rola == 'G')
        throw core::Exception("Lista może mieć tylko jednego głównego właściciela!");
}

TWlKonta TWlKont::Glowny() const {
    for (const TWlKonta& w : *this)
        if (w.rola == 'G') return w;
    // Without a main owner the caller gets a default entry, recognisable by ID_OSOBY -1 and rola
    // '\0'.
    return TWlKonta();
}

TWlKonta TWlKont::FromDS(data::DataSet& ds) {
    TWlKonta w;
    // Only an exact "G" makes a main owner; an empty or unknown STATUS reads as co-owner.
    w.rola = ds.FieldByName("STATUS").AsString() == "G" ? 'G' : 'I';
    w.POWIAD = ds.FieldByName("POWIAD").AsString() == "T" ? 'T' : 'N';
    w.ID_OSOBY = ds.FieldByName("ID_OSOBY").AsInteger();
    w.ID_ADRESU = ds.FieldByName("ID_ADRESU").AsInteger();
    if (data::Field* f = ds.FindField("OSOBA")) w.OSOBA = f->AsString();
    return w;
}

void TWlKont::ToDS(data::DataSet& ds, const TWlKonta& w) const {
    // Both account ids come from the list, not from the entry, so they must be set before rows are
    // written; unset they go out as -1.
    ds.FieldByName("ID_KONTA_K").SetAsInteger(ID_KONTA_K);
    ds.FieldByName("ID_ZOBOW").SetAsInteger(ID_ZOBOW);
    ds.FieldByName("STATUS").SetAsString(std::string(1, w.rola));
    ds.FieldByName("GLOWNY").SetAsString(w.rola == 'G' ? "Główny właściciel konta" : "Współwłaściciel");
    ds.FieldByName("POWIAD").SetAsString(std::string(1, w.POWIAD));
    ds.FieldByName("POW").SetAsString(w.POWIAD == 'T' ? "Tak" : "Nie");
    ds.FieldByName("ID_OSOBY").SetAsInteger(w.ID_OSOBY);
    ds.FieldByName("ID_ADRESU").SetAsInteger(w.ID_ADRESU);
    if (data::Field* f = ds.FindField("OSOBA")) f->SetAsString(w.OSOBA);
}

}  // namespace konta
