// The similar-entity finder's stages on the target register.
#include "Entities.h"
#include "TrandorFixture.h"
#include "transfer/SimilarFinder.h"
#include "transfer/SimilarPdm.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/QueryDB.h"
#include "manager/db/TransactionDB.h"
#include "ui/ModalHook.h"

#include <QString>

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

class Finder : public tt::Trandor {
public:
    void addPrw(int id, const std::string& nazwa, const std::string& nip, const std::string& miasto) {
        dst->exec("insert into NM_MAIN (ID_OSOBY, RODZAJ_OSB, NAZWA, NAZWA_UP, NIP) values (" + std::to_string(id) +
                  ", 'P', '" + nazwa + "', '" + nazwa + "', '" + nip + "')");
        dst->exec("insert into NM_PRAWNE (ID_OSOBY, NAZWA, NAZWA_PLN_UP) values (" + std::to_string(id) + ", '" +
                  nazwa + "', '" + nazwa + "')");
        dst->exec("insert into NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, MIASTO_UP) values (" +
                  std::to_string(id * 10) + ", " + std::to_string(id) + ", '" + miasto + "', '" + miasto + "')");
    }
    // Person ids found for the reference, in id order, and the last stage run.
    std::string found(nms::SimilarFinder& f, const nms::Podmiot& ref) {
        f.find(ref);
        std::vector<int> ids;
        for (; !f.eof(); f.next()) ids.push_back(f.current().getPodmiotID().getIdOsoby());
        std::sort(ids.begin(), ids.end());
        std::string s;
        for (int id : ids) s += std::to_string(id) + " ";
        return s + "@" + std::to_string(f.lastStage());
    }
};

}  // namespace

TEST_F(Finder, StagesAndTheThreeFormsOfANip) {
    ui::ModalHook hook;
    ASSERT_TRUE(open().isStarted());
    addPrw(1, "ALFA", "123-456-78-90", "KRAKÓW");
    addPrw(2, "BETA", "1234567890", "TARNÓW");
    addPrw(3, "GAMMA", "12-34-567-890", "SOPOT");
    addPrw(4, "ALFA", "", "KRAKÓW");
    nms::SimilarFinder f(window->targetConnection());

    struct Case {
        const char* what;
        nms::Podmiot ref;
        const char* result;
    } cases[] = {
        {"all criteria hit at once", tt::prw("alfa", "", {"Kraków"}), "1 4 @0"},
        {"NIP alone in stage 2, two written forms; not the third", tt::prw("Delta", "1234567890", {"Gdańsk"}), "1 2 @2"},
        {"dashes in the reference", tt::prw("Delta", "123-45-67-890", {"Gdańsk"}), "1 2 @2"},
        {"no number: stage 0 only", tt::prw("Delta", "", {"Gdańsk"}), "@0"},
        {"nothing filled finds none", tt::prw("", "", {}), "@-1"},
        {"a number with other data found without the numbers", tt::prw("Beta", "999", {"Tarnów"}), "2 @1"},
    };
    for (const Case& c : cases) EXPECT_EQ(found(f, c.ref), c.result) << c.what;

    const int prepared = f.preparedCount();
    EXPECT_EQ(found(f, tt::prw("alfa", "", {"Kraków"})), "1 4 @0");
    EXPECT_EQ(f.preparedCount(), prepared) << "a statement is prepared once per text";

    // Selectivities counted on the filled register (made on the empty one they are 0) and
    // the statements made again: the same rows are found.
    const std::string selectivity = "select RDB$STATISTICS from RDB$INDICES where RDB$INDEX_NAME = 'NM_ADRES_MIASTO_UP'";
    EXPECT_EQ(dst->scalar(selectivity).toDouble(), 0.0);
    ASSERT_TRUE(f.refreshStatistics());
    EXPECT_EQ(f.preparedCount(), 0);
    EXPECT_NEAR(dst->scalar(selectivity).toDouble(), 1.0 / 3, 1e-6) << "three towns";
    EXPECT_EQ(found(f, tt::prw("alfa", "", {"Kraków"})), "1 4 @0");

    // The ranking over the finder: every candidate rated.
    nms::SimilarPdm similar(window->targetConnection(), -1);
    EXPECT_EQ(similar.find(tt::prw("Alfa", "", {"Kraków"})), 2);
    // Name and town equal; the one with a NIP the reference lacks rates lower.
    int sum = 0;
    for (const auto& item : similar.items()) sum += item.percent;
    EXPECT_EQ(sum, 100 + 60);
}

TEST_F(Finder, SearchesInTheCallersTransactionAndLeavesItOpen) {
    ui::ModalHook hook;
    ASSERT_TRUE(open().isStarted());
    auto tx = window->targetConnection()->createTransaction();
    tx->startTransaction();
    auto q = tx->newQuery();
    q->execSQL("insert into NM_MAIN (ID_OSOBY, RODZAJ_OSB, NAZWA, NAZWA_UP) values (7, 'P', 'OMEGA', 'OMEGA')");
    q->execSQL("insert into NM_PRAWNE (ID_OSOBY, NAZWA, NAZWA_PLN_UP) values (7, 'OMEGA', 'OMEGA')");
    q->execSQL("insert into NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, MIASTO_UP) values (70, 7, 'SOPOT', 'SOPOT')");
    nms::SimilarFinder f(window->targetConnection(), tx.get());
    EXPECT_EQ(found(f, tt::prw("Omega", "", {"Sopot"})), "7 @0") << "its own uncommitted rows are seen";
    EXPECT_EQ(found(f, tt::prw("Omega", "", {"Sopot"})), "7 @0");
    ASSERT_TRUE(tx->isActive());
    q.reset();
    tx->rollback();
    EXPECT_EQ(count(*dst, "NM_MAIN", "ID_OSOBY = 7"), 0) << "the finder committed nothing";
}

namespace {

// One row of the target as the register holds it: the person with one of its addresses.
struct Row {
    int osoba = 0, adres = 0;
    std::string nazwisko, imie, pesel, nip, miasto, ulica, dom;
};

QString upper(const std::string& s) { return QString::fromUtf8(s.c_str()).trimmed().toUpper(); }
std::string trimmed(const std::string& s) { return QString::fromUtf8(s.c_str()).trimmed().toStdString(); }

// The candidates of a natural person worked out by comparing the reference with every row:
// a blank field of the reference asks nothing; names and the address without regard to
// case, PESEL exactly, a NIP in any of its three written forms; the stages as the
// register's search runs them.
std::vector<std::pair<int, int>> bruteForce(const std::vector<Row>& rows, const std::string& nazwisko,
                                            const std::string& imie, const std::string& pesel, const std::string& nip,
                                            const tt::Addr& a) {
    std::string digits = trimmed(nip);
    digits.erase(std::remove(digits.begin(), digits.end(), '-'), digits.end());
    auto piece = [&](std::size_t from, std::size_t n) { return from < digits.size() ? digits.substr(from, n) : ""; };
    const std::string forms[3] = {digits, piece(0, 3) + "-" + piece(3, 3) + "-" + piece(6, 2) + "-" + piece(8, 2),
                                  piece(0, 3) + "-" + piece(3, 2) + "-" + piece(5, 2) + "-" + piece(7, 3)};
    auto same = [](const std::string& ref, const std::string& value) {
        return upper(ref).isEmpty() || upper(ref) == upper(value);
    };
    auto exact = [](const std::string& ref, const std::string& value) {
        return trimmed(ref).empty() || trimmed(ref) == value;
    };
    auto numbers = [&](const Row& r) {
        return exact(pesel, r.pesel) && (digits.empty() || r.nip == forms[0] || r.nip == forms[1] || r.nip == forms[2]);
    };
    auto others = [&](const Row& r) {
        return same(nazwisko, r.nazwisko) && same(imie, r.imie) && same(a.miasto, r.miasto) &&
               same(a.ulica, r.ulica) && same(a.dom, r.dom);
    };
    const bool hasNumbers = !digits.empty() || !trimmed(pesel).empty();
    const bool hasOthers = !(upper(nazwisko) + upper(imie) + upper(a.miasto) + upper(a.ulica) + upper(a.dom)).isEmpty();
    auto select = [&](bool withNumbers, bool withOthers) {
        std::vector<std::pair<int, int>> ids;
        for (const Row& r : rows)
            if ((!withNumbers || numbers(r)) && (!withOthers || others(r))) ids.emplace_back(r.osoba, r.adres);
        return ids;
    };
    if (!hasNumbers && !hasOthers) return {};
    auto found = select(true, true);
    if (!found.empty() || !hasNumbers) return found;
    if (hasOthers) {
        found = select(false, true);
        if (!found.empty()) return found;
    }
    return select(true, false);
}

}  // namespace

TEST_F(Finder, OffersWhatAComparisonWithEveryEntityOffers) {
    ui::ModalHook hook;
    ASSERT_TRUE(open().isStarted());
    // Surnames, first names and addresses written in other cases, with and without Polish
    // letters, and near misses of them.
    const char* surnames[] = {"Nowak",  "NOWAK",      "nowak", "Nowack", "Nowakowski", "Wiśniewski",
                              "WIŚNIEWSKI", "Wisniewski", "Żółć", "żółć", "Zolc"};
    const char* names[] = {"Jan", "JAN", "Jana", "Łucja", "ŁUCJA", "Lucja"};
    const tt::Addr addrs[] = {{"Kraków", "Długa", "1"},  {"KRAKÓW", "DŁUGA", "1"},          {"Krakow", "Dluga", "1"},
                              {"Kraków", "Długa", "1a"}, {"Kraków", "Długa", "1A"},         {"Łódź", "Żeromskiego", "7"},
                              {"ŁÓDŹ", "ŻEROMSKIEGO", "7"}, {"Lodz", "Zeromskiego", "7"}};
    const int nSurnames = 11, nNames = 6, nAddrs = 8;
    std::vector<Row> rows;
    auto nipOf = [](int id) {
        const std::string d = "77" + std::string(id < 10 ? "0000000" : id < 100 ? "000000" : "00000") + std::to_string(id);
        switch (id % 3) {
            case 0: return d;
            case 1: return d.substr(0, 3) + "-" + d.substr(3, 3) + "-" + d.substr(6, 2) + "-" + d.substr(8, 2);
            default: return d.substr(0, 2) + "-" + d.substr(2, 2) + "-" + d.substr(4, 3) + "-" + d.substr(7, 3);
        }
    };
    auto peselOf = [](int id) { return "800101" + std::string(id < 10 ? "0000" : id < 100 ? "000" : "00") + std::to_string(id); };
    int id = 0;
    for (int s = 0; s < nSurnames; ++s)
        for (int n = 0; n < nNames; ++n) {
            ++id;
            Row r;
            r.osoba = id;
            r.nazwisko = surnames[s];
            r.imie = names[n];
            // a PESEL for most, shared by two persons once; a NIP for every fourth
            r.pesel = id % 5 == 0 ? "" : peselOf(id == 7 ? 6 : id);
            r.nip = id % 4 == 0 ? nipOf(id) : "";
            const auto q = [](const std::string& v) { return v.empty() ? std::string("NULL") : "'" + v + "'"; };
            dst->exec("insert into NM_MAIN (ID_OSOBY, RODZAJ_OSB, NAZWA, NIP) values (" + std::to_string(id) +
                      ", 'F', '" + r.nazwisko + " " + r.imie + "', " + q(r.nip) + ")");
            dst->exec("insert into NM_FIZ (ID_OSOBY, PESEL, NAZWISKO, IMIE) values (" + std::to_string(id) + ", " +
                      q(r.pesel) + ", '" + r.nazwisko + "', '" + r.imie + "')");
            // one address each, every fifth person a second one
            const int ks[2] = {(s * 3 + n) % nAddrs, id % 5 == 0 ? (s + n + 3) % nAddrs : -1};
            for (int i = 0; i < 2 && ks[i] >= 0; ++i) {
                const tt::Addr& a = addrs[ks[i]];
                r.adres = id * 10 + i + 1;
                r.miasto = a.miasto;
                r.ulica = a.ulica;
                r.dom = a.dom;
                dst->exec("insert into NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, ULICA, DOM) values (" +
                          std::to_string(r.adres) + ", " + std::to_string(id) + ", '" + a.miasto + "', '" + a.ulica +
                          "', '" + a.dom + "')");
                rows.push_back(r);
            }
        }
    std::sort(rows.begin(), rows.end(), [](const Row& x, const Row& y) {
        return std::tie(x.osoba, x.adres) < std::tie(y.osoba, y.adres);
    });

    // References across the same names and addresses, with the PESEL or the NIP of one of
    // the persons (in another written form), a near miss of it or none, some with blanks
    // around their names. The ranking keeps its finder: the register's statistics are
    // counted anew as the searches go on, so the later ones run on other plans.
    nms::SimilarPdm similar(window->targetConnection(), -1);
    int offered = 0, searches = 0;
    for (int r = 0; r < nSurnames * nNames * nAddrs; ++r) {
        const int other = r % 66 + 1;
        std::string pesel = r % 3 == 1 ? "" : peselOf(other);
        if (r % 3 == 2) pesel.back() = pesel.back() == '9' ? '0' : char(pesel.back() + 1);
        const std::string nip = r % 4 == 0 ? nipOf(3 * (r % 22) + 1 + (r % 8 == 0 ? 1 : 0)) : "";
        const std::string pad = r % 7 == 0 ? " " : "";
        const std::string nazwisko = pad + surnames[r % nSurnames] + pad;
        const std::string imie = r % 13 == 0 ? std::string() : pad + names[(r / nSurnames) % nNames];
        const tt::Addr a = r % 17 == 0 ? tt::Addr() : addrs[(r / (nSurnames * nNames)) % nAddrs];
        nms::Podmiot ref = tt::fiz(nazwisko, imie, pesel, nip, a);
        const auto expected = bruteForce(rows, nazwisko, imie, pesel, nip, a);
        similar.find(ref);
        std::vector<std::pair<int, int>> got;
        for (const auto& item : similar.items())
            got.emplace_back(item.podmiot.getPodmiotID().getIdOsoby(), item.podmiot.getPodmiotID().getIdAdresu());
        ASSERT_EQ(got, expected) << "reference " << r << ": " << nazwisko << "|" << imie << "|" << pesel << "|" << nip
                                 << "|" << a.miasto << "|" << a.ulica << "|" << a.dom;
        offered += int(got.size());
        ++searches;
    }
    // The fixture reaches every stage's matches, not only none.
    EXPECT_GT(offered, searches);
}
