// The schema's search columns, the search SQL with its parameters, the register
// utilities, loading by id pair and the register's rights, on a real embedded database.
#include <gtest/gtest.h>

#include <algorithm>

#include "NomarisDb.h"
#include "NOMARIS/ConnectionNM.h"
#include "NOMARIS/LoaderNM.h"
#include "NOMARIS/Messenger.h"
#include "NOMARIS/Podmiot.h"
#include "NOMARIS/QueriesMan.h"
#include "NOMARIS/UtilsDB.h"
#include "NOMARIS/VKExceptionNM.h"
#include "core/DateTime.h"
#include "core/DateTimeFormat.h"
#include "manager/db/StreamDB.h"
#include "data/DataSet.h"
#include "data/Params.h"
#include "manager/db/Predicate.h"
#include "manager/db/Query.h"
#include "manager/db/QueryDB.h"
#include "ui/ModalHook.h"

using namespace nms;

namespace {

// The fixture's rows carry the expected counts below. Joined with their addresses they give five
// rows: persons 1, 2 and 3 once each and company 4 twice. Adding or changing a person or address
// here shifts the numbers in several tests.
class SearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.addFiz(1, "Kowalski", "Jan", "44051401359", "123-456-32-18", 10, "Łódź");
        db.addFiz(2, "Kowalska", "Anna", "75122400139", "", 20, "Gdańsk");
        // The quote is doubled for SQL. The stored surname has a single one, as the O'BRIEN twin
        // checked below shows. Person 3 also has no PESEL and no NIP.
        db.addFiz(3, "O''Brien", "Żaneta", "", "", 30, "Sopot");
        db.addPrw(4, "Zakład Łączności", "1234563218", "610188201", 40, "Łódź");
        // A second address for company 4, so one entity yields two rows in a search. It also lets
        // the loader be asked for an address other than the lowest.
        db.addAdres(41, 4, "Kraków", "Wawelska");
    }
    // Rows the search returns, and the SQL it ran.
    int run(const Podmiot& p, std::string* sqlOut = nullptr) {
        // Conditions go in first, then the order, and sqlOut is taken before the query is opened,
        // so the text is available even if opening fails. The result counts person-address pairs,
        // not persons.
        mng::Query q;
        QueriesMan::addPodmiotConditions(q, p, true);
        q.setOrderBy(Defines::rodzajSortColumns(Defines::rsNazwa));
        if (sqlOut) *sqlOut = q.getSQL();
        auto qdb = db.man()->createQuery();
        qdb->openQuery(q);
        int n = 0;
        // The cursor already stands on the first row after opening, so the loop starts from
        // isEmpty() and calls next() after counting. Calling next() first would lose one row.
        for (bool ok = !qdb->isEmpty(); ok; ok = qdb->next()) ++n;
        qdb->close();
        return n;
    }
    NomarisDb db;
};

}  // namespace

TEST_F(SearchTest, TriggersKeepPolishUpperCaseTwinsAndNipDigits) {
    EXPECT_EQ(db.text("select NAZWISKO_UP from NM_FIZ where ID_OSOBY = 3"), "O'BRIEN");
    EXPECT_EQ(db.text("select IMIE_UP from NM_FIZ where ID_OSOBY = 3"), "ŻANETA");
    EXPECT_EQ(db.text("select MIASTO_UP from NM_ADRES where ID_ADRESU = 10"), "ŁÓDŹ");
    EXPECT_EQ(db.text("select NAZWA_PLN_UP from NM_PRAWNE where ID_OSOBY = 4"), "ZAKŁAD ŁĄCZNOŚCI");
    // The NIP was entered as 123-456-32-18, and NIP_D holds the same number without its dashes.
    EXPECT_EQ(db.text("select NIP_D from NM_MAIN where ID_OSOBY = 1"), "1234563218");
    // The rows above were checked as inserted. This change checks that the twin also follows an
    // update, with letters outside ASCII.
    db.exec("update NM_FIZ set NAZWISKO = 'Żółć' where ID_OSOBY = 3");
    EXPECT_EQ(db.text("select NAZWISKO_UP from NM_FIZ where ID_OSOBY = 3"), "ŻÓŁĆ");
}

TEST_F(SearchTest, ValuesAreParametersNeverLiterals) {
    Messenger m('F');
    m.setNazwa("kow");
    m.setPesel("44051401359");
    std::string sql;
    // Both criteria have to hold. "kow" alone would also fit Kowalska, and the full PESEL narrows
    // the result to person 1.
    EXPECT_EQ(run(Podmiot(m), &sql), 1);
    // The criterion is upper-cased before it is bound, so the SQL is searched for KOW. Looking for
    // the typed "kow" could miss a literal that had slipped in.
    EXPECT_EQ(sql.find("KOW"), std::string::npos) << sql;
    EXPECT_EQ(sql.find("4405"), std::string::npos) << sql;
    EXPECT_NE(sql.find("NM_TA_FIZ.NAZWISKO_UP LIKE :"), std::string::npos) << sql;
    EXPECT_NE(sql.find("NM_TA_FIZ.PESEL = :"), std::string::npos) << sql;
    EXPECT_NE(sql.find("FROM NM_FIZ NM_TA_FIZ INNER JOIN NM_MAIN NM_TA_GLW ON (NM_TA_GLW.ID_OSOBY = NM_TA_FIZ.ID_OSOBY) "
                       "LEFT OUTER JOIN NM_ADRES NM_TA_ADR ON (NM_TA_ADR.ID_OSOBY = NM_TA_FIZ.ID_OSOBY)"),
              std::string::npos)
        << sql;

    // The counterpart of the checks above: the text missing from the SQL must be found among the
    // query's parameters, upper-cased and with its wildcard. The loop looks by value, so the test
    // does not depend on parameter names or positions.
    mng::Query q;
    Messenger k('F');
    k.setNazwa("kow");
    QueriesMan::addPodmiotConditions(q, Podmiot(k), true);
    bool seen = false;
    for (int i = 0; i < q.params().Count(); ++i)
        if (q.params().Items(i).Value().toString() == "KOW%") seen = true;
    EXPECT_TRUE(seen);

    // A quote in the criterion needs no doubling, because it travels as a parameter. It finds
    // person 3, stored as O'Brien.
    Messenger quote('F');
    quote.setNazwa("o'brien");
    EXPECT_EQ(run(Podmiot(quote)), 1);
    Messenger polish('N');
    polish.setMiasto("łódź");
    EXPECT_EQ(run(Podmiot(polish)), 2);  // a person and a company in Łódź
}

TEST_F(SearchTest, WildcardsExactLengthsAndUnderscore) {
    // A value gets a trailing % unless it is empty, already ends with one, or has reached its
    // exact length. Ten digits of an eleven-digit PESEL become "4405140135%", while all eleven
    // stay as they are and can be compared with =. An underscore inside does not stop the % from
    // being added.
    struct Case { const char* value; int exact; const char* result; } cases[] = {
        {"kow", -1, "kow%"}, {"kow_lski", -1, "kow_lski%"}, {"kow%", -1, "kow%"}, {"4405140135", 11, "4405140135%"},
        {"44051401359", 11, "44051401359"}, {"00-950", 6, "00-950"}, {"", -1, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(QueriesMan::addWildcard(c.value, c.exact), c.result) << c.value;
    // With two exact lengths either one counts as complete. Nine digits stay unchanged, while
    // twelve lie between 9 and 14 and are searched as a prefix.
    EXPECT_EQ(QueriesMan::addWildcard("610188201", 9, 14), "610188201");
    EXPECT_EQ(QueriesMan::addWildcard("610188201000", 9, 14), "610188201000%");
    Messenger m('F');
    m.setNazwa("kowalsk_");
    std::string sql;
    // The pattern becomes KOWALSK_%, where the underscore stands for the last letter, so both
    // Kowalski and Kowalska are found.
    EXPECT_EQ(run(Podmiot(m), &sql), 2);
    EXPECT_NE(sql.find("NAZWISKO_UP LIKE"), std::string::npos);
}

// The sorted search rests on this: the characters whose upper case (PXW_PLK) is C are
// exactly the ones the name procedure tries for C, in code order. One name per Windows-1250
// character, the procedure asked for each character as a prefix.
TEST_F(SearchTest, NameProcedureTakesExactlyTheCharactersUpperCasedToEachCharacter) {
    // Each person's id is 1000 plus the character code, so an id in a result tells which character
    // its name starts with. The loop starts at 1, leaving out character 0.
    db.exec("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I < 256) DO BEGIN "
            "INSERT INTO NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA) VALUES (1000 + :I, 'F', 'T', "
            "ASCII_CHAR(:I) || 'x'); I = I + 1; END END");
    // Returns the ids in the order the server delivers them, without sorting, because the
    // comparisons below are about order as much as content.
    auto ids = [&](const std::string& sqlText) {
        std::vector<int> out;
        auto qdb = db.man()->createQuery();
        qdb->setSQL(sqlText);
        qdb->open();
        for (bool ok = !qdb->isEmpty(); ok; ok = qdb->next()) out.push_back(qdb->fieldByName("ID_OSOBY").AsInteger());
        qdb->close();
        return out;
    };
    int twins = 0;
    for (int c = 1; c < 256; ++c) {
        const std::string ch = "ASCII_CHAR(" + std::to_string(c) + ")";
        const std::vector<int> expected =
            ids("select ID_OSOBY from NM_MAIN where NAZWA_UP starting with " + ch + " order by NAZWA");
        EXPECT_EQ(ids("select ID_OSOBY from NM_OSOBY_WG_NAZWY(" + ch + ")"), expected) << "character " << c;
        // The fixture's own names, such as Kowalski under K, also turn up in these results, so ids
        // up to 1000 are left out of the count. Two remaining rows mean an upper-case letter with
        // its lower case. A lower-case letter finds nothing, and a character without case finds
        // just itself.
        if (std::count_if(expected.begin(), expected.end(), [](int i) { return i > 1000; }) == 2) ++twins;
    }
    // A-Z and the 40 upper-case letters of the code page above 127, each with its lower case.
    EXPECT_EQ(twins, 26 + 40);
    EXPECT_EQ(ids("select ID_OSOBY from NM_OSOBY_WG_NAZWY(ASCII_CHAR(165))"), (std::vector<int>{1165, 1185}));  // Ą ą
    EXPECT_TRUE(ids("select ID_OSOBY from NM_OSOBY_WG_NAZWY(ASCII_CHAR(185))").empty());  // ą is no upper case
}

// A surname search sorted by name comes from the name procedure without an ORDER BY; its
// rows and their order are those of the same search ordered by the server, whatever the
// letter case, the wildcards, the other conditions and the packets.
TEST_F(SearchTest, SurnameSearchSortedByNameKeepsItsRowsAndOrder) {
    const char* surnames[] = {"Wiśniewski", "WIŚNIEWSKA", "wiśniewska", "Wiśniewskiewicz", "WiŚniewski", "Wiszniewski",
                              "Wójcik",     "wójcik",     "Śliwa",      "ŚLIWA",           "śliwa",      "de la Cruz",
                              "De La Cruz", "Nowak",      "NOWAK",      "nowak",           "Wąs",        "WĄS"};
    const char* firstNames[] = {"Jan", "Anna", "Ewa", "Żaneta", "Olaf", "Łucja", "Ignacy"};
    const char* towns[] = {"Łódź", "Gdańsk", "Łomża"};
    int id = 100;
    // 18 surnames times 7 first names give 126 different pairs: i % 18 picks the surname and i /
    // 18 the first name. As 18 is divisible by 3, a surname keeps the same town for all its first
    // names. The NIP goes to every fourth person.
    for (int i = 0; i < 126; ++i, ++id)
        db.addFiz(id, surnames[i % 18], firstNames[i / 18], "", i % 4 == 0 ? "111-222-33-44" : "", id,
                  towns[i % 3]);
    db.addFiz(id, "Nowak", "Jan", "", "", id, "Łódź");  // a second "Nowak Jan"
    db.addAdres(id + 1, id, "Gdańsk");
    // Companies whose names start like the surnames searched for. They must stay out of a search
    // for natural persons, although their names share the prefix.
    db.addPrw(id + 2, "Wiśniewski i Wspólnicy", "", "", id + 2, "Łódź");  // a company starting the same way
    db.addPrw(id + 3, "NOWAK Sp. z o.o.", "", "", id + 3, "Łódź");

    // The rows (name, person, address) in the order read, packet by packet as the grid reads.
    // The count as the grid takes it before the rows; with `fitted` the query as the grid then
    // opens it (few rows: the plain joins, sorted by the server).
    int counted = -1;
    // Runs one search and returns its rows in reading order. The sort kind given to
    // addPodmiotConditions decides whether the name procedure may drive the query; the order
    // columns are set either way. The count has to be taken before fitToCount, which uses it to
    // choose the form of the query.
    auto rows = [&](Messenger m, int sortKind, std::string* sqlOut = nullptr, bool fitted = false) {
        mng::Query q;
        QueriesMan::addPodmiotConditions(q, Podmiot(m), true, sortKind);
        q.setOrderBy(Defines::rodzajSortColumns(Defines::rsNazwa));
        counted = UtilsDB(db.man()).count(q);
        if (fitted) QueriesMan::fitToCount(q, counted);
        if (sqlOut) *sqlOut = q.getSQL();
        mng::StreamDB stream;
        // The packet size is 50, so a search such as "w" with its 70 rows goes beyond one packet
        // and also checks the passage between them.
        stream.openQuery(q, 50);
        std::vector<std::string> out;
        for (; !stream.isEof(); stream.next())
            out.push_back(stream.fieldByName("NAZWA").AsString() + "|" + stream.fieldByName("ID_OSOBY").AsString() + "|" +
                          stream.fieldByName("ID_ADRESU").AsString());
        stream.close();
        // Equal names may come in any order.
        for (std::size_t b = 0; b < out.size();) {
            // [b, e) is a run of rows with the same name, and only the inside of a run is sorted.
            // "Nowak Jan" has three such rows, person 113 and person 226 with two addresses, which
            // the two queries may deliver in different orders. The order between different names
            // stays as read, so a wrong one still fails.
            std::size_t e = b;
            const std::string name = out[b].substr(0, out[b].find('|'));
            while (e < out.size() && out[e].substr(0, out[e].find('|')) == name) ++e;
            std::sort(out.begin() + std::ptrdiff_t(b), out.begin() + std::ptrdiff_t(e));
            b = e;
        }
        return out;
    };
    struct Case { const char* surname; const char* firstName; const char* nip; const char* town; std::size_t rows; };
    // The counts follow from the data above. "wiśniewsk" fits 5 spellings times 7 first names, 35
    // rows. "nowak" fits 3 times 7 plus the extra person's two addresses, 23. With Gdańsk, one
    // spelling gives 7 and the second address 1, so 8.
    const Case cases[] = {
        {"wiśniewsk", "", "", "", 35},  {"WIŚNIEWSKI", "", "", "", 21}, {"wi_niewsk", "", "", "", 35},
        {"w", "", "", "", 70},          {"ś", "", "", "", 21},          {"de la", "", "", "", 14},
        {"nowak", "", "", "", 23},      {"%ewsk", "", "", "", 42},      {"_iśniewska", "", "", "", 14},
        {"w", "ewa", "", "", 10},       {"w", "", "111-222-33-44", "", 18}, {"w", "", "", "łódź", 21},
        {"nowak", "", "", "gdańsk", 8}, {"ż", "", "", "", 0},
    };
    for (const auto& c : cases) {
        Messenger m('F');
        m.setNazwa(c.surname);
        if (*c.firstName) m.setImie(c.firstName);
        if (*c.nip) m.setNip(c.nip);
        if (*c.town) m.setMiasto(c.town);
        std::string sql;
        const auto sorted = rows(m, Defines::rsNazwa, &sql);
        EXPECT_EQ(counted, int(sorted.size())) << c.surname;
        // rsBrak gives the reference: the same conditions, ordered by the server. The procedure's
        // rows must equal it in content and order.
        EXPECT_EQ(sorted, rows(m, Defines::rsBrak)) << c.surname << " " << c.firstName << c.nip << c.town;
        std::string fittedSql;
        // After fitting to the count the procedure must be gone from the SQL while the rows stay
        // the same, as the switch may not be visible to the user.
        EXPECT_EQ(rows(m, Defines::rsNazwa, &fittedSql, true), sorted) << c.surname;
        EXPECT_EQ(fittedSql.find("NM_OSOBY_WG_NAZWY"), std::string::npos) << fittedSql;
        EXPECT_EQ(sorted.size(), c.rows) << c.surname << " " << c.firstName << c.nip << c.town;
        // Driven by the procedure, unless no letter comes before the first wildcard.
        EXPECT_EQ(sql.find("ORDER BY") == std::string::npos, *c.surname != '%' && *c.surname != '_') << sql;
    }
}

TEST_F(SearchTest, NipCriteriaInAnyFormGiveTheSameGroup) {
    std::vector<std::string> values;
    for (const char* nip : {"123-456-32-18", "1234563218", "123-45-63-218"}) {
        QueriesMan::Bindings b;
        mng::Query q("NM_MAIN", "*", false);
        // nipCondition collects its values in the bindings and puts just parameter names in the
        // condition. bind() then has to pass the values to the query, or the parameters would stay
        // unset.
        q.addWhere(QueriesMan::nipCondition(b, nip, false, ""));
        b.bind(q);
        EXPECT_EQ(q.getSQL(), "SELECT * FROM NM_MAIN WHERE  ( (NIP = :NIP) OR (NIP = :NIP_2) OR (NIP = :NIP_3) ) ")
            << nip;
        std::string joined;
        for (const auto& v : b.values) joined += v.second.toString() + "|";
        values.push_back(joined);
    }
    // Whatever form was typed, the values come in one fixed order: bare digits, then the 3-3-2-2
    // grouping, then 3-2-2-3.
    EXPECT_EQ(values[0], "1234563218|123-456-32-18|123-45-63-218|");
    EXPECT_EQ(values[1], values[0]);
    EXPECT_EQ(values[2], values[0]);
    QueriesMan::Bindings b;
    // This condition is not handed to a query, so the test deletes it itself; what matters here is
    // the bindings it leaves. For the four digits of an incomplete NIP both dashed groupings start
    // alike, hence "123-4%" twice.
    delete QueriesMan::nipCondition(b, "1234", false, "");
    ASSERT_EQ(b.values.size(), 3u);
    EXPECT_EQ(b.values[0].second.toString(), "1234%");
    EXPECT_EQ(b.values[1].second.toString(), "123-4%");
    EXPECT_EQ(b.values[2].second.toString(), "123-4%");
    Messenger m('N');
    m.setNip("1234563218");
    EXPECT_EQ(run(Podmiot(m)), 3);  // person 1 once, company 4 with two addresses
}

TEST_F(SearchTest, IdConditionsAndKindWithoutCriteria) {
    Podmiot byId(new OsobaFiz(), Adres());
    byId.getOsoba().setId(OsobaID(1));
    // A surname that no one has. Person 1 is found all the same, because a given id replaces the
    // name criteria.
    byId.getOsobaFiz().setNazwisko("ktokolwiek");
    std::string sql;
    EXPECT_EQ(run(byId, &sql), 1);
    EXPECT_NE(sql.find("NM_TA_FIZ.ID_OSOBY = :"), std::string::npos) << sql;
    EXPECT_EQ(sql.find("NAZWISKO_UP"), std::string::npos) << sql;
    // An empty Podmiot sets no condition, so all five person-address rows return and the SQL has
    // no WHERE.
    Podmiot all;
    EXPECT_EQ(run(all, &sql), 5);
    EXPECT_EQ(sql.find("WHERE"), std::string::npos) << sql;
    Podmiot addr(new OsobaPrw(), Adres());
    addr.getAdres().setId(AdresID(41));
    EXPECT_EQ(run(addr, &sql), 1);
}

TEST_F(SearchTest, UtilsCountsOwnersAndAuthorisations) {
    mng::ConnectionMan* cm = db.man();
    UtilsDB u(cm);
    // The last argument is the person to leave out, with -1 for none. Person 1 does not collide
    // with its own NIP, which is what lets a record be edited and saved. Kind N counts natural and
    // legal persons together, so company 4 adds to person 1.
    EXPECT_EQ(u.countNip("1234563218", 'F', -1), 1);
    EXPECT_EQ(u.countNip("1234563218", 'F', 1), 0);
    EXPECT_EQ(u.countNip("123-45-63-218", 'N', -1), 2);
    EXPECT_EQ(u.countRegon("610188201", 'P', -1), 1);
    EXPECT_EQ(u.countRegon("610188201", 'F', -1), 0);
    EXPECT_EQ(u.countPesel("44051401359", 2), 1);
    EXPECT_EQ(u.countPesel("44051401359", 1), 0);
    // The two initialisers run in the order written, so b is the later id and must follow a
    // directly.
    const int a = u.newOsobaId(), b = u.newOsobaId();
    EXPECT_EQ(b, a + 1);
    EXPECT_GT(u.newAdresId(), 0);

    db.exec("update NM_MAIN set OPER_OSB = 7 where ID_OSOBY = 2");
    // An owner left empty, a person who does not exist and an undefined id all give
    // kUndefinedUserID, so the caller cannot tell these cases apart by the result.
    EXPECT_EQ(u.getOsobaOwner(OsobaID(2)), 7);
    EXPECT_EQ(u.getOsobaOwner(OsobaID(1)), mng::kUndefinedUserID);
    EXPECT_EQ(u.getOsobaOwner(OsobaID(999)), mng::kUndefinedUserID);
    EXPECT_EQ(u.getOsobaOwner(OsobaID()), mng::kUndefinedUserID);
    EXPECT_EQ(u.getAdresOwner(AdresID(10)), mng::kUndefinedUserID);

    // Operator 7 is authorised for January 2026. Both end days count as valid, the next day does
    // not, and operator 8 gains nothing from another operator's row.
    db.exec("insert into NM_UPOW values (1, 7, '2026-01-01', '2026-01-31')");
    EXPECT_TRUE(u.hasAuthorisation(7, core::EncodeDate(2026, 1, 1)));
    EXPECT_TRUE(u.hasAuthorisation(7, core::EncodeDate(2026, 1, 31)));
    EXPECT_FALSE(u.hasAuthorisation(7, core::EncodeDate(2026, 2, 1)));
    EXPECT_FALSE(u.hasAuthorisation(8, core::EncodeDate(2026, 1, 15)));
    EXPECT_EQ(u.countAddresses(OsobaID(4)), 2);
}

TEST_F(SearchTest, LoaderReadsByIdPair) {
    LoaderNM loader(db.man());
    Podmiot p = loader.load(mng::PodmiotID(4), false);
    EXPECT_EQ(p.getAdresId().getValue(), 40);  // the lowest address
    EXPECT_EQ(p.getRodzaj(), 'P');
    EXPECT_EQ(p.getOsobaPrw().getNazwaPln().value(), "Zakład Łączności");
    EXPECT_EQ(p.getAdresText(false), "Łódź, Długa 1");

    Podmiot second = loader.load(mng::PodmiotID(4, 41), false);
    EXPECT_EQ(second.getMiasto().value(), "Kraków");

    // The flag true loads the main row alone. The kind and the composed name are known, but the
    // number is empty and asking for the natural person's data throws.
    Podmiot mainOnly = loader.load(mng::PodmiotID(1, 10), true);
    EXPECT_EQ(mainOnly.getRodzajObslugiwany(), 'N');
    EXPECT_EQ(mainOnly.getRodzaj(), 'F');
    EXPECT_EQ(mainOnly.getNazwa(), "Kowalski Jan");
    EXPECT_EQ(mainOnly.getNumer(), "");
    EXPECT_THROW(mainOnly.getOsobaFiz(), VKEPodmiot);

    loader.load(mng::PodmiotID(1), false);
    loader.load(mng::PodmiotID(2), false);
    // The two loads of company 4 shared one prepared statement, the main-only load needed none,
    // and persons 1 and 2 shared another.
    EXPECT_EQ(loader.detailPrepareCount(), 2);  // P, then F once for two persons
    // Back to P and to F: each kind's statement was kept, nothing is prepared again.
    EXPECT_EQ(loader.load(mng::PodmiotID(4, 41), false).getOsobaPrw().getNazwaPln().value(), "Zakład Łączności");
    EXPECT_EQ(loader.load(mng::PodmiotID(1), false).getRodzaj(), 'F');
    EXPECT_EQ(loader.detailPrepareCount(), 2);
    try {
        // Both ids exist, but address 40 belongs to company 4. The pair must match as a whole, so
        // this is an error and not a fallback to another address.
        loader.load(mng::PodmiotID(1, 40), false);
        FAIL();
    } catch (const VKExceptionNM& e) {
        EXPECT_EQ(e.getMessage(), "Błąd podczas próby wczytania danych osobowych");
        EXPECT_EQ(e.getDescription(), "W bazie nie ma osoby o przekazanym identyfikatorze: " +
                                          mng::PodmiotID(1, 40).toString());
    }
    EXPECT_EQ(loader.load(mng::PodmiotID(2), false).getNumer(), "75122400139");  // usable after a failure
    // An undefined id is no error: it gives an undefined Podmiot, unlike an id pair that is not in
    // the database.
    EXPECT_FALSE(loader.load(mng::PodmiotID(), false).isDefined());
}

TEST_F(SearchTest, RightsOfTheRegister) {
    db.addOperator(5, "MW", "$NMMW");
    db.addOperator(6, "AD", "$NMAD");
    db.addOperator(7, "ADMIN2", "$NMAM");
    db.addOperator(8, "IF", "$NMIF");
    ConnectionNM c(db.man());
    ASSERT_TRUE(db.login("MW"));
    EXPECT_TRUE(c.checkRights(rkView, false));
    EXPECT_TRUE(c.checkRights(rkEdit, false));
    EXPECT_FALSE(c.checkRights(rkAdd, false));
    EXPECT_FALSE(c.checkRights(rkDelete, false));
    EXPECT_FALSE(c.checkRights(rkAdmin, false));
    EXPECT_TRUE(c.isOwnerCheck());
    ASSERT_TRUE(db.login("AD"));
    // hasRight and checkRights differ here: the operator does not hold the view right itself, yet
    // viewing is let through while the test has not switched security on.
    EXPECT_FALSE(c.hasRight(rkView));
    EXPECT_TRUE(c.checkRights(rkView, false));

    // p is a copy of the settings, so the change takes effect through setParams.
    ParamsNM p = c.getParams();
    p.setSecurity(true);
    c.setParams(p);
    ASSERT_TRUE(db.login("ADMIN2"));
    // The loop relies on the right constants being consecutive numbers from rkView to rkAdmin. A
    // right added outside that range would not be tested.
    for (int k = rkView; k <= rkAdmin; ++k) EXPECT_TRUE(c.checkRights(k, false)) << k;
    EXPECT_FALSE(c.isOwnerCheck());

    ASSERT_TRUE(db.login("IF"));
    const double today = core::Date();
    // The authorisation ended yesterday. The date is read once, so this row and the later one
    // ending today are built from the same day.
    db.exec("insert into NM_UPOW values (2, 8, '2020-01-01', '" + core::FormatDateTime("yyyy-mm-dd", today - 1) + "')");
    {
        ui::ModalHook hook;
        // With true as the second argument a refusal shows a message, so an answer is queued
        // before each such call. The two texts tell the reasons apart: viewing fails for want of a
        // valid authorisation, adding for want of the right.
        hook.AnswerResult(1);
        EXPECT_FALSE(c.checkRights(rkView, true));
        ASSERT_EQ(hook.Shown().size(), 1u);
        EXPECT_EQ(hook.Shown()[0].caption, "Kontrola uprawnień (Nomaris)");
        EXPECT_EQ(hook.Shown()[0].text, "Brak ważnego upoważnienia do przetwarzania danych osobowych");
        hook.AnswerResult(1);
        EXPECT_FALSE(c.checkRights(rkAdd, true));
        EXPECT_EQ(hook.Shown()[1].text, "Brak uprawnień do dodawania danych osobowych");
    }
    db.exec("insert into NM_UPOW values (3, 8, '2020-01-01', '" + core::FormatDateTime("yyyy-mm-dd", today) + "')");
    EXPECT_TRUE(c.checkRights(rkView, false));
    EXPECT_EQ(c.getFormyPrawne()->isEmpty(), false);
}

// The ConnectionNM outlives the manager it was built on. Its settings must remain readable, while
// creating a query must end in a described exception instead of reaching for the destroyed
// manager.
TEST(ConnectionNMLife, ForgetsTheManagerWhenItIsDestroyed) {
    auto db = std::make_unique<NomarisDb>();
    ConnectionNM c(db->man());
    ParamsNM p;
    p.setShowDetails(true);
    c.setParams(p);
    db.reset();  // the application connection ends
    EXPECT_TRUE(c.getParams().showDetails());
    try {
        c.createQuery();
        FAIL();
    } catch (const VKExceptionNM& e) {
        EXPECT_EQ(e.getMessage(), "Łącze do bazy danych nie jest określone");
        EXPECT_EQ(e.getDescription(), "ConnectionNM - łącze zostało zniszczone");
        EXPECT_EQ(e.getFunction(), "ConnectionNM::createQuery");
    }
}
