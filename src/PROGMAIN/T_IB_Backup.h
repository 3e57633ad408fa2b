#pragma once
// "Tworzenie kopii bazy danych": the server's backup of the database with its report, the
// text copy of the user tables into a folder and their restore from it. Controls:
// T_IB_Backup.form.
#include "baseforms/T_FEDITONE.h"

#include <memory>
#include <string>

namespace sql {
class Database;
class Service;
}  // namespace sql
namespace ui {
class Button;
class CheckBox;
class Edit;
class Label;
class Memo;
class PageControl;
class TabSheet;
}  // namespace ui

class TBaseConfig;

// The configuration values the dialog shows and uses.
struct IBBackupConfig {
    std::string dbPath;      // DBPath
    std::string serverName;  // DBServerName
    std::string protocol;    // DBProtocol: "TCPIP", "NetBUI", "Lokalny" ...
    std::string dbCaption;   // DBFullPath
    std::string owner;       // SysOwner
    std::string iniFile;     // INIFileName; empty: nothing read or written
};

class T_IB_Backup : public T_FEDITONE {
public:
    T_IB_Backup(ui::Component* owner, sql::Database& database, bool forceEncipher, const IBBackupConfig& config);
    ~T_IB_Backup() override;

    // The proposed backup file: the path with ".gdb"/".fdb" made ".gbk", case kept.
    static std::string proposedBackupFile(const std::string& databasePath);

    bool canClose() override;
    // Validation of the database through the server; the program's attachment is ended for
    // it and made again afterwards.
    void btValidateClick(ui::Component* sender);

    ui::PageControl* pcKopia;
    ui::TabSheet* tsBackup;
    ui::TabSheet* tsKopia;
    ui::TabSheet* tsOdtworzenie;
    ui::Label* lbBaza;
    ui::Label* lbSerwer;
    ui::Label* lbWlasciciel;
    ui::Edit* edPlikKopii;
    ui::CheckBox* cbVerbose;
    ui::Button* btRunIBBackup;
    ui::Memo* meRaport;
    ui::Edit* edKatalogKopii;
    ui::Button* Button1;
    ui::CheckBox* cbSzyfruj;
    ui::Label* lbInfo;
    ui::Label* lbBkpNo;
    ui::Button* btRunBackup;
    ui::Edit* edKatalogOdtw;
    ui::Button* btKatalogRst;
    ui::CheckBox* cbOdSzyfruj;
    ui::Label* lbRInfo;
    ui::Label* lbRecNo;
    ui::Button* btRestore;
    ui::Button* btSaveInfo;

private:
    void FormActivate(ui::Component* sender);
    void btRunIBBackupClick(ui::Component* sender);
    void btSaveInfoClick(ui::Component* sender);
    void Button1Click(ui::Component* sender);
    void btKatalogRstClick(ui::Component* sender);
    void btRunBackupClick(ui::Component* sender);
    void blRestoreClick(ui::Component* sender);
    std::string cipherKey() const;

    sql::Database& db_;
    bool forceEncipher_;
    IBBackupConfig config_;
    std::unique_ptr<sql::Service> service_;
};

// Shows the dialog modally; the copy and restore pages only when asked.
void BackupRestore(sql::Database& database, bool forceEncipher, bool showCopy, bool showRestore,
                   const IBBackupConfig& config);
// The same with the values of the older configuration.
void BackupRestore(sql::Database& database, bool forceEncipher, bool showCopy, bool showRestore,
                   const TBaseConfig& config);
