// Orders and parties: initial values, accounts split into check digits, bank number and
// rest, names cut into slip lines, title tags, and the two line builders.
#include "payments/Params.h"
#include "payments/Przelew.h"

#include "core/DateTime.h"
#include "core/Text.h"

#include <gtest/gtest.h>

namespace {

using przelewy::TOsoba;
using przelewy::TPrzelew;

TEST(PrzelewRecords, NewOrderAndPartiesAndCopies)
{
    TPrzelew p;
    EXPECT_EQ(p.id, -1);
    EXPECT_EQ(p.rodzaj, 0);
    EXPECT_EQ(p.kwota, 0);
    EXPECT_EQ(p.data, 0);
    EXPECT_EQ(p.system, "REMITTA");
    EXPECT_EQ(p.status, "W");
    for (const TOsoba* o : {&p.wierzyciel, &p.dluznik}) {
        EXPECT_EQ(o->numer, -1);
        EXPECT_EQ(o->rodzaj, 0);
        EXPECT_EQ(o->typId, 'N');
        EXPECT_EQ(o->getIdOsoby(), -1);
    }
    p.wierzyciel.setNazwa("  Gmina Żółków ", "", "ul. Łąkowa 1", "");
    EXPECT_EQ(p.wierzyciel.getNazwa(), "Gmina Żółków  ul. Łąkowa 1 ");
    p.wierzyciel.setNazwa("X");
    EXPECT_EQ(p.wierzyciel.getNazwa(), "X   ");
    p.wierzyciel.rezerwa2 = "r2";
    p.data = core::EncodeDate(2011, 3, 1);
    TPrzelew q;
    q = p;
    EXPECT_EQ(q.wierzyciel.getNazwa(), "X   ");
    EXPECT_EQ(q.wierzyciel.rezerwa2, "r2");
    EXPECT_EQ(q.dataText(true), "20110301");
    EXPECT_EQ(q.dataText(false), "2011-03-01");
    EXPECT_EQ(q.dataText("mm'/'dd'/'yy"), "03/01/11");

    EXPECT_EQ(przelewy::kodOsoby(0), "D");
    EXPECT_EQ(przelewy::kodOsoby(1), "W");
    EXPECT_EQ(przelewy::kodOsoby(2), "");
    for (int i = -1; i <= 9; ++i)
        EXPECT_EQ(przelewy::czyPodatkowy(i), i == 6 || i == 7) << i;
}

TEST(PrzelewRecords, AccountsSplitIntoCheckDigitsBankAndRest)
{
    struct Case {
        const char* lk;
        const char* account;
        const char* entered;
        const char* outLk;
        const char* bank;
        const char* rest;
    };
    const Case cases[] = {
        {"09", "1010 1270 0008 2413 9130 0000", "101012700008241391300000", "09", "10101270", "0008241391300000"},
        {"kk", "bbbb bbbb-rrrr ssss", "bbbbbbbb-rrrrssss", "kk", "bbbbbbbb", "-rrrrssss"},
        {"", "kk-bbbb", "kk-bbbb", "kk", "bbbb", ""},
        {"kk", "", "", "kk", "", ""},
        {"", "12-34567890-1111-2222", "12-34567890-1111-2222", "12", "34567890", "-1111-2222"},
        {"99", "1234567890123-45", "1234567890123-45", "99", "12345678", "90123-45"},
        {"", "12-", "12-", "", "12", ""},                    // a final '-' adds no piece
        {"", "-1111-2222", "-1111-2222", "", "", "-1111-2222"}, // empty first piece kept
    };
    for (const Case& c : cases) {
        TOsoba o;
        o.setRachunek(c.lk, c.account);
        EXPECT_EQ(o.rachunekWpisany, c.entered) << c.account;
        EXPECT_EQ(o.lk, c.outLk) << c.account;
        EXPECT_EQ(o.nrBanku, c.bank) << c.account;
        EXPECT_EQ(o.reszta, c.rest) << c.account;
    }

    TOsoba o;
    o.setRachunek("09", "1010 1270 0008 2413 9130 0000");
    EXPECT_EQ(o.getRachunek(true), "09101012700008241391300000");
    EXPECT_EQ(o.getRachunek(false), "101012700008241391300000");
    o.nrBanku = "1010 1270";
    o.reszta = "-0008 2413";
    EXPECT_EQ(o.getRachunekBezSep(true), "0910101270-00082413");
    EXPECT_EQ(o.getRachunek(false), "1010 1270-0008 2413");

    const struct {
        const char* bank;
        const char* rest;
        const char* joined;
    } kreska[] = {{"bbbbbbbb", "rrrrssss", "bbbbbbbb-rrrrssss"},
                  {"bbbbbbbb", "-rrrr-ssss", "bbbbbbbb-rrrr-ssss"},
                  {"bbbbbbbb", "", "bbbbbbbb"}};
    for (const auto& k : kreska) {
        TOsoba x;
        x.nrBanku = k.bank;
        x.reszta = k.rest;
        EXPECT_EQ(x.getRachunekZKreska(), k.joined);
    }
}

TEST(PrzelewRecords, NameLinesBreakAtBlanksAndMarkEdgeCharacters)
{
    TOsoba o;
    // 80 characters with blanks: line 1 ends at the last blank within 35 characters.
    o.nazwa = "Przedsiębiorstwo Gospodarki Komunalnej i Mieszkaniowej spółka z o.o. w Żółkowie.";
    ASSERT_EQ(core::charLength(o.nazwa), 80u);
    EXPECT_EQ(o.getNazwaLinia(1), "Przedsiębiorstwo Gospodarki");
    EXPECT_EQ(o.getNazwaLinia(2), "Komunalnej i Mieszkaniowej spółka");
    EXPECT_EQ(o.getNazwaLinia(3), "z o.o. w Żółkowie.");
    EXPECT_EQ(o.getNazwaLinia(4), "");
    EXPECT_EQ(o.getNazwaLinia(0), "");
    EXPECT_EQ(o.getNazwaLinia(5), "");

    // Without blanks: hard cuts of 35, 35 and 10 characters (Polish letters are one each).
    o.nazwa = std::string(30, 'a') + "ąęółżźćńśĄ" + std::string(40, 'b');
    EXPECT_EQ(o.getNazwaLinia(1), std::string(30, 'a') + "ąęółż");
    EXPECT_EQ(o.getNazwaLinia(2), "źćńśĄ" + std::string(30, 'b'));
    EXPECT_EQ(o.getNazwaLinia(3), std::string(10, 'b'));
    EXPECT_EQ(o.getNazwaLinia(4), "");

    // A double-barrelled name cut at its hyphen, a trailing comma.
    o.nazwa = std::string(34, 'k') + "-Nowak,";
    EXPECT_EQ(o.getNazwaLinia(1), std::string(34, 'k') + "_");
    EXPECT_EQ(o.getNazwaLinia(2), "Nowak_");
    o.nazwa = std::string(35, 'k') + "-Nowak";
    EXPECT_EQ(o.getNazwaLinia(2), "_Nowak");
    o.nazwa = "Jan Kowalski, ";
    EXPECT_EQ(o.getNazwaLinia(1), "Jan Kowalski_");
}

TEST(PrzelewRecords, TitleTags)
{
    std::string t = "abc <NIP:1>";
    przelewy::setTag(t, "NIP", " 2 ");
    EXPECT_EQ(t, "abc <NIP:2>");
    t = "abc";
    przelewy::setTag(t, "SF", "PIT");
    EXPECT_EQ(t, "abc<SF:PIT>");
    t = "x<OK:11R01";
    przelewy::setTag(t, "OK", "12R02");
    EXPECT_EQ(t, "x<OK:12R02>");
    t = "<NIP:1><SF:x>";
    przelewy::setTag(t, "SF", "PIT-4");
    EXPECT_EQ(t, "<NIP:1><SF:PIT-4>");

    EXPECT_EQ(przelewy::getTag("<OK:okres", "OK"), "okres");
    EXPECT_EQ(przelewy::getTag("a<NIP: 123 >b<NIP:9>", "NIP"), "123");
    EXPECT_EQ(przelewy::getTag("<nip:1>", "NIP"), "");
    EXPECT_EQ(przelewy::getTag("<:1>", ""), "");

    EXPECT_FALSE(przelewy::hasTaxTags("Opłata za wodę"));
    EXPECT_TRUE(przelewy::hasTaxTags("x <IN:y>"));
    TPrzelew p;
    p.tytul = "<NIP:123><ID:N><OK:okres><SF:PIT-4><IN:abc>";
    EXPECT_EQ(przelewy::tytulPodatkowy(p), "123NokresPIT-4");
    p.tytul = "Czynsz <za> marzec";
    EXPECT_EQ(przelewy::tytulPodatkowy(p), "Czynsz <za> marzec");
}

TEST(PrzelewRecords, WrappingAndJoiningLines)
{
    przelewy::ustawienia.pominSepPel = false;
    const struct {
        const char* text;
        int count;
        int width;
        const char* out;
    } wraps[] = {
        {"ala ma kota", 2, 6, "ala|ma|"},
        {"ala ma kota", 4, 6, "ala|ma|kota||"},
        {"ab c", 2, 4, "ab|c|"},
        {"ab cd", 2, 5, "ab|cd|"},
        {"abcdefgh", 3, 3, "abc|def|gh|"},
        {" abcd", 2, 3, "ab|cd|"}, // a blank only at the window's start is no break
        {"", 2, 5, "||"},
        {"żółć gęś", 2, 5, "żółć|gęś|"},
    };
    for (const auto& w : wraps)
        EXPECT_EQ(przelewy::zawijaj(w.text, w.count, w.width, "|"), w.out) << w.text;

    EXPECT_EQ(przelewy::polaczLinie(3, "abcdef", "g", "", "xyz", "|"), "abc|def|g|xyz");
    EXPECT_EQ(przelewy::polaczLinie(3, "ab", "", "", "", "|"), "ab|||");
    EXPECT_EQ(przelewy::polaczLinie(3, "abcdefghijklm", "", "", "", "|"), "abc|def|ghi|jkl");
    EXPECT_EQ(przelewy::polaczLinie(2, "ąę", "śćź", "", "", "\n"), "ąę\nść\nź\n");

    przelewy::ustawienia.pominSepPel = true;
    EXPECT_EQ(przelewy::polaczLinie(3, "abcdef", "g", "", "x|z", "|"), "abcdefgx|z");
    EXPECT_EQ(przelewy::polaczLinie(3, "abcdef", "g", "", "xyz", "|"), "abc|def|g|xyz");
    EXPECT_EQ(przelewy::zawijaj("ab|c de", 2, 4, "|"), "ab|cde");
    EXPECT_EQ(przelewy::zawijaj("ab c de", 2, 4, "|"), "ab|c|");
    przelewy::ustawienia.pominSepPel = false;
}

} // namespace
