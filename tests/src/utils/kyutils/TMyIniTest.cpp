// The program INI file: typed values with defaults, window geometry and grid column layouts
// kept across runs (each "run" is a fresh TMyIni over the same file and fresh controls).
#include "utils/kyutils/TMyIni.h"

#include "core/DateTime.h"
#include "core/Files.h"
#include "ui/DBGrid.h"
#include "ui/Form.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

using kyutils::TMyIni;

namespace {

// Checks TMyIni against a real file, in a directory made for the running test. SetUp builds the
// file's path but does not create the file, so a test's first read meets a missing one. Each test
// writes through one TMyIni and reads back through a further one on the same path, which shows
// that the values travel by way of the disk. The helpers give forms and grids with fixed names,
// because those names make up the section a layout is stored under.
class MyIniTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* root = std::getenv("VELMORA_TEST_TMP");
        // An unset or empty variable falls back to the system's temporary directory. The process
        // id and the test name keep concurrent runs and tests apart.
        dir_ = std::filesystem::path(root && *root ? root : std::filesystem::temp_directory_path().string()) /
               ("myini_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removed before it is created, because the first reads below count on no INI file being
        // there.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        file_ = (dir_ / "prog.INI").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::unique_ptr<ui::Form> form()
    {
        auto f = std::make_unique<ui::Form>();
        f->SetName("fmSprawy");
        return f;
    }
    static ui::DBGrid* grid(ui::Form& f)
    {
        auto* g = new ui::DBGrid(&f, &f);
        g->SetName("dbgLista");
        g->AddColumn("A", "A", 50);
        g->AddColumn("B", "B", 60);
        g->AddColumn("C", "C", 70);
        return g;
    }
    // Field names and widths in display order, each pair followed by a space, such as "C90 A50 B60
    // ".
    static std::string order(ui::DBGrid& g)
    {
        std::string s;
        for (int i = 0; i < g.ColumnCount(); ++i)
            s += g.Columns(i).FieldName + std::to_string(g.Columns(i).Width) + " ";
        return s;
    }

    std::filesystem::path dir_;
    std::string file_;
};

} // namespace

TEST_F(MyIniTest, FileNamesAndTypedValues)
{
    EXPECT_EQ(TMyIni::programIniName(), core::ChangeFileExt(core::programFile(), ".INI"));
    EXPECT_EQ(TMyIni("D:\\Apps\\abc.INI").getDir(), "D:\\Apps\\");
    EXPECT_EQ(TMyIni(file_).getDir(), dir_.string() + "/");

    TMyIni ini(file_);
    EXPECT_EQ(ini.readString("DRUK", "Wzorzec", "brak"), "brak"); // no file yet
    EXPECT_EQ(ini.readInteger("DRUK", "Kopie", 7), 7);
    ini.writeString("DRUK", "Wzorzec", "OPŁATA.RTF");
    ini.writeInteger("DRUK", "Kopie", -3);
    ini.writeBool("DRUK", "Podgląd", true);
    const core::TDateTime when = core::EncodeDateTime(2011, 3, 15, 14, 5, 9, 0);
    ini.writeDateTime("DRUK", "Ostatni", when);

    TMyIni again(file_);
    // Written as DRUK and Wzorzec, found as druk and wzorzec: letter case does not matter in
    // section and key names.
    EXPECT_EQ(again.readString("druk", "wzorzec", ""), "OPŁATA.RTF");
    EXPECT_EQ(again.readInteger("DRUK", "Kopie", 0), -3);
    EXPECT_TRUE(again.readBool("DRUK", "Podgląd", false));
    EXPECT_DOUBLE_EQ(again.readDateTime("DRUK", "Ostatni", 0), when);
    EXPECT_DOUBLE_EQ(again.readFloat("DRUK", "Brak", 1.5), 1.5);

    // The temporary stream closes at the end of the statement, so the lines are on disk before the
    // next read. The reader already exists at this point and must still notice them.
    std::ofstream(file_, std::ios::app) << "[X]\r\nHex=0x1F\r\nTak=5\r\nZle=abc\r\n";
    EXPECT_EQ(again.readInteger("X", "Hex", 0), 31);
    EXPECT_TRUE(again.readBool("X", "Tak", false));
    // Text that is no number gives the caller's default, as a missing key does.
    EXPECT_EQ(again.readInteger("X", "Zle", 4), 4);
}

TEST_F(MyIniTest, WindowGeometryAcrossRuns)
{
    {
        auto f = form();
        f->SetBounds(10, 10, 400, 300);
        TMyIni(file_).restoreFormPosition(f.get()); // never saved: top left corner, same size
        EXPECT_EQ(f->Left(), 0);
        EXPECT_EQ(f->Top(), 0);
        EXPECT_EQ(f->Width(), 400);
        EXPECT_EQ(f->Height(), 300);
        f->SetBounds(120, 80, 640, 480);
        TMyIni(file_).saveFormPosition(f.get());
    }
    auto f = form();
    // Differs from the saved geometry in all four values, so the checks below can pass only if the
    // restore sets each of them.
    f->SetBounds(0, 0, 300, 200);
    TMyIni(file_).restoreFormPosition(f.get());
    EXPECT_EQ(f->Left(), 120);
    EXPECT_EQ(f->Top(), 80);
    EXPECT_EQ(f->Width(), 640);
    EXPECT_EQ(f->Height(), 480);
    EXPECT_EQ(TMyIni(file_).readInteger("fmSprawy", "Width", 0), 640);
}

TEST_F(MyIniTest, GridColumnsOrderAndWidthsAcrossRuns)
{
    {
        auto f = form();
        ui::DBGrid* g = grid(*f);
        g->MoveColumn(2, 0); // C A B
        // Position 0 holds C after the move, so this is C's width.
        g->Columns(0).Width = 90;
        TMyIni(file_).saveGridColumns(f.get(), g);
    }
    TMyIni ini(file_);
    // The number in the key is the column's original place (A 0, B 1, C 2) and the value is its
    // present one: C moved to 0, A to 1.
    EXPECT_EQ(ini.readInteger("fmSprawy_dbgLista", "Index2", -1), 0);
    EXPECT_EQ(ini.readInteger("fmSprawy_dbgLista", "Width2", -1), 90);
    EXPECT_EQ(ini.readInteger("fmSprawy_dbgLista", "Index0", -1), 1);

    auto f = form();
    ui::DBGrid* g = grid(*f);
    ini.restoreGridColumns(f.get(), g);
    EXPECT_EQ(order(*g), "C90 A50 B60 ");

    // Saved as A B C, then C dragged to the front: restoring gives A B C again.
    auto f2 = form();
    ui::DBGrid* g2 = grid(*f2);
    // The form and grid names are the same as before, so this save replaces the C A B layout in
    // the same section.
    ini.saveGridColumns(f2.get(), g2);
    g2->MoveColumn(2, 0);
    ini.restoreGridColumns(f2.get(), g2);
    EXPECT_EQ(order(*g2), "A50 B60 C70 ");

    ini.saveGridColumns(nullptr, g2); // nothing to do without a form
    ini.restoreGridColumns(f2.get(), nullptr);
}
