#include "Obligon/KSIEGOWY/KSG_WPLAT/Uslugi.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/db/QueryDB.h"
#include "utils/kyutils/TMyIni.h"

namespace ksiegowy {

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
