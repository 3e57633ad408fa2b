#include "TestHook.h"
#include "utils/forms/Kolumny.h"
#include "utils/forms/TfmColumner.h"
#include "utils/forms/TfmOpenDir.h"

#include "core/Exception.h"
#include "core/IniFile.h"
#include "print/Report.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace kyutils;

namespace {

std::string tempDir(const std::string& name)
{
    const char* root = std::getenv("VELMORA_TEST_TMP");
    fs::path p = fs::path(root ? root : "/tmp") / ("utils_forms_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p.string();
}

}  // namespace

TEST(Columns, IniOverridesAndTheirDefaults)
{
    const std::string dir = tempDir("ini");
    {
        std::ofstream f(dir + "/PROG.INI");
        f << "[KWOTA]\nWidth=120\n[NAZWA]\nLeft=5\nName=Arial\nSize=10\nStyleBold=1\n";
    }
    const core::IniFile ini(dir + "/PROG.INI");
    prn::ReportControl label(prn::ReportControl::Kind::Label);
    Kolumny set;
    set.column("KWOTA").addCtrl(&label);
    KolAtrib preset;
    preset.Left = 40;
    preset.Width = 90;
    set.column("DATA").apply(preset);  // no section: keeps the attributes, loses the flag
    set.column("NAZWA");
    set.readAll(ini);

    const Kolumna kwota = set.getKolumna("KWOTA");
    EXPECT_TRUE(kwota.AtribSet());
    EXPECT_EQ(kwota.Atrib().Left, -1);
    EXPECT_EQ(kwota.Atrib().Width, 120);
    EXPECT_EQ(kwota.Atrib().Font.Name, "MS Sans Serif");
    EXPECT_EQ(kwota.Atrib().Font.Size, 8);
    EXPECT_EQ(label.Font.Name, "MS Sans Serif");
    EXPECT_NEAR(label.Width, 120 * 25.4 / 96, 1e-9);

    EXPECT_FALSE(set.getKolumna("DATA").AtribSet());
    EXPECT_EQ(set.getKolumna("DATA").Atrib().Width, 90);
    EXPECT_FALSE(set.getKolumna("NAZWA").AtribSet());  // no width: no override

    try
    {
        (void)set.getKolumna("BRAK");
        FAIL();
    }
    catch (const core::Exception& e)
    {
        EXPECT_STREQ(e.what(), "Błąd w funkcji kyutils::Kolumna Kolumny::getKolumna(const String & _Name) const");
    }
    EXPECT_THROW((void)kwota.getCtrl(1), std::out_of_range);
    EXPECT_EQ(set.count(), 3);
    EXPECT_EQ(ActiveRap::getInstance().getColumns(), nullptr);  // nothing places a set
    fs::remove_all(dir);
}

TEST(Columns, EditorWritesRowsIntoTheSet)
{
    Kolumny set;
    KolAtrib a;
    a.Left = 10;
    a.Width = 80;
    a.Font.Name = "Arial";
    a.Font.Size = 9;
    set.column("KWOTA").apply(a);
    a.Left = 100;
    set.column("NAZWA").apply(a);

    TfmColumner f(nullptr, &set);
    f.Show();  // the rows are made when the window shows
    ASSERT_EQ(f.cdsKols.RecordCount(), 2);
    f.cdsKols.First();
    EXPECT_EQ(f.cdsKols.FieldByName("NAME").AsString(), "KWOTA");
    f.cdsKols.Edit();
    f.cdsKols.FieldByName("WIDTH").SetAsInteger(150);
    f.cdsKols.Post();

    // "Zmień" with the font dialog cancelled keeps the row.
    TestHook hook;
    hook.AnswerResult(ui::mrCancel);
    f.bbZmienClick(nullptr);
    EXPECT_EQ(f.cdsKols.FieldByName("FONT").AsString(), "Arial");
    EXPECT_EQ(f.cdsKols.FieldByName("SIZE").AsInteger(), 9);

    f.bbWriteClick(nullptr);
    EXPECT_EQ(set.getKolumna("KWOTA").Atrib().Width, 150);
    EXPECT_EQ(set.getKolumna("NAZWA").Atrib().Left, 100);
    EXPECT_EQ(set.getKolumna("KWOTA").Atrib().Font.Size, 9);

    if (const char* dir = std::getenv("VELMORA_SHOTS"))
    {
        TfmColumner shot(nullptr, &set);
        shot.Show();
        QApplication::processEvents();
        shot.RenderToPng(std::string(dir) + "/columner.png");
    }
}

TEST(OpenDir, ChosenFolderCancelAndSeparator)
{
    const fs::path cwd = fs::current_path();
    const std::string dir = tempDir("opendir");
    fs::create_directories(dir + "/Wydruki");
    std::ofstream(dir + "/plik.txt") << "x";

    TestHook hook;
    hook.Answer([](ui::Form& form) {
        auto& f = dynamic_cast<TfmOpenDir&>(form);
        EXPECT_EQ(f.lbFiles->Items(), (std::vector<std::string>{"plik.txt"}));
        const std::vector<std::string> dirs = f.lbFolders->Items();
        ASSERT_EQ(dirs.size(), 2u);
        EXPECT_EQ(dirs[0], "..");
        f.lbFolders->SetItemIndex(1);
        f.lbFolders->OnDblClick(f.lbFolders);
        form.Find<ui::Button>("bbOpen")->Click();
    });
    EXPECT_EQ(chooseFolder(dir, true), dir + "/Wydruki/");
    EXPECT_EQ(fs::current_path(), fs::path(dir) / "Wydruki");  // the folder list's current folder stays

    hook.Answer([](ui::Form& form) { form.Find<ui::Button>("bbCancel")->Click(); });
    EXPECT_EQ(chooseFolder(dir, false), dir);

    if (const char* shots = std::getenv("VELMORA_SHOTS"))
    {
        TfmOpenDir f;
        f.SetDirectory(dir);
        f.Show();
        QApplication::processEvents();
        f.RenderToPng(std::string(shots) + "/opendir.png");
    }
    fs::current_path(cwd);
    fs::remove_all(dir);
}
