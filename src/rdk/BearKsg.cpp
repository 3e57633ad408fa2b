/*
 * Turns a liabilities posting into a register Detail. The constructor prepares the streams, open()
 * loads them, and toDetail then draws the classification, account templates and description from
 * lookups in them. Lookups move cursors that later calls share, so each helper takes the fields it
 * needs right after locating a row. A lookup that finds nothing leaves defaults and raises no
 * error of its own.
 */
#include "rdk/BearKsg.h"

#include <vector>

#include "core/Text.h"
#include "core/Variant.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "konta/TKsiegowanie.h"
#include "manager/config/SysID.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/Predicate.h"
#include "manager/db/Query.h"
#include "manager/db/StreamDB.h"
#include "manager/db/User.h"
#include "manager/db/UserReader.h"

namespace rdk {

// Only sets the statements; no rows are read until open(). The streams belong to this object but
// come from man, which is kept by reference and must outlive it.
BearKsg::BearKsg(mng::ConnectionMan& man) : man_(man) {
    mng::Query klas("OB_KLAS KL, OB_GRUPY_TYPOW GT, OB_TYPY TP",
                    "KL.ID_KLAS, KL.ID_ZOBOW, KL.ID, KL.OPIS, KL.DZIAL, KL.ROZDZIAL, KL.PARAGRAF, "
                    "KL.PODPARAGRAF, TP.TYP",
                    false);
    // The two joins repeat a classification row for each type in its group, which is what lets
    // findClassification search by obligation and type together.
    klas.addWhere(new mng::ComparePredicate("KL.ID", "GT.ID"));
    klas.addWhere(new mng::ComparePredicate("GT.ID", "TP.ID"));
    klas_ = man_.createStream();
    klas_->setSQL(klas.getSQL(true));
    konta_ = man_.createStream();
    konta_->setSQL(mng::Query("OB_KONTA_B", "*", false).getSQL(true));
    ext_ = man_.createStream();
    ext_->setSQL(mng::Query("OB_OB2TL_EXT", "*", false).getSQL(true));
    zobow_ = man_.createStream();
    zobow_->setSQL("SELECT * FROM VK_ZOBOW");
}

BearKsg::~BearKsg() = default;

void BearKsg::open() {
    // Streams already active are skipped, so a repeated open() keeps the loaded rows; close() must
    // come first to read the tables afresh.
    for (mng::StreamDB* s : {klas_.get(), ext_.get(), konta_.get(), zobow_.get()})
        if (!s->dataSet().Active()) s->open();
}

void BearKsg::close() {
    for (mng::StreamDB* s : {klas_.get(), ext_.get(), konta_.get(), zobow_.get()}) s->close();
}

Detail BearKsg::toDetail(const konta::TKsiegowanie& ksg) {
    Detail d;
    const std::string typ(1, ksg.getTyp());
    const Klasyfikacja k = findClassification(ksg.getIdKK().getId1(), typ);
    d.setDzial(k.dzial);
    d.setRozdzial(k.rozdzial);
    d.setParagraf(k.paragraf);
    d.setPodparagraf(k.podparagraf);
    const KontaWM konta = findAccounts(ksg.getTyp(), core::Trim(ksg.getForma()), ksg.GetRodzajPO());
    d.setKontoWn(convKonta(konta.kontoWn, ksg));
    d.setKontoMa(convKonta(konta.kontoMa, ksg));
    d.setDokZr(konta.zrodlo);
    d.setOpis(describe(ksg));
    // Only status "N" carries an amount, and type 'Z' turns its sign: 100 becomes -100. With
    // another status the amount keeps the Detail's default.
    if (ksg.getStatus() == "N")
        d.setKwota(ksg.getTyp() == 'Z' ? -ksg.GetKwota() : ksg.GetKwota());
    d.setZadanie(0);
    d.setUmowa(0);
    d.setRez1(ksg.GetOperator());
    return d;
}

// When no row matches, all four parts stay -1, and toDetail passes them on in place of the
// Detail's own 0.
BearKsg::Klasyfikacja BearKsg::findClassification(int idZobow, const std::string& typ) {
    Klasyfikacja k;
    if (klas_->locate("ID_ZOBOW;TYP", core::Variant(std::vector<core::Variant>{idZobow, typ}))) {
        k.dzial = klas_->fieldByName("DZIAL").AsInteger();
        k.rozdzial = klas_->fieldByName("ROZDZIAL").AsInteger();
        k.paragraf = klas_->fieldByName("PARAGRAF").AsInteger();
        k.podparagraf = klas_->fieldByName("PODPARAGRAF").AsInteger();
    }
    return k;
}

BearKsg::KontaWM BearKsg::findAccounts(char typ, const std::string& forma, int rodzajPO) {
    // These types try the more specific RODZAJ_PO row first and fall back to TYP: type 'O' with
    // rodzajPO 3 looks for "3", then for "O". Other types depend on FORMA alone.
    if (typ == 'M' || typ == 'O' || typ == 'P') {
        KontaWM k = lookupAccounts("RODZAJ_PO", std::to_string(rodzajPO));
        if (!k.found) k = lookupAccounts("TYP", std::string(1, typ));
        return k;
    }
    return lookupAccounts("FORMA", core::Trim(forma));
}

BearKsg::KontaWM BearKsg::lookupAccounts(const std::string& column, const std::string& value) {
    KontaWM k;
    if (konta_->locate(column, core::Variant(value))) {
        k.kontoWn = konta_->fieldByName("KONTO_WINIEN").AsString();
        k.kontoMa = konta_->fieldByName("KONTO_MA").AsString();
        k.zrodlo = konta_->fieldByName("ZRODLO").AsString();
        // Tells a matched row with empty accounts from no match, so findAccounts falls back only
        // in the second case.
        k.found = true;
    }
    return k;
}

// Starts from the posting's remarks and appends only the parts that apply: account 12, type M and
// instalment 2 add "; konto:12; TYP: M; RATA:2".
std::string BearKsg::describe(const konta::TKsiegowanie& ksg) {
    std::string s = ksg.GetUwagi();
    auto add = [&s](std::string_view label, const std::string& value) {
        s.append(label);
        s.append(value);
    };
    const int system = ksg.getIdKW().getId1();
    const int kontoW = ksg.getIdKW().getId2();
    if (system != 0) add("; ", mng::SysID(system).getName());
    if (kontoW > 0) add("; konto:", std::to_string(kontoW));
    add("; TYP: ", std::string(1, ksg.getTyp()));
    if (ksg.GetRata() > 0) add("; RATA:", std::to_string(ksg.GetRata()));
    if (zobow_->locate("ID_ZOBOW", core::Variant(ksg.getIdKK().getId1())))
        add(";", zobow_->fieldByName("PELNANAZWA").AsString());
    // The session reader sets the operator to -1, so its summed postings get no user name here.
    if (ksg.GetOperator() > 0) add("; DODAŁ:", mng::readUser(man_, ksg.GetOperator()).getName());
    if (ksg.getStatus() == "S") s.append(" **STORNO**");
    return s;
}

std::string convKonta(const std::string& wzorzec, const konta::TKsiegowanie& ksg) {
    // Each replacement works on the result of the one before. With obligation 15 and a current
    // posting, "201-@ZOBOW-@BIEZ" becomes "201-15-1"; a template without markers comes back
    // unchanged.
    std::string s = core::StringReplaceAllIgnoreCase(wzorzec, "@ZOBOW", std::to_string(ksg.getIdKK().getId1()));
    s = core::StringReplaceAllIgnoreCase(s, "@BIEZ", ksg.getBiezace() ? "1" : "2");
    s = core::StringReplaceAllIgnoreCase(s, "@KONTOW", std::to_string(ksg.getIdKW().getId2()));
    return core::StringReplaceAllIgnoreCase(s, "@KONTOK", std::to_string(ksg.getIdKK().getId2()));
}

}  // namespace rdk
