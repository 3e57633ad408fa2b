// Home-banking export: the records of all fourteen formats against files typed from the
// format tables (golden/make_golden.py), the code pages against iconv and the published
// Mazovia and DHN tables, the Elixir-O family read back by Python's csv, and the writer's
// refusals: no format, an account a fixed-field format would cut, files that cannot be
// opened or written, format 13's two files written both or neither.
#include "payments/Params.h"
#include "payments/PrzekazEl.h"

#include "core/DateTime.h"
#include "core/Exception.h"
#include "core/Files.h"
#include "core/PlConv.h"
#include "core/Text.h"
#include "ui/MessageBox.h"
#include "ui/ModalHook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

#ifndef PAYMENTS_GOLDEN_DIR
#error "PAYMENTS_GOLDEN_DIR must name the folder of the expected export files"
#endif

namespace {

namespace fs = std::filesystem;
using przelewy::TPrzelew;

std::string czytajBajty(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The order of the golden files; kind 0 and 2 with a plain title, kind 3 with tax tags.
TPrzelew zlecenie(int rodzaj)
{
    TPrzelew p;
    p.id = 42;
    p.rodzaj = rodzaj;
    p.kwota = 123.45;
    p.data = core::EncodeDate(2011, 3, 1);
    p.tytul = "Opłata za wodę, marzec 2011";
    if (rodzaj == przelewy::PRZELEW_US)
        p.tytul = "<NIP:7251234567><ID:N><OK:11.K.01><SF:VAT-7><TY:zobowiązanie><IN:Podatek VAT>";
    p.wierzyciel.rodzaj = przelewy::OSOBA_WIERZYCIEL;
    p.wierzyciel.nazwa = "Gmina Żółków, Urząd Gminy w Żółkowie ul. Świętej Jadwigi 12";
    p.wierzyciel.bank = "Bank Spółdzielczy w Łęczycy";
    p.wierzyciel.setRachunek("", "09-10101270-0008241391-3000-00");
    p.dluznik.nazwa = "Jan Kowalski-Nowak, Łąkowa 7 Ćmielów";
    p.dluznik.bank = "PKO BP Łódź";
    p.dluznik.setRachunek("09", "1010 1270 0008 2413 9130 0000");
    return p;
}

std::string nazwaFormatu(int f)
{
    return (f < 10 ? "format0" : "format") + std::to_string(f) + ".txt";
}

struct PrzekazElTest : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("przekaz_" + std::to_string(::getpid()));
    fs::path golden = PAYMENTS_GOLDEN_DIR;
    ui::ModalHook hook{[](const std::string& m) { ADD_FAILURE() << m; }};
    przelewy::params zapisane = przelewy::ustawienia;

    void SetUp() override
    {
        fs::create_directories(dir);
        przelewy::ustawienia.pominSepPel = false;
        przelewy::ustawienia.stronaKodowaPel = core::PlConv::PL_WIN;
    }
    void TearDown() override
    {
        przelewy::ustawienia = zapisane;
        fs::remove_all(dir);
    }

    // The three orders appended in one format and code page; the file (format 13: the
    // orders file) is returned.
    fs::path zapiszTrzy(int format, int cp, const std::string& sub)
    {
        fs::create_directories(dir / sub);
        const fs::path plik = dir / sub / nazwaFormatu(format);
        przelewy::ustawienia.formatPel = format;
        przelewy::ustawienia.plikPel = plik.string();
        przelewy::ustawienia.stronaKodowaPel = cp;
        for (int rodzaj : {przelewy::PRZELEW, przelewy::PRZELEW_ZUS, przelewy::PRZELEW_US})
            EXPECT_TRUE(przelewy::zapiszPrzekazEl(zlecenie(rodzaj))) << format;
        return plik;
    }
};

TEST_F(PrzekazElTest, AllFormatsMatchTheirTables)
{
    ASSERT_EQ(przelewy::formatyPrzekEl().count(), 15);
    EXPECT_EQ(przelewy::formatyPrzekEl()[0].text, "");
    EXPECT_EQ(przelewy::formatyPrzekEl()[9].text, "VideoTel - II wersja");
    EXPECT_EQ(przelewy::formatyPrzekEl()[14].text, "CityDirect");
    EXPECT_EQ(przelewy::formatyPrzekEl().indexOf(15), -1);

    for (int f = 1; f <= 14; ++f) {
        const fs::path plik = zapiszTrzy(f, core::PlConv::PL_WIN, "win");
        EXPECT_EQ(czytajBajty(plik), czytajBajty(golden / nazwaFormatu(f))) << nazwaFormatu(f);
    }
    EXPECT_EQ(czytajBajty(dir / "win" / "kontrahenci_format13.txt"), czytajBajty(golden / "kontrahenci_format13.txt"));
    EXPECT_TRUE(hook.Shown().empty());
}

TEST_F(PrzekazElTest, CodePagesOfTheRecords)
{
    // Published tables of the Polish letters: ą ć ę ł ń ó ś ź ż Ą Ć Ę Ł Ń Ó Ś Ź Ż.
    const std::string litery[] = {"ą", "ć", "ę", "ł", "ń", "ó", "ś", "ź", "ż", "Ą", "Ć", "Ę", "Ł", "Ń", "Ó", "Ś", "Ź", "Ż"};
    const unsigned char mazovia[] = {0x86, 0x8D, 0x91, 0x92, 0xA4, 0xA2, 0x9E, 0xA6, 0xA7,
                                     0x8F, 0x95, 0x90, 0x9C, 0xA5, 0xA3, 0x98, 0xA0, 0xA1};
    const unsigned char dhn[] = {0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F, 0x91, 0x90,
                                 0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x88, 0x87};
    auto przez = [&](const std::string& win, const unsigned char* tabela) {
        std::map<unsigned char, unsigned char> m;
        for (int i = 0; i < 18; ++i)
            m[static_cast<unsigned char>(core::PlConv::fromUtf8(litery[i], core::PlConv::PL_WIN)[0])] = tabela[i];
        std::string out = win;
        for (char& c : out)
            if (auto it = m.find(static_cast<unsigned char>(c)); it != m.end())
                c = static_cast<char>(it->second);
        return out;
    };
    auto iconv = [&](const fs::path& win, const char* to) {
        const fs::path out = dir / (win.filename().string() + "." + to);
        const std::string cmd = "iconv -f CP1250 -t " + std::string(to) + " '" + win.string() + "' > '" + out.string() + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        return czytajBajty(out);
    };
    for (int f = 1; f <= 14; ++f) {
        const fs::path g = golden / nazwaFormatu(f);
        const std::string win = czytajBajty(g);
        EXPECT_EQ(czytajBajty(zapiszTrzy(f, core::PlConv::PL_ISO2, "iso2")), iconv(g, "ISO-8859-2")) << f;
        EXPECT_EQ(czytajBajty(zapiszTrzy(f, core::PlConv::PL_ISO, "iso")), iconv(g, "ISO-8859-2")) << f;
        EXPECT_EQ(czytajBajty(zapiszTrzy(f, core::PlConv::PL_LAT, "lat")), iconv(g, "CP852")) << f;
        EXPECT_EQ(czytajBajty(zapiszTrzy(f, core::PlConv::PL_MAZ, "maz")), przez(win, mazovia)) << f;
        EXPECT_EQ(czytajBajty(zapiszTrzy(f, core::PlConv::PL_DHN, "dhn")), przez(win, dhn)) << f;
    }
}

TEST_F(PrzekazElTest, ElixirFamilyReadsBackInPythonsCsv)
{
    // A fourth order: names and a title of 140 characters, with commas.
    TPrzelew dlugie = zlecenie(przelewy::PRZELEW);
    std::string nazwa;
    while (core::charLength(nazwa) < 140)
        nazwa += "Spółdzielnia, ";
    dlugie.wierzyciel.nazwa = core::charLeft(nazwa, 140);
    dlugie.dluznik.nazwa = std::string(70, 'x') + "," + std::string(69, 'y');
    dlugie.tytul = dlugie.wierzyciel.nazwa;
    ASSERT_EQ(core::charLength(dlugie.tytul), 140u);
    const std::string script = (dir / "elixir.py").string();
    std::ofstream(script) << R"(import csv, io, re, sys
def check(path, enc, fmt):
  raw = open(path, 'rb').read()
  assert raw.endswith(b'\r\n') and b'\n' not in raw.replace(b'\r\n', b''), 'records end with CR LF only'
  lines = raw.decode(enc).split('\r\n')[:-1]
  assert len(lines) == 4, len(lines)
  expected = [('110', '51'), ('120', '51'), ('110', '71'), ('110', '51')]
  for line, (code, cls) in zip(lines, expected):
      rows = list(csv.reader(io.StringIO(line), delimiter=',', quotechar='"', skipinitialspace=True))
      assert len(rows) == 1, rows
      f = rows[0]
      assert len(f) == (16 if fmt == 8 else 15), (len(f), f)
      assert f[0] == code and f[14] == cls, f
      assert re.fullmatch(r'20\d\d(0[1-9]|1[0-2])(0[1-9]|[12]\d|3[01])', f[1]), f[1]
      assert f[2] == '12345', f[2]
      assert re.fullmatch(r'\d{8}', f[3]) and re.fullmatch(r'\d{8}', f[10]), f
      if fmt != 5:
          for i in (7, 8, 11):
              parts = f[i].split('|')
              assert len(parts) <= 4 and all(len(p) <= 35 for p in parts), (i, parts)
      if fmt == 5:
          assert 'ó' in f[8] or 'Ż' in f[8], f[8]
      else:
          assert 'Żółków' in f[8] or 'Spółdzielnia' in f[8], f[8]
args = sys.argv[1:]
for i in range(0, len(args), 3):
    check(args[i], args[i + 1], int(args[i + 2]))
print('ok')
)";
    const std::pair<int, const char*> strony[] = {
        {core::PlConv::PL_WIN, "cp1250"}, {core::PlConv::PL_ISO2, "iso-8859-2"}, {core::PlConv::PL_LAT, "cp852"}};
    std::string cmd = "python3 '" + script + "'";
    for (int f : {5, 8, 11, 12})
        for (const auto& [cp, enc] : strony) {
            const fs::path plik = zapiszTrzy(f, cp, enc);
            ASSERT_TRUE(przelewy::zapiszPrzekazEl(dlugie));
            cmd += " '" + plik.string() + "' " + enc + " " + std::to_string(f);
        }
    EXPECT_EQ(std::system((cmd + " > /dev/null").c_str()), 0) << cmd;
}

TEST_F(PrzekazElTest, RefusalsWriteNothing)
{
    const fs::path plik = dir / "przelewy.txt";
    przelewy::ustawienia.plikPel = plik.string();
    for (int format : {0, 15}) {
        przelewy::ustawienia.formatPel = format;
        hook.AnswerResult(ui::IDOK);
        EXPECT_FALSE(przelewy::zapiszPrzekazEl(zlecenie(0)));
        EXPECT_FALSE(fs::exists(plik));
    }
    ASSERT_EQ(hook.Shown().size(), 2u);
    EXPECT_EQ(hook.Shown()[0].caption, "Przelewy");
    EXPECT_EQ(hook.Shown()[0].text,
              "Nie wybrano formatu przelewów elektronicznych (Ustawienia).\nPrzelew nie został zapisany w pliku.");
    EXPECT_EQ(przelewy::rekordPrzekazuEl(zlecenie(0), 0), "**??**");

    // Zorba and PKO: a rest whose pieces do not fit whole is refused, naming the account
    // (every account a valid NRB, the same digits cut differently).
    struct Konto {
        const char* lk;
        const char* konto;
        bool zorba, pko;
    };
    const Konto konta[] = {
        {"", "61109010140000071219812874", false, false}, // 26 digits without '-'
        {"61", "10901014-0000071219812874", false, false},
        {"61", "10901014-000007121981-2874", true, false},  // 12 digits fit Zorba, not PKO's 10
        {"32", "10901014-0000071219-876543", false, true},  // 6 digits fit PKO's 8, not Zorba's 5
        {"61", "10901014-0000071-2-1981-2874", false, false}, // a fourth piece would be dropped
        {"61", "10901014-0000071219-81-2874-", true, true},
    };
    for (const Konto& k : konta) {
        TPrzelew p = zlecenie(0);
        p.wierzyciel.setRachunek(k.lk, k.konto);
        for (int format : {3, 4}) {
            const bool fits = format == 3 ? k.zorba : k.pko;
            przelewy::ustawienia.formatPel = format;
            const std::size_t przed = hook.Shown().size();
            if (!fits) {
                hook.AnswerResult(ui::IDOK);
                EXPECT_FALSE(przelewy::zapiszPrzekazEl(p)) << k.konto << " " << format;
                EXPECT_FALSE(fs::exists(plik)) << k.konto;
                ASSERT_EQ(hook.Shown().size(), przed + 1);
                const std::string& t = hook.Shown().back().text;
                EXPECT_NE(t.find("'" + p.wierzyciel.getRachunekZKreska() + "'"), std::string::npos) << t;
                EXPECT_NE(t.find(format == 3 ? "Zorba" : "PKO"), std::string::npos) << t;
                EXPECT_THROW(przelewy::rekordPrzekazuEl(p, format), core::Exception);
            } else {
                EXPECT_TRUE(przelewy::zapiszPrzekazEl(p)) << k.konto;
                EXPECT_EQ(hook.Shown().size(), przed);
                fs::remove(plik);
            }
        }
    }
}

TEST_F(PrzekazElTest, FilesThatCannotBeOpenedOrWritten)
{
    przelewy::ustawienia.formatPel = 8;
    // A folder that does not exist, and a folder in place of the file.
    const std::string nieMa = (dir / "nie_ma" / "przelewy.txt").string();
    fs::create_directories(dir / "katalog.txt");
    for (const std::string& plik : {nieMa, (dir / "katalog.txt").string()}) {
        przelewy::ustawienia.plikPel = plik;
        hook.AnswerResult(ui::IDOK);
        EXPECT_FALSE(przelewy::zapiszPrzekazEl(zlecenie(0)));
        EXPECT_EQ(hook.Shown().back().text,
                  "Błąd przy próbie otwarcia pliku do zapisu przelewów\n.Nazwa pliku: '" + plik + "'");
        EXPECT_EQ(hook.Shown().back().caption, "Przelewy");
        EXPECT_EQ(hook.Shown().back().style & 0xF0, ui::MB_ICONERROR);
    }
    EXPECT_FALSE(fs::exists(nieMa));

    // A write that fails (a full disk) is reported and gives false.
    if (fs::exists("/dev/full")) {
        przelewy::ustawienia.plikPel = "/dev/full";
        hook.AnswerResult(ui::IDOK);
        EXPECT_FALSE(przelewy::zapiszPrzekazEl(zlecenie(0)));
        EXPECT_EQ(hook.Shown().back().text,
                  "Błąd przy zapisie przelewu do pliku; przelew nie został zapisany\n.Nazwa pliku: '/dev/full'");
    }
}

TEST_F(PrzekazElTest, DefComWritesBothFilesOrNeither)
{
    przelewy::ustawienia.formatPel = 13;
    const fs::path zlecenia = dir / "eksport.txt";
    const fs::path kontrahenci = dir / "kontrahenci_eksport.txt";
    przelewy::ustawienia.plikPel = zlecenia.string();

    // The contractors file cannot be opened: the fresh orders file is not left behind.
    fs::create_directories(kontrahenci);
    hook.AnswerResult(ui::IDOK);
    EXPECT_FALSE(przelewy::zapiszPrzekazEl(zlecenie(0)));
    EXPECT_EQ(hook.Shown().back().text,
              "Błąd przy próbie otwarcia pliku do zapisu przelewów\n.Nazwa pliku: '" + kontrahenci.string() + "'");
    EXPECT_FALSE(fs::exists(zlecenia));
    fs::remove(kontrahenci);

    // First order: both files with their headers; the second appends one line to each.
    ASSERT_TRUE(przelewy::zapiszPrzekazEl(zlecenie(0)));
    ASSERT_TRUE(przelewy::zapiszPrzekazEl(zlecenie(2)));
    const std::string przed = czytajBajty(zlecenia);
    EXPECT_EQ(przed.substr(0, 10), "Zlecenia\r\n");
    EXPECT_EQ(czytajBajty(kontrahenci).substr(0, 13), "Kontrahenci\r\n");

    // The contractors line cannot be written: the orders line is taken back.
    if (fs::exists("/dev/full")) {
        fs::remove(kontrahenci);
        fs::create_symlink("/dev/full", kontrahenci);
        hook.AnswerResult(ui::IDOK);
        EXPECT_FALSE(przelewy::zapiszPrzekazEl(zlecenie(3)));
        EXPECT_EQ(czytajBajty(zlecenia), przed);
        EXPECT_NE(hook.Shown().back().text.find("kontrahenci_eksport.txt"), std::string::npos);
    }
}

// What a bank reads back: an account with wrong check digits is refused naming the order;
// a line break pasted into a name splits no record; defCOM's marker in a title or name is
// refused; no CityDirect value line reads as the closing "-1", and an order without
// its register id is refused; a new file is the operator's alone and a link is not followed.
TEST_F(PrzekazElTest, WhatTheBankReadsBack)
{
    const fs::path plik = dir / "bank.txt";
    przelewy::ustawienia.plikPel = plik.string();
    przelewy::ustawienia.formatPel = 8;

    TPrzelew zle = zlecenie(0);
    zle.wierzyciel.setRachunek("", "83-10101270-0008241391-3000-00");  // 09 is due
    hook.AnswerResult(ui::IDOK);
    EXPECT_FALSE(przelewy::zapiszPrzekazEl(zle));
    EXPECT_FALSE(fs::exists(plik));
    ASSERT_EQ(hook.Shown().size(), 1u);
    const std::string& t = hook.Shown().back().text;
    EXPECT_EQ(t.rfind("Przelew nr 42 dla \"Gmina Żółków", 0), 0u) << t;
    EXPECT_NE(t.find("Nieprawidłowa liczba kontrolna"), std::string::npos) << t;
    EXPECT_NE(t.find("'8310101270-0008241391-3000-00'"), std::string::npos) << t;

    TPrzelew linie = zlecenie(0);
    linie.wierzyciel.nazwa = "Jan\r\nNowak";
    linie.tytul = "czynsz\nmarzec";
    ASSERT_TRUE(przelewy::zapiszPrzekazEl(linie));
    const std::string elixir = czytajBajty(plik);
    EXPECT_EQ(std::count(elixir.begin(), elixir.end(), '\n'), 1) << elixir;
    EXPECT_EQ(std::count(elixir.begin(), elixir.end(), '\r'), 1) << elixir;
    EXPECT_NE(elixir.find("\"Jan  Nowak|||\""), std::string::npos) << elixir;
    EXPECT_NE(elixir.find("\"czynsz marzec|||\""), std::string::npos) << elixir;
    // Created for the operator alone.
    EXPECT_EQ(fs::status(plik).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    fs::remove(plik);

    // A link in the file's place: refused, its target untouched.
    const fs::path cel = dir / "cel.txt";
    std::ofstream(cel) << "cel";
    fs::create_symlink(cel, plik);
    hook.AnswerResult(ui::IDOK);
    EXPECT_FALSE(przelewy::zapiszPrzekazEl(zlecenie(0)));
    EXPECT_EQ(hook.Shown().back().text,
              "Błąd przy próbie otwarcia pliku do zapisu przelewów\n.Nazwa pliku: '" + plik.string() + "'");
    EXPECT_EQ(czytajBajty(cel), "cel");
    fs::remove(plik);

    // defCOM's marker in a text that goes into its record: refused, nothing written; the
    // record itself is refused too. Other formats have no marker and take the text.
    przelewy::ustawienia.formatPel = 13;
    const struct {
        std::string tytul, nazwa, poczatek;
    } znaczniki[] = {
        {"abc@KTH#def", "", "Tytuł przelewu zawiera znacznik \"@KTH#\""},
        {"czynsz", "Firma @KTH# sp. z o.o.", "Nazwa odbiorcy zawiera znacznik \"@KTH#\""},
    };
    for (const auto& z : znaczniki) {
        TPrzelew znacznik = zlecenie(0);
        znacznik.tytul = z.tytul;
        if (!z.nazwa.empty())
            znacznik.wierzyciel.nazwa = z.nazwa;
        hook.AnswerResult(ui::IDOK);
        EXPECT_FALSE(przelewy::zapiszPrzekazEl(znacznik)) << z.tytul;
        EXPECT_EQ(hook.Shown().back().text.rfind(z.poczatek, 0), 0u) << hook.Shown().back().text;
        EXPECT_FALSE(fs::exists(plik));
        EXPECT_FALSE(fs::exists(dir / "kontrahenci_bank.txt"));
        EXPECT_THROW(przelewy::rekordPrzekazuEl(znacznik, 13), core::Exception);
        EXPECT_NE(przelewy::rekordPrzekazuEl(znacznik, 8).find("@KTH#"), std::string::npos);
    }
    TPrzelew bezZnacznika = zlecenie(0);
    bezZnacznika.tytul = "abc@KTH\n#def";
    ASSERT_TRUE(przelewy::zapiszPrzekazEl(bezZnacznika));
    EXPECT_EQ(czytajBajty(plik),
              core::PlConv::fromUtf8("Zlecenia\r\n03/01/11|123,45|09101012700008241391300000|0910101270-0008241391-"
                                     "3000-00|abc@KTH #def|||\r\n",
                                     core::PlConv::PL_WIN));
    EXPECT_EQ(czytajBajty(dir / "kontrahenci_bank.txt"),
              core::PlConv::fromUtf8("Kontrahenci\r\nGmina Żółków, Urząd Gminy w|Żółkowie ul. Świętej Jadwigi "
                                     "12|||0910101270-0008241391-3000-00|||||\r\n",
                                     core::PlConv::PL_WIN));
    fs::remove(plik);

    przelewy::ustawienia.formatPel = 14;
    TPrzelew minus = zlecenie(0);
    minus.tytul = "-1";
    ASSERT_TRUE(przelewy::zapiszPrzekazEl(minus));
    const std::string city = czytajBajty(plik);
    EXPECT_EQ(city.substr(city.find("\n9\n")), "\n9\n_1\n\n\n-1\r\n");
    minus.id = -1;
    hook.AnswerResult(ui::IDOK);
    EXPECT_FALSE(przelewy::zapiszPrzekazEl(minus));
    EXPECT_EQ(czytajBajty(plik), city);
    EXPECT_NE(hook.Shown().back().text.find("CityDirect"), std::string::npos);
}

TEST_F(PrzekazElTest, FieldDetails)
{
    auto rekord = [](const TPrzelew& p, int f) { return przelewy::rekordPrzekazuEl(p, f); };
    TPrzelew p = zlecenie(0);

    // Amounts below one złoty have no digit before the separator.
    p.kwota = 0.45;
    EXPECT_EQ(rekord(p, 2).substr(rekord(p, 2).size() - 4), " ,45");
    EXPECT_EQ(rekord(p, 3).substr(rekord(p, 3).size() - 15), "000000000000 45");
    p.kwota = 123.45;

    // Zorba II: without check digits "AA", bank number, '-' and rest.
    TPrzelew bez = p;
    bez.wierzyciel.setRachunek("", "10101270-0008241391-3000-00");
    EXPECT_EQ(rekord(bez, 10).substr(0, 45), core::padRight("AA10101270-0008241391-3000-00", 45));
    EXPECT_EQ(rekord(p, 10).substr(0, 29), "0910101270-0008241391-3000-00");

    // CityDirect: a short debtor rest taken whole; a title of four lines ends before "-1".
    TPrzelew krotki = p;
    krotki.dluznik.setRachunek("", "10101270-123");
    EXPECT_NE(rekord(krotki, 14).find("\n2\n-123\n3\n"), std::string::npos);
    krotki.tytul = std::string(35, 'a') + std::string(35, 'b') + std::string(35, 'c') + "dddd";
    const std::string cd = rekord(krotki, 14);
    EXPECT_EQ(cd.substr(cd.find("\n9\n")), "\n9\n" + std::string(35, 'a') + "\n" + std::string(35, 'b') + "\n" +
                                               std::string(35, 'c') + "\ndddd\n-1");

    // POMIN_SEP_PEL: a creditor name holding '|' is exported without the line separators.
    TPrzelew kreska = p;
    kreska.wierzyciel.nazwa = "Zakład A|B Usług Komunalnych w Żółkowie, ul. Długa 1";
    przelewy::ustawienia.pominSepPel = true;
    EXPECT_NE(rekord(kreska, 8).find(
                  core::PlConv::fromUtf8("\"Zakład A|B Usług Komunalnych wŻółkowie, ul. Długa 1\"", core::PlConv::PL_WIN)),
              std::string::npos);
    przelewy::ustawienia.pominSepPel = false;

    // A quote inside a quoted field would end it early.
    TPrzelew cudzyslow = p;
    cudzyslow.wierzyciel.nazwa = "PHU \"Wodnik\" s.c.";
    EXPECT_NE(rekord(cudzyslow, 8).find("\"PHU 'Wodnik' s.c.|||\""), std::string::npos);
}

} // namespace
