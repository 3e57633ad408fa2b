// Register links read back as postings: from the register itself and from the ledger.
#include "RdkDb.h"

#include "core/Exception.h"
#include "konta/TKsiegowanie.h"
#include "manager/config/ConnectionInfo.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/ManagerDB.h"
#include "rdk/Gopher.h"
#include "rdk/Interface.h"
#include "rdk/Master.h"

namespace {

rdk::RLink ledgerLink(int rok, int idDok, int idLink, int system, int idKsg, char kind) {
    rdk::RLink l;
    l.setRok(rok);
    l.setIdDok(idDok);
    l.setIdLink(idLink);
    l.setIdLink1(system);
    l.setIdLink2(idKsg);
    l.setIdLink3(kind);
    l.setIdSystemu(8);
    return l;
}

// One OB_KSIEG row of account (4096, 33), liability 17.
std::string ksgRow(TestDatabase& db, int id, char typ, const char* kwota, const char* status, const char* obWym,
                   int sesja, int det, int rodzaj = 3) {
    const std::string sql =
        "insert into OB_KSIEG (ID_KSG, ID_KONTA_K, ID_KONTA_W, ID_ZOBOW, ROK, TYP, FORMA, RODZAJ_PO, KWOTA, STATUS, "
        "OB_WYM, ID_SYSTEMU, BIEZACE, NOTES, OPERATOR, ID_SESJI, ID_DET) values (" +
        std::to_string(id) + ", 900, 33, 17, 2010, '" + typ + "', 'G', " + std::to_string(rodzaj) + ", " + kwota +
        ", '" + status + "', '" + obWym + "', 4096, 'T', 'nota', 50, " + std::to_string(sesja) + ", " +
        std::to_string(det) + ")";
    db.exec(sql);
    return sql;
}

}  // namespace

TEST_F(RdkDb, RegisterReaderReadsTheSavedPostingBack) {
    rdk::Master m;
    m.setIdDok(5);
    rdk::Detail d;
    d.setKontoWn("221");
    d.setOpis("opłata");
    d.setKwota(core::Currency::fromDouble(99.5));
    d.setKontrah("Kowalski");
    rdk::RLink link;
    const int id = m.save(d, link);

    rdk::GopherRdk reader;
    EXPECT_THROW(reader.read(link), core::Exception);  // not opened yet
    const int refs = rdk::connectionRefs();
    reader.open();
    reader.open();
    EXPECT_EQ(rdk::connectionRefs(), refs + 1);
    const rdk::Detail back = reader.read(link);
    EXPECT_EQ(back.getIdDetail(), id);
    EXPECT_EQ(back.getKontoWn(), "221");
    EXPECT_EQ(back.getOpis(), "opłata");
    EXPECT_EQ(back.getKontrah(), "Kowalski");
    EXPECT_EQ(back.getKwota(), core::Currency::fromDouble(99.5));
    EXPECT_EQ(back.getRez1(), kOperator);

    rdk::RLink other = link;
    other.setIdDok(6);  // the posting belongs to document 5
    const rdk::Detail gone = reader.read(other);
    EXPECT_TRUE(gone.isMissing());
    EXPECT_EQ(gone.getKwota(), core::Currency());
    EXPECT_TRUE(gone.getOpis().starts_with("RDK:Brak odpowiadającego księgowania w Rejestrze Dokumentów Rok:"));

    reader.close();
    reader.close();
    EXPECT_EQ(rdk::connectionRefs(), refs);

    EXPECT_EQ(rdk::GopherUnknown().read(link).getOpis(), "NIEZNANY SYSTEM (GOPHER_UNKNOWN)");
}

TEST_F(RdkDb, LedgerReaderReadsAPostingOrASessionThroughTheLedgersAttachment) {
    ksgRow(*ledger_, 1234, 'P', "100", "N", "A", 3, 9);
    ksgRow(*ledger_, 1235, 'P', "40", "N", "A", 3, 9);
    ksgRow(*ledger_, 1236, 'P', "1000", "S", "A", 3, 9);  // not summed: storno
    ksgRow(*ledger_, 1237, 'P', "2000", "N", "R", 3, 9);  // not summed: entered by hand

    rdk::GopherOblig reader;
    reader.open();
    const rdk::Detail one = reader.read(ledgerLink(2010, 3, 9, 4096, 1234, 'D'));
    EXPECT_EQ(one.getKwota(), core::Currency::fromDouble(100));
    EXPECT_EQ(one.getKontoWn(), "221-17-900");
    EXPECT_EQ(one.getRez1(), 50);
    EXPECT_TRUE(one.getOpis().ends_with("DODAŁ:Z_KSIEGI")) << one.getOpis();

    // A session: ID_SESJI from ID_DOK, ID_DET from ID_LINK; ID_LINK2 is not looked at.
    const rdk::Detail session = reader.read(ledgerLink(2010, 3, 9, 4096, 777777, 'Z'));
    EXPECT_EQ(session.getKwota(), core::Currency::fromDouble(140));
    EXPECT_TRUE(session.getOpis().starts_with("Przypisy i odpisy z naliczenia")) << session.getOpis();
    EXPECT_EQ(session.getRez1(), -1);

    const rdk::Detail gone = reader.read(ledgerLink(2010, 3, 9, 8, 1234, 'D'));
    EXPECT_TRUE(gone.isMissing());
    EXPECT_EQ(gone.getOpis(),
              "RDK:Brak odpowiadającego księgowania w Obligon Rok:2010 IdDok:3 IdL:9 IdL1:8 IdL2:1234 IdL3:68 IdL4:0");
    EXPECT_TRUE(reader.read(ledgerLink(2010, 4, 9, 4096, 0, 'Z')).isMissing());
    reader.close();
}

TEST_F(RdkDb, LedgerLinkNamingTheMainDatabaseReadsThroughTheMainConnection) {
    links(8, {main_.get()});
    rdk::SystemConnection c = rdk::connectionFor(8);
    EXPECT_FALSE(c.owned);
    EXPECT_EQ(c.man, mng::ManagerDB::instance().getConnectionMan());

    ksgRow(*main_, 55, 'W', "12.5", "N", "A", 0, 0);
    rdk::GopherOblig reader;
    reader.open();
    EXPECT_EQ(reader.read(ledgerLink(2010, 1, 1, 4096, 55, 'D')).getKwota(), core::Currency::fromDouble(12.5));
    reader.close();

    links(8, {ledger_.get()});
    rdk::SystemConnection own = rdk::connectionFor(8);
    EXPECT_TRUE(own.owned);
    EXPECT_NE(own.man, mng::ManagerDB::instance().getConnectionMan());
    delete own.man;
}
