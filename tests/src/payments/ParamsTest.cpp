// The module settings in "REMITTA.INI": defaults of a missing file, the older one-section
// layout, values out of range, the inheritance of layout keys between sections, the
// switch between the ordinary and the tax family, and a saved file that Python's
// configparser reads back in Windows-1250.
#include "payments/Params.h"

#include "core/Files.h"
#include "core/IniFile.h"
#include "core/PlConv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using przelewy::params;

// A settings text is written to disk, loaded by czytaj into a fresh params object, and the fields
// are compared. Saved files are checked through core::IniFile, a second load or a Python script.
// The object keeps its state between loads, and setRodzajIndex may read the file again by itself,
// so the order of writing the file, setting fields and switching matters in each test. The folder
// carries the process number, which keeps parallel runs apart, and it is created before and
// removed after every test.
struct ParamsTest : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("remitta_" + std::to_string(::getpid()));
    std::string plik = (dir / "REMITTA.INI").string();
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    // The file in Windows-1250, lines ended by CR LF.
    void zapiszPlik(const std::string& utf8)
    {
        std::string crlf;
        // Each LF gets a CR in front, so the text passed in must use bare LF: a CR already there
        // would be doubled.
        for (char c : utf8) {
            if (c == '\n')
                crlf += '\r';
            crlf += c;
        }
        // Binary mode keeps the line ends as built. The temporary stream closes at the end of the
        // statement, so the file is complete before anyone reads it, and a second call replaces
        // the earlier content.
        std::ofstream(plik, std::ios::binary) << core::PlConv::fromUtf8(crlf, core::PlConv::PL_WIN);
    }
    // Only the path is set and nothing is read yet, so a test can change fields before it calls
    // czytaj.
    params nowe()
    {
        params p;
        p.plik = plik;
        return p;
    }
};

TEST_F(ParamsTest, NoFileReadsAsDefaults)
{
    params p = nowe();
    // Values other than the defaults, to prove that a load without a file puts them back: 1
    // becomes 4 and the title becomes empty.
    p.rodzaj = 1;
    p.tytulem[3] = "stary";
    ASSERT_TRUE(p.czytaj());
    EXPECT_EQ(p.wersjaKfg, -1);
    EXPECT_EQ(p.rodzaj, 4);
    EXPECT_FALSE(p.duzeLitery);
    EXPECT_TRUE(p.dataDruk);
    EXPECT_FALSE(p.drukForm);
    EXPECT_TRUE(p.zlcRachDzielony);
    EXPECT_TRUE(p.odbRachDzielony);
    EXPECT_EQ(p.fNazwa, "Arial New");
    EXPECT_EQ(p.fRozmiar, 10);
    EXPECT_EQ(p.fCharset, 1);
    EXPECT_EQ(p.stronaKodowaPel, core::PlConv::PL_WIN);
    EXPECT_EQ(p.getKodBazy(), core::PlConv::PL_MAZ);
    EXPECT_EQ(p.getKodEkranu(), core::PlConv::PL_WIN);
    EXPECT_EQ(p.dbSciezka, ".\\DB");
    EXPECT_EQ(p.mrgLewy2, 1550);
    EXPECT_EQ(p.szerokosc, 1355);
    EXPECT_EQ(p.dxPln, -1);
    for (const auto& t : p.tytulem)
        EXPECT_EQ(t, "");
    EXPECT_EQ(p.getLptNo(), -1);
    EXPECT_EQ(p.getLptPln(), 0);
    EXPECT_EQ(p.getLptTryb(), 1);
    EXPECT_FALSE(fs::exists(plik)) << "reading creates nothing";
}

TEST_F(ParamsTest, OlderFileTakesTheCommonSectionUntilSaved)
{
    // The missing KFG_WERSJA marks the older layout. The 999 stands in the section of form type 3
    // and must be passed over for the 1200 of the common one.
    zapiszPlik("[Ogólne]\nLB_PRZEL=3\n[Przelew]\nSZEROKOSC=1200\nDX_ZNAK=0\n"
               "[1X2 Przelew]\nSZEROKOSC=999\n[Tytułem]\nTYTULEM3=Czynsz za lokal\nTYTULEM7=Opłata śmieciowa\n");
    params p = nowe();
    ASSERT_TRUE(p.czytaj());
    EXPECT_EQ(p.wersjaKfg, -1);
    EXPECT_EQ(p.rodzaj, 3);
    EXPECT_EQ(p.szerokosc, 1200) << "the older common section, whatever LB_PRZEL says";
    EXPECT_EQ(p.dxZnak, 0);
    std::vector<std::string> lista;
    // Empty titles are left out and the order is kept, so keys 3 and 7 give a list of two.
    p.wypelnijTytuly(lista);
    EXPECT_EQ(lista, (std::vector<std::string>{"Czynsz za lokal", "Opłata śmieciowa"}));

    p.szerokosc = 1300;
    ASSERT_TRUE(p.zapisz());
    EXPECT_EQ(p.wersjaKfg, -1) << "the field itself stays";
    core::IniFile ini(plik);
    // The file now carries the version although the field still says -1. That is why the next load
    // takes 1300 from the section of the form type and no longer 1200.
    EXPECT_EQ(ini.readInteger("Ogólne", "KFG_WERSJA", 0), 201);
    EXPECT_EQ(ini.readInteger("1X2 Przelew", "SZEROKOSC", 0), 1300);
    EXPECT_EQ(ini.readInteger("Przelew", "SZEROKOSC", 0), 1200) << "the older section is left alone";
    EXPECT_FALSE(ini.valueExists("Ogólne", "NR_RACH_DZIELONY"));

    params q = nowe();
    ASSERT_TRUE(q.czytaj());
    EXPECT_EQ(q.wersjaKfg, 201);
    EXPECT_EQ(q.szerokosc, 1300);
    // The keys count from 1 and the array from 0: TYTULEM3 is element 2.
    EXPECT_EQ(q.tytulem[2], "Czynsz za lokal");
}

TEST_F(ParamsTest, ValuesOutOfRangeAndOlderKeys)
{
    struct Case {
        const char* ogolne;
        int lptNo, lptPln, lptTryb;
        bool duze, zlc, odb;
        int stronaPel, kodBazy;
    };
    // The first two rows differ in the form type: 4 drops port 2, while 1 keeps it. In the third,
    // port 7, LPT_PLN 9 and LPT_TRYB 7 fall back to -1, 0 and 1, and DUZE_LITERY=2 does not count
    // as true.
    const Case cases[] = {
        {"LB_PRZEL=4\nLPT_NO=2\n", -1, 0, 1, false, true, true, 5, 1},
        {"LB_PRZEL=1\nLPT_NO=2\nLPT_PLN=3\nLPT_TRYB=2\n", 2, 3, 2, false, true, true, 5, 1},
        {"LB_PRZEL=1\nLPT_NO=7\nDUZE_LITERY=2\nLPT_PLN=9\nLPT_TRYB=7\nSTRONA_KODOWA_PEL=CP852\n", -1, 0, 1, false, true,
         true, 1, 1},
        {"DUZE_LITERY=1\nSTRONA_KODOWA_PEL=PL_LAT\nPL_STD=PL_ISO\n", -1, 0, 1, true, true, true, 2, 4},
        {"PL_STD=PL_NRM\n", -1, 0, 1, false, true, true, 5, 5},
        {"NR_RACH_DZIELONY=0\nODB_NR_RACH_DZIELONY=1\n", -1, 0, 1, false, false, true, 5, 1},
        {"NR_RACH_DZIELONY=0\n", -1, 0, 1, false, false, false, 5, 1},
        {"NR_RACH_DZIELONY=0\nZLC_NR_RACH_DZIELONY=1\nODB_NR_RACH_DZIELONY=0\n", -1, 0, 1, false, true, false, 5, 1},
    };
    for (const Case& c : cases) {
        zapiszPlik(std::string("[Ogólne]\n") + c.ogolne);
        params p = nowe();
        // The expected 5 in the PL_NRM row is this PL_WIN. Rows without PL_STD expect 1, so there
        // the load overwrites it with the default PL_MAZ.
        p.setKodBazy(core::PlConv::PL_WIN); // PL_NRM keeps this one
        ASSERT_TRUE(p.czytaj());
        EXPECT_EQ(p.getLptNo(), c.lptNo) << c.ogolne;
        EXPECT_EQ(p.getLptPln(), c.lptPln) << c.ogolne;
        EXPECT_EQ(p.getLptTryb(), c.lptTryb) << c.ogolne;
        EXPECT_EQ(p.duzeLitery, c.duze) << c.ogolne;
        // NR_RACH_DZIELONY is the older key for both accounts and serves where the newer key is
        // absent: 0 with ODB_NR_RACH_DZIELONY=1 gives false for zlc and true for odb.
        EXPECT_EQ(p.zlcRachDzielony, c.zlc) << c.ogolne;
        EXPECT_EQ(p.odbRachDzielony, c.odb) << c.ogolne;
        EXPECT_EQ(p.stronaKodowaPel, c.stronaPel) << c.ogolne;
        EXPECT_EQ(p.getKodBazy(), c.kodBazy) << c.ogolne;
    }

    // A port kept with form type 4 is written back as none.
    zapiszPlik("[Ogólne]\nKFG_WERSJA=201\nLB_PRZEL=4\nLPT_NO=2\n");
    params p = nowe();
    ASSERT_TRUE(p.czytaj());
    ASSERT_TRUE(p.zapisz());
    // The fallback 0 tells a missing key from a written -1.
    EXPECT_EQ(core::IniFile(plik).readInteger("Ogólne", "LPT_NO", 0), -1);
    p.setLptNo(3);
    EXPECT_EQ(p.getLptNo(), -1);
    p.rodzaj = 1;
    p.setLptNo(3);
    EXPECT_EQ(p.getLptNo(), 3);
    // A port out of range clears the choice; the 3 set before does not stay.
    p.setLptNo(5);
    EXPECT_EQ(p.getLptNo(), -1);
}

TEST_F(ParamsTest, LayoutKeysInheritAndTheFamiliesSwitch)
{
    zapiszPlik("[Ogólne]\nKFG_WERSJA=201\nLB_PRZEL=2\n"
               "[2X1 Przelew]\nWYSOKOSC=900\n"
               "[Podatki]\nDRUK_FORM=1\nSZEROKOSC=1111\nDX_ZOBOW=333\n"
               "[Podatki 2]\nSZEROKOSC=1222\n");
    params p = nowe();
    // Differs from the constructor's 1355, so the check below can tell a kept value from a reset
    // one.
    p.szerokosc = 1400;
    ASSERT_TRUE(p.czytaj());
    EXPECT_EQ(p.getRodzajIndex(), 1);
    EXPECT_EQ(p.sekcjaUkladu(), "2X1 Przelew");
    EXPECT_EQ(p.wysokosc, 900);
    EXPECT_EQ(p.szerokosc, 1400) << "a key absent from the section keeps the value last loaded";

    // The tax family: "Podatki" has no LB_PRZEL, so 14 and index 6.
    p.setRodzajIndex(7);
    EXPECT_EQ(p.rodzaj, 14);
    EXPECT_EQ(p.getRodzajIndex(), 6);
    EXPECT_TRUE(p.drukForm);
    EXPECT_EQ(p.szerokosc, 1111);
    EXPECT_EQ(p.dxZobow, 333);
    EXPECT_EQ(p.dxTypId, 755);

    // The current index: no file access at all, even to a changed file.
    zapiszPlik("[Podatki]\nLB_PRZEL=12\nSZEROKOSC=1\n");
    // Both keys differ from what the object holds, so a read would show in the width.
    p.setRodzajIndex(6);
    EXPECT_EQ(p.szerokosc, 1111);

    // Back to the ordinary family: its stored form type.
    zapiszPlik("[Ogólne]\nKFG_WERSJA=201\nLB_PRZEL=21\n[1X2 Potwierdzenie]\nQ_LMARG=40\n");
    // Index 0 is asked for, but the stored code 21 wins and gives index 4.
    p.setRodzajIndex(0);
    EXPECT_EQ(p.rodzaj, 21);
    EXPECT_EQ(p.getRodzajIndex(), 4);
    EXPECT_EQ(p.qLmarg, 40);

    // The codes outside the table.
    p.rodzaj = 99;
    EXPECT_EQ(p.getRodzajIndex(), 0);
    EXPECT_EQ(p.sekcjaUkladu(), "Przelew");
    // Index and code are different numbers: index 5 is code 1, while above index 1 was code 2 and
    // index 6 code 14.
    EXPECT_EQ(przelewy::kodRodzaju(5), 1);
    EXPECT_EQ(przelewy::sekcjaRodzaju(12), std::string("Podatki 2"));
}

TEST_F(ParamsTest, AnUnreadableOrUnwritableFileFails)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads and writes every file";
    zapiszPlik("[Ogólne]\nLB_PRZEL=2\n");
    // The file exists but cannot be opened, which is an error, unlike a missing file, which loads
    // as defaults. LB_PRZEL=2 is not taken and the form type stays 4.
    fs::permissions(plik, fs::perms::none);
    params p = nowe();
    EXPECT_FALSE(p.czytaj());
    EXPECT_EQ(p.rodzaj, 4);
    fs::permissions(plik, fs::perms::owner_read);
    // The folder is locked as well as the file, so a save that puts a new file in place of the old
    // one fails too.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(p.zapisz());
    // TearDown could not delete the file from a locked folder. The checks above are EXPECT, so a
    // failed one still reaches this line.
    fs::permissions(dir, fs::perms::owner_all);
}

TEST_F(ParamsTest, SavedFileReadsBackInPythonsConfigparser)
{
    // cbFormularz and the section WYBOR_DLUZNIKA are not set through params in this test; the
    // script checks that saving keeps them.
    zapiszPlik("[Ogólne]\nKFG_WERSJA=201\ncbFormularz=3\n[WYBOR_DLUZNIKA]\nSORT=1\n");
    params p = nowe();
    ASSERT_TRUE(p.czytaj());
    // Set directly, not through setRodzajIndex, so nothing is loaded again. The layout in memory
    // is then saved under "Podatki", with the default width 1355.
    p.rodzaj = 14;
    p.plikPel = "C:\\Bank\\przelewy żółte.txt";
    p.stronaKodowaPel = core::PlConv::PL_ISO2;
    p.dxZobow = 321;
    // The percent sign would be interpolation syntax to configparser, so the script turns
    // interpolation off.
    p.tytulem[0] = "Opłata za wodę 50% zaliczki";
    p.tytulem[19] = "Żółć";
    ASSERT_TRUE(p.zapisz());

    const std::string script = (dir / "czytaj.py").string();
    // newline='' stops Python from translating line ends, so the CR LF check sees the real bytes,
    // and optionxform = str keeps the case of the keys. The raw string passes the backslashes to
    // Python untouched.
    std::ofstream(script) << R"(import configparser, sys
c = configparser.ConfigParser(interpolation=None)
c.optionxform = str
with open(sys.argv[1], encoding='cp1250', newline='') as f:
    text = f.read()
assert '\r\n' in text and '\n' not in text.replace('\r\n', '')
c.read_string(text)
o = c['Ogólne']
assert o['KFG_WERSJA'] == '201' and o['LB_PRZEL'] == '14' and o['cbFormularz'] == '3'
assert o['PLIK_PEL'] == 'C:\\Bank\\przelewy żółte.txt', o['PLIK_PEL']
assert o['STRONA_KODOWA_PEL'] == 'PL_ISO2' and o['PL_STD'] == 'PL_MAZ' and o['PL_DISP'] == 'PL_WIN'
assert o['DATA_DRUK'] == '1' and o['DUZE_LITERY'] == '0' and o['LPT_NO'] == '-1'
assert c['Podatki']['DX_ZOBOW'] == '321' and c['Podatki']['SZEROKOSC'] == '1355'
t = c['Tytułem']
assert t['TYTULEM1'] == 'Opłata za wodę 50% zaliczki' and t['TYTULEM20'] == 'Żółć' and t['TYTULEM2'] == ''
assert len(t) == 20 and c['WYBOR_DLUZNIKA']['SORT'] == '1'
)";
    // A failed assert ends Python with a non-zero code, and so does an undecodable byte or a
    // parsing error.
    EXPECT_EQ(std::system(("python3 '" + script + "' '" + plik + "'").c_str()), 0);
}

} // namespace
