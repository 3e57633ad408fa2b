// The program settings file: defaults of a missing file, what a write stores, switches
// that count only as "TAK", and a file that cannot be read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PROGMAIN/TPARAMS.h"
#include "core/Files.h"
#include "core/IniFile.h"

namespace fs = std::filesystem;

namespace {

fs::path freshFolder()
{
    const char* tmp = std::getenv("VELMORA_TEST_TMP");
    const fs::path p = fs::path(tmp ? tmp : "/tmp") / "progmain" /
                       ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

}  // namespace

TEST(Settings, AMissingFileReadsTheDefaultsAndTheFirstWriteStoresEveryKey)
{
    const fs::path folder = freshFolder();
    TPARAMS p(folder.string());
    EXPECT_EQ(p.fileName(), (folder / "VELMORA.INI").string());
    // A missing file is not an error: read() returns true and leaves the defaults in the fields.
    ASSERT_TRUE(p.read());
    // The program's own folder, in the form of this system (a queue file's name follows).
    const std::string programFolder = (fs::path(core::programFolder()) / "").string();
    EXPECT_EQ(p.SciezkaBazyDanych, programFolder);
    EXPECT_EQ(p.SciezkaDoKolejki, programFolder);
    EXPECT_EQ(p.NazwaSerweraBazy, "??");
    EXPECT_EQ(p.KodWyciagu, 5);
    EXPECT_EQ(p.MinimalnaKwota, 100.0);
    EXPECT_EQ(p.OstatniDokument, "K");
    EXPECT_EQ(p.Rok, 2003);
    EXPECT_FALSE(p.EdycjaWzorca || p.ZapisDoKolejki || p.DrukNumeruOperatora);

    p.ZapisDoKolejki = true;
    p.Rok = 2026;
    p.SaldoPocz = 1234.5;
    ASSERT_TRUE(p.write());
    const core::IniFile ini(p.fileName());
    const std::vector<std::string> pliki = {"SciezkaBazyDanych", "SciezkaDoKolejki", "KodWyciagu", "KontoWyciagu",
                                            "EdycjaWzorca", "ZapisDoKolejki", "DrukNumeruOperatora"};
    // Comparing vectors checks the order of the keys as well as their names, so a new or moved key
    // in write() must be reflected here.
    EXPECT_EQ(ini.readSection("PLIKI"), pliki) << "NazwaSerweraBazy is never written";
    EXPECT_EQ(ini.readSection("KWOTY"), std::vector<std::string>{"MinimalnaKwota"});
    EXPECT_EQ(ini.readSection("KURSY_WALUT").size(), 3u);
    EXPECT_EQ(ini.readSection("SALDA"), (std::vector<std::string>{"Saldo pocz", "Rok"}));
    EXPECT_EQ(ini.readString("PLIKI", "ZapisDoKolejki", ""), "TAK");
    EXPECT_EQ(ini.readString("PLIKI", "EdycjaWzorca", ""), "NIE");

    TPARAMS again(folder.string());
    ASSERT_TRUE(again.read());
    EXPECT_EQ(again.Rok, 2026) << "the year stored as a floating-point value reads back whole";
    EXPECT_EQ(again.SaldoPocz, 1234.5);
    EXPECT_TRUE(again.ZapisDoKolejki);
}

TEST(Settings, OnlyTheExactTextTAKSwitchesOn)
{
    const fs::path folder = freshFolder();
    for (const char* text : {"TAK", "tak", "Tak", "1", "NIE", ""}) {
        // Opening the stream truncates the file, so each pass sees just its own switch text. The
        // year is given with a decimal comma: "2011,7" has to be parsed as 2011.7 and then cut to
        // 2011, not rounded to 2012.
        std::ofstream(folder / "VELMORA.INI") << "[PLIKI]\r\nZapisDoKolejki=" << text << "\r\n[SALDA]\r\nRok=2011,7\r\n";
        TPARAMS p(folder.string());
        ASSERT_TRUE(p.read());
        EXPECT_EQ(p.ZapisDoKolejki, std::string(text) == "TAK") << text;
        EXPECT_EQ(p.Rok, 2011) << "cut toward zero";
    }
}

TEST(Settings, AnUnreadableFileKeepsTheValuesAndIsReportedOnce)
{
    const fs::path folder = freshFolder();
    std::ofstream(folder / "VELMORA.INI") << "[PLIKI]\r\nKodWyciagu=7\r\nZapisDoKolejki=TAK\r\n";
    TPARAMS p(folder.string());
    std::vector<std::string> reports;
    p.setErrorReporter([&](const std::string& text) { reports.push_back(text); });
    ASSERT_TRUE(p.read());
    fs::remove(folder / "VELMORA.INI");
    fs::create_directory(folder / "VELMORA.INI");  // exists, but cannot be read as a file
    // The second failure in a row returns false again but adds no report, hence the single entry
    // expected below. The values from the earlier good read, 7 and TAK, must survive both
    // attempts.
    EXPECT_FALSE(p.read());
    EXPECT_FALSE(p.read());
    EXPECT_EQ(p.KodWyciagu, 7);
    EXPECT_TRUE(p.ZapisDoKolejki);
    // ASSERT stops the test here if the count is wrong, because reports[0] is read next.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("VELMORA.INI"), std::string::npos) << reports[0];
}
