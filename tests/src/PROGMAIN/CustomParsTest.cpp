// The posting defaults: what a program INI file gives at the first use, what is written back
// at the end, and that a run which never asks touches nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "baseforms/CustomPars.h"
#include "core/Clock.h"
#include "core/DateTime.h"
#include "core/Files.h"
#include "core/IniFile.h"
#include "manager/config/VKException.h"

namespace fs = std::filesystem;

namespace {

const char* const kDefaults = "WARTOŚCI DOMYŚLNE";

struct PostingDefaults : ::testing::Test {
    PostingDefaults() : clock(core::EncodeDateTime(2026, 3, 10, 9, 30, 0, 0)), override(clock)
    {
        const char* tmp = std::getenv("VELMORA_TEST_TMP");
        folder = fs::path(tmp ? tmp : "/tmp") / "custom_pars" /
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(folder);
        fs::create_directories(folder);
        core::SetProgramSettings("VELMORA.INI", folder.string());
        obgui::CustomPars::release();
    }
    ~PostingDefaults() override
    {
        obgui::CustomPars::release();
        core::SetProgramSettings({});
    }

    fs::path ini() const { return folder / "VELMORA.INI"; }
    std::string readIni() const
    {
        std::ifstream in(ini());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    core::IniFile file() const { return core::IniFile(ini().string()); }

    static core::TDateTime day(int d) { return core::EncodeDate(2026, 3, d); }

    core::FixedClock clock;
    core::ClockOverride override;
    fs::path folder;
};

}  // namespace

TEST_F(PostingDefaults, NoFileGivesTheDefaultsAndNotesTodaysFetch)
{
    obgui::CustomPars& p = obgui::CustomPars::instance();
    EXPECT_EQ(p.getDataKsg(), day(10));
    EXPECT_EQ(p.getDataWyk(), day(10));
    EXPECT_EQ(p.getDataRlz(), 0.0);
    EXPECT_EQ(p.getTyp(), 'W');
    EXPECT_EQ(p.getKorekta(), 'W');
    EXPECT_EQ(p.getForma(), 'K');
    EXPECT_EQ(p.getOstatniaKwota(), core::Currency());
    EXPECT_EQ(p.getKwota(), core::Currency());
    EXPECT_EQ(file().readDate(kDefaults, "Pobranie", 0), day(10));

    obgui::CustomPars::release();
    core::IniFile f = file();
    EXPECT_EQ(f.readDate(kDefaults, "Data ksg.", 0), day(10));
    EXPECT_EQ(f.readString(kDefaults, "Typ", ""), "W");
    EXPECT_EQ(f.readString(kDefaults, "Korekta", ""), "W");
    EXPECT_EQ(f.readString(kDefaults, "Forma", ""), "K");
    EXPECT_EQ(f.readInteger(kDefaults, "Rata", 0), 1);
    EXPECT_EQ(f.readInteger(kDefaults, "PrzOdp", 0), 1);
}

TEST_F(PostingDefaults, APostingDateCarriesOverOnlyWithinTheDayOfTheLastFetch)
{
    struct Case {
        const char* pobranie;
        const char* dataKsg;
        core::TDateTime expected;
    };
    const Case cases[] = {
        {"2026-03-10", "2026-03-08", day(8)},   // a later run of the same day continues
        {"2026-03-09", "2026-03-08", day(10)},  // the first run of a day starts today
        {nullptr, "2026-03-08", day(10)},       // never fetched: yesterday by default
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pobranie ? c.pobranie : "(none)");
        obgui::CustomPars::release();
        fs::remove(ini());
        core::IniFile f(ini().string());
        if (c.pobranie)
            f.writeDate(kDefaults, "Pobranie", core::EncodeDate(std::atoi(c.pobranie), std::atoi(c.pobranie + 5),
                                                                std::atoi(c.pobranie + 8)));
        f.writeDate(kDefaults, "Data ksg.", day(8));
        EXPECT_EQ(obgui::CustomPars::instance().getDataKsg(), c.expected);
    }
}

TEST_F(PostingDefaults, LettersReadTheirFirstCharacterAndAreWrittenBackAsOne)
{
    {
        core::IniFile f = file();
        f.writeString(kDefaults, "Typ", "");
        f.writeString(kDefaults, "Korekta", "Korekta");
        f.writeString(kDefaults, "Forma", "Bank");
        f.writeInteger(kDefaults, "Rata", 4);
        f.writeInteger(kDefaults, "PrzOdp", 3);
        f.writeDate(kDefaults, "Data wyk.", day(5));
    }
    obgui::CustomPars& p = obgui::CustomPars::instance();
    EXPECT_EQ(p.getTyp(), 'W');
    EXPECT_EQ(p.getKorekta(), 'K');
    EXPECT_EQ(p.getForma(), 'B');
    EXPECT_EQ(p.getDataWyk(), day(5));
    p.setTyp('D');
    obgui::CustomPars::release();

    core::IniFile f = file();
    EXPECT_EQ(f.readString(kDefaults, "Forma", ""), "B");
    EXPECT_EQ(f.readString(kDefaults, "Typ", ""), "D");
    EXPECT_EQ(f.readString(kDefaults, "Korekta", ""), "K");
    EXPECT_EQ(f.readInteger(kDefaults, "Rata", 0), 4);
    EXPECT_EQ(f.readInteger(kDefaults, "PrzOdp", 0), 3);
    EXPECT_EQ(f.readDate(kDefaults, "Data wyk.", 0), day(5));
}

TEST_F(PostingDefaults, ARunThatNeverAsksWritesNothing)
{
    file().writeString(kDefaults, "Forma", "Bank");
    const std::string text = readIni();
    obgui::CustomPars::release();
    EXPECT_EQ(readIni(), text);
}

TEST_F(PostingDefaults, AFailedReadIsTheDefaultsErrorAndTheNextCallTriesAgain)
{
    fs::create_directories(ini());  // the settings file cannot be written
    try {
        obgui::CustomPars::instance();
        FAIL() << "no error";
    } catch (const mng::VKEDefault& e) {
        EXPECT_EQ(e.getTitle(), "Błąd podczas wczytywania wartości domyślnych! CustomPars::CustomPars(void) ");
        const std::string& d = e.getDetails();
        EXPECT_NE(d.find("\r\n\tSekcja:\tWARTOŚCI DOMYŚLNE,\t\r\n\tNazwa zmiennej:\t,\t\r\n\tWartość zmiennej:\t,"),
                  std::string::npos)
            << d;
        EXPECT_EQ(e.getSourceFile(), "PROGMAIN\\CustomPars");
        EXPECT_EQ(e.getFunction(), "CustomPars::CustomPars");
    }
    fs::remove(ini());
    EXPECT_EQ(obgui::CustomPars::instance().getForma(), 'K');
}
