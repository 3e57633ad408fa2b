/*
 * Finds the rate for a day in a set ordered by date, converts rate units to and from text, and
 * loads a rate table from the database. czytajStopyProc reads the table's own row first and goes
 * on to its rates only if that row exists.
 */
#include "kalk/StopyProc.h"

#include "data/Field.h"
#include "data/Params.h"
#include "manager/db/QueryDB.h"

namespace kalk {

StopyProc::const_iterator StopyProc::getStopa(core::TDateTime dzien) const {
    if (stopy_.empty()) return stopy_.end();
    Stopa klucz;
    klucz.data = dzien;
    auto it = stopy_.lower_bound(klucz);
    // This test must come before the step back, which would otherwise leave the set.
    if (it == stopy_.begin()) return it;
    // With rates on days 10 and 20, day 15 finds 20 and steps back to 10, day 25 finds the end and
    // steps back to 20, and day 20 stays.
    if (it == stopy_.end() || it->data > dzien) --it;
    return it;
}

StopyProc::Skala skalaZTekstu(const std::string& tekst) {
    if (tekst.empty()) return 'R';
    if (tekst[0] == 'D') return 'D';
    if (tekst[0] == 'M') return 'M';
    return 'R';
}

std::string nazwaSkali(StopyProc::Skala s) {
    switch (s) {
        case 'R': return "Roczna";
        case 'M': return "Miesięczna";
        case 'D': return "Dzienna";
        default: return {};
    }
}

// Not fully reversible: 'U' gives "U", which skalaZTekstu reads as 'R'.
std::string tekstSkali(StopyProc::Skala s) { return std::string(1, s); }

StopyProc czytajStopyProc(int kod) {
    StopyProc t;
    mng::QueryDB q;
    q.setSQL("SELECT * FROM VK_SLW_ODSETEK WHERE KOD = :KOD");
    q.paramByName("KOD").SetValue(core::Variant(kod));
    q.open();
    if (q.isEmpty()) {
        q.close();
        return t;
    }
    StopyProc::Ustawienia u;
    // The stored length counts only under the flag "T"; -1 makes liczOdcinek use calendar lengths.
    u.setRokDlg(q.fieldByName("ROK_ST").AsString() == "T" ? q.fieldByName("ROK_DLG").AsInteger() : -1);
    u.setMiesDlg(q.fieldByName("MIES_ST").AsString() == "T" ? q.fieldByName("MIES_DLG").AsInteger() : -1);
    u.setZmstZaokr(q.fieldByName("ZMST_ZAOKR").AsString() == "T");
    t.setKod(kod);
    t.setNazwa(q.fieldByName("NAZWA").AsString());
    t.setSkala(skalaZTekstu(q.fieldByName("SKALA").AsString()));
    t.setUstawienia(u);
    q.close();

    q.setSQL("SELECT * FROM VK_STOPY_PROC WHERE KOD = :KOD");
    q.paramByName("KOD").SetValue(core::Variant(kod));
    q.open();
    for (bool jest = q.first(); jest; jest = q.next()) {
        StopyProc::Stopa s;
        s.data = q.fieldByName("DATA").AsDateTime();
        // 5.25 percent becomes 0.0525.
        s.stopa = q.fieldByName("PROCENT").AsFloat() * 0.01;
        s.skala = skalaZTekstu(q.fieldByName("SKALA").AsString());
        t.dodajStope(s);
    }
    q.close();
    return t;
}

}  // namespace kalk
