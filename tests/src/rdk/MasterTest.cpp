// The document holder writes a posting with its link, or a link alone, in the register.
#include "RdkDb.h"

#include "core/Exception.h"
#include "rdk/Interface.h"
#include "rdk/Master.h"

namespace {

rdk::Detail posting() {
    rdk::Detail d;
    d.setIdDok(999);  // the holder's document wins
    d.setKontoWn(std::string(75, 'W'));
    d.setKontoMa("130-ąę");
    d.setDokZr("AB");
    d.setDokBp("ż");
    d.setOpis(std::string(95, 'o') + "ęęęęęęęęęę");
    d.setKontrah(std::string(400, 'k'));
    d.setKwota(core::Currency::fromDouble(123.45));
    d.setDzial(756);
    d.setIdJedn(3);
    d.setRez3("r3");
    return d;
}

}  // namespace

TEST_F(RdkDb, SaveWritesThePostingAndItsLinkForTheHoldersDocument) {
    rdk::Master m;
    m.setIdDok(7);
    rdk::RLink link;
    const int id = m.save(posting(), link);
    const std::string row = "RD_DETAIL where ID_DETAIL = " + std::to_string(id);
    EXPECT_EQ(reg_->scalar("select ID_DOK from " + row).toInt(), 7);
    EXPECT_EQ(reg_->scalar("select KONTO_WN from " + row).toString(), std::string(60, 'W'));
    EXPECT_EQ(reg_->scalar("select KONTO_MA from " + row).toString(), "130-ąę");
    EXPECT_EQ(reg_->scalar("select DOK_ZR from " + row).toString(), "A");
    EXPECT_EQ(reg_->scalar("select DOK_BP from " + row).toString(), "ż");
    EXPECT_EQ(reg_->scalar("select OPIS from " + row).toString(), std::string(95, 'o') + "ęęęęę");
    EXPECT_EQ(reg_->scalar("select char_length(KONTRAH) from " + row).toInt(), 400);
    EXPECT_EQ(reg_->scalar("select KWOTA from " + row).toCurrency(), core::Currency::fromDouble(123.45));
    EXPECT_EQ(reg_->scalar("select ID_JEDN from " + row).toInt(), 3);
    EXPECT_EQ(reg_->scalar("select REZ1 from " + row).toInt(), kOperator);  // REZ1 0: the operator

    EXPECT_GT(link.getIdLink(), 0);
    EXPECT_EQ(link.getIdSystemu(), 128);
    EXPECT_EQ(link.getIdLink1(), id);
    EXPECT_EQ(link.getIdDok(), 7);
    const std::string l = "RD_LINK where ID_LINK = " + std::to_string(link.getIdLink());
    EXPECT_EQ(reg_->scalar("select ID_LINK1 from " + l).toInt(), id);
    EXPECT_EQ(reg_->scalar("select ID_DOK from " + l).toInt(), 7);
    EXPECT_EQ(reg_->scalar("select ID_SYSTEMU from " + l).toInt(), 128);

    rdk::Detail own = posting();
    own.setRez1(5);
    const int id2 = m.save(own, link);
    EXPECT_EQ(reg_->scalar("select REZ1 from RD_DETAIL where ID_DETAIL = " + std::to_string(id2)).toInt(), 5);
}

TEST_F(RdkDb, WritesAreRefusedBeforeAnyStatement) {
    const auto detailsBefore = reg_->scalar("select gen_id(GEN_RD_DETAIL, 0) from RDB$DATABASE").toInt();
    rdk::RLink link;
    {
        rdk::Master noDocument;
        try {
            noDocument.save(posting(), link);
            FAIL();
        } catch (const core::Exception& e) {
            EXPECT_EQ(e.message(), "Brak dokumentu w bazie");
        }
        EXPECT_THROW(noDocument.addLink(link, true), core::Exception);
    }
    rdk::resetConnection();
    dropApplication(25);  // the register cannot be opened
    rdk::Master unconnected;
    unconnected.setIdDok(7);
    try {
        unconnected.addLink(link, true);
        FAIL();
    } catch (const core::Exception& e) {
        EXPECT_EQ(e.message(), "Brak połączenia z bazą");
    }
    EXPECT_EQ(link.getIdLink(), -1);
    EXPECT_EQ(reg_->scalar("select gen_id(GEN_RD_DETAIL, 0) from RDB$DATABASE").toInt(), detailsBefore);
}

TEST_F(RdkDb, AFailedLinkRollsThePostingBackAndRaises) {
    rdk::Master m;
    m.setIdDok(8);
    // The next link id is taken already (by a link of its own), so the link's insert fails.
    const int next = reg_->scalar("select gen_id(GEN_RD_LINK, 0) from RDB$DATABASE").toInt() + 1;
    reg_->exec("insert into RD_LINK (ID_LINK, ID_DOK, ID_SYSTEMU, ID_LINK1) values (" + std::to_string(next) + ", 1, 1, " +
               std::to_string(next) + ")");
    rdk::RLink link;
    EXPECT_THROW(m.save(posting(), link), std::exception);
    EXPECT_EQ(reg_->scalar("select count(*) from RD_DETAIL where ID_DOK = 8").toInt(), 0);
    EXPECT_EQ(link.getIdLink(), -1);

    // addLink raises too, and the caller's link keeps no id.
    const int next2 = reg_->scalar("select gen_id(GEN_RD_LINK, 0) from RDB$DATABASE").toInt() + 1;
    reg_->exec("insert into RD_LINK (ID_LINK, ID_DOK, ID_SYSTEMU, ID_LINK1) values (" + std::to_string(next2) + ", 1, 1, " +
               std::to_string(next2) + ")");
    rdk::RLink ksg;
    ksg.setIdSystemu(8);
    ksg.setIdLink1(4096);
    ksg.setIdLink2(55);
    ksg.setIdLink3('D');
    ksg.setRok(2010);
    EXPECT_THROW(m.addLink(ksg, true), std::exception);
    EXPECT_EQ(ksg.getIdLink(), -1);

    EXPECT_GT(m.addLink(ksg, true), 0);
    const std::string l = "RD_LINK where ID_LINK = " + std::to_string(ksg.getIdLink());
    EXPECT_EQ(reg_->scalar("select ID_DOK from " + l).toInt(), 8);
    EXPECT_EQ(reg_->scalar("select ID_LINK3 from " + l).toInt(), 68);
    EXPECT_EQ(reg_->scalar("select ROK from " + l).toInt(), 2010);
}
