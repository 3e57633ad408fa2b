/*
 * Runs three jobs on one database from a dialog: a backup made by the server, a text copy of
 * tables into a folder, and a restore from such a folder. The server backup goes through service_,
 * which is attached on first use and kept for later runs until an error or closing. Copy and
 * restore each create a TableCopy, give it the key and the progress callbacks through wire(), and
 * report the counts through finish(). FormActivate fills the fields from the INI file when one is
 * configured, and canClose() writes the names back.
 */
#include "T_IB_Backup.h"

#include "PROGMAIN/TBaseConfig.h"
#include "PROGMAIN/TableCopy.h"
#include "core/CodePage.h"
#include "core/DateTime.h"
#include "core/DateTimeFormat.h"
#include "core/Files.h"
#include "core/IniFile.h"
#include "baseforms/TDirectorySel.h"
#include "sql/Database.h"
#include "sql/Service.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"
#include "ui/Memo.h"
#include "ui/MessageBox.h"
#include "ui/PageControl.h"
#include "ui/Screen.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

VELMORA_FORM(T_IB_Backup);

namespace {

const char* kBackupSection = "BACKUP";
const char* kDefaultFolder = ".\\DATABKP\\";

// The lambda takes unsigned char because toupper is undefined for negative values, which bytes
// above 127 become where char is signed.
std::string upper(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// Whether two names denote one file (the database itself must not be overwritten).
bool sameFile(const std::string& database, const std::string& file)
{
    // A path on another machine cannot be resolved here, so the server-side path is compared as
    // text, ignoring letter case.
    if (sql::isRemotePath(database))
        return upper(sql::Service::serverPath(database)) == upper(file);
    namespace fs = std::filesystem;
    // weakly_canonical accepts a backup file that does not exist yet and resolves differing
    // spellings: "data/../base.fdb" and "base.fdb" compare equal when both exist. The error_code
    // form reports trouble without throwing.
    std::error_code ec;
    const fs::path a = fs::weakly_canonical(fs::path(core::nativePath(database)), ec);
    const fs::path b = fs::weakly_canonical(fs::path(core::nativePath(file)), ec);
    return a == b;
}

// Copying runs inside a click handler, where a new caption would wait for the message loop;
// Repaint draws it at once.
void repaintNow(ui::Label* label, const std::string& text)
{
    label->SetCaption(text);
    label->Repaint();
}

}  // namespace

// The configuration is copied, but the database is held by reference and must outlive the dialog.
T_IB_Backup::T_IB_Backup(ui::Component* owner, sql::Database& database, bool forceEncipher,
                         const IBBackupConfig& config)
    : T_FEDITONE(owner), db_(database), forceEncipher_(forceEncipher), config_(config)
{
    ui::FormBinder b;
    b.member(pcKopia, "pcKopia")
        .member(tsBackup, "tsBackup")
        .member(tsKopia, "tsKopia")
        .member(tsOdtworzenie, "tsOdtworzenie")
        .member(lbBaza, "lbBaza")
        .member(lbSerwer, "lbSerwer")
        .member(lbWlasciciel, "lbWlasciciel")
        .member(edPlikKopii, "edPlikKopii")
        .member(cbVerbose, "cbVerbose")
        .member(btRunIBBackup, "btRunIBBackup")
        .member(meRaport, "meRaport")
        .member(edKatalogKopii, "edKatalogKopii")
        .member(Button1, "Button1")
        .member(cbSzyfruj, "cbSzyfruj")
        .member(lbInfo, "lbInfo")
        .member(lbBkpNo, "lbBkpNo")
        .member(btRunBackup, "btRunBackup")
        .member(edKatalogOdtw, "edKatalogOdtw")
        .member(btKatalogRst, "btKatalogRst")
        .member(cbOdSzyfruj, "cbOdSzyfruj")
        .member(lbRInfo, "lbRInfo")
        .member(lbRecNo, "lbRecNo")
        .member(btRestore, "btRestore")
        .member(btSaveInfo, "btSaveInfo")
        .handler("FormActivate", this, &T_IB_Backup::FormActivate)
        .handler("btRunIBBackupClick", this, &T_IB_Backup::btRunIBBackupClick)
        .handler("btSaveInfoClick", this, &T_IB_Backup::btSaveInfoClick)
        .handler("Button1Click", this, &T_IB_Backup::Button1Click)
        .handler("btKatalogRstClick", this, &T_IB_Backup::btKatalogRstClick)
        .handler("btRunBackupClick", this, &T_IB_Backup::btRunBackupClick)
        .handler("blRestoreClick", this, &T_IB_Backup::blRestoreClick);
    ui::LoadForm(*this, velmora_forms::T_IB_Backup, b);
    setViewOnly(true);
}

// Defined here because unique_ptr needs the complete sql::Service type to destroy it, and the
// header only declares that class.
T_IB_Backup::~T_IB_Backup() = default;

std::string T_IB_Backup::proposedBackupFile(const std::string& databasePath)
{
    const std::string ext = core::ExtractFileExt(databasePath);
    const std::string u = upper(ext);
    // The first letter of the extension decides the case of the whole new one: "BASE.GDB" gives
    // "BASE.GBK" and "base.fdb" gives "base.gbk". Another extension is kept and extended, so
    // "base.dat" becomes "base.dat.gbk".
    if (u == ".GDB" || u == ".FDB") {
        const bool lower = ext[1] == std::tolower(static_cast<unsigned char>(ext[1]));
        return databasePath.substr(0, databasePath.size() - ext.size()) + (lower ? ".gbk" : ".GBK");
    }
    return databasePath + ".gbk";
}

// Copy and restore both take their key here, so they agree as long as the INI entry stays the
// same. The result is empty without an INI file or without the entry.
std::string T_IB_Backup::cipherKey() const
{
    if (config_.iniFile.empty())
        return {};
    return core::toCp1250(core::IniFile(config_.iniFile).readString(kBackupSection, "KluczSzyfru", ""));
}

// Also re-enables the buttons that a copy or restore leaves disabled, so this is what makes
// another run possible.
void T_IB_Backup::FormActivate(ui::Component*)
{
    bbWrite->SetEnabled(true);
    btRestore->SetEnabled(true);
    btRunBackup->SetEnabled(true);
    lbBaza->SetCaption(config_.dbCaption);
    lbWlasciciel->SetCaption(config_.owner);
    lbSerwer->SetCaption(config_.serverName + " (" + config_.protocol + ")");
    // The configured path comes first, and the open connection's path serves when it is empty. The
    // proposal is used only if the INI file holds no earlier name.
    const std::string proposed =
        proposedBackupFile(config_.dbPath.empty() ? db_.params().database : config_.dbPath);
    if (config_.iniFile.empty()) {
        edPlikKopii->SetCaption(proposed);
        edKatalogKopii->SetCaption(kDefaultFolder);
    } else {
        const core::IniFile ini(config_.iniFile);
        edPlikKopii->SetCaption(ini.readString(kBackupSection, "GBK_KopiaBazy", proposed));
        edKatalogKopii->SetCaption(ini.readString(kBackupSection, "TXT_KopiaBazy", kDefaultFolder));
    }
    // A forced cipher ticks both boxes and locks them; otherwise they start unticked and the
    // operator may choose.
    cbSzyfruj->SetChecked(forceEncipher_);
    cbOdSzyfruj->SetChecked(forceEncipher_);
    cbSzyfruj->SetEnabled(!forceEncipher_);
    cbOdSzyfruj->SetEnabled(!forceEncipher_);
    btRunIBBackup->SetEnabled(true);
}

void T_IB_Backup::btRunIBBackupClick(ui::Component*)
{
    const std::string database = db_.params().database;
    const std::string file = edPlikKopii->Caption();
    if (file.empty() || sameFile(database, file)) {
        ui::MessageBox("Plik kopii nie może być plikiem bazy danych ani pustą nazwą.", "Błąd",
                       ui::MB_OK | ui::MB_ICONERROR);
        return;
    }
    // The service object and its attachment survive a successful run, so a second backup does not
    // log in again.
    if (!service_)
        service_ = std::make_unique<sql::Service>();
    if (!service_->isAttached())
        service_->attach(db_.params());  // a refused login reaches the general error display
    btRunBackup->SetEnabled(false);
    auto& app = ui::Application::instance();
    try {
        ui::CursorGuard wait;
        app.ProcessMessages();
        // For a remote database the name is a path on the server and is passed as typed; only a
        // local one is converted to this system's form.
        const std::string target = sql::isRemotePath(database) ? file : core::nativePath(file);
        service_->startBackup(sql::Service::serverPath(database), target, true);
        const bool report = cbVerbose->Checked();
        if (report) {
            meRaport->Clear();
            const std::string on = " na: " + lbSerwer->Caption();
            meRaport->SetLines({"Kopia bazy danych wykonana " + core::DateTimeToStr(core::Now()),
                                "Baza danych: " + database + on, "Kopia bazy: " + file + on, lbWlasciciel->Caption(),
                                std::string(32, '-')});
            meRaport->SetVisible(true);
        }
        // The backup is over only when the server says so, with or without the report.
        std::string line;
        int n = 0;
        // Messages are processed after every 64th line, at 64, 128 and so on, so the window stays
        // responsive without paying for it on each line.
        while (service_->nextLine(line)) {
            if (report)
                meRaport->AddLine(line);
            if (++n % 64 == 0)
                app.ProcessMessages();
        }
        // Reached only when the server's output has been read to its end, so a report cut short by
        // an error does not enable saving.
        if (report)
            btSaveInfo->SetEnabled(true);
    } catch (const std::exception& e) {
        ui::MessageBox(std::string("Kopiowanie danych zakończone niepowodzeniem!\n") + e.what(), "Błąd",
                       ui::MB_OK | ui::MB_ICONERROR);
        // Ending the attachment here makes the next attempt attach afresh instead of reusing one
        // in an unknown state.
        service_->detach();
    }
    app.ProcessMessages();
}

// Replaces any earlier DB_BKP.TXT in the current directory. Binary mode keeps the written "\r\n"
// unchanged on every platform.
void T_IB_Backup::btSaveInfoClick(ui::Component*)
{
    std::ofstream out("DB_BKP.TXT", std::ios::binary | std::ios::trunc);
    for (const auto& line : meRaport->Lines())
        out << core::toCp1250(line) << "\r\n";
    // Flushing before the test brings out errors of buffered writes. After a failure the button
    // stays enabled, so saving can be tried again.
    out.flush();
    if (!out) {
        ui::MessageBox("Nie można zapisać pliku DB_BKP.TXT", "Błąd", ui::MB_OK | ui::MB_ICONERROR);
        return;
    }
    btSaveInfo->SetEnabled(false);
}

void T_IB_Backup::Button1Click(ui::Component*)
{
    TDirectorySel d(this, false, "*.*");
    // The field changes only when a folder is accepted, and it then ends in a path delimiter.
    if (d.wybierz(edKatalogKopii->Caption(), "Katalog na kopię baz danych", false, "Niepoprawny katalog"))
        edKatalogKopii->SetCaption(core::IncludeTrailingPathDelimiter(d.katalog()));
}

void T_IB_Backup::btKatalogRstClick(ui::Component*)
{
    TDirectorySel d(this, true, "*.*");
    if (d.wybierz(edKatalogOdtw->Caption(), "Katalog z kopią baz danych", false, "Niepoprawny katalog"))
        edKatalogOdtw->SetCaption(core::IncludeTrailingPathDelimiter(d.katalog()));
}

namespace {

// The callbacks hold plain label pointers, so the TableCopy must not outlive the dialog; both
// callers keep it local to their handler.
void wire(TableCopy& tc, ui::Label* table, ui::Label* row, bool restore)
{
    tc.onTable = [table, restore](const std::string& name, const std::string& file) {
        repaintNow(table, restore ? file + " --> " + name : name + " --> " + file);
    };
    // Only multiples of 256 are drawn, to keep repainting from slowing the copy: counting from 1
    // to 600 shows 256 and then 512.
    tc.onRow = [row](int64_t n) {
        if (n % 256 == 0)
            repaintNow(row, std::to_string(n));
    };
    tc.onError = [](const std::string& message, bool fileError) {
        ui::MessageBox(message, fileError ? "UWAGA" : "Błąd !", ui::MB_OK | ui::MB_ICONERROR);
    };
}

void finish(const TableCopyCounts& c, bool restore)
{
    const std::string text = TableCopy::resultText(restore, c);
    if (c.ok())
        ui::MessageBox(text, "Informacja", ui::MB_OK | ui::MB_ICONINFORMATION);
    else
        ui::MessageBox(text, "Błąd", ui::MB_OK | ui::MB_ICONERROR);
}

}  // namespace

// The counts are declared outside the try block so that finish() can report them after the
// TableCopy is gone. bbWrite has to be enabled again on both the normal and the exception path,
// while btRunBackup waits for FormActivate.
void T_IB_Backup::btRunBackupClick(ui::Component*)
{
    btRunBackup->SetEnabled(false);
    bbWrite->SetEnabled(false);
    TableCopyCounts counts;
    try {
        TableCopy tc(db_);
        tc.setKey(cipherKey());
        wire(tc, lbInfo, lbBkpNo, false);
        counts = tc.copyData(edKatalogKopii->Caption(), cbSzyfruj->Checked());
    } catch (...) {
        bbWrite->SetEnabled(true);
        throw;  // the catalogue or the generators could not be read
    }
    bbWrite->SetEnabled(true);
    finish(counts, false);
}

void T_IB_Backup::blRestoreClick(ui::Component*)
{
    // Restoring adds to the data already present, so any answer other than Yes leaves before
    // anything is touched.
    if (ui::MessageBox("Dane z kopii zostaną dopisane do istniejącej bazy danych.\nCzy kontynuować odtwarzanie ?",
                       "Uwaga", ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES)
        return;
    // Stays disabled after the run, which keeps a second click from adding the same rows again
    // before the next activation.
    btRestore->SetEnabled(false);
    bbWrite->SetEnabled(false);
    TableCopyCounts counts;
    try {
        TableCopy tc(db_);
        tc.setKey(cipherKey());
        wire(tc, lbRInfo, lbRecNo, true);
        counts = tc.restoreData(edKatalogOdtw->Caption(), cbOdSzyfruj->Checked());
    } catch (...) {
        bbWrite->SetEnabled(true);
        throw;
    }
    bbWrite->SetEnabled(true);
    finish(counts, true);
}

void T_IB_Backup::btValidateClick(ui::Component*)
{
    // The parameters are copied before detaching, since they are needed for the service and again
    // to reconnect.
    const sql::ConnectParams params = db_.params();
    db_.detach();
    {
        // This block ends the wait cursor and the service object before the program attaches
        // again.
        ui::CursorGuard wait;
        sql::Service s;
        try {
            s.attach(params);
            s.startValidation(sql::Service::serverPath(params.database));
            std::string line;
            // The lines are discarded, but reading them to the end is how the code waits for the
            // server to finish.
            while (s.nextLine(line)) {
            }
        } catch (const std::exception& e) {
            // Handling the error here lets control go on to the attach below; otherwise a failed
            // validation would leave the program without its database connection.
            ui::MessageBox(std::string("Kontrola danych zakończona niepowodzeniem!\n") + e.what(), "Błąd",
                           ui::MB_OK | ui::MB_ICONERROR);
            s.detach();
        }
    }
    db_.attach(params);
}

// Never refuses closing. The names are stored even if no backup was run, and the next FormActivate
// offers them again.
bool T_IB_Backup::canClose()
{
    meRaport->Clear();
    meRaport->SetVisible(false);
    if (service_)
        service_->detach();
    if (!config_.iniFile.empty()) {
        core::IniFile ini(config_.iniFile);
        ini.writeString(kBackupSection, "GBK_KopiaBazy", edPlikKopii->Caption());
        ini.writeString(kBackupSection, "TXT_KopiaBazy", edKatalogKopii->Caption());
    }
    return true;
}

void BackupRestore(sql::Database& database, bool forceEncipher, bool showCopy, bool showRestore,
                   const IBBackupConfig& config)
{
    // The dialog lives only for this call. Page visibility is set after the constructor, which
    // loads the tabs, and before the window is shown.
    T_IB_Backup f(nullptr, database, forceEncipher, config);
    f.tsKopia->SetTabVisible(showCopy);
    f.tsOdtworzenie->SetTabVisible(showRestore);
    f.ShowModal();
}

void BackupRestore(sql::Database& database, bool forceEncipher, bool showCopy, bool showRestore,
                   const TBaseConfig& config)
{
    // DBPath feeds the proposed file name, while DBFullPath is only displayed. Passing an
    // IBBackupConfig selects the other overload, so this is not recursion.
    IBBackupConfig c;
    c.dbPath = config.DBPath;
    c.serverName = config.DBServerName;
    c.protocol = config.DBProtocol;
    c.dbCaption = config.DBFullPath;
    c.owner = config.SysOwner;
    c.iniFile = config.INIFileName;
    BackupRestore(database, forceEncipher, showCopy, showRestore, c);
}
