// The line-per-record readers: CSV, TXT, UNL, the PLI family and WYC, from byte fixtures.
#include <gtest/gtest.h>

#include <vector>

#include "ImportFixtures.h"
#include "ImportManager/ImportBase.h"
#include "ImportManager/ImportFact.h"
#include "ImportManager/Wyciag.h"
#include "core/Exception.h"

using namespace vxl;
using core::Currency;

namespace {

// The separator goes in front of each field but the first, so empty fields keep their column:
// {"a", "", "b"} with ',' gives "a,,b". Nothing is quoted, so a field that holds the separator
// would shift the ones after it.
std::string join(const std::vector<std::string>& fields, char sep) {
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) out += (i ? std::string(1, sep) : "") + fields[i];
    return out;
}

// The run's error: its class and text.
std::string failure(IImport* r, const std::string& path) {
    // A run that ends normally gives "". Callers test the class with rfind(name, 0) == 0, which
    // matches at the start of the text only, so the class name has to come first. An exception
    // that is not a core::Exception passes through and fails the test.
    try {
        r->run(path);
    } catch (const core::Exception& e) {
        return e.className() + ": " + e.what();
    }
    return "";
}

}  // namespace

TEST_F(ImportTest, CsvRecords) {
    const std::string w = "WINDOWS-1250";
    // Five lines of which two count as records: the 01 line, the line whose type is written "02"
    // in quotes and the empty line give nothing. Just the first 02 line goes through enc, since
    // the others are plain ASCII.
    const std::string file =
        "01,naglowek\r\n" +
        enc("02,x,12345678901234567890123456,-1550,20100315,20100316,Jan Kowalski,\"ul. Łąkowa 5, m. 2\","
            "00-950 Łódź,,10901014,y,PL11109010140000071219812874,z,Zapłata za wodę,NR1234VK,,,koniec\r\n",
            w.c_str()) +
        "02,x,acc,1550,20100101,20100102,A,,,,b,,own,,a\\\\b,T2,,\r\n"
        "\"02\",x,acc,1550,20100101,20100102\r\n"
        "\r\n";
    // The reader is not deleted here: the factory hands out single instances, as
    // FactoryChoosesByPathAndSettings checks, so the same object serves later tests too.
    IImport* r = ImportFact().create(write("wyciag.csv", file));
    ASSERT_NE(r, nullptr);
    const Wyciag& s = r->run(path("wyciag.csv"));
    EXPECT_EQ(s.getNazwaWyc(), "wyciag.csv");
    EXPECT_EQ(s.getBank(), "UNKNOWN");
    ASSERT_EQ(s.size(), 2u);
    const Przelew& a = s[0];
    EXPECT_EQ(a.getZnacObc(), "D");
    // The file's -1550 is split in two: the sign becomes "D" and the amount is kept positive, 1550
    // grosze = 15.50.
    EXPECT_EQ(a.getKwota(), zl("15.50"));
    EXPECT_EQ(a.getNrKKontr(), "12345678901234567890123456");
    EXPECT_EQ(a.getDataKsieg(), ymd(2010, 3, 15));
    EXPECT_EQ(a.getDataWal(), ymd(2010, 3, 16));
    // The comma inside the quoted street does not end the field, and the empty fourth address
    // field adds no space to the joined text.
    EXPECT_EQ(a.getNazwaAdresKontr(), "Jan Kowalski ul. Łąkowa 5, m. 2 00-950 Łódź");
    EXPECT_EQ(a.getNrBKontr(), "10901014");
    EXPECT_EQ(a.getNwk(), "PL11109010140000071219812874");
    EXPECT_EQ(a.getTytulem(), "Zapłata za wodę NR1234VK");
    EXPECT_EQ(a.getDekret(), 'T');  // the transfer-form marker
    EXPECT_EQ(s[1].getZnacObc(), "C");
    EXPECT_EQ(s[1].getKwota(), zl("15.50"));
    EXPECT_EQ(s[1].getNazwaAdresKontr(), "A");
    // The file holds two backslashes between a and b (four in the C++ literal), and the reader
    // turns the pair into one.
    EXPECT_EQ(s[1].getTytulem(), "a\\b T2");
    EXPECT_EQ(s[1].getDekret(), 'N');

    // A second run holds only the second file's lines.
    const Wyciag& again = r->run(write("drugi.csv", "02,x,acc,1,20100101,20100102\n"));
    // This record stops after the second date and ends with a bare \n, so the name, account and
    // title fields may be missing altogether. Its amount of 1 is a single grosz.
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].getKwota(), zl("0.01"));
}

TEST_F(ImportTest, BadAmountOrDateEndsTheRunNamingTheLineAndKeepsEarlierLines) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* text;
    };
    const Case cases[] = {
        {"a.csv", "02,x,a,100,20100101,20100101\n02,x,a,1O0,20100101,20100101\n", "'1O0' nie jest poprawną kwotą"},
        {"b.csv", "02,x,a,100,20100101,20100101\n02,x,a,100,20101301,20100101\n", "kodowaniu daty"},
        {"c.csv", "02,x,a,100,20100101,20100101\n02,x,a,100\n", "nie jest poprawną wartością całkowitą"},
        {"d.pli", "111,20100101,100,a,b,c,d,n,x,20100101,y,z,t\n111,2010010,1,0\n", "daty"},
        {"e.unl", "x\tPL1\ty\tPL2\tn\t01.01.2010\t01.01.2010\tz\tt\t1.00\nx\tPL1\ty\tPL2\tn\t01.01.2010\t01.01.2010\tz\tt\t1,0.0\n",
         "nie jest poprawną kwotą"},
        {"f.wyc", "20100101|x|a|1,00|y|2010-01-01\nnaglowek\n", "nie jest poprawną wartością całkowitą"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IImport* r = ImportFact().create(write(c.name, c.bytes));
        // ASSERT leaves the whole test, not just this round, which keeps a null reader from being
        // used below.
        ASSERT_NE(r, nullptr);
        const std::string err = failure(r, path(c.name));
        EXPECT_EQ(err.rfind("EConvertError", 0), 0u) << err;
        EXPECT_NE(err.find(c.text), std::string::npos) << err;
        EXPECT_NE(err.find("linia 2"), std::string::npos) << err;
        EXPECT_EQ(statementOf(r).size(), 1u);
    }
    // A file that cannot be opened fails with the file-open error, in every reader.
    for (const char* name : {"brak.csv", "brak.txt", "brak.pli", "brak.wyc", "brak.unl", "brak.sta", "brak.sta2"}) {
        // None of these files exists, yet a reader is expected: the choice rests on the path, and
        // the error comes from run.
        IImport* r = ImportFact().create(path(name));
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(failure(r, path(name)).rfind("EInOutError", 0), 0u) << name;
    }
}

// CSV and PLI amounts are whole counts of grosze; an amount written in złoty (as a
// Pekao Collect export writes it) is refused at its line, not read 100 times too small.
TEST_F(ImportTest, CsvAndPliAmountsAreWholeGrosze) {
    // The amount is the fourth field in CSV and the third in PLI. The other fields are valid in
    // both, so a refusal can come from the amount alone.
    const auto csv = [](const std::string& kwota) { return "02,x,acc," + kwota + ",20170118,20170118,Jan,,,,b,,own,,OPLATA\r\n"; };
    const auto pli = [](const std::string& kwota) { return "111,20170118," + kwota + ",a,b,acc,own,JAN,x,20170118,y,z,OPLATA\r\n"; };
    IImport* r = ImportFact().create(write("dobry.csv", csv("9000") + csv("-15300") + csv("10550") + csv("0")));
    ASSERT_NE(r, nullptr);
    const Wyciag& s = r->run(path("dobry.csv"));
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0].getKwota(), zl("90"));
    // -15300 grosze gives 153 with "D" on the next check; the sign never stays in the amount.
    EXPECT_EQ(s[1].getKwota(), zl("153"));
    EXPECT_EQ(s[1].getZnacObc(), "D");
    EXPECT_EQ(s[2].getKwota(), zl("105.50"));
    EXPECT_EQ(s[3].getKwota(), Currency());

    // Ways an amount can miss being a plain count: a decimal point, a space inside or in front, a
    // plus sign, a currency suffix, hexadecimal, nothing at all, a lone or doubled minus, and
    // twenty nines, which do not fit in 64 bits.
    for (const std::string kwota : {"90.00", "9 000", " 9000", "+9000", "9000PLN", "0x10", "", "-", "--5",
                                    "99999999999999999999"}) {
        for (const bool plik : {false, true}) {
            const std::string name = plik ? "collect.pli" : "collect.csv";
            // The two lambdas have different types, and the conditional compiles because both
            // convert to the same function pointer type. Giving either one a capture, or a
            // different signature, would break this line.
            const auto rekord = plik ? pli : csv;
            SCOPED_TRACE(name + " '" + kwota + "'");
            // The bad amount sits between two good records, so the line number in the message has
            // to be counted and cannot just be the first or the last.
            IImport* z = ImportFact().create(write(name, rekord("9000") + rekord(kwota) + rekord("10550")));
            ASSERT_NE(z, nullptr);
            const std::string err = failure(z, path(name));
            EXPECT_EQ(err.rfind("EConvertError", 0), 0u) << err;
            // The message quotes the amount after one leading minus has been taken off: "-" is
            // reported as '' and "--5" as '-5', while "90.00" stays as it is. The empty check
            // comes first so that kwota[0] is not read from an empty amount.
            const std::string tekst = kwota.substr(!kwota.empty() && kwota[0] == '-' ? 1 : 0);
            EXPECT_NE(err.find("'" + tekst + "' nie jest poprawną kwotą w groszach"), std::string::npos) << err;
            EXPECT_NE(err.find("(plik '" + name + "', linia 2)"), std::string::npos) << err;
        }
    }
}

TEST_F(ImportTest, TxtSkipsHeaderAndTrailerWithOrWithoutFinalLineEnd) {
    // Dates here are month first, as 3-15-2010 shows, so 12-01-2010 below means 1 December. The
    // amount carries a space between thousands, a decimal comma and a currency suffix, and the
    // street and title end in spaces that must be trimmed.
    const std::vector<std::string> rec1 = {"1", "2", "Opis księg.", "4", "3-15-2010", "1 234,56 zł", "7", "8",
                                           "Jan Żółć", "ul. Źródlana 1 ", "Tytuł płatności  "};
    const std::vector<std::string> rec2 = {"1", "2", "Opis", "4", "12-01-2010", "-12,00", "7", "8", "A", "", "T"};
    // Dots separate the thousands here, so 1.000.000,01 must give 1000000.01.
    const std::vector<std::string> rec3 = {"1", "2", "Opis", "4", "01-31-2011", "1.000.000,01", "7", "8", "B", "C", "NR5VK"};
    const std::string body = enc("NAGŁÓWEK\r\n" + join(rec1, '\t') + "\r\n" + join(rec2, '\t') + "\r\n" +
                                     join(rec3, '\t') + "\r\nSTOPKA",
                                 "WINDOWS-1250");
    // STOPKA is followed by one line end, none, or two. The trailer must be recognised in each
    // form: dropping simply the last line read could leave STOPKA behind as a fourth record, or
    // lose the third one.
    for (const std::string& file : {body + "\r\n", body, body + "\r\n\r\n"}) {
        IImport* r = ImportFact().create(write("kolektor.txt", file));
        ASSERT_NE(r, nullptr);
        const Wyciag& s = r->run(path("kolektor.txt"));
        ASSERT_EQ(s.size(), 3u);
        EXPECT_EQ(s[0].getDataKsieg(), ymd(2010, 3, 15));
        EXPECT_EQ(s[0].getKwota(), zl("1234.56"));
        EXPECT_EQ(s[0].getZnacObc(), "C");
        EXPECT_EQ(s[0].getOpisKsieg(), "Opis księg.");
        EXPECT_EQ(s[0].getNazwaAdresKontr(), "Jan Żółć ul. Źródlana 1");
        EXPECT_EQ(s[0].getTytulem(), "Tytuł płatności");
        // These records set no own account, so the line keeps the "-1" it was created with.
        EXPECT_EQ(s[0].getNwk(), "-1");
        EXPECT_EQ(s[1].getZnacObc(), "D");
        EXPECT_EQ(s[1].getKwota(), zl("12"));
        EXPECT_EQ(s[1].getDataKsieg(), ymd(2010, 12, 1));
        EXPECT_EQ(s[1].getNazwaAdresKontr(), "A");
        EXPECT_EQ(s[2].getKwota(), zl("1000000.01"));
        EXPECT_EQ(s[2].getDekret(), 'T');
    }
}

TEST_F(ImportTest, UnlRecords) {
    const std::string file = enc(
        "x\tPL12345678901234567890123456\ty\tPL98765\tFirma Łoś\t05.11.2010\t06.11.2010\tz\tOpłata\t1234.5\n"
        "x\t12345\ty\tPL98765\tBez PL\t05.11.2010\t06.11.2010\tz\tT\t1\n"
        "x\tPL1\ty\t98765\tB\t31/12/2010\t01.01.2011\tz\tT\t-0.5\n",
        "WINDOWS-1250");
    IImport* r = ImportFact().create(write("w.unl", file));
    ASSERT_NE(r, nullptr);
    const Wyciag& s = r->run(path("w.unl"));
    // The second line is dropped because its own account lacks the PL prefix, so s[1] below is the
    // third line of the file. The other account may come with or without PL, as the first and
    // third lines show.
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].getNwk(), "12345678901234567890123456");
    EXPECT_EQ(s[0].getNrKKontr(), "98765");
    EXPECT_EQ(s[0].getNazwaAdresKontr(), "Firma Łoś");
    EXPECT_EQ(s[0].getDataKsieg(), ymd(2010, 11, 5));
    EXPECT_EQ(s[0].getDataWal(), ymd(2010, 11, 6));
    EXPECT_EQ(s[0].getTytulem(), "Opłata");
    // Amounts here are in złoty with a decimal point, unlike the whole grosze of CSV and PLI:
    // 1234.5 is 1234.50.
    EXPECT_EQ(s[0].getKwota(), zl("1234.50"));
    EXPECT_EQ(s[0].getZnacObc(), "C");
    // Day-first dates may use slashes as well as dots.
    EXPECT_EQ(s[1].getDataKsieg(), ymd(2010, 12, 31));
    EXPECT_EQ(s[1].getZnacObc(), "D");
    EXPECT_EQ(s[1].getKwota(), zl("0.50"));
}

TEST_F(ImportTest, PliAndPli0Records) {
    // One line mixes two code pages, CP852 for the name and ISO-8859-2 for the title, so each
    // field is encoded by itself. Encoding the finished line in one go would not test the decoding
    // per field.
    const std::string line1 = "111,20100315,-12345,a,b,\"PL001\",12345," + enc("FIRMA Ż|UL. POLNA 1|00-950 MIASTO", "CP852") +
                              ",x,20100316,y,z," + enc("\"OPŁATA|ZA MARZEC, KWIECIEŃ\"", "ISO-8859-2") + "\r\n";
    // The 120 line, the quoted "110" and the empty line are skipped; the 111 and the unquoted 110
    // are taken.
    const std::string file = "120,20100315,1\r\n\"110\",20100315,1\r\n\r\n" + line1 +
                             "110,20100101,5,a,b,c,d,\"A, B\",x,20100102,y,z,T\r\n";
    // The setting has to be in place before create, because it decides which PLI reader is
    // returned.
    setIni("PLI=0");
    IImport* r = ImportFact().create(write("p.pli", file));
    ASSERT_NE(r, nullptr);
    const Wyciag& s = r->run(path("p.pli"));
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].getZnacObc(), "D");
    EXPECT_EQ(s[0].getKwota(), zl("123.45"));
    EXPECT_EQ(s[0].getDataKsieg(), ymd(2010, 3, 15));
    EXPECT_EQ(s[0].getDataWal(), ymd(2010, 3, 16));
    EXPECT_EQ(s[0].getNrKKontr(), "PL001");
    EXPECT_EQ(s[0].getNwk(), "12345");
    EXPECT_EQ(s[0].getNazwaAdresKontr(), "FIRMA Ż UL. POLNA 1 00-950 MIASTO");
    // In the title both the bar and the comma vanish, so OPŁATA|ZA closes up to OPŁATAZA. In names
    // each becomes a space: the bars above give single spaces, and "A, B" below gives two between
    // A and B.
    EXPECT_EQ(s[0].getTytulem(), "OPŁATAZA MARZEC KWIECIEŃ");
    EXPECT_EQ(s[1].getZnacObc(), "C");
    EXPECT_EQ(s[1].getNazwaAdresKontr(), "A  B");

    setIni("PLI=2");
    // The tenth field holds a word instead of a date. This reader does not parse it and uses the
    // booking date for both dates, where the reader for PLI=0 takes the value date from that
    // field.
    IImport* r0 = ImportFact().create(write("p0.pli", "110,20100315,500,a,b,acc,own,NAME,x,COKOLWIEK,y,z,TITLE,p,q,r\n"));
    ASSERT_NE(r0, nullptr);
    const Wyciag& s0 = r0->run(path("p0.pli"));
    ASSERT_EQ(s0.size(), 1u);
    EXPECT_EQ(s0[0].getDataKsieg(), ymd(2010, 3, 15));
    EXPECT_EQ(s0[0].getDataWal(), ymd(2010, 3, 15));
    EXPECT_EQ(s0[0].getKwota(), zl("5"));
    EXPECT_EQ(s0[0].getTytulem(), "TITLE");
}

TEST_F(ImportTest, CitibankRecordsInBothEditions) {
    // The parameter names count fields from one and the vector from zero, so f15 is stored in
    // f[14].
    auto record = [](const std::string& f15, const std::string& f16, const std::string& f17, const std::string& f22) {
        std::vector<std::string> f(39, "");
        f[0] = "02";
        f[3] = "11109010140000071219812874";
        f[4] = "98765";
        // Here the amount is in złoty with a decimal point, not in grosze as for the other PLI
        // readers.
        f[8] = "-1234.5";
        f[14] = f15;
        f[15] = f16;
        f[16] = f17;
        f[17] = "Zapłata";
        f[18] = "za gaz";
        f[21] = f22;
        f[27] = "Firma";
        f[28] = "Śląsk";
        return enc(join(f, ','), "WINDOWS-1250") + "\r\n";
    };
    setIni("PLI=1");
    const std::string full = write("c.pli", record("15.03.10", "16/03/10", "", "123456789012"));
    for (bool reduced : {false, true}) {
        IImport* r = ImportFact(reduced).create(full);
        ASSERT_NE(r, nullptr);
        const Wyciag& s = r->run(full);
        ASSERT_EQ(s.size(), 1u);
        EXPECT_EQ(s[0].getZnacObc(), "D");
        EXPECT_EQ(s[0].getKwota(), zl("1234.50"));
        // The two editions read the same pair of fields the other way round: the full one books on
        // f15 and values on f16, the reduced one books on f16 and values on f15. Two-digit years
        // land in the 2000s.
        EXPECT_EQ(s[0].getDataKsieg(), reduced ? ymd(2010, 3, 16) : ymd(2010, 3, 15));
        EXPECT_EQ(s[0].getDataWal(), reduced ? ymd(2010, 3, 15) : ymd(2010, 3, 16));
        EXPECT_EQ(s[0].getNwk(), "123456789012");
        EXPECT_EQ(s[0].getNrKKontr(), "98765");
        EXPECT_EQ(s[0].getTytulem(), "Zapłata za gaz");
        EXPECT_EQ(s[0].getNazwaAdresKontr(), "Firma Śląsk");
    }
    const std::string longOwn = write("d.pli", record("", "16.03.10", "20.03.10", "12345678901234567890123456"));
    // The factory is a temporary that is gone after this statement, while s is still read below.
    // That works because the reader and its statement do not belong to the factory.
    const Wyciag& s = ImportFact(true).create(longOwn)->run(longOwn);
    ASSERT_EQ(s.size(), 1u);
    // With f15 empty, the reduced edition takes the value date from f17.
    EXPECT_EQ(s[0].getDataWal(), ymd(2010, 3, 20));
    // The 12-digit f22 of the first file was used as the own account, but this 26-digit one is
    // passed over in favour of f[3].
    EXPECT_EQ(s[0].getNwk(), "11109010140000071219812874");
    // The full edition needs f15 as its booking date, so the same record that the reduced one
    // accepts ends in a conversion error.
    EXPECT_EQ(failure(ImportFact(false).create(longOwn), longOwn).rfind("EConvertError", 0), 0u);
}

TEST_F(ImportTest, WycRecords) {
    const std::string file = enc(
        "2010-03-15|x|PL001|-15,50|y|2010-03-16|Opłata|za|wodę||12345678-0000000042|A|B|||C|D|||z|e1|e2|e3|e4|e5\n"
        "20100315|x|PL001|15,50|y|2010-03-17|T||||1-2-3|||||||||\n"
        "\n",
        "WINDOWS-1250");
    IImport* r = ImportFact().create(write("w.wyc", file));
    ASSERT_NE(r, nullptr);
    const Wyciag& s = r->run(path("w.wyc"));
    ASSERT_EQ(s.size(), 2u);
    // The first field of the record sets both balance dates and is accepted with or without
    // hyphens. The booking date does not come from it: that is the sixth field, the same as the
    // value date.
    EXPECT_EQ(s[0].getSaldoPoczData(), ymd(2010, 3, 15));
    EXPECT_EQ(s[0].getSaldoKoncData(), ymd(2010, 3, 15));
    EXPECT_EQ(s[0].getZnacObc(), "D");
    EXPECT_EQ(s[0].getKwota(), zl("15.50"));
    EXPECT_EQ(s[0].getDataWal(), ymd(2010, 3, 16));
    EXPECT_EQ(s[0].getDataKsieg(), ymd(2010, 3, 16));
    EXPECT_EQ(s[0].getTytulem(), "Opłata za wodę");
    // With one hyphen, the part after it is the account. The second record has two hyphens in
    // 1-2-3 and is kept whole.
    EXPECT_EQ(s[0].getNrKKontr(), "0000000042");
    EXPECT_EQ(s[0].getNazwaAdresKontr(), "A B C D");
    EXPECT_EQ(s[0].getNwk(), "PL001");
    EXPECT_EQ(s[1].getSaldoKoncData(), ymd(2010, 3, 15));
    EXPECT_EQ(s[1].getZnacObc(), "C");
    EXPECT_EQ(s[1].getNrKKontr(), "1-2-3");
}
