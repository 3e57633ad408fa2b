/*
 * Logs operator JAN in to the test database, stores three legal persons with their addresses and
 * connects the entity register to scripted dialogs. The operator's rows go in before the login,
 * and the register is started once the persons exist. Destruction detaches the dialogs first, then
 * closes the register and releases the dictionaries. Two readers serve the checks: one lists
 * recorded message boxes, the other runs a query.
 */
#include "EdycjaDb.h"

#include "konta/SLREJESTRDC/SlRejestr.h"
#include "konta/SLZOBDC/SlZob.h"
#include "manager/db/ConnectionMan.h"
#include "sql/Statement.h"
#include "sql/Transaction.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/User.h"

EdycjaDb::EdycjaDb() {
    exec("insert into OP_OPER (KOD_OPER, NAZWA, HASLO, STATUS) values (7, 'JAN', 'haslo', 'A')");
    exec("insert into OP_OPFUN values (7, 9999, '$NMAM')");
    EXPECT_TRUE(mng::ManagerDB::instance().man().login(mng::User("JAN", "haslo")));
    // Address numbers follow the person: 50 and 51 belong to 5, 60 to 6 and 70 to 7. Tests script
    // their choices as such pairs, for example 7/70.
    for (const char* s : {
             "insert into NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA) values (5, 'P', 'N', 'Firma Alfa')",
             "insert into NM_PRAWNE (ID_OSOBY, NAZWA, NAZWA_SKR) values (5, 'Firma Alfa', 'FA')",
             "insert into NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, ULICA, DOM, LOKAL, KOD, POCZTA, TYP_ADRESU) values "
             "(50, 5, 'Ełk', 'Długa', '5', '2', '19-300', 'Ełk', 'M')",
             "insert into NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, ULICA, DOM, KOD, POCZTA, TYP_ADRESU) values "
             "(51, 5, 'Olecko', 'Rynek', '1', '19-400', 'Olecko', 'K')",
             "insert into NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA) values (6, 'P', 'N', 'Spółka Beta')",
             "insert into NM_PRAWNE (ID_OSOBY, NAZWA, NAZWA_SKR) values (6, 'Spółka Beta', 'SB')",
             "insert into NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, ULICA, DOM, KOD, POCZTA, TYP_ADRESU) values "
             "(60, 6, 'Gniezno', 'Polna', '3', '62-200', 'Gniezno', 'M')",
             "insert into NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA) values (7, 'P', 'N', 'Gamma SA')",
             "insert into NM_PRAWNE (ID_OSOBY, NAZWA, NAZWA_SKR) values (7, 'Gamma SA', 'G')",
             "insert into NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, ULICA, DOM, KOD, POCZTA, TYP_ADRESU) values "
             "(70, 7, 'Kłecko', 'Krótka', '9', '62-270', 'Kłecko', 'M')",
         })
        exec(s);
    nms::init(true);
    nms::ManagerNM::setScreens(&ekrany);
}

EdycjaDb::~EdycjaDb() {
    // The register was given the address of the member ekrany, which is destroyed after this body,
    // so the pointer is cleared first.
    nms::ManagerNM::setScreens(nullptr);
    nms::close();
    fkdict::SlZob::zwolnij();
    fkdict::SlRejestr::zwolnij();
}

std::vector<std::string> EdycjaDb::komunikaty() const {
    std::vector<std::string> v;
    // Windows recorded without a text are skipped, so ordinary forms do not appear among the
    // messages.
    for (const ui::ModalRecord& r : hook.Shown())
        if (!r.text.empty()) v.push_back(r.caption + "|" + r.text);
    return v;
}

std::vector<std::string> EdycjaDb::kolumna(const std::string& sqlText) {
    std::vector<std::string> v;
    sql::Transaction t(db_->db());
    t.start();
    sql::Statement s(db_->db(), t);
    s.prepare(sqlText);
    s.open();
    while (s.fetch()) v.push_back(s.isNull(0) ? std::string("NULL") : s.value(std::size_t(0)).toString());
    s.close();
    t.commit();
    return v;
}
