#include "Obligon/KSIEGOWY/KSG_WPLAT/Uslugi.h"

#include "core/Convert.h"
#include "konta/SLZOBDC/SlZob.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/db/QueryDB.h"
#include "utils/kyutils/TMyIni.h"

namespace ksiegowy {

std::string Pokwitowania::tekstNumerow(int rok, const std::string& razem) const {
    std::string tekst = liczbaKwitow() < 2 ? "Wpłata otrzymała numer:\n" : "Wpłaty otrzymały numery:\n";
    for (const Kwit& k : kwity) {
        const LiniaKwitu* l = k.linie.empty() ? nullptr : &k.linie.front();
        tekst += fkdict::SlZob::instance().getFullName(l ? l->idZobow : 0, l ? l->razem : razem) + ": " +
                 core::IntToStr(k.numerWpl) + "/" + core::IntToStr(rok) + "\n";
    }
    return tekst;
}

std::string okresRat(int od, int doRaty, int rok) {
    return "Raty: " + core::IntToStr(od) + " - " + core::IntToStr(doRaty) + "/" + core::IntToStr(rok);
}

void Pokwitowania::AddKwit(const LiniaKwitu& linia) {
    for (Kwit& k : kwity)
        if (k.numerWpl == linia.numerWpl) {
            k.linie.push_back(linia);
            return;
        }
    kwity.push_back(Kwit{linia.numerWpl, {linia}});
}

Uslugi& uslugi() {
    static Uslugi u;
    return u;
}

std::unique_ptr<Pokwitowania> nowePokwitowania() {
    if (uslugi().pokwitowania) return uslugi().pokwitowania();
    return std::make_unique<Pokwitowania>();
}

std::unique_ptr<KontrolaUpomnien> nowaKontrola() {
    if (uslugi().kontrola) return uslugi().kontrola();
    return std::make_unique<KontrolaUpomnien>();
}

bool czyDrukowacKwit(const std::string& forma) {
    if (uslugi().czyDrukowac) return uslugi().czyDrukowac(forma);
    kyutils::TMyIni ini;
    if (!ini.readBool("ZAAWANSOWANE", "Druk kwitu", true)) return false;
    mng::QueryDB q;
    q.setSQL("SELECT KWIT FROM OB_FORMY WHERE FORMA = :FORMA");
    q.paramByName("FORMA").SetAsString(forma);
    q.open();
    const bool nie = !q.dataSet().Eof() && q.dataSet().FieldByName("KWIT").AsString() == "N";
    q.close();
    return !nie;
}

PostanowienieORoz& postanowienie() {
    if (uslugi().postanowienie)
        if (PostanowienieORoz* p = uslugi().postanowienie()) return *p;
    static PostanowienieORoz brak;
    return brak;
}

}  // namespace ksiegowy
