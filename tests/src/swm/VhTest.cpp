// The vehicle-tax cards over a real database: a card opened and closed, payers by selector,
// a person's cards, the empty address, trait and documents.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DbSchema.h"
#include "SwmSysDb.h"
#include "ManagerTestLink.h"
#include "NOMARIS/PlatformNM.h"
#include "TestDatabase.h"
#include "manager/Manager.h"
#include "manager/db/ManagerDB.h"
#include "swm/InterfacesMan.h"
#include "swm/WlascReader.h"
#include "swm/Wymiar.h"
#include "swm/vh/VhIntf.h"

namespace {

void vhDb(TestDatabase& db) {
    db.runScript(swmfix::fixturePath("vh.sql"));
    swmfix::addFirms(swmfix::execOn(db), false);
    for (const char* s : {
             "insert into VH_KARTOTEKA values (24, 5)",
             "insert into VH_KARTOTEKA values (24, 6)",
             "insert into VH_PLATNIK values (24, 5, 5, 6, 1)",
             "insert into VH_PLATNIK values (24, 5, 15, 16, 2)",
             "insert into VH_PLATNIK values (24, 5, 5, 6, 3)",
             "insert into VH_PLATNIK values (24, 6, 15, 16, 2)",
         })
        db.exec(s);
}

class SwmVh : public swmfix::SysDb<&vhDb> {
protected:
    static std::vector<int> osoby(const swm::Wlasciciele& w) {
        std::vector<int> v = swmfix::osobyRole(w);
        std::sort(v.begin(), v.end());
        return v;
    }
};

TEST_F(SwmVh, CardsPayersAndAPersonsCards) {
    auto w = swm::InterfacesMan::instance().createWymiarIntf(mng::SysID(24));
    w->open(swm::KontoID(mng::SysID(24), 5));
    EXPECT_TRUE(w->isOpen());
    try {
        w->open(swm::KontoID(mng::SysID(24), 7));
        FAIL();
    } catch (const swm::VKEKontoNotExists& e) {
        EXPECT_EQ(e.getTitle(), "Błąd podczas próby wczytania konta wymiarowego");
        EXPECT_EQ(e.getFunction(), "WymiarIntfVH::open");
        EXPECT_EQ(e.getLine(), 52);
    }
    EXPECT_EQ(w->getKontoID(), swm::KontoID(mng::SysID(24), 5));
    EXPECT_EQ(osoby(w->readWlasc(0)), (std::vector<int>{50}));
    EXPECT_EQ(osoby(w->readWlasc(1)), (std::vector<int>{50, 51, 151}));
    EXPECT_EQ(osoby(w->readWlasc(2)), (std::vector<int>{50, 51, 151}));
    EXPECT_TRUE(w->readAdres().getUlica().empty());
    EXPECT_EQ(w->readSpecialTrait(), "");
    w->close();
    EXPECT_FALSE(w->isOpen());
    EXPECT_EQ(w->getKontoID(), swm::KontoID(mng::SysID(24)));
    EXPECT_TRUE(w->readWlasc(2).empty());

    swm::WlascReader r(mng::SysID(24));
    EXPECT_TRUE(r.read(swm::KontoID(mng::SysID(24), 6), 0).empty());
    try {
        r.read(swm::KontoID(mng::SysID(24), 7), 2);
        FAIL();
    } catch (const swm::VKEKontoNotExists& e) {
        EXPECT_EQ(e.getTitle(), "Błąd podczas próby wczytania właścicieli");
        EXPECT_EQ(e.getLine(), 37);
    }
    swm::DocReader d(mng::SysID(24));
    EXPECT_FALSE(d.read(swm::KontoID(mng::SysID(24), 5), swm::DocId(3)).getDocId().isDefined());

    swm::KontaLoaderVH l;
    const swm::Konta k = l.load(mng::PodmiotID(5, 6));
    ASSERT_EQ(k.size(), 2u);
    for (const auto& x : k) {
        EXPECT_EQ(x.getKontoID(), swm::KontoID(mng::SysID(24), 5));
        EXPECT_EQ(x.getRola(), "właściel");
        EXPECT_EQ(x.getOpis(), "");
    }
    EXPECT_TRUE(l.load(mng::PodmiotID(5, 16)).empty());
}

}  // namespace
