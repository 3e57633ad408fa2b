// The folder picker: a missing folder and a folder without matching files are refused and
// the dialog stays; the chosen folder comes without a final delimiter; the current folder
// is put back when asked.
#include "baseforms/TDirectorySel.h"

#include "core/Files.h"
#include "ui/Button.h"
#include "ui/Edit.h"
#include "ui/Label.h"
#include "ui/ComboBox.h"
#include "ui/MessageBox.h"
#include "ui/ModalHook.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// The process id in the folder name keeps two runs at the same time out of each other's files, and
// the current folder is remembered before a test can move it.
struct PickerTest : ::testing::Test {
    fs::path root = fs::temp_directory_path() / ("dirsel_" + std::to_string(::getpid()));
    std::string before = core::GetCurrentDir();
    ui::ModalHook hook{[](const std::string& m) { ADD_FAILURE() << m; }};
    void SetUp() override
    {
        fs::create_directories(root / "pusty");
        // One folder stays empty and the other gets a single .dbf file, so the mask "*.dbf" is
        // what tells them apart.
        fs::create_directories(root / "z_plikiem");
        std::ofstream(root / "z_plikiem" / "przelewy.dbf") << "x";
    }
    void TearDown() override
    {
        // The current folder is put back first, because a test may end inside the tree that
        // remove_all deletes next.
        core::SetCurrentDir(before);
        fs::remove_all(root);
    }
};

TEST_F(PickerTest, RefusalsKeepTheDialogAndAChoiceComesWithoutDelimiter)
{
    TDirectorySel d(nullptr, true, "*.dbf");
    EXPECT_EQ(d.laMask->Caption(), "Pliki (*.dbf):");
    const std::string pusty = (root / "pusty").string();
    const std::string zPlikiem = (root / "z_plikiem").string();
    // This runs while the dialog is open; the two refusals inside it take the IDOK answers queued
    // below.
    hook.Answer([&](ui::Form&) {
        d.EditDirName->SetCaption((root / "nie_ma").string());
        d.bbSelect->Click();
        EXPECT_EQ(d.ModalResult(), ui::mrNone);
        d.setFolder(pusty);
        d.bbSelect->Click();
        EXPECT_EQ(d.ModalResult(), ui::mrNone);
        d.setFolder(zPlikiem);
        EXPECT_EQ(d.FileListBox1->Count(), 1);
        // The slash is added on purpose: katalog() must give the same path without it.
        d.EditDirName->SetCaption(zPlikiem + "/");
        d.bbSelect->Click();
    });
    hook.AnswerResult(ui::IDOK);
    hook.AnswerResult(ui::IDOK);
    EXPECT_TRUE(d.wybierz(root.string() + "/nie_ma_startu", "Wybór", true, ""));
    // The dialog itself is entry 0, followed by one box for each refusal.
    ASSERT_EQ(hook.Shown().size(), 3u);
    EXPECT_EQ(hook.Shown()[1].text, "Katalog o podanej nazwie nie istnieje!");
    EXPECT_EQ(hook.Shown()[2].text, "W wybranym katalogu nie ma pliku o zadanej masce");
    EXPECT_EQ(hook.Shown()[2].caption, "Wybór");
    EXPECT_EQ(d.katalog(), zPlikiem);
}

TEST_F(PickerTest, CancelAndTheCurrentFolder)
{
    TDirectorySel d(nullptr, false, "*.*");
    hook.Answer([&](ui::Form&) {
        d.DirListBox->SetItemIndex(d.DirListBox->Items().size() > 1 ? 1 : 0);
        d.bbCancel->Click();
    });
    // With an empty title the dialog falls back to "Wybór katalogu", and after a cancel katalog()
    // is empty even though an entry was selected.
    EXPECT_FALSE(d.wybierz(root.string(), "", true, "Niepoprawny katalog"));
    EXPECT_EQ(d.katalog(), "");
    EXPECT_EQ(d.Caption(), "Wybór katalogu");

    // Going into a folder moves the current folder; the restore flag puts it back, and a
    // run without it leaves it where the dialog went.
    for (bool restore : {true, false}) {
        // Both passes start from the same folder, otherwise the comparison at the end of the loop
        // would mean nothing.
        core::SetCurrentDir(before);
        hook.Answer([&](ui::Form&) {
            d.setFolder(root.string());
            const auto items = d.DirListBox->Items();
            // The list position is looked up by name, and the double-click handler then works on
            // that selected entry.
            d.DirListBox->SetItemIndex(static_cast<int>(std::find(items.begin(), items.end(), "pusty") - items.begin()));
            d.DirListBox->OnDblClick(d.DirListBox);
            d.bbSelect->Click();
        });
        EXPECT_TRUE(d.wybierz("", "", restore, ""));
        EXPECT_EQ(d.katalog(), (root / "pusty").string());
        // One line covers both cases: with restore true the folders must be equal, with false they
        // must differ.
        EXPECT_EQ(fs::path(core::GetCurrentDir()) == fs::path(before), restore);
    }
}

}  // namespace
