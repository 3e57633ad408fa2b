// The MT940 family: the base reader, the bank variants, ".STA2" and the UTF-8 reader.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "ImportFixtures.h"
#include "ImportManager/ImportBase.h"
#include "ImportManager/ImportFact.h"
#include "ImportManager/Wyciag.h"
#include "core/Exception.h"
#include "core/NumberFormat.h"
#include "manager/config/VKException.h"
#include "manager/db/VirtAccountNum.h"

using namespace vxl;
using core::Currency;

namespace {

std::string lines(const std::vector<std::string>& l) {
    std::string out;
    for (const std::string& s : l) out += s + "\r\n";
    return out;
}

class Mt940Test : public ImportTest {
protected:
    // Runs the reader that the settings choose for a ".sta" (or the given) file.
    const Wyciag& read(const std::string& bytes, bool reduced = false, const std::string& name = "w.sta") {
        reader_ = ImportFact(reduced).create(write(name, bytes));
        EXPECT_NE(reader_, nullptr);
        return reader_->run(path(name));
    }
    IImport* reader_ = nullptr;
};

const std::vector<std::string> kEight = {
    ":20:1",
    ":25:/PL0011",
    ":28C:1/1",
    ":60F:C100104PLN1000,00",
    ":61:1001040104CN150,25NTRFNONREF//X1",
    ":86:^00PRZELEW^20ZAPLATA^32FIRMA^33ALFA^62UL. PROSTA 1^6300-001 WARSZAWA",
    ":62F:C100104PLN1150,25",
    "-",
};

}  // namespace

TEST_F(Mt940Test, EightLineStatementFieldByFieldInBothEditions) {
    for (bool reduced : {false, true}) {
        const Wyciag& s = read(lines(kEight), reduced);
        ASSERT_EQ(s.size(), 1u);
        const Przelew& p = s[0];
        EXPECT_EQ(p.getPoczKom(), "1");
        EXPECT_EQ(p.getNwk(), "0011");
        EXPECT_EQ(p.getNrWycMc(), "1/1");
        EXPECT_EQ(p.getSaldoPocz(), zl("1000"));
        EXPECT_EQ(p.getSaldoPoczData(), ymd(2010, 1, 4));
        EXPECT_EQ(p.getDataWal(), ymd(2010, 1, 4));
        EXPECT_EQ(p.getDataKsieg(), ymd(2010, 1, 4));
        EXPECT_EQ(p.getZnacObc(), "C");
        EXPECT_EQ(p.getKwota(), zl("150.25"));
        EXPECT_EQ(p.getKodKsieg(), "NTRF");
        EXPECT_EQ(p.getRefK(), "NONREF");
        EXPECT_EQ(p.getRefB(), "X1");
        EXPECT_EQ(p.getOpisKsieg(), "PRZELEW");
        EXPECT_EQ(p.getTytulem(), "ZAPLATA    ");
        EXPECT_EQ(p.getNazwaAdresKontr(), "FIRMA ALFA UL. PROSTA 1 00-001 WARSZAWA");
        EXPECT_EQ(p.getNrBKontr(), "");
        EXPECT_EQ(p.getNrKKontr(), "");
        EXPECT_EQ(p.getSaldoKonc(), zl("1150.25"));
        EXPECT_EQ(p.getSaldoKoncData(), ymd(2010, 1, 4));
        EXPECT_EQ(p.getDekret(), 'N');
    }
}

TEST_F(Mt940Test, PolishLettersFromDosLatin2AndTwoEntriesWithMarks) {
    const std::string cp852 = lines({
        ":20:REF",
        ":25:/PL61109010140000071219812874",
        ":28C:5/1",
        ":60F:C101231PLN100,00",
        ":61:1012310102DN20,00NTRFREF1//B1",
        ":86:^00PRZELEW ŁĄCZONY^20ZAPŁATA ZA \"WODĘ\"^21 I ŚCIEKI^32ŻÓŁW SP.^33Z O.O.^62UL. ŹRÓDLANA 1^3010901014^3812345",
        ":61:1012311231RD5,50NTRF//B2",
        ":86:^20DRUGI ",
        "DALSZY CIĄG",
        ":62F:C101231PLN85,50",  // a reversed debit is a credit
        "-",
    });
    const Wyciag& s = read(enc(cp852, "CP852"));
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].getNwk(), "61109010140000071219812874");
    EXPECT_EQ(s[0].getDataWal(), ymd(2010, 12, 31));
    EXPECT_EQ(s[0].getDataKsieg(), ymd(2010, 1, 2));  // the year of the value date
    EXPECT_EQ(s[0].getZnacObc(), "D");
    EXPECT_EQ(s[0].getKwota(), zl("20"));
    EXPECT_EQ(s[0].getRefK(), "REF1");
    EXPECT_EQ(s[0].getOpisKsieg(), "PRZELEW ŁĄCZONY");
    EXPECT_EQ(s[0].getTytulem(), "ZAPŁATA ZA WODĘ I ŚCIEKI    ");
    EXPECT_EQ(s[0].getNazwaAdresKontr(), "ŻÓŁW SP. Z O.O. UL. ŹRÓDLANA 1 ");
    EXPECT_EQ(s[0].getNrBKontr(), "10901014");
    EXPECT_EQ(s[0].getNrKKontr(), "12345");
    EXPECT_EQ(s[1].getZnacObc(), "RD");
    EXPECT_EQ(s[1].getKwota(), zl("5.50"));
    EXPECT_EQ(s[1].getRefK(), "");
    EXPECT_EQ(s[1].getTytulem(), "DRUGI DALSZY CIĄG    ");
    for (const Przelew& p : s) {
        EXPECT_EQ(p.getSaldoKonc(), zl("85.50"));
        EXPECT_EQ(p.getSaldoKoncData(), ymd(2010, 12, 31));
    }
}

TEST_F(Mt940Test, NoEntryIsDroppedWhateverLineComesBefore) {
    const Wyciag& s = read(lines({
        ":20:A", ":25:/PL0011", ":60F:C100104PLN1,00",
        ":61:100104C1,00NTRF//1",               // no entry date, no ":86"
        ":61:1001040105C2,00NTRF//2",           // completes the first
        ":86:^20DRUGI",
        ":XX:nieznany",                         // unknown tag inside the block
        ":61:1001040104C3,00NTRF//3",
        ":86:^20TRZECI",
        ":62F:C100104PLN7,00",                  // next statement without "-"
        ":20:B", ":25:/PL0022", ":60F:C100104PLN7,00",
        ":61:1001040104C4,00NTRF//4",
        ":86:ZAPLATA ZA WODE BEZ PODPOL",      // no subfield separators
        ":62F:C100104PLN11,00",
        ":20:C",                                // new statement right after a balance
        ":25:/PL0033", ":60F:C100104PLN0,00",
        ":61:1001040104C5,00NTRF//5",           // last entry: the closing balance completes it
        ":62F:C100104PLN5,00",                  // and no "-" after it
    }));
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[0].getKwota(), zl("1"));
    EXPECT_EQ(s[0].getDataKsieg(), ymd(2010, 1, 4));
    EXPECT_EQ(s[0].getRefB(), "1");
    EXPECT_EQ(s[1].getDataKsieg(), ymd(2010, 1, 5));
    EXPECT_EQ(s[1].getTytulem(), "DRUGI    ");
    EXPECT_EQ(s[2].getTytulem(), "TRZECI    ");
    EXPECT_EQ(s[2].getSaldoKonc(), zl("7"));
    EXPECT_EQ(s[0].getSaldoKonc(), zl("7"));
    EXPECT_EQ(s[3].getNwk(), "0022");
    EXPECT_EQ(s[3].getTytulem(), "ZAPLATA ZA WODE BEZ PODPOL");
    EXPECT_EQ(s[3].getNazwaAdresKontr(), "");
    EXPECT_EQ(s[4].getNwk(), "0033");
    EXPECT_EQ(s[4].getKwota(), zl("5"));
}

TEST_F(Mt940Test, StatementsBackToBackKeepTheirOwnBalances) {
    // The first statement ends with its closing balance and no "-": the second's ":62"
    // must not reach its lines.
    const Wyciag& s = read(lines({
        ":20:17001", ":25:/PL0011", ":28C:17001/1", ":60F:C170117PLN3000,00",
        ":61:1701180118D1,23NTRF//1", ":86:^20PIERWSZY",
        ":61:1701200120D2,24NTRF//2", ":86:^20DRUGI",
        ":62F:C170124PLN2996,53",
        ":20:17002", ":25:/PL0011", ":28C:17002/1", ":60F:C170124PLN2996,53",
        ":61:1701250125D20,00NTRF//3", ":86:^20TRZECI",
        ":61:1701300130D5,00NTRF//4", ":86:^20CZWARTY",
        ":62F:C170131PLN2971,53",
        ":64:C170131PLN2971,53",
        ":20:17003", ":25:/PL0011", ":28C:17003/1", ":60F:C170131PLN2971,53",
        ":61:1702010201C8,47NTRF//5", ":86:^20PIATY",
        ":62F:C170201PLN2980,00", "-",
    }));
    struct Linia {
        const char* nr;
        const char* pocz;
        core::TDateTime poczData;
        const char* konc;
        core::TDateTime koncData;
    };
    const Linia oczekiwane[] = {
        {"17001/1", "3000", ymd(2017, 1, 17), "2996.53", ymd(2017, 1, 24)},
        {"17001/1", "3000", ymd(2017, 1, 17), "2996.53", ymd(2017, 1, 24)},
        {"17002/1", "2996.53", ymd(2017, 1, 24), "2971.53", ymd(2017, 1, 31)},
        {"17002/1", "2996.53", ymd(2017, 1, 24), "2971.53", ymd(2017, 1, 31)},
        {"17003/1", "2971.53", ymd(2017, 1, 31), "2980", ymd(2017, 2, 1)},
    };
    ASSERT_EQ(s.size(), std::size(oczekiwane));
    for (std::size_t i = 0; i < s.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s[i].getNrWycMc(), oczekiwane[i].nr);
        EXPECT_EQ(s[i].getSaldoPocz(), zl(oczekiwane[i].pocz));
        EXPECT_EQ(s[i].getSaldoPoczData(), oczekiwane[i].poczData);
        EXPECT_EQ(s[i].getSaldoKonc(), zl(oczekiwane[i].konc));
        EXPECT_EQ(s[i].getSaldoKoncData(), oczekiwane[i].koncData);
    }
}

TEST_F(Mt940Test, EveryRunStartsAfresh) {
    // The first file ends inside a skipped block and carries balances.
    read(lines({":20:A", ":25:/PL0011", ":28C:7/1", ":60F:C100104PLN1,00", ":61:1001040104C1,00NTRF//1", ":86:^20X",
                ":62F:C100104PLN2,00", "-", ":20:STARTDISP", ":25:/PL9999"}));
    const Wyciag& s = read(lines({":20:B", ":25:/PL0022", ":60F:C100105PLN4,00", ":61:1001040104C3,00NTRF//3",
                                  ":86:^20Y", ":62F:C100105PLN7,00", "-"}));
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].getSaldoKonc(), zl("7"));
    EXPECT_EQ(s[0].getSaldoPocz(), zl("4"));
    EXPECT_EQ(s[0].getPoczKom(), "B");
    EXPECT_EQ(s[0].getNrWycMc(), "");
    EXPECT_EQ(s[0].getNwk(), "0022");
    EXPECT_EQ(s[0].getKwota(), zl("3"));
}

TEST_F(Mt940Test, StatementStructure) {
    // A skipped block adds no line; a statement without entries gives one header line.
    const Wyciag& s = read(lines({":20:STARTDISP", ":25:/PL9999", ":61:1001040104C9,00NTRF//9", ":86:^20X", ":62F:C100104PLN9,00",
                                  "-", ":20:PUSTY", ":25:/PL0011", ":60F:C100104PLN5,00", ":62F:C100104PLN5,00", "-",
                                  ":20:R", ":25:/PL0011", ":60F:C100104PLN5,00", ":61:1001040104C1,00NTRF//1", ":86:^20Z",
                                  ":62F:C100104PLN6,00", "-"}));
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].getPoczKom(), "PUSTY");
    EXPECT_EQ(s[0].getKwota(), Currency());
    EXPECT_EQ(s[0].getDataWal(), 0);
    EXPECT_EQ(s[1].getPoczKom(), "R");
    EXPECT_EQ(s[1].getKwota(), zl("1"));
    EXPECT_EQ(read("", false, "e.sta2").size(), 0u) << "an empty file gives no line";
}

TEST_F(Mt940Test, TagLinesDifferBetweenEditions) {
    const std::string f = lines({":20:A", ":25:/PL0011", ":60F:C100104PLN0,00", ":61:1001040104C1,00NTRF//1", ":86:^20ZAP",
                                  ":X LATA", ":62F:C100104PLN1,00", "-"});
    EXPECT_EQ(read(f, false)[0].getTytulem(), "ZAP    ");
    EXPECT_EQ(read(f, true)[0].getTytulem(), "ZAP:X LATA    ");
}

TEST_F(Mt940Test, VirtualOwnAccountFromSwrk) {
    const std::string tail = "1234567890123456";
    const std::string sort = "10901014";
    const Wyciag& s = read(lines({":20:A", ":25:/PL61" + sort + "0000071219812874", ":60F:C100104PLN0,00",
                                  ":61:1001040104C1,00NTRF//1", ":86:^62UL. A^63SWRKX" + tail,
                                  ":61:1001040104C2,00NTRF//2", ":86:^62UL. B^63LOKAL 2", ":62F:C100104PLN3,00", "-"}));
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].getNwk(), mng::VirtAccountNum::calculateCheckDigits(sort + tail) + sort + tail);
    EXPECT_EQ(s[0].getNazwaAdresKontr(), "UL. A");
    EXPECT_EQ(s[1].getNwk(), "61" + sort + "0000071219812874");
    EXPECT_EQ(s[1].getNazwaAdresKontr(), "UL. B LOKAL 2");
    reader_ = ImportFact().create(write("bad.sta", lines({":20:A", ":25:/PL61" + sort + "0000071219812874",
                                                           ":61:1001040104C1,00NTRF//1", ":86:^63SWRKX" + tail.substr(1),
                                                           "-"})));
    EXPECT_THROW(reader_->run(path("bad.sta")), mng::VKEVirtAccountNum);
}

TEST_F(Mt940Test, Failures) {
    const std::string noAccount = lines({":20:A", ":60F:C100104PLN0,00", ":61:1001040104C1,00NTRF//1", ":86:^20X",
                                              ":62F:C100104PLN1,00", "-"});
    reader_ = ImportFact().create(write("n.sta", noAccount));
    try {
        reader_->run(path("n.sta"));
        ADD_FAILURE() << "no error";
    } catch (const mng::VKEDefault& e) {
        EXPECT_EQ(e.getTitle(), "Brak kont urzędu");
        EXPECT_EQ(e.getDetails(), "\rWyciag& ImportSTA::run(const AnsiString& _Path)");
        EXPECT_EQ(e.getSourceFile(), "ImportManager\\ImportSTA");
        EXPECT_EQ(e.getFunction(), "ImportSTA::run");
        EXPECT_EQ(e.getLine(), 97);
    }
    EXPECT_EQ(statementOf(reader_).size(), 1u);
    // ".STA2" reads such a file without an error; the lines' own account reads "-1".
    const Wyciag& s2 = read(noAccount, false, "n.sta2");
    ASSERT_EQ(s2.size(), 1u);
    EXPECT_EQ(s2[0].getNwk(), "-1");

    struct Case {
        const char* line;
        const char* text;
        std::size_t kept;  // a pending entry is not a line yet
    };
    const Case cases[] = {
        {":61:1001040104C1.00NTRF//1", "kwot", 1},
        {":61:1013040104C1,00NTRF//1", "daty", 1},
        {":61:10010401", "kwot", 1},
        {":60F:C100104XX1,00", "salda", 0},  // no currency code before the amount
        {":62F:C1001Z4PLN1,00", "wartością całkowitą", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        reader_ = ImportFact().create(write("e.sta", lines({":20:A", ":25:/PL0011", ":61:1001040104C1,00NTRF//1",
                                                             ":86:^20X", c.line, "-"})));
        try {
            reader_->run(path("e.sta"));
            ADD_FAILURE() << "no error";
        } catch (const core::EConvertError& e) {
            EXPECT_NE(std::string(e.what()).find(c.text), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("linia 5"), std::string::npos) << e.what();
        }
        EXPECT_EQ(statementOf(reader_).size(), c.kept) << "the line before stays";
    }
}

TEST_F(Mt940Test, SapVariant) {
    setIni("STA=1");
    const Wyciag& s = read(lines({":20:A", ":25:12345678901234567890123456", ":60F:C100104PLN0,00",
                                  ":61:1001040104C1,00NTRF//1",
                                  ":86:020/ABCDEFGHIZAPLATA NR1VK/OB/FIRMA ALFA/OB1/WARSZAWA 00123/REF/X/",
                                  ":61:1001040104C2,00NTRF//1", ":86:020/ABCDEFGHIT/REF/X/OB/" + enc("ŁÓDŹ", "CP852") + "/OB1/KONIEC",
                                  ":62F:C100104PLN3,00", "-"}));
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].getNwk(), "12345678901234567890123456");
    EXPECT_EQ(s[0].getTytulem(), "ZAPLATA NR1VK");
    EXPECT_EQ(s[0].getNazwaAdresKontr(), "FIRMA ALFA WARSZAWA 00123   ");
    EXPECT_EQ(s[0].getNrKKontr(), "00123");
    EXPECT_EQ(s[0].getOpisKsieg(), "");
    EXPECT_EQ(s[0].getNrBKontr(), "-1");
    EXPECT_EQ(s[0].getDekret(), 'N') << "no title markers in this variant";
    EXPECT_EQ(s[1].getTytulem(), "T/REF/X");
    EXPECT_EQ(s[1].getNazwaAdresKontr(), "ŁÓDŹ    ");
    EXPECT_EQ(s[1].getNrKKontr(), "");
}

TEST_F(Mt940Test, GetInVariant) {
    setIni("STA=2");
    const Wyciag& s = read(enc(lines({":20:A", ":25:/PL12345678901234567890123456", ":60F:C2010-01-04PLN1000,00",
                                      ":61:100104C150,25NTRFABC//X", ":86:12345", "FIRMA ŁOŚ", "ZAPŁATA ZA", "CZYNSZ 'X'",
                                      ":61:100105D1,00NTRF//Y", ":86:9", ":62F:C2010-01-05PLN1149,25", "-"}),
                               "CP852"));
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].getSaldoPoczData(), ymd(2010, 1, 4));
    EXPECT_EQ(s[0].getSaldoPocz(), zl("1000"));
    EXPECT_EQ(s[0].getDataWal(), ymd(2010, 1, 4));
    EXPECT_EQ(s[0].getDataKsieg(), ymd(2010, 1, 4));
    EXPECT_EQ(s[0].getKwota(), zl("150.25"));
    EXPECT_EQ(s[0].getRefK(), "ABC");
    EXPECT_EQ(s[0].getNrBKontr(), "12345");
    EXPECT_EQ(s[0].getNazwaAdresKontr(), "FIRMA ŁOŚ");
    EXPECT_EQ(s[0].getTytulem(), "ZAPŁATA ZACZYNSZ X");
    EXPECT_EQ(s[0].getNwk(), "/PL1234567890123456789012345");
    EXPECT_EQ(s[1].getZnacObc(), "D");
    EXPECT_EQ(s[1].getNazwaAdresKontr(), "");
    EXPECT_EQ(s[1].getTytulem(), "");
    EXPECT_EQ(s[1].getSaldoKoncData(), ymd(2010, 1, 5));
    EXPECT_EQ(s[0].getSaldoKonc(), zl("1149.25"));
}

TEST_F(Mt940Test, PkoVariantTakesTitleAndNameFromIso) {
    setIni("STA=3");
    const std::string info = "^00PRZELEW^20" + enc("ZAPŁATA", "ISO-8859-2") + "^27" + enc("ŻUK", "ISO-8859-2") +
                             "^28JAN^29^32INNY^33TEZ^62" + enc("ŁĄKA", "CP852");
    const Wyciag& s = read(lines({":20:A", ":25:/PL0011", ":60F:C100104PLN0,00", ":61:1001040104C1,00NTRF//1",
                                  ":86:" + info, ":62F:C100104PLN1,00", "-"}));
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].getTytulem(), "ZAPŁATA    ");
    EXPECT_EQ(s[0].getNazwaAdresKontr(), "ŻUK JAN ŁĄKA ");
}

TEST_F(Mt940Test, Sta2Reader) {
    const std::string iso = enc("ŚWIĘTO", "ISO-8859-2");
    const std::string lat = enc("ŚWIĘTO", "CP852");
    const Wyciag& s = read(lines({":20:A", ":25:/PL0011", ":60F:C100315PLN0,00", ":61:1003150315CN123,45NTRFABC//XYZ",
                                  ":86:^20T20^21T21^22^23^24^25^26T26^27FIRMA^28A^29^62UL. POLNA 1^61ACC61^63SWRKX1234",
                                  ":61:1003150315D1,00NTRF//Z", ":86:^20" + iso + "^27" + iso + "^62" + lat + "^63DRUGA LINIA",
                                  ":62F:C100315PLN122,45", "-"}),
                           false, "w.sta2");
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].getDataWal(), ymd(2010, 3, 15));
    EXPECT_EQ(s[0].getDataKsieg(), ymd(2010, 3, 15));
    EXPECT_EQ(s[0].getZnacObc(), "C");
    EXPECT_EQ(s[0].getKwota(), zl("123.45"));
    EXPECT_EQ(s[0].getKodKsieg(), "");
    EXPECT_EQ(s[0].getRefK(), "");
    EXPECT_EQ(s[0].getRefB(), "");
    EXPECT_EQ(s[0].getTytulem(), "T20 T21   T26 ");
    EXPECT_EQ(s[0].getNazwaAdresKontr(), "FIRMA A UL. POLNA 1");
    EXPECT_EQ(s[0].getNwk(), "ACC61");
    EXPECT_EQ(s[1].getNwk(), "0011");
    EXPECT_EQ(s[1].getTytulem(), "ŚWIĘTO    ");
    EXPECT_EQ(s[1].getNazwaAdresKontr(), "ŚWIĘTO ŚWIĘTO");
}

TEST_F(Mt940Test, Utf8ReaderOfTheReducedEdition) {
    setIni("STA=4");
    const Wyciag& s = read(lines({":20:A", ":25:/PL0011", ":60F:C100104PLN0,00", ":61:XX1001040105C150,25NTRF//X",
                                  ":86:TEKST NIEUZYWANY", "00PRZELEW", "20ZAPŁATA ZA", "21 CZYNSZ 'Ż\"", "32FIRMA ŁĄKA",
                                  "33UL. POLNA 5", "99ZBĘDNE", "9", "30\xC5\x82", "38123",
                                  ":61:XX1001040104D2,00NTRF//Y",  // no ":86": kept, not overwritten
                                  ":61:XX100106C3,00NTRF//Z", ":86:", "20ŻÓŁĆ", ":62F:C100106PLN151,25", "-"}),
                           true);
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].getDataWal(), ymd(2010, 1, 4));
    EXPECT_EQ(s[0].getDataKsieg(), ymd(2010, 1, 5));
    EXPECT_EQ(s[0].getKwota(), zl("150.25"));
    EXPECT_EQ(s[0].getOpisKsieg(), "PRZELEW");
    EXPECT_EQ(s[0].getTytulem(), "ZAPŁATA ZA CZYNSZ 'Ż\"");
    EXPECT_EQ(s[0].getNazwaAdresKontr(), "FIRMA ŁĄKA UL. POLNA 5");
    EXPECT_EQ(s[0].getNrBKontr(), "\xC4\xB9\xE2\x80\x9A") << "bank code bytes stay as they are";
    EXPECT_EQ(s[0].getNrKKontr(), "123");
    EXPECT_EQ(s[1].getZnacObc(), "D");
    EXPECT_EQ(s[1].getKwota(), zl("2"));
    EXPECT_EQ(s[1].getTytulem(), "");
    EXPECT_EQ(s[2].getDataKsieg(), ymd(2010, 1, 6));
    EXPECT_EQ(s[2].getTytulem(), "ŻÓŁĆ");
    for (const Przelew& p : s) EXPECT_EQ(p.getSaldoKonc(), zl("151.25"));
}

namespace {
// Records what a run does with its progress; may call back into the reader.
struct FakeProgress : IProgress {
    static inline int shown = 0, closed = 0, steps = 0;
    static inline std::string last;
    static inline std::function<void()> onStep;
    void show() override { ++shown; }
    void step(const std::string& prefix, int current, int total) override {
        ++steps;
        last = prefix + std::to_string(current) + "/" + std::to_string(total);
        if (onStep) {
            auto f = onStep;
            onStep = nullptr;
            f();
        }
    }
    void close() override { ++closed; }
    void processMessages() override {}
};
}  // namespace

TEST_F(Mt940Test, ProgressIsClosedWhateverEndsTheRunAndARunningReaderRefusesAnother) {
    setProgressMaker([] { return std::make_unique<FakeProgress>(); });
    FakeProgress::shown = FakeProgress::closed = FakeProgress::steps = 0;
    read(lines(kEight));
    EXPECT_EQ(FakeProgress::last, "Linia: 9/8");  // the empty line after the final line end
    EXPECT_THROW(read(lines({":20:A", ":61:10010401"})), core::EConvertError);
    EXPECT_THROW(read(lines({":20:A", ":60F:C100104PLN0,00", ":62F:C100104PLN0,00", "-"})), mng::VKEDefault);
    EXPECT_EQ(FakeProgress::shown, 3);
    EXPECT_EQ(FakeProgress::closed, 3);

    std::string refused;
    FakeProgress::onStep = [&] {
        try {
            reader_->run(path("w.sta"));
        } catch (const mng::VKEDefault& e) {
            refused = e.getTitle();
        }
    };
    EXPECT_EQ(read(lines(kEight)).size(), 1u);
    EXPECT_EQ(refused, "Wczytywanie wyciągu już trwa");
    setProgressMaker(nullptr);
}

namespace {

std::string mbankStatement() {
    std::ifstream in(std::string(std::getenv("VELMORA_SOURCE_DIR")) + "/tests/src/PROGMAIN/statements/mbank_pln.sta",
                     std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The offset right after the n-th occurrence of `what` (from 1; -1 the last) plus `more`.
std::size_t after(const std::string& s, const std::string& what, int n, long more) {
    std::size_t at = std::string::npos;
    if (n < 0) {
        at = s.rfind(what);
    } else {
        for (int i = 0; i < n; ++i) at = s.find(what, at == std::string::npos ? 0 : at + 1);
    }
    EXPECT_NE(at, std::string::npos) << what;
    return at + what.size() + more;
}

}  // namespace

// The mBank statement of 23 credits cut short anywhere is refused as a whole, naming the
// file and the statement; whole, it balances and is read.
TEST_F(Mt940Test, AStatementCutShortIsRefusedWherever) {
    const std::string whole = mbankStatement();
    ASSERT_GT(whole.size(), 5000u);
    EXPECT_EQ(read(whole, false, "mbank.sta").size(), 27u);

    struct Cut {
        const char* where;
        std::size_t at;
        const char* says;
    } cuts[] = {
        {"inside the first amount", after(whole, ":61:2403040304CN17,0", 1, 0), "urywa się przed saldem zamknięcia"},
        {"inside the first title", after(whole, "~20OP", 1, 3), "urywa się przed saldem zamknięcia"},
        {"after a whole entry", after(whole, "\r\n:61:", 12, -5), "urywa się przed saldem zamknięcia"},
        {"inside the last entry's amount", after(whole, "DN20000,0", -1, 0), "urywa się przed saldem zamknięcia"},
        {"inside the last entry's name", after(whole, "~32GMINA E", -1, 0), "urywa się przed saldem zamknięcia"},
        {"before the closing balance", after(whole, "\r\n:62F:", 1, -5), "urywa się przed saldem zamknięcia"},
        {"inside the closing balance's grosze", after(whole, "PLN331347,", 1, 0),
         "nie zgadza się z saldem zamknięcia: saldo otwarcia 12 500,00 zł + uznania 340 109,70 zł - obciążenia "
         "21 262,00 zł = 331 347,70 zł, a saldo zamknięcia wynosi 331 347,00 zł."},
        {"inside the closing balance", after(whole, "PLN3313", 1, 0), "linia 59"},
        {"inside the opening balance", after(whole, ":60F:C2403", 1, 0), "linia 4"},
    };
    for (const Cut& c : cuts) {
        SCOPED_TRACE(c.where);
        reader_ = ImportFact().create(write("mbank.sta", whole.substr(0, c.at)));
        try {
            reader_->run(path("mbank.sta"));
            ADD_FAILURE() << "read whole";
        } catch (const EStatementRefused& e) {
            EXPECT_EQ(std::string(e.what()).rfind("Wyciąg nr 00014 (MBK0000000014) w pliku 'mbank.sta' ", 0), 0u)
                << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        } catch (const core::EConvertError& e) {
            // A date or an amount cut inside is none: the file and its line are named.
            EXPECT_NE(std::string(e.what()).find(std::string("(plik 'mbank.sta', ") + c.says + ")"), std::string::npos)
                << e.what();
        }
    }
    // Whole but one amount changed: out of balance.
    std::string changed = whole;
    changed.replace(changed.find("CN82,00"), 7, "CN83,00");
    reader_ = ImportFact().create(write("mbank.sta", changed));
    EXPECT_THROW(reader_->run(path("mbank.sta")), EStatementRefused);
}

// Debit balances count below zero and reversals the other way; a statement with no
// closing balance is refused in every reader of the family.
TEST_F(Mt940Test, BalancesCarryTheirSignAndEveryReaderOfTheFamilyChecksThem) {
    EXPECT_EQ(read(lines({":20:A", ":25:/PL0011", ":60F:D100104PLN10,00", ":61:1001040104C15,00NTRF//1", ":86:^20X",
                          ":61:1001040104RC2,00NTRF//2", ":86:^20Y", ":61:1001040104RD1,00NTRF//3", ":86:^20Z",
                          ":62F:C100104PLN4,00", "-"}))
                  .size(),
              3u);
    struct Case {
        const char* settings;
        bool reduced;
        const char* name;
        std::vector<std::string> file;
    } cases[] = {
        {"STA=0", false, "w.sta", {":20:A", ":25:/PL0011", ":60F:C100104PLN0,00", ":61:1001040104C1,00NTRF//1", ":86:^20X"}},
        {"STA=1", false, "w.sta", {":20:A", ":25:/PL0011", ":60F:C100104PLN0,00", ":61:1001040104C1,00NTRF//1", ":86:0/X"}},
        {"STA=2", false, "w.sta", {":20:A", ":25:/PL0011", ":60F:C2010-01-04PLN0,00", ":61:100104C1,00NTRF//1", ":86:9"}},
        {"STA=3", false, "w.sta", {":20:A", ":25:/PL0011", ":60F:C100104PLN0,00", ":61:1001040104C1,00NTRF//1", ":86:^20X"}},
        {"STA=4", true, "w.sta", {":20:A", ":25:/PL0011", ":60F:C100104PLN0,00", ":61:XX1001040104C1,00NTRF//1", "20X"}},
        {"", false, "w.sta2", {":20:A", ":25:/PL0011", ":60F:C100104PLN0,00", ":61:1001040104C1,00NTRF//1", ":86:^20X"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        setIni(c.settings);
        reader_ = ImportFact(c.reduced).create(write(c.name, lines(c.file)));
        EXPECT_THROW(reader_->run(path(c.name)), EStatementRefused);
        std::vector<std::string> whole = c.file;
        whole.push_back(c.settings == std::string("STA=2") ? ":62F:C2010-01-04PLN1,00" : ":62F:C100104PLN1,00");
        reader_ = ImportFact(c.reduced).create(write(c.name, lines(whole)));
        EXPECT_EQ(reader_->run(path(c.name)).size(), 1u);
    }
}

// Handed over one at a time, each statement comes with its own lines only; a bad
// statement ends the run after the good ones before it.
TEST_F(Mt940Test, StatementsAreHandedOverOneAtATime) {
    std::vector<std::string> file;
    for (int n = 1; n <= 3; ++n) {
        const std::string amount = std::to_string(n) + ",00";
        file.insert(file.end(), {":20:S" + std::to_string(n), ":25:/PL0011", ":60F:C100104PLN0,00"});
        for (int i = 0; i < n; ++i) file.insert(file.end(), {":61:1001040104C" + amount + "NTRF//1", ":86:^20X"});
        file.insert(file.end(), {":62F:C100104PLN" + std::to_string(n * n) + ",00", "-"});
    }
    auto* r = static_cast<ImportBase*>(ImportFact().create(write("w.sta", lines(file))));
    std::vector<std::string> got;
    r->run(path("w.sta"), [&](const Wyciag& w) {
        std::string s;
        for (const Przelew& p : w) s += p.getPoczKom() + "/" + core::FormatCurr("0.00", p.getKwota()) + " ";
        got.push_back(s);
    });
    EXPECT_EQ(got, (std::vector<std::string>{"S1/1,00 ", "S2/2,00 S2/2,00 ", "S3/3,00 S3/3,00 S3/3,00 "}));

    file[file.size() - 2] = ":62F:C100104PLN8,00";
    got.clear();
    r = static_cast<ImportBase*>(ImportFact().create(write("w.sta", lines(file))));
    EXPECT_THROW(r->run(path("w.sta"), [&](const Wyciag& w) { got.push_back(w[0].getPoczKom()); }), EStatementRefused);
    EXPECT_EQ(got, (std::vector<std::string>{"S1", "S2"}));
}
