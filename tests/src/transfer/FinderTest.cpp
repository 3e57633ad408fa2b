// The similar-entity finder's stages on the target register.
#include "Entities.h"
#include "TrandorFixture.h"
#include "transfer/SimilarFinder.h"
#include "transfer/SimilarPdm.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/QueryDB.h"
#include "manager/db/TransactionDB.h"
#include "ui/ModalHook.h"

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
