// A liabilities posting in budget terms: accounts, classification, amount and description.
#include "RdkDb.h"

#include "DbSchema.h"
#include "konta/TKsiegowanie.h"
#include "manager/config/ConnectionInfo.h"
#include "manager/db/ConnectionMan.h"
#include "rdk/BearKsg.h"

namespace {

struct Case {
    const char* name;
    char typ;
    const char* forma;
    int rodzajPO;
    bool biezace;
    const char* status;
    double kwota;
    const char* wn;
    const char* ma;
    const char* zr;
    int paragraf;
    double detailKwota;
};

konta::TKsiegowanie ksg(const Case& c) {
    konta::TKsiegowanie k;
    k.setTyp(c.typ);
    k.setForma(c.forma);
    k.SetRodzajPO(c.rodzajPO);
    k.setBiezace(c.biezace);
    k.setStatus(c.status);
    k.SetKwota(core::Currency::fromDouble(c.kwota));
    k.setIdKK(konta::TIdKK(17, 900));
    k.setIdKW(konta::TIdKW(0, 33));
    k.SetOperator(-1);
    return k;
}

}  // namespace

class BearKsgTest : public RdkDb {
protected:
    void SetUp() override {
        RdkDb::SetUp();
        man.connectTo(testLink(*ledger_));
        bear = std::make_unique<rdk::BearKsg>(man);
        bear->open();
    }
    void TearDown() override {
        bear.reset();
        man.disconnect();
        RdkDb::TearDown();
    }
    mng::ConnectionMan man{1};
    std::unique_ptr<rdk::BearKsg> bear;
};

TEST_F(BearKsgTest, AccountsClassificationAndAmount) {
    const Case cases[] = {
        {"charge by its kind", 'P', "", 3, true, "N", 10, "221-17-900", "720-17", "N", 250, 10},
        {"charge without a kind row", 'P', "", 9, true, "N", 10, "221-TYP", "720-TYP", "T", 250, 10},
        {"payment by trimmed form", 'W', "G  ", 3, true, "N", 20, "101-33", "201-17-1", "K", 311, 20},
        {"payment to the balance", 'W', "G", 3, false, "N", 20, "101-33", "201-17-2", "K", 311, 20},
        {"marker twice", 'W', "P", 0, true, "N", 1, "1717", "", "B", 311, 1},
        {"refund is negative", 'Z', "G", 0, true, "N", 150, "101-33", "201-17-1", "K", -1, -150},
        {"storno counts nothing", 'Z', "G", 0, true, "S", 150, "101-33", "201-17-1", "K", -1, 0},
        {"no template row", 'W', "X", 0, true, "N", 5, "", "", "", 311, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const rdk::Detail d = bear->toDetail(ksg(c));
        EXPECT_EQ(d.getKontoWn(), c.wn);
        EXPECT_EQ(d.getKontoMa(), c.ma);
        EXPECT_EQ(d.getDokZr(), c.zr);
        EXPECT_EQ(d.getParagraf(), c.paragraf);
        EXPECT_EQ(d.getKwota(), core::Currency::fromDouble(c.detailKwota));
        EXPECT_EQ(d.getIdDetail(), -1);
    }
    const rdk::Detail storno = bear->toDetail(ksg(cases[6]));
    EXPECT_TRUE(storno.getOpis().ends_with(" **STORNO**"));
    const rdk::Detail p = bear->toDetail(ksg(cases[0]));
    EXPECT_EQ(p.getDzial(), 756);
    EXPECT_EQ(p.getRozdzial(), 75615);
    EXPECT_EQ(p.getPodparagraf(), 0);
}

TEST_F(BearKsgTest, DescriptionNamesTheLedgersOperator) {
    konta::TKsiegowanie k;
    k.setTyp('W');
    k.SetUwagi("Wpłata");
    k.setIdKK(konta::TIdKK(99, 1));
    k.setIdKW(konta::TIdKW(0, 0));
    k.setStatus("N");
    EXPECT_EQ(bear->describe(k), "Wpłata; TYP: W");

    k.SetUwagi("");
    k.setIdKW(konta::TIdKW(8, 33));
    k.setIdKK(konta::TIdKK(17, 1));
    k.SetRata(2);
    k.SetOperator(50);  // GLOWNA in the main database, Z_KSIEGI in the ledger's
    const std::string opis = bear->describe(k);
    EXPECT_TRUE(opis.starts_with("; ")) << opis;
    EXPECT_TRUE(opis.ends_with("; konto:33; TYP: W; RATA:2;Podatek rolny; DODAŁ:Z_KSIEGI")) << opis;
}
