// The backup dialog: the server's backup with its report saved to "DB_BKP.TXT", refusals and
// failures of the server's backup, and the text copy and restore with their closing boxes.
#include "TestDatabase.h"

#include "PROGMAIN/TableCopy.h"
#include "PROGMAIN/T_IB_Backup.h"
#include "baseforms/TDirectorySel.h"
#include "sql/Database.h"
#include "core/CodePage.h"
#include "core/Files.h"
#include "core/IniFile.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/Edit.h"
#include "ui/Label.h"
#include "ui/ComboBox.h"
#include "ui/Memo.h"
#include "ui/PageControl.h"
#include "ui/MessageBox.h"
#include "ui/ModalHook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

struct BackupDialog : ::testing::Test {
    TestDatabase t;
    IBBackupConfig cfg;
    std::string before = core::GetCurrentDir();
    ui::ModalHook hook{[](const std::string& m) { ADD_FAILURE() << m; }};

    BackupDialog()
    {
        cfg.dbPath = t.path();
        cfg.serverName = "Ten komputer";
        cfg.protocol = "Lokalny";
        cfg.dbCaption = t.path();
        cfg.owner = "Gmina Testowa";
        cfg.iniFile = t.folder() + "/velmora.INI";
        t.exec("CREATE TABLE T (A INTEGER, B VARCHAR(20))");
        t.exec("INSERT INTO T VALUES (1, 'jeden')");
    }
    ~BackupDialog() override { core::SetCurrentDir(before); }

    // The steps run inside the dialog's showing; the boxes they open get `answers`.
    void run(T_IB_Backup& f, std::function<void(T_IB_Backup&)> steps, std::vector<int> answers = {})
    {
        hook.Answer([&f, steps](ui::Form&) {
            steps(f);
            f.bbWrite->Click();
        });
        for (int a : answers)
            hook.AnswerResult(a);
        f.ShowModal();
    }
    std::string box(std::size_t fromEnd = 0) const { return hook.Shown()[hook.Shown().size() - 1 - fromEnd].text; }
};

TEST(BackupFile, ProposedFromTheDatabasePath)
{
    EXPECT_EQ(T_IB_Backup::proposedBackupFile("c:\\data\\vmdb.gdb"), "c:\\data\\vmdb.gbk");
    EXPECT_EQ(T_IB_Backup::proposedBackupFile("/srv/VELMORA.FDB"), "/srv/VELMORA.GBK");
    EXPECT_EQ(T_IB_Backup::proposedBackupFile("host:/srv/vm.fdb"), "host:/srv/vm.gbk");
    EXPECT_EQ(T_IB_Backup::proposedBackupFile("/srv/vm"), "/srv/vm.gbk");
}

TEST_F(BackupDialog, ServerBackupWithReportIsSavedToDbBkpTxt)
{
    core::SetCurrentDir(t.folder());
    const std::string gbk = t.folder() + "/kopia.gbk";
    T_IB_Backup f(nullptr, t.db(), false, cfg);
    std::vector<std::string> memo;
    run(f, [&](T_IB_Backup& x) {
        EXPECT_EQ(x.edPlikKopii->Caption(), T_IB_Backup::proposedBackupFile(t.path()));
        EXPECT_EQ(x.edKatalogKopii->Caption(), ".\\DATABKP\\");
        EXPECT_EQ(x.bbWrite->Caption(), "Zamknij");
        x.edPlikKopii->SetCaption(gbk);
        x.cbVerbose->SetChecked(true);
        x.btRunIBBackup->Click();
        memo = x.meRaport->Lines();
        EXPECT_TRUE(x.meRaport->Visible());
        EXPECT_TRUE(x.btSaveInfo->Enabled());
        EXPECT_FALSE(x.btRunBackup->Enabled());
        if (const char* shot = std::getenv("VELMORA_SHOT_DIR"))
            x.RenderToPng(std::string(shot) + "/backup_report.png");
        x.btSaveInfo->Click();
        EXPECT_FALSE(x.btSaveInfo->Enabled());
    });
    ASSERT_GT(memo.size(), 6u);
    EXPECT_EQ(memo[0].rfind("Kopia bazy danych wykonana ", 0), 0u);
    EXPECT_EQ(memo[1], "Baza danych: " + t.path() + " na: Ten komputer (Lokalny)");
    EXPECT_EQ(memo[2], "Kopia bazy: " + gbk + " na: Ten komputer (Lokalny)");
    EXPECT_EQ(memo[3], "Gmina Testowa");
    EXPECT_EQ(memo[4], std::string(32, '-'));
    EXPECT_TRUE(std::filesystem::exists(gbk));

    std::ifstream in(t.folder() + "/DB_BKP.TXT", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    std::string expected;
    for (const auto& l : memo)
        expected += l + "\r\n";
    EXPECT_EQ(s.str(), expected);
    // Closing keeps the file and folder for the next time.
    EXPECT_EQ(core::IniFile(cfg.iniFile).readString("BACKUP", "GBK_KopiaBazy", ""), gbk);
    EXPECT_EQ(core::IniFile(cfg.iniFile).readString("BACKUP", "TXT_KopiaBazy", ""), ".\\DATABKP\\");
}

TEST_F(BackupDialog, TheDatabaseItselfIsRefusedAndAFailedBackupIsReportedWithoutTheReport)
{
    T_IB_Backup f(nullptr, t.db(), false, cfg);
    const auto size = std::filesystem::file_size(t.path());
    run(f, [&](T_IB_Backup& x) {
        x.edPlikKopii->SetCaption(t.path());
        x.btRunIBBackup->Click();
        x.edPlikKopii->SetCaption(t.folder() + "/nie_ma/kopia.gbk");
        x.btRunIBBackup->Click();
    }, {ui::IDOK, ui::IDOK});
    ASSERT_EQ(hook.Shown().size(), 3u);
    EXPECT_EQ(hook.Shown()[1].text, "Plik kopii nie może być plikiem bazy danych ani pustą nazwą.");
    EXPECT_EQ(hook.Shown()[2].text.rfind("Kopiowanie danych zakończone niepowodzeniem!\n", 0), 0u) << hook.Shown()[2].text;
    EXPECT_EQ(hook.Shown()[2].caption, "Błąd");
    EXPECT_EQ(std::filesystem::file_size(t.path()), size);
}

TEST_F(BackupDialog, CopyEndsInItsMessageARestoreWithFailedRowsNamesTheCounts)
{
    core::SetCurrentDir(t.folder());
    std::filesystem::create_directories(t.folder() + "/DATABKP");
    t.exec("CREATE TABLE K (A INTEGER NOT NULL PRIMARY KEY)");
    t.exec("INSERT INTO K VALUES (7)");
    T_IB_Backup f(nullptr, t.db(), true, cfg);
    run(f, [&](T_IB_Backup& x) {
        EXPECT_TRUE(x.cbSzyfruj->Checked());
        EXPECT_FALSE(x.cbSzyfruj->Enabled());
        x.btRunBackup->Click();
        EXPECT_FALSE(x.btRunBackup->Enabled());
        EXPECT_EQ(x.lbInfo->Caption(), "T --> .\\DATABKP\\T");
        x.btRestore->Click();
        EXPECT_TRUE(x.btRestore->Enabled());
        x.btRestore->Click();
        EXPECT_FALSE(x.btRestore->Enabled());
    }, {ui::IDOK /* copy done */, ui::IDNO /* restore? no */, ui::IDYES /* restore? yes */,
        ui::IDOK /* the duplicate row */, ui::IDOK /* closing box */});
    const auto& shown = hook.Shown();
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown[1].text, "Kopia bazy danych została wykonana.");
    EXPECT_EQ(shown[2].caption, "Uwaga");
    EXPECT_EQ(shown[4].caption, "Błąd !");
    EXPECT_EQ(shown[5].text, "Odtwarzanie danych zakończone niepowodzeniem.\nWiersze odtworzone: 1, wiersze z błędami: 1.");
    EXPECT_EQ(t.scalar("SELECT COUNT(*) FROM K").toInt(), 1);
}

// The table cipher's key is the dialog's setting: a copy made with it is read back only with
// that key. A copy into a folder that cannot take the files ends in a failure naming the counts.
TEST_F(BackupDialog, CopyUsesTheKeySettingAndAFailedCopyNamesTheCounts)
{
    core::SetCurrentDir(t.folder());
    std::filesystem::create_directories(t.folder() + "/DATABKP");
    core::IniFile(cfg.iniFile).writeString("BACKUP", "KluczSzyfru", "klucz z ustawień");
    T_IB_Backup f(nullptr, t.db(), true, cfg);
    run(f, [&](T_IB_Backup& x) {
        x.btRunBackup->Click();
        x.edKatalogKopii->SetCaption(".\\NIE_MA\\");
        x.btRunBackup->Click();
    }, {ui::IDOK, ui::IDOK, ui::IDOK, ui::IDOK});
    const auto& shown = hook.Shown();
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[1].text, "Kopia bazy danych została wykonana.");
    EXPECT_EQ(shown[2].caption, "UWAGA");  // the table's file, then the generators' file
    EXPECT_EQ(shown[3].caption, "UWAGA");
    EXPECT_EQ(shown[4].caption, "Błąd");
    EXPECT_EQ(shown[4].text, "Kopia danych zakończona niepowodzeniem: tabele z błędami: 2, wiersze z błędami: 0; "
                             "tabele bez błędów: 0, wiersze zapisane: 0.\nŻaden plik tej kopii nie zastąpił plików "
                             "poprzedniej kopii w folderze.");

    std::ifstream in(t.folder() + "/DATABKP/T", std::ios::binary);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    TableCopy withSetting(t.db());
    withSetting.setKey(core::toCp1250("klucz z ustawień"));
    EXPECT_EQ(withSetting.decodeLine(line, true), "1|\"jeden\"|");
    TableCopy builtIn(t.db());
    EXPECT_NE(builtIn.decodeLine(line, true), "1|\"jeden\"|");
}
// The caller's page flags; the folder choices with the picker: the restore folder must hold a
// file ("Niepoprawny katalog" otherwise), the copy folder need not; the edit gets the folder
// with a final delimiter and the current folder stays where the picker went.
TEST_F(BackupDialog, PagesAsAskedAndTheFolderChoices)
{
    namespace fs = std::filesystem;
    const fs::path empty = fs::path(t.folder()) / "pusty";
    const fs::path full = fs::path(t.folder()) / "z_kopia";
    fs::create_directories(empty);
    fs::create_directories(full);
    std::ofstream(full / "T") << "1|\"jeden\"|\r\n";
    auto goInto = [](TDirectorySel& p, const fs::path& folder) {
        p.setFolder(folder.parent_path().string());
        const auto dirs = p.DirListBox->Items();
        p.DirListBox->SetItemIndex(static_cast<int>(
            std::find(dirs.begin(), dirs.end(), folder.filename().string()) - dirs.begin()));
        p.DirListBox->OnDblClick(p.DirListBox);
    };
    hook.Answer([&](ui::Form& f) {
        auto& x = dynamic_cast<T_IB_Backup&>(f);
        EXPECT_TRUE(x.tsBackup->TabVisible());
        EXPECT_FALSE(x.tsKopia->TabVisible());
        EXPECT_TRUE(x.tsOdtworzenie->TabVisible());
        x.btKatalogRst->Click();
        EXPECT_EQ(x.edKatalogOdtw->Caption(), full.string() + "/");
        EXPECT_EQ(fs::path(core::GetCurrentDir()), full);
        x.Button1->Click();
        EXPECT_EQ(x.edKatalogKopii->Caption(), empty.string() + "/");
        x.bbWrite->Click();
    });
    hook.Answer([&](ui::Form& f) {
        auto& p = dynamic_cast<TDirectorySel&>(f);
        EXPECT_EQ(p.Caption(), "Katalog z kopią baz danych");
        goInto(p, empty);
        p.bbSelect->Click();
        EXPECT_EQ(p.ModalResult(), ui::mrNone);
        goInto(p, full);
        p.bbSelect->Click();
    });
    hook.AnswerResult(ui::IDOK);
    hook.Answer([&](ui::Form& f) {
        auto& p = dynamic_cast<TDirectorySel&>(f);
        EXPECT_EQ(p.Caption(), "Katalog na kopię baz danych");
        goInto(p, empty);
        p.bbSelect->Click();
    });
    BackupRestore(t.db(), false, false, true, cfg);
    ASSERT_EQ(hook.Shown().size(), 4u);
    EXPECT_EQ(hook.Shown()[2].text, "Niepoprawny katalog");
}

// Validation needs the database to itself: another attachment makes it fail with the
// dialog's message; either way the program's attachment is made again.
TEST_F(BackupDialog, ValidationReportsAFailureAndReattaches)
{
    T_IB_Backup f(nullptr, t.db(), false, cfg);
    f.btValidateClick(&f);
    EXPECT_TRUE(hook.Shown().empty());
    ASSERT_TRUE(t.db().isAttached());
    EXPECT_EQ(t.scalar("SELECT COUNT(*) FROM T").toInt(), 1);

    sql::Database other;
    other.attach(t.params());
    hook.AnswerResult(ui::IDOK);
    f.btValidateClick(&f);
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(hook.Shown()[0].text.rfind("Kontrola danych zakończona niepowodzeniem!\n", 0), 0u) << hook.Shown()[0].text;
    EXPECT_EQ(hook.Shown()[0].caption, "Błąd");
    ASSERT_TRUE(t.db().isAttached());
    EXPECT_EQ(t.scalar("SELECT COUNT(*) FROM T").toInt(), 1);
}

}  // namespace
